// The HUD canvas and the nine menus, written as code. The canvas is 1080 UI units wide and as
// tall as the screen's aspect makes it. At 14.4 world units of view width a world unit is 75 UI
// units, so the board's frame (13.79 units, centred 0.9 units above the middle of the screen)
// spans about 450 units below the middle to 585 above it. The HUD keeps to the band above it
// (score, record, coins, pause, shop, the level bar that the board places, and the preview
// block's spot in the middle) and the band below it (guide text, item buttons). Laid out for
// 9:16 and taller screens; the bands only grow on taller ones.
//
// Overlays lay their content out on a 1080 x 1920 frame in the middle of the canvas, shrunk to
// fit a shorter canvas (screens wider than 9:16), so every control stays on screen.
//
// Controls a script can click, by entity name (each unique in the scene):
//   HUD:             PauseButton, ShopButton, DoubleButton, DestroyButton, UndoButton
//                    (PauseButton and ShopButton are hidden in item mode and when out of moves)
//   congratulations: CongratsOkButton
//   continue offer:  WatchVideoButton (pulses until tapped), CloseButton (shown from 1.9 s on,
//                    also while a video that closed without paying out leaves the offer
//                    waiting); FreeContinueButton is never shown
//   game over:       RestartButton, GameOverVideoButton (pulses; only when a video was ready),
//                    GameOverSoundButton, ThemeButton, RateButton, StatisticsButton
//   pause:           ResumeButton, PauseRestartButton, TutorialButton, PauseSoundButton,
//                    StatisticsButton
//   rate dialog:     RateNowButton, RateLaterButton, RateNeverButton (every third showing)
//   theme menu:      ThemeSwatch0 ... ThemeSwatch7 (one card per theme id: apply an owned
//                    theme, buy another, or open the shop when coins are short),
//                    ThemeCloseButton (back to the game-over menu)
//   shop:            ShopVideoButton, ShopCloseButton
//   tutorial:        TutorialNextButton (next page; "PLAY" closes on the last),
//                    TutorialCloseButton (closes on any page)
//   statistics:      StatisticsCloseButton (StatisticsButton opens it from pause and game over;
//                    the name is the same in both menus, only one of them is ever up)
// The rewarded video itself draws above every menu and closes with AdCloseButton.
// Other names tests and tools read: ThemeCoinText (the theme menu's balance), ThemePriceText
// (a swatch's price), TutorialPage (one per page, only the shown one active), and the waiting
// looks WaitingPanel (continue offer), Waitting (game over), WaitPanel (shop), with the
// continue offer's NoAdsNotice.
// Menu entities: MenuBattle, MenuCongrats, MenuContinue, MenuGameOver, MenuTheme, MenuShop,
// MenuPause, MenuTutorial, MenuStatistics, MenuRate (later siblings draw on top).
#include "scenes/MenusLayout.h"

#include "assets/art/ArtNames.h"
#include "platform/Translation.h"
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

