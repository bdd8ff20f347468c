// The theme menu with one card a theme, and the coin shop.
#include "scenes/LayoutKit.h"


#include "assets/art/ArtNames.h"
#include "text/Translation.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/Setting.h"
#include "theme/ThemeTable.h"
#include "util/Rotater.h"
#include "util/Scaler.h"
#include "util/UIShaker.h"
#include "util/ZoomButtonCtrl.h"
#include "view/BlockCtrl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <functional>
#include <string>
#include <utility>


namespace layout {
namespace {

// One theme's card: its background, three sample blocks, its name, and a price tag, an owned
// mark or the in-use mark below them. The card is the control.
MenuThemeCtrl::Swatch BuildSwatch(MenuThemeCtrl* m, Entity* parent, int themeId, Vector2 pos) {
    // Gathers pointers into the card's tree for the controller to update later; the entities
    // themselves belong to the tree under `parent`. The price text is the exception: it goes
    // straight into m->priceTxts.
    MenuThemeCtrl::Swatch s;
    const std::string name = "ThemeSwatch" + std::to_string(themeId);
    // The id is captured by value because the handler runs long after this call has returned.
    Entity* card = Button(name.c_str(), parent, Centre, pos, {460, 340}, ArtNames::Panel, MenuThemeCtrl::FrameColor,
                          [m, themeId] { m->OnClickTheme(themeId); });
    // A big card swells less than a button, or it would cover its neighbours.
    card->GetComponent<ZoomButtonCtrl>()->DeltaScale = {0.08f, 0.08f, 0.08f};
    // The frame is the Image on the card entity itself, which is why BuildTheme can reach the
    // whole card through frame->entity().
    s.frame = card->GetComponent<Image>();
    // Laid over the frame with a margin of 12, so the frame's colour shows as a border around the
    // face.
    s.face = AddImage(Stretch("Face", card, 12), ArtNames::Panel, Paper);
    s.nameTxt = Label("ThemeName", card, Centre, {0, 112}, {420, 64}, "", 42, UiInk, true);
    // Blocks stand at x = -125, 0 and 125 for i = 0, 1, 2; at 112 wide they leave gaps of 13. The
    // swatch's arrays are indexed by i, so they need a slot for each entry of SampleNumbers. These
    // positions are centred for three samples only.
    for (std::size_t i = 0; i < MenuThemeCtrl::SampleNumbers.size(); ++i) {
        Entity* block = Rect("SampleBlock", card, Centre, {-125.0f + 125.0f * static_cast<float>(i), 6}, {112, 112});
        s.blockBelow[i] = AddImage(Stretch("Below", block), ArtNames::BlockBelow, Color::White());
        s.blockAbove[i] = AddImage(Rect("Above", block, Centre, {0, 0}, {112, 112}), ArtNames::BlockAboveOutline,
                                   Color::White());
        s.blockTxts[i] = Label("Number", block, Centre, {0, 0}, {112, 112}, "", 46, UiInk, true);
    }

    // Price tag, owned mark and in-use mark share one position and size. All three are left active
    // here, so the user of the swatch has to choose which one shows.
    Entity* price = Rect("ThemePriceTag", card, Centre, {0, -112}, {260, 64});
    AddImage(price, ArtNames::Button, Color{0, 0, 0, 0.55f});
    AddImage(Rect("PriceCoin", price, Centre, {-80, 0}, {48, 48}), ArtNames::CoinUI, Color::White());
    // Appended once per card. BuildTheme creates the cards in ascending id order, so the index in
    // priceTxts equals the theme id and matches the index in swatches. The coin spans x -104 to
    // -56 and this text box starts at -50, so they do not overlap.
    m->priceTxts.push_back(Label("ThemePriceText", price, Centre, {30, 0}, {160, 64}, "", 40, Color::White(), true));
    s.priceTag = price;

    Entity* owned = Rect("OwnedMark", card, Centre, {0, -112}, {260, 64});
    AddImage(owned, ArtNames::Button, Color{0, 0, 0, 0.25f});
    Label("OwnedText", owned, Centre, {0, 0}, {260, 64}, Tr("OWNED"), 36, Color::White(), true);
    s.ownedMark = owned;

    Entity* current = Rect("CurrentMark", card, Centre, {0, -112}, {260, 64});
    AddImage(current, ArtNames::Button, Gold);
    Label("CurrentText", current, Centre, {0, 0}, {260, 64}, Tr("IN USE"), 36, Color::White(), true);
    s.currentMark = current;
    return s;
}

}  // namespace

void BuildTheme(const OverlayCtx& ctx) {
    Entity* e = Stretch("MenuTheme", ctx.canvas);
    e->SetActive(false);
    auto* m = e->AddComponent<MenuThemeCtrl>();
    // Not re-coloured by themes: the swatches carry the colours.
    AddImage(Backdrop("Bg", e), ArtNames::White, Paper, true);
    Entity* content = Content(e, ctx.fit);
    Label("Title", content, Top, {0, -110}, {700, 110}, Tr("THEMES"), 80, UiInk, true);

    Entity* coins = Rect("ThemeCoinBar", content, Top, {0, -215}, {340, 90});
    AddImage(Rect("ThemeCoinIcon", coins, Centre, {-100, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->coinTxt = Label("ThemeCoinText", coins, Centre, {60, 0}, {220, 80}, "0", 56, UiInk, true, Text::Align::Left);

    // Two columns, theme 0 top left, in reading order; an odd last card sits in the middle.
    // The cards are drawn at four fifths of their size so that five rows fit.
    constexpr int Columns = 2;
    constexpr float CardScale = 0.8f;
    for (int id = 0; id < ThemeTable::Count; ++id) {
        // The last id is even exactly when Count is odd. With a Count of 9, id 8 is alone and goes
        // to x = 0; with 10, id 9 is odd and stays in the right column.
        const bool alone = id == ThemeTable::Count - 1 && id % Columns == 0;
        const float x = alone ? 0.0f : (id % Columns == 0 ? -200.0f : 200.0f);
        // id / Columns is an integer division, so both cards of a row get the same y: ids 0 and 1
        // at 545, 2 and 3 at 255, 8 at -615. A scaled card is 272 high, which leaves 18 between
        // rows.
        const float y = 545.0f - 290.0f * static_cast<float>(id / Columns);
        m->swatches.push_back(BuildSwatch(m, content, id, {x, y}));
        // Scaling the card's transform shrinks everything inside it together, so BuildSwatch can
        // keep its measurements in full-size units.
        m->swatches.back().frame->entity().transform().SetLocalScale({CardScale, CardScale, 1});
    }
    // Back to the game-over menu, which the theme control hid.
    TextButton("ThemeCloseButton", content, {0, -865}, {420, 130}, Tr("BACK"), Muted, [m] { m->OnClickClose(); });
    ctx.menus->menuTheme = m;
}

// Builds the shop panel from back to front: balance, video button, wait panel, close button. The
// controller gets pointers only to the parts that change later.
void BuildShop(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuShopCtrl>("MenuShop", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {800, 820});
    Title(panel, m, Tr("SHOP"), -90);

    Entity* coins = Rect("CoinBar", panel, Centre, {0, 190}, {400, 90});
    AddImage(Rect("CoinIcon", coins, Centre, {-110, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->coinTxt = Label("CoinText", coins, Centre, {65, 0}, {240, 80}, "0", 60, UiInk, true, Text::Align::Left);
    // Dark ink texts on the panel are registered for recolouring; the white texts on the button
    // and on the wait panel are not.
    m->textsToChangeColor.push_back(m->coinTxt);

    Entity* video = Button("ShopVideoButton", panel, Centre, {0, -20}, {600, 180}, ArtNames::Button, Secondary,
                           [m] { m->OnClickBtnWatchAds(); });
    // One CanvasGroup on the button covers its icon, coin and label together, so they need not be
    // changed one by one.
    m->rewardVideoBtnCg = video->AddComponent<CanvasGroup>();
    Icon("VideoIcon", video, ArtNames::IconVideo, {-200, 0}, 96, Color::White());
    AddImage(Rect("RewardCoin", video, Centre, {10, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->rewardCoinTxt = Label("RewardText", video, Centre, {150, 0}, {180, 90}, "25", 64, Color::White(), true);
    m->textsToChangeColor.push_back(
        Label("Hint", panel, Centre, {0, -160}, {700, 60}, Tr("Watch a video to earn coins"), 40, UiInk));

    // Built after the video button and before the close button, so it covers the first while the
    // close button is drawn on top of it.
    Entity* wait = Stretch("WaitPanel", panel);
    AddImage(wait, ArtNames::Panel, Color{0, 0, 0, 0.6f}, true);
    Spinner(wait, {0, 110}, 110, Color::White());
    Label("WaitText", wait, Centre, {0, -20}, {700, 100}, Tr("Playing video..."), 56, Color::White(), true);
    wait->SetActive(false);
    m->waitPanel = wait;

    ClosesMenu(TextButton("ShopCloseButton", panel, {0, -310}, {380, 120}, Tr("CLOSE"), Muted, [m] { m->Hide(); }), m);
    ctx.menus->menuShop = m;
}

}  // namespace layout
