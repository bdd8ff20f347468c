// The battle HUD: score and record, coins, the level bar, the three item buttons with their
// shared price, the pause and shop buttons, and the looks of item mode and of a board with no
// move left. It owns the game's score and the item price.
#pragma once
#include "board/Item.h"
#include "menus/MenuBaseCtrl.h"
#include "text/Translation.h"
#include "profile/Setting.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Entity;
class CanvasGroup;
class Image;
class LvBarCtrl;
class Text;

class MenuBattleCtrl : public MenuBaseCtrl {
public:
    static constexpr std::string_view GuideDoubleBlockVal = TrNoop("Tap a block to x2 its value");
    static constexpr std::string_view GuideDestoryBlock = TrNoop("Tap a block to remove it");
    static constexpr std::string_view GuideOutOfMove = TrNoop("Out of move");

    // Scene references.
    Text* scoreTxt = nullptr;
    Text* recordTxt = nullptr;
    LvBarCtrl* lvBarCtrl = nullptr;
    Image* coinImg = nullptr;          // where collected coins land; its parent is their panel
    Text* coinTxt = nullptr;
    Image* doubleBtnImg = nullptr;     // each icon's parent entity is its button
    Image* destoryBtnImg = nullptr;
    Image* undoBtnImg = nullptr;
    std::vector<Text*> itemPriceTxts;
    // One on each item button: muted while the coins do not reach the price (a tap then still
    // opens the shop).
    std::vector<CanvasGroup*> itemBtnGroups;
    static constexpr float UnaffordableItemAlpha = 0.4f;
    std::vector<Entity*> objectsShowWhenUsingItem;
    std::vector<Entity*> objectsHideWhenUsingItem;
    Text* guideForItemTxt = nullptr;
    // "Daily #N" while the daily puzzle is played (empty otherwise), where the guide shows;
    // the guide takes its place in item mode and when out of moves.
    Text* dailyTxt = nullptr;
    // Shown only while progress is not being kept (a read-only or unusable save file, a write
    // that failed); its parent, when not the HUD itself, is its backing shown with it.
    Text* storeNoticeTxt = nullptr;

    // The price after one more use: doubled, but a 32-bit price stops at the largest value
    // it can hold instead of overflowing.
    static int NextItemPrice(int price);

    // Display.
    void UpdateInfo();
    void UpdateCoinInfo();
    void UpdateItemPriceInfo();
    void UpdateItemAffordability();
    void UpdateStoreNotice();

    // Score and price.
    void AddPoint(int point);
    int64_t GetScoreVal() const { return scoreVal; }
    // Takes the full 64-bit score: a restored game must not lose a score above 32 bits.
    void SetScoreVal(int64_t val);
    int GetItemPrice() const { return itemPrice; }
    void SetItemPrice(int val);
    // Charges the current price and doubles it; the board calls it when an item is applied.
    void ConsumeCoinForUsingItem();

    // Looks, driven by the board.
    void SetStateUsingItem(Item item);
    void SetStateNotUsingItem(Item item);
    void ToGameOverStatus();
    void ToPlayStatus();
    Image* GetBtnImgOfItem(Item item) const;
    const std::array<Entity*, 3>& GetItemBtns() const { return itemBtns; }

    // Controls.
    void OnClickPause();
    void OnClickShop();
    void OnClickDoubleBlockVal();
    void OnClickDestoryBlock();
    void OnClickUndo();

    void ApplyCurThemeAdditionalWork() override;

    MenuBattleCtrl() { reportsDue = true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // A write that fails or is kept again after this frame's Update (in a move's task, a
    // tween's callback) changes the notice in the next frame, which a page or window at rest
    // would otherwise not take until the player touches it.
    double UpdateDueIn() const override;

private:
    void OnClickItem(Item item);
    static bool CanOpenOverlay();
    void SetGroupsForItemLook();
    void SetItemBtnsActive(bool active);

    std::array<Entity*, 3> itemBtns{};   // the buttons of double, destroy and undo
    int64_t scoreVal = 0;
    int itemPrice = Setting::ItemBasePrice;
    std::string shownTrouble;
};
