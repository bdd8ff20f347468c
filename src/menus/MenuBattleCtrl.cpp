/*
 * Runs the display and buttons of the play screen: score, record, coins, item price, and the
 * storage notice. Score and price are kept here, while coins and the record are read from Setting
 * each time they are shown. A tap on an item goes through OnClickItem to the board, which decides
 * what happens; payment is a separate call, ConsumeCoinForUsingItem. The SetState and To methods
 * switch between the normal look, the look while an item is in use, and the look when the game is
 * over.
 */
#include "menus/MenuBattleCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "text/Translation.h"
#include "profile/Statistics.h"
#include "theme/Theme.h"
#include "util/MathUtil.h"

#include <limits>
#include <string>

namespace {
void SetAllActive(const std::vector<Entity*>& entities, bool active) {
    for (Entity* e : entities)
        if (e) e->SetActive(active);
}

void SetText(Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

Entity* ParentOf(const Image* image) { return image ? image->entity().parent() : nullptr; }
}

int MenuBattleCtrl::NextItemPrice(int price) {
    constexpr int Largest = std::numeric_limits<int>::max();
    // The test divides because the product itself could overflow, which is undefined for int. With
    // a multiplier of 2, prices up to 1073741823 are still doubled and higher ones become the
    // largest int.
    if (price > Largest / Setting::ItemPriceMultiplier) return Largest;
    return price * Setting::ItemPriceMultiplier;
}

void MenuBattleCtrl::Awake() {
    // The buttons are the parents of their icons. An icon that is not set leaves a null entry,
    // which the loops over itemBtns skip.
    itemBtns = {ParentOf(doubleBtnImg), ParentOf(destoryBtnImg), ParentOf(undoBtnImg)};
    if (guideForItemTxt) guideForItemTxt->entity().SetActive(false);
}

void MenuBattleCtrl::OnEnable() {
    UpdateInfo();
    UpdateCoinInfo();
    UpdateItemPriceInfo();
}

// ---- display ---------------------------------------------------------------------------

void MenuBattleCtrl::UpdateInfo() {
    SetText(scoreTxt, MathUtil::AbbreviateNumber(scoreVal));
    SetText(recordTxt, MathUtil::AbbreviateNumber(Setting::GetRecord()));
    UpdateStoreNotice();
}

// A write can fail or succeed again in any frame (a full disk, space freed), and the notice
// must say so at once, over whatever menu is up: it is checked every frame, and translated
// only when it changes.
void MenuBattleCtrl::UpdateStoreNotice() {
    if (!storeNoticeTxt) return;
    const std::string& trouble = Prefs::Store().Trouble();
    if (trouble != shownTrouble) {
        shownTrouble = trouble;
        storeNoticeTxt->text = trouble.empty() ? std::string() : Tr(trouble);
    }
    Entity& text = storeNoticeTxt->entity();
    // SetActive is called only on a real change, since this runs every frame.
    if (text.activeSelf() != !trouble.empty()) text.SetActive(!trouble.empty());
    // The panel around the notice follows it, unless the notice sits directly under this menu:
    // then an empty notice would hide the whole menu.
    if (Entity* panel = text.parent(); panel && panel->activeSelf() != !trouble.empty() && panel != &entity())
        panel->SetActive(!trouble.empty());
}

void MenuBattleCtrl::Update() { UpdateStoreNotice(); }

double MenuBattleCtrl::UpdateDueIn() const {
    // Makes the same comparison as UpdateStoreNotice, so Update is due at once when the notice is
    // out of date and otherwise not at all. The two tests must change together.
    return storeNoticeTxt && Prefs::Store().Trouble() != shownTrouble ? 0 : NeverDue;
}

void MenuBattleCtrl::UpdateCoinInfo() {
    SetText(coinTxt, std::to_string(Setting::GetCoin()));
    UpdateItemAffordability();
}

void MenuBattleCtrl::UpdateItemAffordability() {
    // Only the look changes: a dimmed button still takes taps, and OnClickItem answers them with
    // the shop. A balance equal to the price is enough.
    const float alpha = Setting::GetCoin() >= itemPrice ? 1.0f : UnaffordableItemAlpha;
    for (CanvasGroup* group : itemBtnGroups)
        if (group) group->alpha = alpha;
}

void MenuBattleCtrl::UpdateItemPriceInfo() {
    const std::string price = std::to_string(itemPrice);
    for (Text* text : itemPriceTxts) SetText(text, price);
    // Affordability depends on both price and coins, so a change of either works it out again.
    UpdateItemAffordability();
}

// ---- score and price -------------------------------------------------------------------

void MenuBattleCtrl::AddPoint(int point) {
    // The score stops at its largest value (a restored score can start next to it).
    constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
    // The room left is compared so that the sum cannot overflow: at Largest - 3, adding 5 gives
    // Largest. The test for point > 0 comes first because subtracting a negative number from
    // Largest would itself overflow.
    scoreVal = point > 0 && scoreVal > Largest - point ? Largest : scoreVal + point;
    // Raised before the texts are refreshed, so a new record shows in the same call.
    Setting::RaiseRecord(scoreVal);
    UpdateInfo();
    if (lvBarCtrl) lvBarCtrl->AddExp(point);
}

// Sets the score as given: unlike AddPoint, it neither raises the record nor gives the level bar
// experience.
void MenuBattleCtrl::SetScoreVal(int64_t val) {
    scoreVal = val;
    UpdateInfo();
}

void MenuBattleCtrl::SetItemPrice(int val) {
    itemPrice = val;
    UpdateItemPriceInfo();
}

void MenuBattleCtrl::ConsumeCoinForUsingItem() {
    // Held until the method returns, so the coin and statistics changes both fall within it.
    auto batch = Prefs::Batch();
    // The balance is not checked here; OnClickItem compares it with the price before the board is
    // told.
    Setting::IncreaseCoin(-itemPrice);
    Statistics::AddItemUsed();
    UpdateCoinInfo();
    // The price rises only after the old one is paid. With 250 coins, a price of 100 and a
    // multiplier of 2, 150 coins remain against a new price of 200, so the buttons dim.
    itemPrice = NextItemPrice(itemPrice);
    UpdateItemPriceInfo();
}

// ---- looks -----------------------------------------------------------------------------

void MenuBattleCtrl::SetGroupsForItemLook() {
    SetAllActive(objectsShowWhenUsingItem, true);
    SetAllActive(objectsHideWhenUsingItem, false);
}

void MenuBattleCtrl::SetItemBtnsActive(bool active) {
    for (Entity* btn : itemBtns)
        if (btn) btn->SetActive(active);
}

void MenuBattleCtrl::SetStateUsingItem(Item item) {
    // Undo has no look of its own, so the screen stays as it is.
    if (item == Item::Undo) return;
    switch (item) {
    case Item::DoubleBlockVal: SetText(guideForItemTxt, Tr(GuideDoubleBlockVal)); break;
    case Item::DestoryBlock: SetText(guideForItemTxt, Tr(GuideDestoryBlock)); break;
    default: SetText(guideForItemTxt, ""); break;
    }
    SetGroupsForItemLook();
    const Image* icon = GetBtnImgOfItem(item);
    // For an unknown item the guide is empty, the error is logged by the lookup, and the buttons
    // stay as they were.
    if (!icon) return;
    const Entity* inUse = icon->entity().parent();
    // The button in use stays visible, so a second tap can reach ToggleUsingItem; ToPlayStatus
    // brings the others back.
    for (Entity* btn : itemBtns)
        if (btn && btn != inUse) btn->SetActive(false);
}

void MenuBattleCtrl::SetStateNotUsingItem(Item item) {
    if (item == Item::Undo) return;
    ToPlayStatus();
}

void MenuBattleCtrl::ToPlayStatus() {
    SetAllActive(objectsShowWhenUsingItem, false);
    SetAllActive(objectsHideWhenUsingItem, true);
    SetItemBtnsActive(true);
}

void MenuBattleCtrl::ToGameOverStatus() {
    // The guide line used for items carries the out-of-move message here, so the same groups are
    // shown and hidden, but no item button stays.
    SetText(guideForItemTxt, Tr(GuideOutOfMove));
    SetGroupsForItemLook();
    SetItemBtnsActive(false);
}

Image* MenuBattleCtrl::GetBtnImgOfItem(Item item) const {
    switch (item) {
    case Item::DoubleBlockVal: return doubleBtnImg;
    case Item::DestoryBlock: return destoryBtnImg;
    case Item::Undo: return undoBtnImg;
    default: break;
    }
    Log::Error("Unknown item: " + ::ToString(item));
    return nullptr;
}

// ---- controls --------------------------------------------------------------------------

// The pause menu and the shop open over a board at rest only: a move under way may end the
// game, and its continue offer must not open (and count down) beneath them.
bool MenuBattleCtrl::CanOpenOverlay() {
    // Without a board there is no move to wait for, so opening is allowed.
    return !BattleCtrl::Instance || BattleCtrl::Instance->CanOpenOverlay();
}

void MenuBattleCtrl::OnClickPause() {
    if (!CanOpenOverlay()) return;
    // The qualified call runs the base class's Show even if the pause menu overrides it.
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuPause) MenuCtrl::Instance->menuPause->MenuBaseCtrl::Show();
}

