// Replays from the command line: games recorded with --replay-out verify to the scores the
// games themselves reported; a damaged code, a foreign code and a missing file are refused
// with exit status 1 and one JSON line; the golden replays verify from their file, and are
// watched to their own scores by --replay, which keeps nothing of the watched game.
#include "app/ProgramRun.h"
#include "os/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using ProgramRun::Quote;
using ProgramRun::Slurp;

namespace {

struct Outcome {
    int status = -1;
    std::vector<Json> lines;   // stdout, one JSON object a line
};

class ReplayAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-replay-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome Start(const std::string& args) {
        const fs::path out = dir / "stdout.txt";
        const std::string cmd = Quote(TESSAVOY_BINARY) + " " + args + " >" + Quote(out) + " 2>" + Quote(dir / "stderr.txt");
        const int raw = std::system(cmd.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::istringstream text(Slurp(out));
        std::string line;
        while (std::getline(text, line)) r.lines.push_back(Json::parse(line, nullptr, false));
        return r;
    }
    fs::path dir;
};

std::vector<std::string> Lines(const fs::path& file) {
    std::istringstream text(Slurp(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The golden replays' lines: name rules score moves biggestBlock boardHash code.
struct Golden {
    std::string name, score, hash, code;
};
std::vector<Golden> GoldenReplays() {
    std::vector<Golden> found;
    for (const std::string& line : Lines(TESSAVOY_TEST_DIR "/replay/golden-replays.txt")) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string rules, moves, biggest;
        Golden g;
        fields >> g.name >> rules >> g.score >> moves >> biggest >> g.hash >> g.code;
        found.push_back(g);
    }
    return found;
}

} // namespace

TEST_F(ReplayAppTest, AutoplayedGamesVerifyToTheirOwnScores) {
    const fs::path replays = dir / "replays.txt";
    const Outcome played = Start("--headless --autoplay --games 3 --seed 12 --data-dir " + Quote((dir / "data").string()) +
                             " --replay-out " + Quote(replays.string()));
    ASSERT_EQ(played.status, 0);
    ASSERT_EQ(played.lines.size(), 3u);
    const std::vector<std::string> codes = Lines(replays);
    ASSERT_EQ(codes.size(), 3u);

    const Outcome verified = Start("--verify " + Quote(replays.string()));
    EXPECT_EQ(verified.status, 0);
    ASSERT_EQ(verified.lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const Json& v = verified.lines[i];
        ASSERT_TRUE(v.value("valid", false)) << v.dump();
        EXPECT_EQ(v["score"], played.lines[i]["score"]);
        EXPECT_EQ(v["moves"], played.lines[i]["moves"]);
        EXPECT_EQ(v["biggestBlock"], played.lines[i]["maxBlock"]);
        EXPECT_EQ(v["rules"], 1);
        EXPECT_EQ(v["boardHash"].get<std::string>().size(), 16u);
    }
    // One code given on its own, and as a link, verify the same.
    const Outcome one = Start("--verify " + codes[1]);
    EXPECT_EQ(one.status, 0);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.lines[0], verified.lines[1]);
    const Outcome link = Start("--verify " + Quote("https://example.org/tessavoy/#r=" + codes[1]));
    ASSERT_EQ(link.lines.size(), 1u);
    EXPECT_EQ(link.lines[0], verified.lines[1]);
}

TEST_F(ReplayAppTest, BadReplaysAreRefusedWithOneJsonLineAndStatusOne) {
    const std::vector<Golden> golden = GoldenReplays();
    ASSERT_FALSE(golden.empty());
    const std::string code = golden.back().code;
    ASSERT_FALSE(code.empty());
    std::string damaged = code;
    damaged[20] = damaged[20] == 'B' ? 'C' : 'B';

    struct Case { std::string argument; const char* reason; };
    const Case cases[] = {
        {damaged, "checksum"},
        {code.substr(0, code.size() - 1), "code"},
        {"not-a-replay!", "character"},
        {Quote((dir / "missing.txt").string()), "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const Outcome r = Start("--verify " + c.argument);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_FALSE(r.lines[0].value("valid", true));
        EXPECT_NE(r.lines[0].value("error", "").find(c.reason), std::string::npos) << r.lines[0].dump();
    }
    EXPECT_EQ(Start("--verify").status, 2) << "no argument is a usage error";
}

TEST_F(ReplayAppTest, TheGoldenReplaysVerifyFromTheirFile) {
    // The file's own columns are not replay codes; its codes, one a line, are.
    std::ofstream codes(dir / "codes.txt");
    std::vector<std::string> hashes;
    for (const Golden& g : GoldenReplays()) {
        codes << g.code << '\n';
        hashes.push_back(g.hash);
    }
    codes.close();
    const Outcome r = Start("--verify " + Quote((dir / "codes.txt").string()));
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), hashes.size());
    for (std::size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(r.lines[i]["boardHash"], hashes[i]);
}

// Watching from the command line: each game plays out on the board to the score its code holds,
// in a run that ends by itself; nothing of it reaches the player's profile. A code that does
// not decode is refused before anything starts.
TEST_F(ReplayAppTest, ReplayWatchesAGoldenGameToItsScoreAndKeepsNothing) {
    for (const Golden& g : GoldenReplays()) {
        if (g.name != "items" && g.name != "continue") continue;   // items, undo and a continue between them
        SCOPED_TRACE(g.name);
        const fs::path data = dir / g.name;
        const Outcome r = Start("--headless --data-dir " + Quote(data.string()) + " --frames 200000 --replay " + g.code);
        EXPECT_EQ(r.status, 0) << Slurp(dir / "stderr.txt").substr(0, 2000);
        const std::string log = Slurp(dir / "stderr.txt");
        EXPECT_NE(log.find("Replay watched: score " + g.score + ","), std::string::npos) << log.substr(0, 2000);
        const Outcome stats = Start("--stats --data-dir " + Quote(data.string()));
        ASSERT_EQ(stats.lines.size(), 1u);
        EXPECT_EQ(stats.lines[0].value("gamesPlayed", -1), 0) << stats.lines[0].dump();
        EXPECT_EQ(stats.lines[0].value("totalMoves", -1), 0) << stats.lines[0].dump();
    }
    const Outcome bad = Start("--headless --data-dir " + Quote((dir / "bad").string()) + " --replay not-a-replay!");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(Slurp(dir / "stderr.txt").find("--replay"), std::string::npos);
}