namespace {

// ---- geometry --------------------------------------------------------------------------

constexpr Vector2 Centre{0.5f, 0.5f};
constexpr Vector2 Top{0.5f, 1};
constexpr Vector2 TopLeft{0, 1};
constexpr Vector2 TopRight{1, 1};
constexpr Vector2 Bottom{0.5f, 0};

// The level bar's height over the screen's middle as the board places it on a 9:16 screen
// (75 UI units a world unit); the board recomputes it at start.
constexpr float LvBarY = 0.9f * 75 + 13.79f * 75 * 0.5f + 100;
// The canvas height of a 9:16 screen; taller ones show the board at full width.
constexpr float TallCanvasHeight = 1920;

// ---- colours that no theme changes -----------------------------------------------------

constexpr Color Dim{0, 0, 0, 0.6f};
constexpr Color SoftDisc{0.5f, 0.5f, 0.5f, 0.18f};   // behind icons, readable on light and dark
constexpr Color Primary = Color::Hex(0x3FA66A);
constexpr Color Secondary = Color::Hex(0x4C7BE0);
constexpr Color Muted = Color::Hex(0x8A8F98);
constexpr Color Gold = Color::Hex(0xF2B630);
// Defaults until the theme registry recolours the menus.
constexpr Color UiInk = Color::Hex(0x5B4636);
constexpr Color Paper = Color::Hex(0xFAF6EF);

// ---- building blocks -------------------------------------------------------------------

Entity* Rect(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    Entity* e = Entity::Create(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return e;
}

// Fills its parent, less `inset` on every side.
Entity* Stretch(const char* name, Entity* parent, float inset = 0) {
    Entity* e = Entity::Create(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-2 * inset, -2 * inset};
    rt->SetAnchoredPosition({0, 0});
    return e;
}

Image* AddImage(Entity* e, const char* spriteName, Color color, bool raycast = false) {
    auto* image = e->AddComponent<Image>();
    image->sprite = Sprites::Get(spriteName);
    image->color = color;
    image->raycastTarget = raycast;
    if (image->sprite && image->sprite->IsSliced()) image->type = Image::Type::Sliced;
    return image;
}

Image* Icon(const char* name, Entity* parent, const char* spriteName, Vector2 pos, float size, Color color) {
    Image* image = AddImage(Rect(name, parent, Centre, pos, {size, size}), spriteName, color);
    image->preserveAspect = true;
    return image;
}

Text* Label(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size, std::string text,
            float fontSize, Color color, bool bold = false, Text::Align align = Text::Align::Center) {
    auto* t = Rect(name, parent, anchor, pos, size)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->align = align;
    return t;
}

// A tappable element: the picture takes the pointer, the zoom button runs `action`.
Entity* Button(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size, const char* spriteName,
               Color color, std::function<void()> action) {
    Entity* e = Rect(name, parent, anchor, pos, size);
    AddImage(e, spriteName, color, true);
    e->AddComponent<ZoomButtonCtrl>()->AddListener(std::move(action));
    return e;
}

// A pill with a white caption.
Entity* TextButton(const char* name, Entity* parent, Vector2 pos, Vector2 size, std::string caption, Color color,
                   std::function<void()> action) {
    Entity* e = Button(name, parent, Centre, pos, size, ArtNames::Button, color, std::move(action));
    // Kept off the rounded ends: a long caption shrinks before it reaches them.
    const Vector2 captionBox{size.x - size.y * 0.4f, size.y * 0.8f};
    Label("Caption", e, Centre, {0, 0}, captionBox, std::move(caption), size.y * 0.42f, Color::White(), true);
    return e;
}

// A round button with an icon; returns the icon, whose parent is the button.
Image* IconButton(const char* name, const char* iconName, Entity* parent, Vector2 anchor, Vector2 pos, float size,
                  const char* iconSprite, Color iconColor, std::function<void()> action) {
    Entity* e = Button(name, parent, anchor, pos, {size, size}, ArtNames::Circle, SoftDisc, std::move(action));
    return Icon(iconName, e, iconSprite, {0, 0}, size * 0.62f, iconColor);
}

// An overlay: full screen, hidden until shown, with a dim backdrop that keeps touches off the
// board and the HUD.
template <class Menu> Menu* Overlay(const char* name, Entity* canvas, bool withDim = true) {
    Entity* e = Stretch(name, canvas);
    if (withDim) AddImage(Stretch("Dim", e), ArtNames::White, Dim, true);
    e->SetActive(false);
    return e->AddComponent<Menu>();
}

// A themed panel in the middle of an overlay: its picture takes the theme's background colour.
Entity* Panel(Entity* menu, MenuBaseCtrl* ctrl, Vector2 size, Vector2 pos = {0, 0}) {
    Entity* p = Rect("Panel", menu, Centre, pos, size);
    ctrl->bgToChangeColor = AddImage(p, ArtNames::Panel, Paper, true);
    return p;
}

Text* Title(Entity* panel, MenuBaseCtrl* ctrl, std::string text, float y) {
    Text* t = Label("Title", panel, Top, {0, y}, {700, 110}, std::move(text), 72, UiInk, true);
    ctrl->textsToChangeColor.push_back(t);
    return t;
}

// ---- HUD -------------------------------------------------------------------------------

LvBarCtrl* BuildLvBar(Entity* hud) {
    Entity* bar = Rect("LvBar", hud, Centre, {0, LvBarY}, {980, 96});
    auto* lv = bar->AddComponent<LvBarCtrl>();

    // Thin: on a 9:16 screen the preview block hangs just above it.
    Entity* track = Rect("LvTrack", bar, Centre, {0, 0}, {780, 30});
    lv->bgs.push_back(AddImage(track, ArtNames::LvBarBg, Color::Hex(0xE6DCCB)));
    Entity* fill = Stretch("LvFill", track);
    lv->fillerImg = AddImage(fill, ArtNames::LvBarFill, Color::Hex(0xE08A3C));
    lv->fillerImg->type = Image::Type::Filled;
    lv->fillerImg->fillMethod = Image::FillMethod::Horizontal;
    lv->fillerImg->fillAmount = 0;

    Entity* curBox = Rect("CurLvBox", bar, Centre, {-430, 0}, {120, 80});
    lv->curLvBoxBg = AddImage(curBox, ArtNames::LvBox, Color::Hex(0xE08A3C));
    lv->curLvTxt = Label("CurLvText", curBox, Centre, {0, 0}, {120, 80}, "1", 48, Color::White(), true);
    Entity* nextBox = Rect("NextLvBox", bar, Centre, {430, 0}, {120, 80});
    lv->nextLvBoxBg = AddImage(nextBox, ArtNames::LvBox, Color::Hex(0xB9A68C));
    lv->nextLvTxt = Label("NextLvText", nextBox, Centre, {0, 0}, {120, 80}, "2", 48, Color::White(), true);
    return lv;
}

// One item button below the board with its price tag; returns the icon.
Image* BuildItemButton(MenuBattleCtrl* hud, Entity* row, const char* name, const char* iconName, float x,
                       const char* iconSprite, void (MenuBattleCtrl::*onClick)()) {
    Image* icon = IconButton(name, iconName, row, Centre, {x, 40}, 170, iconSprite, Color::Hex(0x6B5443),
                             [hud, onClick] { (hud->*onClick)(); });
    Entity* button = icon->entity().parent();
    Entity* tag = Rect("PriceTag", button, Centre, {0, -125}, {200, 56});
    AddImage(Rect("PriceCoin", tag, Centre, {-60, 0}, {44, 44}), ArtNames::CoinUI, Color::White());
    Text* price = Label("PriceText", tag, Centre, {40, 0}, {140, 56}, std::to_string(Setting::ItemBasePrice), 44,
                        UiInk, true, Text::Align::Left);
    hud->itemPriceTxts.push_back(price);
    hud->textsToChangeColor.push_back(price);
    return icon;
}

// A band along the top or bottom edge of the HUD. Screens wider than 9:16 show the board
// smaller (the camera then fits the height), so the band shrinks with it towards its edge and
// keeps clear of the board; it still spans the whole width.
Entity* Band(const char* name, Entity* hud, bool top, float height, float scale) {
    Entity* e = Entity::Create(name, hud);
    auto* rt = e->AddComponent<RectTransform>();
    const float edge = top ? 1.0f : 0.0f;
    rt->anchorMin = {0, edge};
    rt->anchorMax = {1, edge};
    rt->pivot = {0.5f, edge};
    rt->sizeDelta = {Canvas::ReferenceWidth / scale - Canvas::ReferenceWidth, height};
    rt->SetAnchoredPosition({0, 0});
    e->transform().SetLocalScale({scale, scale, 1});
    return e;
}

MenuBattleCtrl* BuildHud(Entity* canvas, MenuCtrl* menus, float bandScale) {
    Entity* e = Stretch("MenuBattle", canvas);
    auto* hud = e->AddComponent<MenuBattleCtrl>();
    Entity* top = Band("TopBand", e, true, 260, bandScale);
    Entity* bottom = Band("BottomBand", e, false, 480, bandScale);

    // First row: pause, score, shop.
    Image* pauseIcon = IconButton("PauseButton", "PauseIcon", top, TopLeft, {90, -90}, 120, ArtNames::IconPause,
                                  UiInk, [hud] { hud->OnClickPause(); });
    Image* shopIcon = IconButton("ShopButton", "ShopIcon", top, TopRight, {-90, -90}, 120, ArtNames::IconShop, UiInk,
                                 [hud] { hud->OnClickShop(); });
    // Short enough to stay above the preview block, which shows in the middle below it.
    hud->scoreTxt = Label("ScoreText", top, Top, {0, -70}, {560, 100}, "0", 96, UiInk, true);

    // Second row, beside the preview block's spot: record on the left, coins on the right.
    Image* crown = AddImage(Rect("RecordCrown", top, TopLeft, {80, -190}, {64, 64}), ArtNames::IconCrown, UiInk);
    hud->recordTxt =
        Label("RecordText", top, TopLeft, {280, -190}, {320, 80}, "0", 52, UiInk, true, Text::Align::Left);

    Entity* coinBar = Rect("CoinBar", top, TopRight, {-230, -190}, {380, 90});
    // The count grows to the right of its icon: a balance of any size shows in full.
    hud->coinImg = AddImage(Rect("CoinIcon", coinBar, Centre, {-100, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    hud->coinTxt = Label("CoinText", coinBar, Centre, {80, 0}, {260, 80}, "0", 56, UiInk, true, Text::Align::Left);

    // Measured from the middle of the canvas in canvas units: the board places it there.
    hud->lvBarCtrl = BuildLvBar(e);

    // The guide just under the board, the item buttons under it.
    hud->guideForItemTxt = Label("GuideText", bottom, Bottom, {0, 440}, {1000, 64}, "", 46, UiInk, true);
    Entity* items = Rect("ItemButtons", bottom, Bottom, {0, 210}, {1080, 340});
    hud->doubleBtnImg = BuildItemButton(hud, items, "DoubleButton", "DoubleIcon", -300, ArtNames::IconDouble,
                                        &MenuBattleCtrl::OnClickDoubleBlockVal);
    hud->destoryBtnImg = BuildItemButton(hud, items, "DestroyButton", "DestroyIcon", 0, ArtNames::IconDestroy,
                                         &MenuBattleCtrl::OnClickDestoryBlock);
    hud->undoBtnImg = BuildItemButton(hud, items, "UndoButton", "UndoIcon", 300, ArtNames::IconUndo,
                                      &MenuBattleCtrl::OnClickUndo);

    hud->storeNoticeTxt = Label("StoreNoticeText", bottom, Bottom, {0, 24}, {1040, 40}, "", 30, UiInk, true);

    hud->objectsShowWhenUsingItem = {&hud->guideForItemTxt->entity()};
    // No pause or shop while an item waits for its block or the board has no move.
    hud->objectsHideWhenUsingItem = {pauseIcon->entity().parent(), shopIcon->entity().parent()};

    hud->imagesToChangeColor = {pauseIcon, shopIcon, crown};
    hud->textsToChangeColor.insert(hud->textsToChangeColor.end(),
                                   {hud->scoreTxt, hud->recordTxt, hud->coinTxt, hud->guideForItemTxt,
                                    hud->storeNoticeTxt});
    menus->menuBattle = hud;
    return hud;
}

// ---- overlays --------------------------------------------------------------------------

// What every overlay builder is handed: the canvas, the registry, and the scale that fits a
// 1080 x 1920 layout onto a shorter canvas (wide screens).
struct OverlayCtx {
    Entity* canvas;
    MenuCtrl* menus;
    float fit;
};

// The overlay's content, laid out on a 9:16 frame in its middle and shrunk to fit shorter
// canvases, so nothing of a menu leaves a wide screen.
Entity* Content(Entity* menu, float fit, const char* name = "Content") {
    Entity* e = Rect(name, menu, Centre, {0, 0}, {Canvas::ReferenceWidth, TallCanvasHeight});
    e->transform().SetLocalScale({fit, fit, 1});
    return e;
}

// A slowly turning ring that says a video is on its way.
Entity* Spinner(Entity* parent, Vector2 pos, float size, Color color) {
    Image* icon = Icon("Spinner", parent, ArtNames::IconRestart, pos, size, color);
    icon->entity().AddComponent<Rotater>()->speed = 240;
    return &icon->entity();
}

// A control that draws the eye: it pulses until it is first tapped.
void Pulse(Entity* button, float to, float seconds) {
    auto* scaler = button->AddComponent<Scaler>();
    scaler->fromScale = {1, 1, 1};
    scaler->toScale = {to, to, 1};
    scaler->duration = seconds;
}

// A block as the board draws it, as a picture: lower face, upper face, number; coloured by the
// first theme's pair for that number.
Entity* BlockPicture(const char* name, Entity* parent, Vector2 pos, float size, int number, const Theme& theme,
                     bool withNumber = true) {
    Entity* e = Rect(name, parent, Centre, pos, {size, size});
    const std::size_t pair = static_cast<std::size_t>(
        BlockCtrl::GetColorIndex(number, static_cast<int>(theme.blockColors.size())));
    AddImage(Stretch("Below", e), ArtNames::BlockBelow, theme.blockColors[pair].blockColorBelow);
    AddImage(Stretch("Above", e), ArtNames::BlockAboveOutline, theme.blockColors[pair].blockColorAbove);
    if (withNumber)
        Label("Number", e, Centre, {0, 0}, {size, size}, std::to_string(number), size * 0.42f, theme.numberColor, true);
    return e;
}

// A straight link between two points of the same parent, as the board joins a chain.
void LinkPicture(Entity* parent, Vector2 from, Vector2 to, Color color) {
    const Vector2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const float dx = to.x - from.x, dy = to.y - from.y;
    const bool across = std::abs(dx) >= std::abs(dy);
    constexpr float Width = 16;
    const Vector2 size = across ? Vector2{std::abs(dx) + Width, Width} : Vector2{Width, std::abs(dy) + Width};
    AddImage(Rect("Link", parent, Centre, mid, size), ArtNames::White, color);
}

void BuildCongrats(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuCongratsCtrl>("MenuCongrats", ctx.canvas);
    Entity* e = Content(&m->entity(), ctx.fit);
    Entity* dialog = Rect("Dialog", e, Centre, {0, 0}, {780, 680});
    dialog->AddComponent<CanvasGroup>();
    m->dialog = dialog;
    m->bgToChangeColor = AddImage(dialog, ArtNames::Panel, Paper, true);
    m->textsToChangeColor.push_back(Label("Title", dialog, Top, {0, -90}, {700, 100}, Tr("LEVEL UP!"), 72, UiInk, true));
    Entity* badge = Rect("Badge", dialog, Centre, {0, 40}, {260, 260});
    AddImage(badge, ArtNames::IconStar, Gold);
    m->txt = Label("LevelText", badge, Centre, {0, -6}, {260, 140}, "2", 96, Color::White(), true);
    m->textsToChangeColor.push_back(
        Label("Subtitle", dialog, Centre, {0, -150}, {700, 70}, Tr("You reached a new level"), 44, UiInk));
    TextButton("CongratsOkButton", dialog, {0, -250}, {360, 120}, Tr("OK"), Primary, [m] { m->Hide(); });
    ctx.menus->menuCongrats = m;
}

void BuildContinue(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuContinueCtrl>("MenuContinue", ctx.canvas, false);
    Entity* e = &m->entity();

    // The offer fades its background to full opacity; the group keeps the board visible under it.
    Entity* bg = Stretch("Bg", e);
    AddImage(bg, ArtNames::White, Color::Black(), true);
    bg->AddComponent<CanvasGroup>()->alpha = 0.72f;
    m->bg = bg;
    Entity* content = Content(e, ctx.fit);

    // The ring's parent: the whole countdown display, shown with the revive control.
    Entity* countdown = Rect("Countdown", content, Centre, {0, 60}, {900, 900});
    Label("Title", countdown, Centre, {0, 400}, {900, 120}, Tr("CONTINUE?"), 90, Color::White(), true);
    Label("Hint", countdown, Centre, {0, 300}, {900, 70}, Tr("Watch a video to regroup the board"), 44, Color::White());
    AddImage(Rect("RingBg", countdown, Centre, {0, 0}, {420, 420}), ArtNames::ContinueRingBg, Color{1, 1, 1, 0.25f});
    Image* ring = AddImage(Rect("Ring", countdown, Centre, {0, 0}, {420, 420}), ArtNames::ContinueRing,
                           Color::Hex(0xE07A4F));
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    Icon("RingIcon", countdown, ArtNames::IconVideo, {0, 0}, 150, Color::White());
    countdown->SetActive(false);   // appears with the revive control
    m->filledTimerImage = ring;

    m->withAdsBtn = TextButton("WatchVideoButton", content, {0, -260}, {560, 150}, Tr("REVIVE"), Primary,
                               [m] { m->OnTouchBtn_WatchAds(); });
    Pulse(m->withAdsBtn, 1.08f, 0.6f);
    m->freeAdsBtn = TextButton("FreeContinueButton", content, {0, -260}, {560, 150}, Tr("CONTINUE"), Primary,
                               [m] { m->OnTouchBtn_YesContinue(); });
    m->freeAdsBtn->SetActive(false);

    // Also what stays when a video closes without paying out: the countdown stands still and
    // the close control below ends the game.
    // While the video plays it covers the offer, so the panel is seen mostly after a video
    // closed early: it says what is left to do.
    Entity* waiting = Rect("WaitingPanel", content, Centre, {0, -260}, {860, 170});
    Spinner(waiting, {-330, 25}, 80, Color::White());
    Label("WaitingText", waiting, Centre, {40, 25}, {700, 80}, Tr("Waiting for the video"), 50, Color::White(), true);
    Label("WaitingHint", waiting, Centre, {0, -45}, {860, 60}, Tr("No reward yet? No thanks ends the game"), 38,
          Color{1, 1, 1, 0.8f});
    waiting->SetActive(false);
    m->waitingPanel = waiting;

    Entity* noAds = Rect("NoAdsNotice", content, Centre, {0, -390}, {800, 80});
    AddImage(noAds, ArtNames::Button, Color{0, 0, 0, 0.55f});
    Label("NoAdsText", noAds, Centre, {0, 0}, {800, 80}, Tr("No video available right now"), 40, Color::White());
    noAds->SetActive(false);
    m->noAdsToShow = noAds;

    // Below the HUD's "Out of move" line.
    m->closeBtn =
        TextButton("CloseButton", content, {0, -640}, {380, 110}, Tr("No thanks"), Muted, [m] { m->OnTouchBtn_Close(); });
    ctx.menus->menuContinue = m;
}

// A round sound switch whose two icons sit on their own entities.
Entity* SoundSwitch(const char* name, Entity* parent, Vector2 pos, Image*& onImg, Image*& offImg,
                    std::function<void()> action) {
    Entity* b = Button(name, parent, Centre, pos, {150, 150}, ArtNames::Circle, SoftDisc, std::move(action));
    onImg = Icon("SoundOnIcon", b, ArtNames::IconSoundOn, {0, 0}, 92, UiInk);
    offImg = Icon("SoundOffIcon", b, ArtNames::IconSoundOff, {0, 0}, 92, UiInk);
    offImg->entity().SetActive(false);
    return b;
}

void BuildGameOver(const OverlayCtx& ctx) {
    Entity* e = Stretch("MenuGameOver", ctx.canvas);
    e->SetActive(false);
    auto* m = e->AddComponent<MenuGameOverCtrl>();

    Entity* container = Stretch("Container", e);
    m->container = container;
    m->bgToChangeColor = AddImage(Stretch("Bg", container), ArtNames::White, Paper, true);
    Entity* content = Content(container, ctx.fit);

    Entity* coins = Rect("CoinBar", content, TopRight, {-190, -90}, {340, 90});
    Image* coinIcon = AddImage(Rect("CoinIcon", coins, Centre, {-100, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->animCoinTarget = &coinIcon->entity();
    m->coinTxt = Label("CoinText", coins, Centre, {60, 0}, {220, 80}, "0", 56, UiInk, true, Text::Align::Left);

    m->crownImg = Icon("Crown", content, ArtNames::IconCrown, {0, 560}, 150, Gold);
    Text* title = Label("Title", content, Centre, {0, 440}, {800, 90}, Tr("SCORE"), 56, UiInk, true);
    m->scoreTxt = Label("ScoreText", content, Centre, {0, 330}, {900, 170}, "0", 150, UiInk, true);
    Text* bestLabel = Label("BestLabel", content, Centre, {0, 200}, {600, 60}, Tr("BEST"), 44, UiInk);
    m->recordTxt = Label("RecordText", content, Centre, {0, 140}, {800, 90}, "0", 72, UiInk, true);

    Entity* reward = Rect("RewardBtnContainer", content, Centre, {0, -20}, {620, 150});
    m->rewardBtnContainer = reward;
    Entity* rewardBtn = Button("GameOverVideoButton", reward, Centre, {0, 0}, {560, 140}, ArtNames::Button, Secondary,
                               [m] { m->OnTouchBtnReward(); });
    Pulse(rewardBtn, 1.06f, 0.6f);
    Icon("VideoIcon", rewardBtn, ArtNames::IconVideo, {-180, 0}, 80, Color::White());
    AddImage(Rect("RewardCoin", rewardBtn, Centre, {40, 0}, {64, 64}), ArtNames::CoinUI, Color::White());
    m->rewardCoinTxt = Label("RewardText", rewardBtn, Centre, {150, 0}, {160, 80}, "+25", 56, Color::White(), true);
    m->rewardBtn = rewardBtn;
    Entity* waitting = Rect("Waitting", reward, Centre, {0, 0}, {560, 140});
    Spinner(waitting, {-230, 0}, 72, Secondary);
    Label("WaittingText", waitting, Centre, {40, 0}, {480, 140}, Tr("Playing video..."), 48, UiInk, true);
    waitting->SetActive(false);
    m->waitting = waitting;

    Entity* btns = Rect("BtnsContainer", content, Centre, {0, 0}, {900, 600});
    m->btnsContainer = btns->GetComponent<RectTransform>();
    TextButton("RestartButton", btns, {0, -200}, {560, 160}, Tr("PLAY AGAIN"), Primary, [m] { m->OnTouchBtnRestart(); });
    SoundSwitch("GameOverSoundButton", btns, {-330, -400}, m->soundOnImg, m->soundOffImg,
                [m] { m->OnTouchBtnSound(); });
    Entity* themeBtn = Button("ThemeButton", btns, Centre, {-110, -400}, {150, 150}, ArtNames::Circle, SoftDisc,
                              [m] { m->OnTouchBtnTheme(); });
    // The picture hops (the menu's own bob) and now and then tilts, to draw the eye to themes.
    Image* themeIcon = Icon("ThemeImage", themeBtn, ArtNames::IconTheme, {0, 0}, 92, UiInk);
    auto* shaker = themeIcon->entity().AddComponent<UIShaker>();
    shaker->alpha = 12;
    shaker->duration = 0.15f;
    shaker->delayTime = 0.1f;
    shaker->preDelay = 1.5f;
    m->themeImage = &themeIcon->entity();
    Image* rateIcon = IconButton("RateButton", "RateIcon", btns, Centre, {110, -400}, 150, ArtNames::IconStar, UiInk,
                                 [m] { m->OnTouchBtnRate(); });
    Image* statsIcon = IconButton("StatisticsButton", "StatisticsIcon", btns, Centre, {330, -400}, 150,
                                  ArtNames::IconStats, UiInk, [m] { m->OnTouchBtnStatistics(); });

    // The coins that fly to the counter when a video pays out.
    Entity* animCoins = Rect("AnimCoins", content, Centre, {0, -20}, {10, 10});
    constexpr std::array<float, 5> CoinX{-120, -60, 0, 60, 120};
    for (float x : CoinX) AddImage(Rect("AnimCoin", animCoins, Centre, {x, 0}, {64, 64}), ArtNames::CoinUI, Color::White());
    animCoins->SetActive(false);
    m->animCoins = animCoins;

    // Last, so it covers the content while it fades in and out.
    m->cover = AddImage(Stretch("Cover", e), ArtNames::White, Paper, true);
    m->cover->color.a = 0;
    m->cover->entity().SetActive(false);

    m->imagesToChangeColor = {m->soundOnImg, m->soundOffImg, themeIcon, rateIcon, statsIcon};
    m->textsToChangeColor = {m->coinTxt, title, m->scoreTxt, bestLabel, m->recordTxt};
    ctx.menus->menuGameOver = m;
}

// One theme's card: its background, three sample blocks, its name, and a price tag, an owned
// mark or the in-use mark below them. The card is the control.
MenuThemeCtrl::Swatch BuildSwatch(MenuThemeCtrl* m, Entity* parent, int themeId, Vector2 pos) {
    MenuThemeCtrl::Swatch s;
    const std::string name = "ThemeSwatch" + std::to_string(themeId);
    Entity* card = Button(name.c_str(), parent, Centre, pos, {460, 340}, ArtNames::Panel, MenuThemeCtrl::FrameColor,
                          [m, themeId] { m->OnClickTheme(themeId); });
    // A big card swells less than a button, or it would cover its neighbours.
    card->GetComponent<ZoomButtonCtrl>()->DeltaScale = {0.08f, 0.08f, 0.08f};
    s.frame = card->GetComponent<Image>();
    s.face = AddImage(Stretch("Face", card, 12), ArtNames::Panel, Paper);
    s.nameTxt = Label("ThemeName", card, Centre, {0, 112}, {420, 64}, "", 42, UiInk, true);
    for (std::size_t i = 0; i < MenuThemeCtrl::SampleNumbers.size(); ++i) {
        Entity* block = Rect("SampleBlock", card, Centre, {-125.0f + 125.0f * static_cast<float>(i), 6}, {112, 112});
        s.blockBelow[i] = AddImage(Stretch("Below", block), ArtNames::BlockBelow, Color::White());
        s.blockAbove[i] = AddImage(Rect("Above", block, Centre, {0, 0}, {112, 112}), ArtNames::BlockAboveOutline,
                                   Color::White());
        s.blockTxts[i] = Label("Number", block, Centre, {0, 0}, {112, 112}, "", 46, UiInk, true);
    }

    Entity* price = Rect("ThemePriceTag", card, Centre, {0, -112}, {260, 64});
    AddImage(price, ArtNames::Button, Color{0, 0, 0, 0.55f});
    AddImage(Rect("PriceCoin", price, Centre, {-80, 0}, {48, 48}), ArtNames::CoinUI, Color::White());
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

void BuildTheme(const OverlayCtx& ctx) {
    Entity* e = Stretch("MenuTheme", ctx.canvas);
    e->SetActive(false);
    auto* m = e->AddComponent<MenuThemeCtrl>();
    // Not re-coloured by themes: the swatches carry the colours.
    AddImage(Stretch("Bg", e), ArtNames::White, Paper, true);
    Entity* content = Content(e, ctx.fit);
    Label("Title", content, Top, {0, -110}, {700, 110}, Tr("THEMES"), 80, UiInk, true);

    Entity* coins = Rect("ThemeCoinBar", content, Top, {0, -215}, {340, 90});
    AddImage(Rect("ThemeCoinIcon", coins, Centre, {-100, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->coinTxt = Label("ThemeCoinText", coins, Centre, {60, 0}, {220, 80}, "0", 56, UiInk, true, Text::Align::Left);

    // Two columns, four rows: theme 0 top left, in reading order.
    constexpr int Columns = 2;
    for (int id = 0; id < ThemeTable::Count; ++id) {
        const float x = id % Columns == 0 ? -245.0f : 245.0f;
        const float y = 470.0f - 360.0f * static_cast<float>(id / Columns);
        m->swatches.push_back(BuildSwatch(m, content, id, {x, y}));
    }
    // Back to the game-over menu, which the theme control hid.
    TextButton("ThemeCloseButton", content, {0, -865}, {420, 130}, Tr("BACK"), Muted, [m] { m->OnClickClose(); });
    ctx.menus->menuTheme = m;
}

void BuildShop(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuShopCtrl>("MenuShop", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {800, 820});
    Title(panel, m, Tr("SHOP"), -90);

    Entity* coins = Rect("CoinBar", panel, Centre, {0, 190}, {400, 90});
    AddImage(Rect("CoinIcon", coins, Centre, {-110, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->coinTxt = Label("CoinText", coins, Centre, {65, 0}, {240, 80}, "0", 60, UiInk, true, Text::Align::Left);
    m->textsToChangeColor.push_back(m->coinTxt);

    Entity* video = Button("ShopVideoButton", panel, Centre, {0, -20}, {600, 180}, ArtNames::Button, Secondary,
                           [m] { m->OnClickBtnWatchAds(); });
    m->rewardVideoBtnCg = video->AddComponent<CanvasGroup>();
    Icon("VideoIcon", video, ArtNames::IconVideo, {-200, 0}, 96, Color::White());
    AddImage(Rect("RewardCoin", video, Centre, {10, 0}, {72, 72}), ArtNames::CoinUI, Color::White());
    m->rewardCoinTxt = Label("RewardText", video, Centre, {150, 0}, {180, 90}, "25", 64, Color::White(), true);
    m->textsToChangeColor.push_back(
        Label("Hint", panel, Centre, {0, -160}, {700, 60}, Tr("Watch a video to earn coins"), 40, UiInk));

    Entity* wait = Stretch("WaitPanel", panel);
    AddImage(wait, ArtNames::Panel, Color{0, 0, 0, 0.6f}, true);
    Spinner(wait, {0, 110}, 110, Color::White());
    Label("WaitText", wait, Centre, {0, -20}, {700, 100}, Tr("Playing video..."), 56, Color::White(), true);
    wait->SetActive(false);
    m->waitPanel = wait;

    TextButton("ShopCloseButton", panel, {0, -310}, {380, 120}, Tr("CLOSE"), Muted, [m] { m->Hide(); });
    ctx.menus->menuShop = m;
}

void BuildPause(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuPauseCtrl>("MenuPause", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {800, 980});
    Title(panel, m, Tr("PAUSED"), -90);
    TextButton("ResumeButton", panel, {0, 200}, {560, 150}, Tr("RESUME"), Primary, [m] { m->OnClickResume(); });
    TextButton("PauseRestartButton", panel, {0, 20}, {560, 150}, Tr("NEW GAME"), Secondary, [m] { m->OnClickRestart(); });
    TextButton("TutorialButton", panel, {0, -160}, {560, 150}, Tr("HOW TO PLAY"), Muted, [m] { m->OnClickTutorial(); });
    SoundSwitch("PauseSoundButton", panel, {-110, -340}, m->soundOnImg, m->soundOffImg, [m] { m->OnClickSound(); });
    Image* statsIcon = IconButton("StatisticsButton", "StatisticsIcon", panel, Centre, {110, -340}, 150,
                                  ArtNames::IconStats, UiInk, [m] { m->OnClickStatistics(); });
    m->imagesToChangeColor = {m->soundOnImg, m->soundOffImg, statsIcon};
    ctx.menus->menuPause = m;
}

// ---- tutorial pages --------------------------------------------------------------------

// Page-local layout: heading, a picture in the middle, up to three short lines under it.
constexpr float TutorialHeadingY = 310;
constexpr float TutorialPictureY = 70;
constexpr float TutorialTextY = -170;
constexpr float TutorialLineGap = 60;
constexpr Color TutorialLink = Color::Hex(0x5B4636);

// A page's text, one label a line; the translation decides where its lines break.
void TutorialText(MenuTutorialCtrl* m, Entity* page, const std::string& text) {
    float y = TutorialTextY;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        m->textsToChangeColor.push_back(
            Label("Line", page, Centre, {0, y}, {880, 60}, text.substr(start, end - start), 40, UiInk));
        y -= TutorialLineGap;
        start = end + 1;
    }
}

Entity* TutorialPage(MenuTutorialCtrl* m, Entity* panel, std::string heading) {
    Entity* page = Rect("TutorialPage", panel, Centre, {0, 30}, {900, 760});
    m->textsToChangeColor.push_back(
        Label("Heading", page, Centre, {0, TutorialHeadingY}, {880, 80}, std::move(heading), 56, UiInk, true));
    m->pages.push_back(page);
    return page;
}

// A 3 x 3 corner of a board with a chain of three 2s dragged through it: the link runs over
// the blocks' faces and under their numbers.
void ChainPage(MenuTutorialCtrl* m, Entity* panel, const Theme& theme) {
    constexpr float Size = 104, Pitch = 120;
    Entity* page = TutorialPage(m, panel, Tr("Make a chain"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {360, 360});
    constexpr std::array<std::array<int, 3>, 3> Numbers{{{4, 2, 8}, {2, 2, 16}, {8, 4, 2}}};
    const auto at = [](int r, int c) { return Vector2{Pitch * static_cast<float>(c - 1), Pitch * static_cast<float>(1 - r)}; };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            BlockPicture("Block", pic, at(r, c), Size, Numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)],
                         theme, false);
    LinkPicture(pic, at(0, 1), at(1, 1), TutorialLink);
    LinkPicture(pic, at(1, 1), at(1, 0), TutorialLink);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Label("Number", pic, Centre, at(r, c), {Size, Size},
                  std::to_string(Numbers[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]), Size * 0.42f,
                  theme.numberColor, true);
    TutorialText(m, page, Tr("Press a block and drag through\ntouching blocks with the same number."));
}

// A chain of 2s and what it merges into, as one row of the merge page.
void MergeRow(Entity* pic, float y, int count, int result, const Theme& theme) {
    constexpr float Small = 96, Gap = 104, Start = -300;
    for (int i = 0; i < count; ++i) BlockPicture("Block", pic, {Start + Gap * static_cast<float>(i), y}, Small, 2, theme);
    Icon("Arrow", pic, ArtNames::IconPlay, {Start + Gap * static_cast<float>(count) - 10, y}, 56, TutorialLink);
    BlockPicture("Result", pic, {Start + Gap * static_cast<float>(count) + 80, y}, Small, result, theme);
}

void MergePage(MenuTutorialCtrl* m, Entity* panel, const Theme& theme) {
    Entity* page = TutorialPage(m, panel, Tr("Merge"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {800, 360});
    MergeRow(pic, 125, 2, 4, theme);
    MergeRow(pic, 0, 3, 4, theme);
    MergeRow(pic, -125, 4, 8, theme);
    TutorialText(m, page, Tr("Let go and the chain merges into\nits last block: 2 or 3 blocks make x2,\n"
                             "4 to 7 make x4, 8 or more x8."));
}

void ItemsPage(MenuTutorialCtrl* m, Entity* panel) {
    Entity* page = TutorialPage(m, panel, Tr("Boosters"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {800, 360});
    struct Booster { const char* icon; const char* caption; float x; };
    constexpr std::array<Booster, 3> Boosters{{{ArtNames::IconDouble, TrNoop("x2 a block"), -260},
                                               {ArtNames::IconDestroy, TrNoop("Remove one"), 0},
                                               {ArtNames::IconUndo, TrNoop("Undo a move"), 260}}};
    for (const Booster& b : Boosters) {
        AddImage(Rect("Disc", pic, Centre, {b.x, 40}, {170, 170}), ArtNames::Circle, SoftDisc);
        m->imagesToChangeColor.push_back(Icon("Booster", pic, b.icon, {b.x, 40}, 105, UiInk));
        m->textsToChangeColor.push_back(Label("Caption", pic, Centre, {b.x, -90}, {260, 56}, Tr(b.caption), 34, UiInk));
    }
    TutorialText(m, page, Tr("Boosters cost the coins shown under\nthem; the price doubles with every use."));
}

void CoinsPage(MenuTutorialCtrl* m, Entity* panel, const Theme& theme) {
    Entity* page = TutorialPage(m, panel, Tr("Coins"));
    Entity* pic = Rect("Picture", page, Centre, {0, TutorialPictureY}, {800, 360});
    Entity* block = BlockPicture("Block", pic, {-180, 0}, 170, 8, theme);
    AddImage(Rect("Coin", block, Centre, {55, -55}, {70, 70}), ArtNames::CoinUI, Color::White());
    Icon("Arrow", pic, ArtNames::IconPlay, {0, 0}, 64, TutorialLink);
    AddImage(Rect("CoinCounter", pic, Centre, {170, 0}, {120, 120}), ArtNames::CoinUI, Color::White());
    TutorialText(m, page, Tr("Merge a block with a coin to collect it.\nA video in the shop pays 25 more, and\n"
                             "once a game a video lets you play on."));
}

void BuildTutorial(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuTutorialCtrl>("MenuTutorial", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {960, 1240});
    Title(panel, m, Tr("HOW TO PLAY"), -80);
    const Theme theme = ThemeTable::Build().front();
    ChainPage(m, panel, theme);
    MergePage(m, panel, theme);
    ItemsPage(m, panel);
    CoinsPage(m, panel, theme);

    // A dot per page; the lit one sits over its dim twin.
    const float first = -30.0f * static_cast<float>(m->pages.size() - 1);
    for (std::size_t i = 0; i < m->pages.size(); ++i) {
        const Vector2 at{first + 60.0f * static_cast<float>(i), -390};
        AddImage(Rect("PageDot", panel, Centre, at, {26, 26}), ArtNames::Circle, SoftDisc);
        Entity* lit = Rect("PageDotLit", panel, Centre, at, {26, 26});
        AddImage(lit, ArtNames::Circle, Primary);
        m->pageDots.push_back(lit);
    }

    Entity* next = TextButton("TutorialNextButton", panel, {0, -500}, {420, 140}, Tr(MenuTutorialCtrl::NextCaption),
                              Primary, [m] { m->OnClickNext(); });
    m->nextTxt = next->GetComponentInChildren<Text>(true);
    IconButton("TutorialCloseButton", "TutorialCloseIcon", panel, TopRight, {-80, -80}, 110, ArtNames::IconClose, UiInk,
               [m] { m->OnClickClose(); });
    ctx.menus->menuTutorial = m;
}

// A row a number: its label on the left, the value on the right.
void BuildStatistics(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuStatisticsCtrl>("MenuStatistics", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {980, 1300});
    Title(panel, m, Tr("STATISTICS"), -90);
    constexpr float FirstRowY = 420, RowGap = 84;
    for (std::size_t i = 0; i < MenuStatisticsCtrl::RowLabels.size(); ++i) {
        const float y = FirstRowY - RowGap * static_cast<float>(i);
        Entity* row = Rect("StatisticsRow", panel, Centre, {0, y}, {900, 76});
        if (i % 2 == 0) AddImage(row, ArtNames::Button, SoftDisc);
        m->textsToChangeColor.push_back(Label("StatisticsLabel", row, Centre, {-190, 0}, {480, 70},
                                              Tr(MenuStatisticsCtrl::RowLabels[i]), 40, UiInk, false, Text::Align::Left));
        m->valueTxts[i] = Label("StatisticsValue", row, Centre, {250, 0}, {360, 70}, "0", 42, UiInk, true,
                                Text::Align::Right);
        m->textsToChangeColor.push_back(m->valueTxts[i]);
    }
    TextButton("StatisticsCloseButton", panel, {0, -530}, {380, 120}, Tr("CLOSE"), Muted, [m] { m->OnClickClose(); });
    ctx.menus->menuStatistics = m;
}

void BuildRate(const OverlayCtx& ctx) {
    auto* m = Overlay<MenuRateCtrl>("MenuRate", ctx.canvas);
    Entity* panel = Panel(Content(&m->entity(), ctx.fit), m, {820, 860});
    m->textsToChangeColor.push_back(
        Label("Title", panel, Top, {0, -90}, {780, 110}, Tr("ENJOYING THE GAME?"), 60, UiInk, true));
    m->textsToChangeColor.push_back(
        Label("Hint", panel, Centre, {0, 200}, {760, 60}, Tr("Rate it in the store"), 44, UiInk));
    for (int i = 0; i < 5; ++i) Icon("Star", panel, ArtNames::IconStar, {-200.0f + 100.0f * i, 100}, 84, Gold);
    TextButton("RateNowButton", panel, {0, -40}, {520, 130}, Tr("RATE"), Primary, [m] { m->OnClickRate(); });
    TextButton("RateLaterButton", panel, {0, -195}, {360, 110}, Tr("LATER"), Muted, [m] { m->OnClickLater(); });
    // Offered on every third showing only, so it sits apart, under the later control.
    m->neverRateBtn =
        TextButton("RateNeverButton", panel, {0, -325}, {300, 90}, Tr("NEVER"), Muted, [m] { m->OnClickNever(); });
    ctx.menus->menuRate = m;
}

}  // namespace

MenusLayout::Built MenusLayout::Build() {
    Engine::BuildScope scope;
    Built built;
    built.canvasEntity = Entity::Create("HUDCanvas");
    auto* rect = built.canvasEntity->AddComponent<RectTransform>();
    const int w = Screen::width() > 0 ? Screen::width() : 1080;
    const int h = Screen::height() > 0 ? Screen::height() : 1920;
    const float canvasHeight = Canvas::ReferenceWidth * static_cast<float>(h) / static_cast<float>(w);
    rect->sizeDelta = {Canvas::ReferenceWidth, canvasHeight};
    built.canvas = built.canvasEntity->AddComponent<Canvas>();
    // First among the menus' components, so its start runs before theirs.
    built.menuCtrl = built.canvasEntity->AddComponent<MenuCtrl>();

    const float fit = std::min(1.0f, canvasHeight / TallCanvasHeight);
    BuildHud(built.canvasEntity, built.menuCtrl, fit);
    const OverlayCtx ctx{built.canvasEntity, built.menuCtrl, fit};
    BuildCongrats(ctx);
    BuildContinue(ctx);
    BuildGameOver(ctx);
    BuildTheme(ctx);
    BuildShop(ctx);
    BuildPause(ctx);
    BuildTutorial(ctx);
    BuildStatistics(ctx);
    BuildRate(ctx);
    return built;
}
