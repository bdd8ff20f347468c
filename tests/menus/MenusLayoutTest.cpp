// The HUD canvas as the game builds it: every control a script clicks is there under its name
// and acts, and the HUD keeps clear of the board and of the preview block on tall and wide
// screens.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "menus/MenuFixture.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "services/ScreenSettingCtrl.h"
#include "util/ZoomButtonCtrl.h"

#include <tuple>
#include <vector>

namespace {

class MenusLayoutTest : public MenuFixture {
protected:
    static int CountNamed(const Entity& e, const std::string& name) {
        int n = e.name == name ? 1 : 0;
        for (std::size_t i = 0; i < e.childCount(); ++i) n += CountNamed(*e.GetChild(i), name);
        return n;
    }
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
        EXPECT_EQ(CountInScene(name), 1);
        const Entity* e = Find(name);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->GetComponent<ZoomButtonCtrl>(), nullptr);
        const Image* image = e->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->raycastTarget);
        EXPECT_FALSE(e->GetComponent<ZoomButtonCtrl>()->onClick.empty());
    }
}

TEST_F(MenusLayoutTest, TheRegistryHoldsTheMenusBuiltForIt) {
    Build();
    EXPECT_EQ(Hud().lvBarCtrl, Find("LvBar")->GetComponent<LvBarCtrl>());
    EXPECT_EQ(&Hud().coinImg->entity(), Find("CoinIcon"));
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
    EXPECT_TRUE(Menus().IsNoMenuShowing());
    EXPECT_FALSE(Click("ResumeButton")) << "hidden controls cannot be clicked";
}

TEST_F(MenusLayoutTest, TheSoundSwitchShowsOneIconAndFlips) {
    Build();
    ASSERT_TRUE(Click("PauseButton"));
    MenuPauseCtrl& pause = *Menus().menuPause;
    EXPECT_TRUE(pause.soundOnImg->isActiveAndEnabled());
    EXPECT_FALSE(pause.soundOffImg->isActiveAndEnabled());
    ASSERT_TRUE(Click("PauseSoundButton"));
    EXPECT_FALSE(AudioCtrl::IsEnableEffect());
    EXPECT_FALSE(pause.soundOnImg->isActiveAndEnabled());
    EXPECT_TRUE(pause.soundOffImg->isActiveAndEnabled());
}

// Where the board and the preview block are on screen, as the board lays them out: the frame
// is 13.79 world units square, centred 0.9 units above the middle of the view.
struct ScreenBox {
    float left, bottom, right, top;
    bool Overlaps(const ScreenBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

class MenusLayoutScreenTest : public MenusLayoutTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    static constexpr float BoardCentreY = 0.9f, BoardFrame = 13.79f, PreviewSize = 2.5f * 0.7f;

    ScreenBox WorldBox(Vector2 centre, float size) const {
        const auto [w, h] = GetParam();
        const float ppu = h / (2 * ScreenSettingCtrl::OrthographicSizeFor(w, h));
        const float cx = w / 2.0f + centre.x * ppu, cy = h / 2.0f + centre.y * ppu, half = size * ppu / 2;
        return {cx - half, cy - half, cx + half, cy + half};
    }

    // The level bar and the preview block where the board's start-up puts them.
    float PlaceLikeTheBoard() {
        const auto [w, h] = GetParam();
        const float H = built.canvas->Height();
        const float V = 2 * ScreenSettingCtrl::OrthographicSizeFor(w, h);
        const float barY = H * 0.9f / V + (H * 13.79f / V) * 0.5f + 100;
        auto* rect = Bar().GetComponent<RectTransform>();
        rect->SetAnchoredPosition({rect->anchoredPosition().x, barY});
        const float u = V * barY / H, t = V * 0.5f + V * -58 / H;
        return u + (t - u) * 0.5f - V * 25 / H;
    }

    void ExpectClear(const std::string& look) {
        SCOPED_TRACE(look);
        const auto [w, h] = GetParam();
        const ScreenBox board = WorldBox({0, BoardCentreY}, BoardFrame);
        const ScreenBox preview = WorldBox({0, previewY}, PreviewSize);
        std::vector<Graphic*> graphics;
        Hud().entity().GetComponentsInChildren<Graphic>(graphics, false);
        int checked = 0;
        for (const Graphic* g : graphics) {
            if (!g->isActiveAndEnabled()) continue;
            if (const auto* text = dynamic_cast<const Text*>(g); text && text->text.empty()) continue;
            Vector3 c[4];
            g->GetComponent<RectTransform>()->GetWorldCorners(c);
            const ScreenBox box{c[0].x, c[0].y, c[2].x, c[2].y};
            const std::string name = g->entity().name;
            EXPECT_FALSE(box.Overlaps(board)) << name << " covers the board";
            // On screens wider than 9:16 the board's own formula puts the preview block on the
            // level bar, whatever the HUD does.
            if (!InLvBar(*g) || h * 9 >= w * 16) {
                EXPECT_FALSE(box.Overlaps(preview)) << name << " covers the preview block";
            }
            EXPECT_GE(box.left, -0.5f) << name;
            EXPECT_LE(box.right, w + 0.5f) << name;
            EXPECT_GE(box.bottom, -0.5f) << name;
            EXPECT_LE(box.top, h + 0.5f) << name;
            ++checked;
        }
        EXPECT_GE(checked, 10) << "the HUD has something to check";
    }

    bool InLvBar(const Graphic& g) const {
        for (const Entity* e = &g.entity(); e; e = e->parent())
            if (e == &Bar().entity()) return true;
        return false;
    }

    float previewY = 0;
};

TEST_P(MenusLayoutScreenTest, TheHudKeepsClearOfTheBoardInEveryLook) {
    std::tie(screenWidth, screenHeight) = GetParam();
    Build();
    previewY = PlaceLikeTheBoard();
    ExpectClear("waiting");
    Hud().SetStateUsingItem(Item::DestoryBlock);
    ExpectClear("item mode");
    Hud().ToGameOverStatus();
    ExpectClear("out of moves");
}

// Every graphic of every overlay, shown in each of its looks, stays on screen however wide it is.
TEST_P(MenusLayoutScreenTest, EveryOverlayFitsTheScreen) {
    std::tie(screenWidth, screenHeight) = GetParam();
    Build();
    const auto [w, h] = GetParam();
    for (MenuBaseCtrl* menu : Menus().Overlays()) {
        SCOPED_TRACE(menu->entity().name);
        std::vector<Graphic*> graphics;
        menu->entity().GetComponentsInChildren<Graphic>(graphics, true);   // hidden looks too
        ASSERT_FALSE(graphics.empty());
        for (const Graphic* g : graphics) {
            Vector3 c[4];
            g->GetComponent<RectTransform>()->GetWorldCorners(c);
            const std::string name = g->entity().name;
            EXPECT_GE(c[0].x, -0.5f) << name;
            EXPECT_LE(c[2].x, w + 0.5f) << name;
            EXPECT_GE(c[0].y, -0.5f) << name;
            EXPECT_LE(c[2].y, h + 0.5f) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenusLayoutScreenTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2340}, std::pair{720, 1280},
                                           std::pair{768, 1024}, std::pair{960, 960}));

} // namespace