void MenuBattleCtrl::OnClickShop() {
    if (!CanOpenOverlay()) return;
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuShop) MenuCtrl::Instance->menuShop->Show();
}

void MenuBattleCtrl::OnClickDoubleBlockVal() { OnClickItem(Item::DoubleBlockVal); }
void MenuBattleCtrl::OnClickDestoryBlock() { OnClickItem(Item::DestoryBlock); }
void MenuBattleCtrl::OnClickUndo() { OnClickItem(Item::Undo); }

void MenuBattleCtrl::OnClickItem(Item item) {
    BattleCtrl* board = BattleCtrl::Instance;
    // A destroy or undo still being animated has been paid for: nothing else may start, not
    // even the shop that a now too small balance would open.
    if (board && board->IsItemAnimRunning()) return;
    // Too few coins lead to the shop instead of the item. OnClickShop makes its own check, so
    // during a move such a tap does nothing.
    if (Setting::GetCoin() < itemPrice) {
        OnClickShop();
        return;
    }
    if (board) board->ToggleUsingItem(item);
}

void MenuBattleCtrl::ApplyCurThemeAdditionalWork() {
    const Theme* theme = CurTheme();
    if (!theme) return;
    if (lvBarCtrl) {
        if (lvBarCtrl->curLvBoxBg) lvBarCtrl->curLvBoxBg->color = theme->lvObjColor;
        if (lvBarCtrl->nextLvBoxBg) lvBarCtrl->nextLvBoxBg->color = theme->nextLvBgColor;
        // Both level texts stay white in every theme. This step runs after the shared tint, so it
        // wins even if they are in that list too.
        if (lvBarCtrl->curLvTxt) lvBarCtrl->curLvTxt->color = Color::White();
        if (lvBarCtrl->nextLvTxt) lvBarCtrl->nextLvTxt->color = Color::White();
        if (lvBarCtrl->fillerImg) lvBarCtrl->fillerImg->color = theme->lvObjColor;
        for (Image* bg : lvBarCtrl->bgs)
            if (bg) bg->color = theme->lvBgColor;
    }
    // Tinting the icons leaves the dimming alone, because that lies in the alpha of the buttons'
    // CanvasGroups.
    for (Image* icon : {doubleBtnImg, destoryBtnImg, undoBtnImg})
        if (icon) icon->color = theme->itemAboveColor;
}
