/*
 * Paints the theme cards from stored state and turns taps on them into theme changes, purchases or
 * a trip to the shop. Ownership and the coin balance are read from the store when needed and not
 * cached here, so a change is written first and Refresh then repaints each card from it. Update
 * watches the shop menu frame by frame, because its closing is the moment to reread the coins and
 * its presence decides who answers the back key.
 */
#include "menus/MenuThemeCtrl.h"
#include "theme/ThemeTable.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "text/Translation.h"
#include "profile/AudioCtrl.h"
#include "profile/Setting.h"
#include "services/BackKey.h"
#include "theme/Theme.h"
#include "theme/ThemeCtrl.h"
#include "view/BlockCtrl.h"

#include <optional>
#include <string>

namespace {
// The block face pictures are this many world units square on the board.
constexpr float BlockFaceWorldSize = 2.5f;

void SetActive(Entity* e, bool active) {
    if (e) e->SetActive(active);
}
}

// A theme that is not free counts as owned only when its stored flag is exactly 1; a key never
// written reads as 0, so not owned. The id is not range-checked here, which is why OnClickTheme
// validates it first.
bool MenuThemeCtrl::IsThemeOwned(int themeId) {
    return ThemeTable::IsFree(themeId) || Prefs::GetInt(Setting::GetBoughtThemeIdKey(themeId), 0) == 1;
}

void MenuThemeCtrl::OnEnable() {
    // Starting from the shop's present state keeps a value left from an earlier opening from
    // looking like a shop that has just closed.
    shopWasShowing = IsShopShowing();
    Refresh();
}

void MenuThemeCtrl::Update() {
    // Coins a video earned in the shop opened from here show once it closes.
    const bool shopShowing = IsShopShowing();
    // Only the change from showing to hidden rereads the balance, so the store is not asked on
    // every frame.
    if (shopWasShowing && !shopShowing) UpdateCoinInfo();
    shopWasShowing = shopShowing;
    // The flag above has to be stored before this return, or a closing would be missed. While the
    // shop shows, the key is left unused for it.
    if (!BackKey::IsDown() || shopShowing) return;
    BackKey::Use();
    OnClickClose();
}

bool MenuThemeCtrl::IsShopShowing() const {
    const MenuCtrl* menus = MenuCtrl::Instance;
    return menus && menus->menuShop && menus->menuShop->IsShowing();
}

void MenuThemeCtrl::OnClickTheme(int themeId) {
    ThemeCtrl* themes = ThemeCtrl::Instance;
    // This check also guards the index into the theme list below, where a negative id would turn
    // into a huge one.
    if (!themes || !themes->IsValidThemeId(themeId)) return;
    if (IsThemeOwned(themeId)) {
        // Tapping the theme already in use repaints the cards but does not apply it again.
        if (themeId != themes->GetCurThemeId()) themes->SetTheme(themeId);
        Refresh();
        return;
    }

    const int price = themes->themes[static_cast<std::size_t>(themeId)].price();
    // A balance the store cannot tell buys nothing.
    const std::optional<int> coins = Setting::ReadCoin();
    if (!coins) return;
    // A balance equal to the price is enough: at a price of 100, 100 coins buy and leave 0, while
    // 99 open the shop.
    if (*coins < price) {
        if (MenuCtrl::Instance && MenuCtrl::Instance->menuShop) MenuCtrl::Instance->menuShop->Show();
        return;
    }
    {
        // The coins and the theme they pay for are kept together or not at all.
        const PrefsBatch purchase = Prefs::Batch();
        Setting::SetCoin(*coins - price);
        Setting::SetBoughtThemeId(themeId, true);
    }
    // The batch ended with the block above, so the log, the sound and the theme change run outside
    // it.
    Log::Info("Theme bought: " + std::to_string(themeId) + " for " + std::to_string(price) + " coins");
    if (AudioCtrl::Instance) AudioCtrl::Instance->PlayEffect(AudioCtrl::Instance->rewardCoin, -1);
    themes->SetTheme(themeId);
    Refresh();
}

