// The tessavoy program as a player or a tool starts it: arguments, exit status, data files.
#include "app/ProgramRun.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
// Runs the built tessavoy binary through the shell and judges it from outside: by exit status, by
// what it printed and by the files it leaves. The fixture gives each test a new randomly named
// folder, which holds both the captured streams and any game data. Every start overwrites the
// previous capture, but the result carries its own copies, so it stays valid after later starts.
struct RunResult {
    int status = -1;
    std::string out, err;
};

using ProgramRun::Quote;
using ProgramRun::Slurp;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-app-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Start(const std::string& args) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        // `args` goes in unquoted so that the shell splits it into words; a caller must quote any
        // path or value with spaces itself, as `--language 'd e'` does to stay one argument.
        const std::string cmd = Quote(TESSAVOY_BINARY) + " " + args + " >" + Quote(out) + " 2>" + Quote(err);
        RunResult r;
        const int raw = std::system(cmd.c_str());
        // std::system gives a wait status, not the exit code, so it must be unpacked; -1 marks a
        // run that did not exit normally and matches no status expected here.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }
    fs::path dir;
};
}

TEST_F(AppTest, HelpPrintsUsageAndSucceeds) {
    const RunResult r = Start("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: tessavoy"), std::string::npos);
}

TEST_F(AppTest, BadArgumentsPrintUsageAndExitWithTwo) {
    const char* cases[] = {"--bogus", "--frames", "--frames 0", "--frames ten", "--seed -3", "--size 10x10",
                           "--size big", "--seconds -1", "--games 3", "--screenshot shot.jpg", "--ads-fill-rate 2",
                           "--autoplay --script x.txt", "--language", "--language 1x", "--language 'd e'",
                           "--daily 0", "--daily ten", "--daily 5 --replay x"};
    for (const char* args : cases) {
        const RunResult r = Start(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: tessavoy"), std::string::npos) << args;
    }
}

TEST_F(AppTest, HeadlessRunLoadsBattleAndCreatesTheStore) {
    const RunResult r = Start("--headless --frames 120 --seed 1 --data-dir " + Quote(dir.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Scene loaded: Battle"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
}

TEST_F(AppTest, ScriptWithAnUnknownCommandStopsBeforeItRuns) {
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(dir / "s.txt") << "frames 2\nfly away\n";
    const RunResult r = Start("--headless --data-dir " + Quote(dir.string()) + " --script " + Quote((dir / "s.txt").string()));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("s.txt:2: unknown command 'fly'"), std::string::npos) << r.err;
}
