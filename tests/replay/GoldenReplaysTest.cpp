// The golden replays: items, undos, a continue, a level-up's worth of points, a long game and a
// game the bot played in the real scene, each to its recorded score, moves, biggest block and
// board. The browser's test verifies the same file to the same ends.
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Golden {
    std::string name;
    int rules = 0;
    int64_t score = 0;
    int moves = 0, biggestBlock = 0;
    std::string boardHash, code;
};

std::vector<Golden> Load() {
    std::ifstream in(TESSAVOY_TEST_DIR "/replay/golden-replays.txt");
    std::vector<Golden> goldens;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Golden g;
        fields >> g.name >> g.rules >> g.score >> g.moves >> g.biggestBlock >> g.boardHash >> g.code;
        goldens.push_back(g);
    }
    return goldens;
}

class GoldenReplays : public testing::TestWithParam<Golden> {};

} // namespace

TEST_P(GoldenReplays, PlayToTheirRecordedEnd) {
    const Golden& g = GetParam();
    ASSERT_EQ(g.rules, Replay::CurrentRules)
        << "the rules version changed: record the golden replays again under it";
    const ReplayVerdict v = ReplayCheck::Verify(g.code);
    ASSERT_TRUE(v.valid) << v.error;
    // A difference here with an unchanged rules version means the rules changed: raise
    // Replay::CurrentRules, so that old replays are refused rather than played wrongly.
    EXPECT_EQ(v.boardHash, g.boardHash);
    EXPECT_EQ(v.score, g.score);
    EXPECT_EQ(v.moves, g.moves);
    EXPECT_EQ(v.biggestBlock, g.biggestBlock);
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenReplays, testing::ValuesIn(Load()),
                         [](const testing::TestParamInfo<Golden>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(GoldenReplaysFile, HoldsEveryKindOfGame) {
    const std::vector<Golden> goldens = Load();
    ASSERT_GE(goldens.size(), 6u);
    bool items = false, undo = false, continued = false, thousand = false;
    for (const Golden& g : goldens) {
        std::string error;
        const auto replay = ReplayCodec::Decode(g.code, error);
        ASSERT_TRUE(replay) << g.name << ": " << error;
        for (const ReplayAction& a : replay->actions) {
            items = items || a.kind == ReplayAction::Kind::Double || a.kind == ReplayAction::Kind::Destroy;
            undo = undo || a.kind == ReplayAction::Kind::Undo;
            continued = continued || a.kind == ReplayAction::Kind::Continue;
        }
        thousand = thousand || g.score >= 300;   // past the first level's 300 points
    }
    EXPECT_TRUE(items && undo && continued && thousand);
}
