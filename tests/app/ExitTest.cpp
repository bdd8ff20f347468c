// Leaving the program while a score report's name lookup hangs forever (a getaddrinfo stand-in
// loaded with LD_PRELOAD): Ctrl+C and SIGTERM still end it, the report stays queued and goes out
// at the next start, and a second Ctrl+C ends it at once. Leaving in the middle of a move while
// a report is in flight: the report the exit delivers is not sent again.
#include "app/ProgramRun.h"
#include "board/SavedGameRecord.h"
#include "profile/Setting.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// The tessavoy program in a child process, its standard error read line by line.
class Program {
public:
    Program(const std::vector<std::string>& args, bool hangingResolver) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("LD_PRELOAD=", 0) == 0) continue;
            env.push_back(entry);
        }
        // The stand-in comes ahead of the sanitizer runtime, which would otherwise refuse to start.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
        if (hangingResolver) env.push_back(std::string("LD_PRELOAD=") + TESSAVOY_HANGING_RESOLVER);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[1], STDERR_FILENO);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            std::vector<char*> argv{const_cast<char*>(TESSAVOY_BINARY)}, envp;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            ::execve(TESSAVOY_BINARY, argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        errFd = pipeFds[0];
    }
    ~Program() {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (errFd >= 0) ::close(errFd);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads standard error until a line contains `text`; false at its end or after `seconds`.
    bool WaitForLine(const std::string& text, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (true) {
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                err += line + "\n";
                if (line.find(text) != std::string::npos) return true;
            }
            if (!ReadSome(deadline)) return false;
        }
    }
    void Signal(int sig) { ::kill(pid, sig); }
    // The wait status once the process has ended within `seconds`; nothing if it is still running.
    std::optional<int> WaitForExit(double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (ReadSome(deadline)) {}
        err += pending;
        pending.clear();
        int status = 0;
        while (Clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return status;
            }
            ::usleep(5000);
        }
        return std::nullopt;
    }
    const std::string& Stderr() const { return err; }

private:
    // Reads what standard error has; false at its end or at the deadline.
    bool ReadSome(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || errFd < 0) return false;
        pollfd p{errFd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(errFd, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid = -1;
    int errFd = -1;
    bool exited = false;
    std::string pending, err;
};

// The exit README promises: about 2 s after the signal, whatever the network does. The test
// allows twice that for a loaded machine and the sanitizer build's teardown, which still
// tells a 2 s budget from a much longer one.
constexpr double ExitBudgetSeconds = 2;
constexpr double ExitBoundSeconds = 2 * ExitBudgetSeconds;
// How long the test waits for the process at all, so that a slow exit is measured and shown
// rather than killed; a wait for the lookup would last forever.
constexpr double ExitLimitSeconds = 15;
const std::string HangingEndpoint = "http://reports.hang.test/db";

class ExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-exit-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Args(const std::string& endpoint) const {
        return {"--headless", "--seed", "1", "--data-dir", dir.string(), "--telemetry-endpoint", endpoint};
    }
    std::vector<Json> Queued() const { return ProgramRun::QueuedReports(dir); }
    fs::path dir;
};
}

TEST_F(ExitTest, InterruptOrTerminateEndsTheRunWhileTheNameLookupHangs) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(dir);
        std::vector<std::string> args = Args(HangingEndpoint);
        args.push_back("--autoplay");   // plays on, game after game, until stopped
        Program program(args, true);
        ASSERT_TRUE(program.WaitForLine("Game over: score", 60)) << program.Stderr();
        program.Signal(sig);
        const auto signalled = Clock::now();
        const std::optional<int> status = program.WaitForExit(ExitLimitSeconds);
        ASSERT_TRUE(status) << "still running " << ExitLimitSeconds << " s after the signal:\n" << program.Stderr();
        const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
        RecordProperty(std::string("exit_seconds_") + (sig == SIGINT ? "sigint" : "sigterm"), std::to_string(seconds));
        std::printf("exit after %s: %.2f s\n", strsignal(sig), seconds);
        EXPECT_LE(seconds, ExitBoundSeconds) << "the exit took " << seconds << " s, beyond twice the " << ExitBudgetSeconds
                                             << " s budget:\n" << program.Stderr();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.Stderr();
        EXPECT_NE(program.Stderr().find("did not finish before exit"), std::string::npos) << program.Stderr();
        const std::vector<Json> queued = Queued();
        ASSERT_FALSE(queued.empty()) << "the report in flight is kept for the next start";
        EXPECT_EQ(queued.front().begin().key(), "_p1");
    }
}

