/*
 * Feeds settings files to the loader and checks the returned values together with the lines it
 * logs. A table drives the bulk of it: the JSON of a row goes into a temporary file, is loaded
 * while the log is captured, and the outcome is compared with the expected settings, error and
 * warning of that row. Separate tests cover a missing file, a folder at the path of the file, and
 * the installed settings, which are shared by the process and so are reset afterwards.
 */
#include "os/Log.h"
#include "store/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// One row of the table. The warning comes last with a default of "", so only a row that expects
// one has to name it; an empty error or warning means that no such line may be logged.
struct SettingsCase {
    const char* name;
    const char* json;
    // Expected outcome: the settings read, and an error part (empty = no error line).
    std::string endpoint;
    AdSettings ads;
    const char* error;
    const char* warning = "";
};

// GoogleTest finds this overload by argument lookup and prints the name of the row in its
// messages, instead of a dump of the bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

AdSettings Ads(std::string appId, std::string unit, float load, float fill, float video) {
    return {std::move(appId), std::move(unit), load, fill, video};
}

// Rows that expect defaults compare with a default-built object. Rows made with Ads spell the
// numbers out instead: 1.5 for loading, 1 for the fill rate and 5 for the video.
const AdSettings DefaultAds;

class SettingsFile : public testing::TestWithParam<SettingsCase> {};

} // namespace

TEST_P(SettingsFile, ReadsAllOrNothing) {
    const SettingsCase& c = GetParam();
    TempDir dir;
    const std::filesystem::path file = dir / "settings.json";
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before Load opens it.
    std::ofstream(file, std::ios::binary) << c.json;

    ScopedLogCapture capture;
    const Settings settings = Settings::Load(file);
    EXPECT_EQ(settings.telemetryEndpoint, c.endpoint);
    EXPECT_EQ(settings.ads.appId, c.ads.appId);
    EXPECT_EQ(settings.ads.rewardedUnitId, c.ads.rewardedUnitId);
    // Exact float comparison works because the expected numbers, such as 0.25, 0.5 and 1.5, have
    // exact binary forms. A row with 0.1 as an expected value could fail by rounding alone.
    EXPECT_EQ(settings.ads.loadSeconds, c.ads.loadSeconds);
    EXPECT_EQ(settings.ads.fillRate, c.ads.fillRate);
    EXPECT_EQ(settings.ads.videoSeconds, c.ads.videoSeconds);

    std::vector<std::string> errors, warnings;
    for (const auto& line : capture.sink.lines) {
        (line.level == LogLevel::Error ? errors : warnings).push_back(line.text);
    }
    if (std::string(c.error).empty()) {
        // The streamed message is evaluated only when the expectation fails, so errors[0] is never
        // read from an empty list.
        EXPECT_TRUE(errors.empty()) << errors[0];
    } else {
        // One bad file gives exactly one error line, which names the file, then the reason, and
        // says that the defaults are used. The assertion stops here on another count, because the
        // next lines index the list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string() + ": " + c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("using the default settings"), std::string::npos) << errors[0];
    }
    if (std::string(c.warning).empty()) {
        EXPECT_TRUE(warnings.empty()) << warnings[0];
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
}

// The lambda at the end turns the name of a row into part of the test name, so names must be
// unique and made of letters and digits. Rows with an error expect the full defaults, even where
// other members of the same file were good.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFile, testing::Values(
    SettingsCase{"Empty", "{}", "", DefaultAds, ""},
    SettingsCase{"Full", R"({"telemetry": {"endpoint": "https://db.example.invalid"},
        "ads": {"appId": "app-1", "rewardedUnitId": "unit-2", "loadSeconds": 0.25, "fillRate": 0.5, "videoSeconds": 7}})",
        "https://db.example.invalid", Ads("app-1", "unit-2", 0.25f, 0.5f, 7.0f), ""},
    SettingsCase{"OnlyTelemetry", R"({"telemetry": {"endpoint": "http://127.0.0.1:8080"}})",
        "http://127.0.0.1:8080", DefaultAds, ""},
    SettingsCase{"SomeAds", R"({"ads": {"fillRate": 0}})", "", Ads("", "", 1.5f, 0.0f, 5.0f), ""},
    SettingsCase{"RangeEnds", R"({"ads": {"fillRate": 1, "loadSeconds": 0, "videoSeconds": 0}})",
        "", Ads("", "", 0.0f, 1.0f, 0.0f), ""},
    SettingsCase{"UnknownMemberWarns", R"({"ads": {"fillrate": 0.3, "appId": "a"}})",
        "", Ads("a", "", 1.5f, 1.0f, 5.0f), "", "unknown member \"ads.fillrate\""},
    SettingsCase{"Malformed", R"({"ads": {"fillRate": 0.5)", "", DefaultAds, "is not valid JSON"},
    SettingsCase{"EmptyFile", "", "", DefaultAds, "is not valid JSON"},
    SettingsCase{"TrailingText", "{} extra", "", DefaultAds, "is not valid JSON"},
    SettingsCase{"NumberBeyondDouble", R"({"ads": {"videoSeconds": 1e400}})", "", DefaultAds, "is not valid JSON"},
    SettingsCase{"TopLevelArray", "[1, 2]", "", DefaultAds, "the top level must be an object"},
    SettingsCase{"TelemetryNotObject", R"({"telemetry": "https://x"})", "", DefaultAds, "\"telemetry\" must be an object"},
    SettingsCase{"EndpointNotText", R"({"telemetry": {"endpoint": 5}})", "", DefaultAds, "\"telemetry.endpoint\" must be a text"},
    SettingsCase{"AppIdNull", R"({"ads": {"appId": null}})", "", DefaultAds, "\"ads.appId\" must be a text"},
    SettingsCase{"FillRateText", R"({"ads": {"fillRate": "1.0"}})", "", DefaultAds, "\"ads.fillRate\" must be a number"},
    SettingsCase{"FillRateBool", R"({"ads": {"fillRate": true}})", "", DefaultAds, "\"ads.fillRate\" must be a number"},
    SettingsCase{"FillRateAboveOne", R"({"ads": {"fillRate": 1.5}})", "", DefaultAds, "\"ads.fillRate\" must be between 0 and 1"},
    SettingsCase{"FillRateNegative", R"({"ads": {"fillRate": -0.1}})", "", DefaultAds, "\"ads.fillRate\" must be between 0 and 1"},
    SettingsCase{"LoadSecondsNegative", R"({"ads": {"loadSeconds": -1}})", "", DefaultAds, "\"ads.loadSeconds\" must not be negative"},
    SettingsCase{"VideoSecondsNegative", R"({"ads": {"videoSeconds": -0.5}})", "", DefaultAds, "\"ads.videoSeconds\" must not be negative"},
    SettingsCase{"VideoSecondsHuge", R"({"ads": {"videoSeconds": 1e300}})", "", DefaultAds, "\"ads.videoSeconds\" is out of range"},
    // One bad member discards the good ones too: the game starts on all defaults.
    SettingsCase{"GoodAndBadTogether", R"({"telemetry": {"endpoint": "https://ok"}, "ads": {"appId": "a", "fillRate": "x"}})",
        "", DefaultAds, "\"ads.fillRate\" must be a number"}),
    [](const testing::TestParamInfo<SettingsCase>& param) { return std::string(param.param.name); });

