// The level-up congratulations: the timeline of its opening, the level it shows, and its close.
#include "engine/ui/Graphic.h"
#include "menus/MenuFixture.h"
#include "theme/ColorContrast.h"
#include "theme/ThemeCtrl.h"
#include "support/SceneHarness.h"
#include "profile/Setting.h"

#include <algorithm>

namespace {

class MenuCongratsCtrlTest : public MenuFixture {
protected:
    MenuCongratsCtrl& Congrats() const { return *Menus().menuCongrats; }
    float DialogScale() const { return Congrats().dialog->transform().localScale().x; }
    float DialogAlpha() const { return Congrats().dialog->GetComponent<CanvasGroup>()->alpha; }
    int LevelUpSounds() const {
        return static_cast<int>(std::count(audio.played.begin(), audio.played.end(), SoundNames::LevelUp));
    }
    // The opening seen from the call: sound at 0.1 s, growing from 0.4 s to 1.1 by 0.8 s,
    // settled at 1 by 1.0 s.
    void ExpectOpening(int soundsWanted) {
        EXPECT_TRUE(Congrats().IsShowing());
        EXPECT_EQ(DialogScale(), 0.0f);
        EXPECT_EQ(DialogAlpha(), 0.0f);
        StepSeconds(0.05f);
        EXPECT_EQ(LevelUpSounds(), 0);
        StepSeconds(0.1f);
        EXPECT_EQ(LevelUpSounds(), soundsWanted);
        StepSeconds(0.2f);    // 0.35 s
        EXPECT_EQ(DialogScale(), 0.0f);
        StepSeconds(0.43f);   // 0.78 s
        EXPECT_NEAR(DialogScale(), 1.1f, 0.01f);
        EXPECT_NEAR(DialogAlpha(), 1.0f, 0.01f);
        StepSeconds(0.26f);   // 1.04 s
        EXPECT_FLOAT_EQ(DialogScale(), 1.0f);
        EXPECT_EQ(LevelUpSounds(), soundsWanted);
    }
};

TEST_F(MenuCongratsCtrlTest, OpensWithTheStoredLevelGrowingInAfterTheSound) {
    Setting::SetCurLv(123456);
    Build();
    Congrats().Show();
    EXPECT_EQ(TextOf("LevelText"), "123456") << "never abbreviated";
    EXPECT_FLOAT_EQ(Congrats().GetComponent<CanvasGroup>()->alpha, 1.0f);
    ExpectOpening(1);
}

TEST_F(MenuCongratsCtrlTest, WithSoundOffTheOpeningIsTheSameButSilent) {
    Build();
    AudioCtrl::Instance->SetEnableEffect(false);
    Congrats().Show();
    ExpectOpening(0);
}

TEST_F(MenuCongratsCtrlTest, ClosingRefreshesTheBarAndFadesOutOverASecond) {
    Setting::SetCurLvExp(300);
    Build();
    Bar().AddExp(3);
    StepSeconds(1.2f);
    ASSERT_TRUE(Congrats().IsShowing()) << "opened by the level-up";
    EXPECT_EQ(TextOf("CurLvText"), "1");
    EXPECT_EQ(TextOf("LevelText"), "2");

    // The button acts after its zoom; the fade then runs for a second, the menu already
    // counted as closed.
    ASSERT_TRUE(Click("CongratsOkButton"));
    EXPECT_EQ(TextOf("CurLvText"), "2");
    EXPECT_EQ(TextOf("NextLvText"), "3");
    const float alpha = Congrats().GetComponent<CanvasGroup>()->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_TRUE(Menus().IsNoMenuShowing());
    StepSeconds(0.75f);
    EXPECT_TRUE(Find("MenuCongrats")->activeInHierarchy());
    StepSeconds(0.3f);
    EXPECT_FALSE(Congrats().IsShowing());
    EXPECT_TRUE(Menus().IsNoMenuShowing());
}

// A level-up that comes while the previous one is still fading out keeps the menu up.
TEST_F(MenuCongratsCtrlTest, ShowingAgainDuringTheFadeOutKeepsItUp) {
    Build();
    Congrats().Show();
    StepSeconds(1.2f);
    Congrats().Hide();
    StepSeconds(0.5f);
    Congrats().Show();
    StepSeconds(1.5f);
    EXPECT_TRUE(Congrats().IsShowing());
    EXPECT_FLOAT_EQ(Congrats().GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(DialogScale(), 1.0f);
}

// Two level-ups within a second: the second opening starts from nothing, with no trace of the
// first one's grow, which would otherwise keep scaling the dialog under it.
TEST_F(MenuCongratsCtrlTest, ShowingAgainWhileGrowingStartsTheOpeningAfresh) {
    Build();
    Congrats().Show();
    StepSeconds(0.6f);   // the first grow is half way
    ASSERT_GT(DialogScale(), 0.0f);
    Congrats().Show();
    EXPECT_EQ(DialogScale(), 0.0f);
    StepSeconds(0.35f);
    EXPECT_EQ(DialogScale(), 0.0f) << "the new grow has not begun";
    EXPECT_EQ(DialogAlpha(), 0.0f);
    StepSeconds(0.43f);   // 0.78 s
    EXPECT_NEAR(DialogScale(), 1.1f, 0.01f);
    StepSeconds(0.26f);   // 1.04 s
    EXPECT_FLOAT_EQ(DialogScale(), 1.0f);
    EXPECT_EQ(LevelUpSounds(), 2);
}

// The new level's digit reads on its star in every theme: 3:1 at least.
TEST(MenuCongratsCtrlScene, TheLevelDigitStandsOutFromItsStarOnEveryTheme) {
    SceneHarness h;
    for (int theme = 0; theme < static_cast<int>(ThemeCtrl::Instance->themes.size()); ++theme) {
        SCOPED_TRACE(theme);
        ThemeCtrl::Instance->SetTheme(theme);
        const MenuCongratsCtrl& m = *MenuCtrl::Instance->menuCongrats;
        ASSERT_NE(m.badgeImg, nullptr);
        EXPECT_GE(ColorContrast::Ratio(m.txt->color, m.badgeImg->color), 3.0f);
    }
}

} // namespace
