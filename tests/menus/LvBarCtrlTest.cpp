// The level bar: one experience point per frame on the filler, the stored experience running
// ahead, the level-up with its surplus lost, and the level texts.
#include "menus/MenuFixture.h"
#include "profile/Setting.h"

namespace {

class LvBarCtrlTest : public MenuFixture {
protected:
    float Fill() const { return Bar().fillerImg->fillAmount; }
    bool CongratsUp() const { return Menus().menuCongrats->IsShowing(); }
};

TEST_F(LvBarCtrlTest, AFreshProfileShowsLevelOneEmpty) {
    Build();
    EXPECT_EQ(TextOf("CurLvText"), "1");
    EXPECT_EQ(TextOf("NextLvText"), "2");
    EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(LvBarCtrlTest, TheFillerClimbsOnePointPerFrameWhileTheStoreHasItAll) {
    Build();
    const int need = Setting::GetExpForLv(2);
    Bar().AddExp(10);
    EXPECT_EQ(Setting::GetCurLvExp(), 10) << "stored at once";
    EXPECT_EQ(Bar().GetCurExp(), 10);
    // The first point lands inside the call, then one per frame.
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_FLOAT_EQ(Fill(), static_cast<float>(1 + frame) / need) << "frame " << frame;
        Step();
    }
    EXPECT_FLOAT_EQ(Fill(), 10.0f / need);
    Step(20);
    EXPECT_FLOAT_EQ(Fill(), 10.0f / need);
    EXPECT_FALSE(CongratsUp());
}

// 295 of 303 plus 20: the bar fills to exactly full, the level goes up, the 12 extra are gone.
TEST_F(LvBarCtrlTest, AFullBarLevelsUpAndTheSurplusIsLost) {
    Setting::SetCurLvExp(295);
    Build();
    ASSERT_EQ(Setting::GetExpForLv(2), 303);
    Bar().AddExp(20);
    EXPECT_EQ(Setting::GetCurLvExp(), 315);

    Step(7);   // 296 inside the call, 303 seven frames later
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Setting::GetCurLv(), 1);
    Step();
    EXPECT_EQ(Setting::GetCurLv(), 2);
    EXPECT_EQ(Setting::GetCurLvExp(), 0);
    EXPECT_EQ(Bar().GetCurLv(), 2);
    EXPECT_EQ(Bar().GetNextLv(), 3);
    EXPECT_TRUE(CongratsUp());

    // The bar keeps its old look until the congratulations close.
    Step(30);
    EXPECT_EQ(TextOf("CurLvText"), "1");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    Menus().menuCongrats->Hide();
    EXPECT_EQ(TextOf("CurLvText"), "2");
    EXPECT_EQ(TextOf("NextLvText"), "3");
    EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(LvBarCtrlTest, LandingExactlyOnTheRequirementLevelsUp) {
    Setting::SetCurLvExp(300);
    Build();
    Bar().AddExp(3);
    Step(3);
    EXPECT_EQ(Setting::GetCurLv(), 2);
    EXPECT_EQ(Setting::GetCurLvExp(), 0);
    EXPECT_TRUE(CongratsUp());
}

// A second merge while the first fill still climbs to a level-up starts at or past the
// requirement: it levels up inside the call and keeps its own points in the new level; the
// first fill then levels up again when it arrives.
TEST_F(LvBarCtrlTest, ExperienceAddedDuringALevelUpFillLevelsUpAtOnce) {
    Setting::SetCurLvExp(295);
    Build();
    Bar().AddExp(20);
    Step();
    Bar().AddExp(5);
    EXPECT_EQ(Setting::GetCurLv(), 2);
    EXPECT_EQ(Setting::GetCurLvExp(), 5);
    EXPECT_TRUE(CongratsUp());

    Step(10);
    EXPECT_EQ(Setting::GetCurLv(), 3);
    EXPECT_EQ(Setting::GetCurLvExp(), 0);
}

TEST_F(LvBarCtrlTest, LevelsAbove1000ShowAbbreviated) {
    struct Case { int level; const char* cur; const char* next; };
    for (const Case c : {Case{999, "999", "1000"}, Case{1000, "1000", "1K"}, Case{2500, "2K", "2K"}}) {
        Setting::SetCurLv(c.level);
        Build();
        EXPECT_EQ(TextOf("CurLvText"), c.cur) << c.level;
        EXPECT_EQ(TextOf("NextLvText"), c.next) << c.level;
        engine.reset();
    }
}

} // namespace