TEST_F(ExitTest, GivingUpOnAHangingLookupNeverStallsAndWhatIsLeftArrivesAtTheNextStart) {
    // Six games of this seed last well over the 100 s of game time after which a report whose
    // lookup hangs is given up: the run gives up at least once, mid-game, tries again later,
    // and then ends. Nothing went out, so every report is left, in order.
    constexpr int Games = 6;
    std::vector<std::string> args = Args(HangingEndpoint);
    args.insert(args.end(), {"--autoplay", "--games", std::to_string(Games)});
    {
        Program program(args, true);
        const std::optional<int> status = program.WaitForExit(180);
        ASSERT_TRUE(status) << program.Stderr();
        ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.Stderr();
    }
    const std::vector<Json> queued = Queued();
    ASSERT_EQ(queued.size(), static_cast<std::size_t>(Games));
    for (int i = 0; i < Games; ++i) EXPECT_EQ(ProgramRun::ReportNumber(queued[i]), i + 1);

    LocalHttpServer server;
    std::vector<std::string> next = Args(server.BaseUrl() + "/db");
    next.insert(next.end(), {"--frames", "3000"});
    Program program(next, false);
    const std::optional<int> status = program.WaitForExit(120);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.Stderr();
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), queued.size()) << program.Stderr();
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].body, queued[i].dump()) << "report " << i << " of the last run, unchanged";
        EXPECT_EQ(got[i].target.rfind("/db/Vorn/", 0), 0u) << got[i].target;
    }
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ExitTest, ASecondInterruptEndsTheProcessAtOnce) {
    std::vector<std::string> args = Args(HangingEndpoint);
    args.push_back("--autoplay");
    Program program(args, true);
    ASSERT_TRUE(program.WaitForLine("Game over: score", 60)) << program.Stderr();
    program.Signal(SIGINT);
    ASSERT_TRUE(program.WaitForLine("a second Ctrl+C quits at once", ExitLimitSeconds)) << program.Stderr();
    program.Signal(SIGINT);   // the exit is waiting for the hanging report
    const std::optional<int> status = program.WaitForExit(ExitLimitSeconds);
    ASSERT_TRUE(status) << program.Stderr();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << program.Stderr();
}

// A quit in the middle of a move, while a report left by the last run is in flight and answered
// only during the exit: the move's batch, open until the game's scene goes, is abandoned (the
// board before the move is kept), and the delivered report leaves the queue all the same, so the
// next start does not send it again.
TEST_F(ExitTest, QuittingMidMoveKeepsTheBoardBeforeItAndDoesNotSendTheDeliveredReportAgain) {
    const Json report = {{"_p1", "40"}, {"_r", "05/03 14:07"}};
    DataGrid board{};
    for (auto& row : board) row.fill(BlockData(2, false));
    const std::string savedBoard = SavedGameRecord::Write(SavedGameRecord::Build(0, Setting::ItemBasePrice, false, board));
    {
        auto store = SqlitePrefs::Open(dir / "prefs.sqlite");
        ASSERT_TRUE(store);
        store->SetString(Setting::KeySavedGameData, savedBoard);
        store->SetInt(Setting::KeyPlayCount, 3);   // not the first play: no tutorial in the way
        store->SetInt(FirebaseUtil::KeyPlayCounter, 1);
        store->SetString(FirebaseUtil::KeyReportQueue, Json::array({report}).dump());
    }
    const fs::path script = dir / "quit-mid-move.txt";
    std::ofstream(script) << "press 4 0\ndrag 4 1\nrelease\nquit\n";

    LocalHttpServer server(LocalHttpServer::Mode::Late);
    std::vector<std::string> args = Args(server.BaseUrl() + "/db");
    args.insert(args.end(), {"--script", script.string()});
    {
        // The frame-stats line comes once no frame runs any more: the report is answered then.
        ::setenv("TESSAVOY_FRAME_STATS", "1", 1);
        Program program(args, false);
        ::unsetenv("TESSAVOY_FRAME_STATS");
        ASSERT_TRUE(program.WaitForLine("frame-stats:", 60)) << program.Stderr();
        server.AnswerOne();
        const std::optional<int> status = program.WaitForExit(ExitLimitSeconds);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.Stderr();
        EXPECT_EQ(program.Stderr().find("did not finish before exit"), std::string::npos) << program.Stderr();
    }
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].body, report.dump());
    EXPECT_TRUE(Queued().empty()) << "the delivered report is off the queue";
    {
        auto store = SqlitePrefs::Open(dir / "prefs.sqlite");
        ASSERT_TRUE(store);
        const std::string saved = store->GetString(Setting::KeySavedGameData, "");
        std::string problem;
        const auto game = SavedGameRecord::Read(saved, problem);
        ASSERT_TRUE(game) << problem << ": " << saved;
        EXPECT_EQ(game->blocks, board) << "the move cut short kept nothing: " << saved;
        EXPECT_EQ(game->score, 0);
    }

    server.AnswerAll();
    std::vector<std::string> again = Args(server.BaseUrl() + "/db");
    again.insert(again.end(), {"--frames", "120"});
    Program next(again, false);
    const std::optional<int> status = next.WaitForExit(60);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << next.Stderr();
    EXPECT_EQ(server.RequestCount(), 1u) << "the delivered report went out once";
}