TEST(Settings, AMissingFileGivesDefaultsSilently) {
    TempDir dir;
    ScopedLogCapture capture;
    // No file is the normal state of a first start, so nothing at all may be logged, unlike an
    // empty file, which the table expects to be reported as invalid JSON.
    const Settings settings = Settings::Load(dir / "settings.json");
    EXPECT_EQ(settings.telemetryEndpoint, "");
    EXPECT_EQ(settings.ads.fillRate, 1.0f);
    EXPECT_TRUE(capture.sink.lines.empty());
}

TEST(Settings, AFolderInPlaceOfTheFileIsAnError) {
    TempDir dir;
    std::filesystem::create_directory(dir / "settings.json");
    ScopedLogCapture capture;
    const Settings settings = Settings::Load(dir / "settings.json");
    EXPECT_EQ(settings.ads.videoSeconds, 5.0f);
    EXPECT_TRUE(capture.sink.ContainsPart("settings.json: is not a file"));
}

TEST(Settings, InstalledSettingsAreCurrent) {
    Settings mine;
    mine.telemetryEndpoint = "https://x";
    mine.ads.fillRate = 0.0f;
    Settings::Install(mine);
    EXPECT_EQ(Settings::Current().telemetryEndpoint, "https://x");
    EXPECT_EQ(Settings::Current().ads.fillRate, 0.0f);
    // Puts the defaults back, because the installed settings outlive this test and would reach
    // later ones in the same process.
    Settings::Install(Settings{});
    EXPECT_EQ(Settings::Current().telemetryEndpoint, "");
}
