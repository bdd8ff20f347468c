// The HUD canvas as the game builds it: every control a script clicks is there under its name
// and acts. How it fits each shape of screen is tests/scenario/ScreenShapesTest.
#include "menus/MenuFixture.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "util/ZoomButtonCtrl.h"

#include <vector>

namespace {

// Checks the built HUD and menus by entity name. One test walks the scene tree to prove that the
// controls exist once and are wired, another compares the registries' pointers with the entities
// found by name, and the rest click through the pause menu. Build has to run before any lookup,
// since the controls are not there until then.
class MenusLayoutTest : public MenuFixture {
protected:
    // Counts the entity itself and then its whole subtree. Active state is not looked at, so
    // controls inside hidden menus count too.
    static int CountNamed(const Entity& e, const std::string& name) {
        int n = e.name == name ? 1 : 0;
        for (std::size_t i = 0; i < e.childCount(); ++i) n += CountNamed(*e.GetChild(i), name);
        return n;
    }
    // A scene can have several root entities, so the counts of their trees are added up.
    int CountInScene(const std::string& name) const {
        int n = 0;
        for (const auto& root : engine->Roots()) n += CountNamed(*root, name);
        return n;
    }
};

TEST_F(MenusLayoutTest, EveryScriptControlIsAUniqueZoomButton) {
    Build();
    const std::vector<std::string> controls{
        "PauseButton", "ShopButton", "DoubleButton", "DestroyButton", "UndoButton",
        "CongratsOkButton",
        "WatchVideoButton", "CloseButton", "FreeContinueButton",
        "RestartButton", "GameOverVideoButton", "GameOverSoundButton", "ThemeButton", "RateButton",
        "ResumeButton", "PauseRestartButton", "TutorialButton", "PauseSoundButton",
        "RateNowButton", "RateLaterButton", "RateNeverButton",
        "ThemeCloseButton", "ThemeSwatch0", "ThemeSwatch1", "ThemeSwatch2", "ThemeSwatch3", "ThemeSwatch4",
        "ThemeSwatch5", "ThemeSwatch6", "ThemeSwatch7", "ThemeSwatch8",
        "ShopVideoButton", "ShopCloseButton",
        "TutorialNextButton", "TutorialCloseButton",
    };
    for (const std::string& name : controls) {
        SCOPED_TRACE(name);
        // Scripts click by name, so a second control of the same name would make the target
        // ambiguous.
        EXPECT_EQ(CountInScene(name), 1);
        const Entity* e = Find(name);
        // Stops here when the control is missing, as the lines below dereference it.
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->GetComponent<ZoomButtonCtrl>(), nullptr);
        const Image* image = e->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        // A button needs an image that takes raycasts, or a pointer press would pass it by.
        EXPECT_TRUE(image->raycastTarget);
        // At least one handler must be attached, otherwise the control would be visible but do
        // nothing.
        EXPECT_FALSE(e->GetComponent<ZoomButtonCtrl>()->onClick.empty());
    }
}

TEST_F(MenusLayoutTest, TheRegistryHoldsTheMenusBuiltForIt) {
    Build();
    EXPECT_EQ(Hud().lvBarCtrl, Find("LvBar")->GetComponent<LvBarCtrl>());
    EXPECT_EQ(&Hud().coinImg->entity(), Find("CoinIcon"));
    // The names stand in the order in which Overlays() returns the menus, because the two are
    // compared index by index. A menu added or moved there must be added or moved here.
    const std::vector<std::string> names{"MenuCongrats", "MenuContinue", "MenuGameOver", "MenuPause",
                                         "MenuRate",     "MenuTheme",    "MenuShop",     "MenuTutorial"};
    const auto overlays = Menus().Overlays();
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(&overlays[i]->entity(), Find(names[i])) << names[i];
}

TEST_F(MenusLayoutTest, PauseOpensTheTutorialAboveItAndBothClose) {
    Build();
    ASSERT_TRUE(Click("PauseButton"));
    ASSERT_TRUE(Click("TutorialButton"));
    EXPECT_TRUE(IsActive("MenuTutorial"));
    EXPECT_TRUE(IsActive("MenuPause")) << "stays beneath";
    ASSERT_TRUE(Click("TutorialCloseButton"));
    EXPECT_FALSE(IsActive("MenuTutorial"));
    ASSERT_TRUE(Click("ResumeButton"));
    // Closing the tutorial went back to the pause menu, so it takes this second close to leave no
    // menu.
    EXPECT_TRUE(Menus().IsNoMenuShowing());
    EXPECT_FALSE(Click("ResumeButton")) << "hidden controls cannot be clicked";
}

TEST_F(MenusLayoutTest, TheSoundSwitchShowsOneIconAndFlips) {
    Build();
    ASSERT_TRUE(Click("PauseButton"));
    MenuPauseCtrl& pause = *Menus().menuPause;
    // Sound starts switched on, so the first click turns it off.
    EXPECT_TRUE(pause.soundOnImg->isActiveAndEnabled());
    EXPECT_FALSE(pause.soundOffImg->isActiveAndEnabled());
    ASSERT_TRUE(Click("PauseSoundButton"));
    // The audio state and the icons are checked separately, since either could change without the
    // other.
    EXPECT_FALSE(AudioCtrl::IsEnableEffect());
    EXPECT_FALSE(pause.soundOnImg->isActiveAndEnabled());
    EXPECT_TRUE(pause.soundOffImg->isActiveAndEnabled());
}

} // namespace