void MenuThemeCtrl::OnClickClose() {
    Hide();
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuGameOver) MenuCtrl::Instance->menuGameOver->ReturnFromTheme();
}

void MenuThemeCtrl::UpdateCoinInfo() {
    // The display takes GetCoin's plain number, whereas a purchase goes by ReadCoin, whose result
    // can be empty.
    if (coinTxt) coinTxt->text = std::to_string(Setting::GetCoin());
}

void MenuThemeCtrl::Refresh() {
    UpdateCoinInfo();
    for (Text* price : priceTxts)
        if (price) price->text = std::to_string(Setting::ThemePrice);
    const ThemeCtrl* themes = ThemeCtrl::Instance;
    // The coin and price texts need no ThemeCtrl, so they are written before this return; the
    // swatches then keep what they last showed.
    if (!themes) return;
    const int current = themes->GetCurThemeId();
    for (std::size_t id = 0; id < swatches.size(); ++id) {
        Swatch& swatch = swatches[id];
        const int themeId = static_cast<int>(id);
        // A card beyond the theme list is left unpainted, since reading its theme would run past
        // the end.
        if (themes->IsValidThemeId(themeId)) PaintSwatch(swatch, themes->themes[id], *themes);
        const bool inUse = themeId == current;
        const bool owned = IsThemeOwned(themeId);
        if (swatch.frame) swatch.frame->color = inUse ? CurrentFrameColor : FrameColor;
        // Exactly one of the three conditions holds for a card, and being in use wins. With theme
        // 3 current, card 3 shows its current mark, an owned card 0 its owned mark, and an unowned
        // card 5 its price tag.
        SetActive(swatch.currentMark, inUse);
        SetActive(swatch.ownedMark, owned && !inUse);
        SetActive(swatch.priceTag, !owned && !inUse);
    }
}

// The sample blocks are drawn as the board draws its blocks: the theme's face pictures and
// colour pairs, the upper face raised for the shadow style.
void MenuThemeCtrl::PaintSwatch(Swatch& swatch, const Theme& theme, const ThemeCtrl& themes) const {
    if (swatch.face) swatch.face->color = theme.bgColor;
    if (swatch.nameTxt) {
        swatch.nameTxt->text = Tr(theme.displayName);
        swatch.nameTxt->color = theme.uiTxtColor;
    }
    const int pairCount = static_cast<int>(theme.blockColors.size());
    for (std::size_t i = 0; i < SampleNumbers.size(); ++i) {
        const int number = SampleNumbers[i];
        if (swatch.blockTxts[i]) {
            swatch.blockTxts[i]->text = std::to_string(number);
            swatch.blockTxts[i]->color = theme.numberColor;
        }
        // Without colour pairs there is nothing to index, so the number is written and the block
        // pictures keep their colours.
        if (pairCount == 0) continue;
        const BlockColor& pair = theme.blockColors[static_cast<std::size_t>(BlockCtrl::GetColorIndex(number, pairCount))];
        if (swatch.blockBelow[i]) swatch.blockBelow[i]->color = pair.blockColorBelow;
        Image* above = swatch.blockAbove[i];
        if (!above) continue;
        above->color = pair.blockColorAbove;
        const bool shadow = theme.blockStyle == BlockStyle::Shadow;
        // A missing face picture leaves the sprite already set in place instead of clearing it.
        if (Sprite* face = shadow ? themes.blockSprite1 : themes.blockSprite0) above->sprite = face;
        if (auto* rect = above->GetComponent<RectTransform>()) {
            // The board's lift is in world units, so it is turned into a share of the face and
            // scaled to this picture. A lift of 0.25 would be a tenth of the 2.5 face, or 8 units
            // on a picture 80 high.
            const float lift = shadow ? ThemeCtrl::ShadowBlockSpriteAboveLocalY / BlockFaceWorldSize : 0;
            rect->SetAnchoredPosition({0, lift * rect->sizeDelta.y});
        }
    }
}
