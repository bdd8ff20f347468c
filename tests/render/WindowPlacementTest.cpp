// Where a window opens from its saved placement and the screens connected now, and the file
// that keeps the placement.
#include "platform/sdl/WindowPlacement.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {
// Each rectangle reads left, top, width, height.
const std::vector<ScreenRect> OneScreen{{0, 0, 1920, 1080}};
// The second screen begins at x = 1920, where the first ends, and is taller: a window 1200 high at
// y = 100 ends at 1300, inside 1440 but past 1080.
const std::vector<ScreenRect> TwoScreens{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};

struct Case {
    // Doubles as the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::optional<WindowPlacement> saved;
    std::vector<ScreenRect> screens;
    int wantW, wantH;
    // False: the wanted size is a default that gives way to a saved size and may shrink. True: it
    // replaces the saved size, keeps the saved place if it fits there, and is never shrunk.
    bool sizeGiven;
    // The first value says whether the window is centred; the position is then left at 0, 0.
    // Position, size and the full screen flag follow.
    OpenPlacement expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failure prints the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ChooseOpenPlacementTest : public ::testing::TestWithParam<Case> {};

TEST_P(ChooseOpenPlacementTest, OpensWhereTheSavedPlaceStillFits) {
    const Case& c = GetParam();
    EXPECT_EQ(ChooseOpenPlacement(c.saved, c.screens, c.wantW, c.wantH, c.sizeGiven), c.expected);
}

// A saved place counts only if one screen holds the whole window: 1700 + 600 = 2300 crosses the
// edge at 1920, so the straddling window is centred at the default size. The given 540 at x = 1500
// would end at 2040, past 1920, though the saved width of 300 fitted. The default on a screen 768
// high is scaled by 768 / 960 = 0.8, which makes 540 into 432.
INSTANTIATE_TEST_SUITE_P(Cases, ChooseOpenPlacementTest, ::testing::Values(
    Case{"NothingSaved", std::nullopt, OneScreen, 540, 960, false, {true, 0, 0, 540, 960, false}},
    Case{"SavedFits", WindowPlacement{100, 50, 600, 900, false}, OneScreen, 540, 960, false, {false, 100, 50, 600, 900, false}},
    Case{"SavedOnTheSecondScreen", WindowPlacement{2000, 100, 800, 1200, false}, TwoScreens, 540, 960, false,
         {false, 2000, 100, 800, 1200, false}},
    Case{"SecondScreenGone", WindowPlacement{2000, 100, 800, 1000, false}, OneScreen, 540, 960, false,
         {true, 0, 0, 540, 960, false}},
    Case{"StraddlesTwoScreens", WindowPlacement{1700, 100, 600, 900, false}, TwoScreens, 540, 960, false,
         {true, 0, 0, 540, 960, false}},
    Case{"LargerThanTheScreen", WindowPlacement{0, 0, 2000, 1000, false}, OneScreen, 540, 960, false,
         {true, 0, 0, 540, 960, false}},
    Case{"AboveTheScreen", WindowPlacement{100, -40, 600, 900, false}, OneScreen, 540, 960, false,
         {true, 0, 0, 540, 960, false}},
    Case{"FullScreenComesBackEvenWhenThePlaceIsGone", WindowPlacement{5000, 0, 600, 900, true}, OneScreen, 540, 960,
         false, {true, 0, 0, 540, 960, true}},
    Case{"GivenSizeAtTheSavedPlace", WindowPlacement{100, 50, 600, 900, false}, OneScreen, 400, 700, true,
         {false, 100, 50, 400, 700, false}},
    Case{"GivenSizeThatDoesNotFitThereIsCentred", WindowPlacement{1500, 50, 300, 500, false}, OneScreen, 540, 960,
         true, {true, 0, 0, 540, 960, false}},
    Case{"DefaultTooTallShrinksKeepingItsShape", std::nullopt, {{0, 0, 1366, 768}}, 540, 960, false,
         {true, 0, 0, 432, 768, false}},
    Case{"DefaultThatJustFitsIsKept", std::nullopt, {{0, 0, 540, 960}}, 540, 960, false, {true, 0, 0, 540, 960, false}},
    Case{"GivenSizeIsNeverShrunk", std::nullopt, {{0, 0, 1366, 768}}, 540, 960, true, {true, 0, 0, 540, 960, false}},
    Case{"NoScreenKnown", WindowPlacement{100, 50, 600, 900, false}, {}, 540, 960, false, {true, 0, 0, 540, 960, false}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

class WindowPlacementFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("tessavoy-window-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        file = dir / "window.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test loads it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    fs::path dir, file;
};

TEST_F(WindowPlacementFileTest, SavesAndLoadsThePlacement) {
    std::string error, warning;
    // A negative x is a valid place, as on a screen left of the main one, and full screen is on so
    // that a flag dropped on the way shows.
    const WindowPlacement p{-1200, 40, 610, 1000, true};
    ASSERT_TRUE(WindowPlacementFile::Save(file, p, error)) << error;
    EXPECT_EQ(WindowPlacementFile::Load(file, warning), p);
    EXPECT_EQ(warning, "");
    EXPECT_FALSE(fs::exists(dir / "window.json.tmp"));
}

TEST_F(WindowPlacementFileTest, AMissingFileIsNoPlacementAndNoWarning) {
    std::string warning;
    // A missing file and a damaged one both give no placement; only the warning tells them apart.
    EXPECT_EQ(WindowPlacementFile::Load(file, warning), std::nullopt);
    EXPECT_EQ(warning, "");
}

TEST_F(WindowPlacementFileTest, ADamagedFileIsIgnoredWithAWarningNamingIt) {
    // Among these are JSON cut off, an array instead of an object, a missing height, a width as a
    // string, a width of zero, positions beyond a 32-bit int (at most 2147483647) and a number
    // where full screen needs a boolean.
    for (const char* text : {"", "{\"x\":1,", "[1,2,3,4]", "{\"x\":1,\"y\":2,\"width\":300}",
                             "{\"x\":1,\"y\":2,\"width\":\"300\",\"height\":400}",
                             "{\"x\":1,\"y\":2,\"width\":0,\"height\":400}",
                             "{\"x\":1e12,\"y\":2,\"width\":300,\"height\":400}",
                             "{\"x\":99999999999,\"y\":2,\"width\":300,\"height\":400}",
                             "{\"x\":1,\"y\":2,\"width\":300,\"height\":400,\"fullscreen\":1}"}) {
        Write(text);
        std::string warning;
        EXPECT_EQ(WindowPlacementFile::Load(file, warning), std::nullopt) << text;
        EXPECT_NE(warning.find(file.string()), std::string::npos) << text;
    }
}

TEST_F(WindowPlacementFileTest, AnUnwritableFolderIsAnErrorNotASuccess) {
    std::string error;
    // The folder "gone" is never created, so the save has nowhere to write.
    EXPECT_FALSE(WindowPlacementFile::Save(dir / "gone" / "window.json", {0, 0, 100, 100, false}, error));
    EXPECT_NE(error, "");
}
}  // namespace
