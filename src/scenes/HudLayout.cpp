// The battle HUD: score, record, coins, pause and shop above the board, the level bar the
// board places, the guide text and the item buttons below it.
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
    hud->itemBtnGroups.push_back(button->AddComponent<CanvasGroup>());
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

}  // namespace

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
    hud->dailyTxt = Label("DailyText", bottom, Bottom, {0, 440}, {1000, 64}, "", 46, UiInk, true);
    Entity* items = Rect("ItemButtons", bottom, Bottom, {0, 210}, {1080, 340});
    hud->doubleBtnImg = BuildItemButton(hud, items, "DoubleButton", "DoubleIcon", -300, ArtNames::IconDouble,
                                        &MenuBattleCtrl::OnClickDoubleBlockVal);
    hud->destoryBtnImg = BuildItemButton(hud, items, "DestroyButton", "DestroyIcon", 0, ArtNames::IconDestroy,
                                         &MenuBattleCtrl::OnClickDestoryBlock);
    hud->undoBtnImg = BuildItemButton(hud, items, "UndoButton", "UndoIcon", 300, ArtNames::IconUndo,
                                      &MenuBattleCtrl::OnClickUndo);

    hud->objectsShowWhenUsingItem = {&hud->guideForItemTxt->entity()};
    // No pause or shop while an item waits for its block or the board has no move.
    hud->objectsHideWhenUsingItem = {pauseIcon->entity().parent(), shopIcon->entity().parent(), &hud->dailyTxt->entity()};

    hud->imagesToChangeColor = {pauseIcon, shopIcon, crown};
    hud->textsToChangeColor.insert(hud->textsToChangeColor.end(),
                                   {hud->scoreTxt, hud->recordTxt, hud->coinTxt, hud->guideForItemTxt, hud->dailyTxt});
    menus->menuBattle = hud;
    return hud;
}

}  // namespace layout
