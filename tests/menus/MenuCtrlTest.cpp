// The menu registry: what is up when the scene starts, whether an overlay is showing, and the
// re-colouring of the menus for a theme.
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuFixture.h"
#include "util/ZoomButtonCtrl.h"
#include "theme/ThemeCtrl.h"
#include "theme/ThemeTable.h"

namespace {

class MenuCtrlTest : public MenuFixture {};

TEST_F(MenuCtrlTest, StartShowsTheHudAndHidesEveryOverlay) {
    // Whatever the scene left active, the registry's start decides.
    Build([this] {
        built.menuCtrl->menuBattle->entity().SetActive(false);
        for (MenuBaseCtrl* menu : built.menuCtrl->Overlays()) menu->entity().SetActive(true);
    });
    EXPECT_TRUE(Hud().IsShowing());
    for (const MenuBaseCtrl* menu : Menus().Overlays()) {
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->IsShowing()) << menu->entity().name;
    }
    EXPECT_TRUE(Menus().IsNoMenuShowing());
    EXPECT_EQ(MenuCtrl::Instance, &Menus());
}

TEST_F(MenuCtrlTest, AnyOneOverlayUpMeansAMenuIsShowing) {
    Build();
    for (MenuBaseCtrl* menu : Menus().Overlays()) {
        menu->entity().SetActive(true);
        EXPECT_FALSE(Menus().IsNoMenuShowing()) << menu->entity().name;
        menu->entity().SetActive(false);
        EXPECT_TRUE(Menus().IsNoMenuShowing()) << menu->entity().name;
    }
    // The HUD is not an overlay.
    Hud().Show();
    EXPECT_TRUE(Menus().IsNoMenuShowing());
}

TEST_F(MenuCtrlTest, AnOverlayUnderAnInactiveParentIsNotShowing) {
    Build();
    Entity* pause = &Menus().menuPause->entity();
    pause->SetActive(true);
    pause->parent()->SetActive(false);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(Menus().IsNoMenuShowing());
    pause->parent()->SetActive(true);
    EXPECT_FALSE(Menus().IsNoMenuShowing());
}

// A menu that has begun to close no longer holds the screen: it counts as closed at once and
// takes no touch while it fades; shown again, it takes touches again.
TEST_F(MenuCtrlTest, AShopFadingOutCountsAsClosedAndTakesNoTouch) {
    Build();
    Menus().menuShop->Show();
    StepSeconds(0.6f);
    Menus().menuShop->Hide();
    StepSeconds(0.2f);
    EXPECT_TRUE(Find("MenuShop")->activeInHierarchy()) << "still fading";
    EXPECT_TRUE(Menus().IsNoMenuShowing());
    const Vector2 close = ScreenCentre(*Find("ShopCloseButton"));
    Input::QueuePress(close);
    Step();
    Input::QueueRelease(close);
    Step();
    EXPECT_FALSE(Find("ShopCloseButton")->GetComponent<ZoomButtonCtrl>()->isAnimating) << "a fading menu takes no tap";
    Menus().menuShop->Show();
    StepSeconds(0.6f);
    EXPECT_FALSE(Menus().IsNoMenuShowing());
    EXPECT_TRUE(Click("ShopCloseButton"));
    StepSeconds(0.6f);
    EXPECT_FALSE(Find("MenuShop")->activeInHierarchy());
    Menus().menuShop->Show();
    StepSeconds(0.6f);
    EXPECT_TRUE(Click("ShopCloseButton")) << "closed and opened again, it takes touches";
}

TEST_F(MenuCtrlTest, ThemeRecoloursTheMenusEvenWhileHidden) {
    ThemeCtrl* themes = nullptr;
    Build([&] {
        themes = Entity::Create("ThemeCtrl")->AddComponent<ThemeCtrl>();
        themes->themes = ThemeTable::Build();
    });
    // An empty entry and no background must not stop the rest of the re-colouring.
    MenuGameOverCtrl& gameOver = *Menus().menuGameOver;
    gameOver.imagesToChangeColor.insert(gameOver.imagesToChangeColor.begin(), nullptr);
    gameOver.textsToChangeColor.push_back(nullptr);
    gameOver.bgToChangeColor = nullptr;

    themes->SetTheme(1);
    const Theme& t = themes->CurTheme();
    ASSERT_NE(t.uiTxtColor, Theme{}.uiTxtColor) << "a theme that changes the colours";

    const LvBarCtrl& bar = Bar();
    EXPECT_EQ(Hud().scoreTxt->color, t.uiTxtColor);
    EXPECT_EQ(bar.curLvBoxBg->color, t.lvObjColor);
    EXPECT_EQ(bar.fillerImg->color, t.lvObjColor);
    EXPECT_EQ(bar.nextLvBoxBg->color, t.nextLvBgColor);
    for (const Image* bg : bar.bgs) EXPECT_EQ(bg->color, t.lvBgColor);
    EXPECT_EQ(bar.curLvTxt->color, Color::White());
    EXPECT_EQ(bar.nextLvTxt->color, Color::White());
    for (const Image* icon : {Hud().doubleBtnImg, Hud().destoryBtnImg, Hud().undoBtnImg})
        EXPECT_EQ(icon->color, t.itemAboveColor);

    // The level's digit is a deep shade of its star, not the theme's ink.
    EXPECT_NE(Menus().menuCongrats->txt->color, t.uiTxtColor);
    EXPECT_EQ(Menus().menuContinue->filledTimerImage->color, t.continueColor);
    EXPECT_EQ(gameOver.crownImg->color, t.crownColor);
    // The cover's opacity is its fade's: the layout leaves it clear until the menu opens.
    EXPECT_EQ(gameOver.cover->color, t.bgColor.WithAlpha(0)) << "the theme's colour, the cover's own opacity";
    EXPECT_EQ(gameOver.scoreTxt->color, t.uiTxtColor);
    EXPECT_EQ(gameOver.imagesToChangeColor.back()->color, t.uiTxtColor);
    EXPECT_EQ(Menus().menuPause->bgToChangeColor->color, t.bgColor);

    // Shown later, a menu carries the colours it got while hidden.
    Menus().menuPause->Show();
    EXPECT_EQ(Menus().menuPause->bgToChangeColor->color, t.bgColor);
}

} // namespace
