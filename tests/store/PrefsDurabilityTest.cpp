// A store written by a process that is killed at any moment still opens, with every value
// whose set had returned.
#include "os/Log.h"
#include "store/sqlite/SqlitePrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Key(int32_t i) { return "key" + std::to_string(i); }

// The child: sets key i to i and "last" to i, then reports i, forever, until killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int32_t first, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);   // never outlive a failed test
    auto store = SqlitePrefs::Open(file);
    if (!store) ::_exit(3);
    for (int32_t i = first;; ++i) {
        store->SetInt(Key(i), i);
        store->SetString("last", std::to_string(i));
        if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
}

// Reads reports until `wanted` arrived (or the pipe closed); returns the highest seen.
int32_t ReadReports(int fd, int wanted, int32_t highest) {
    int32_t value = 0;
    size_t have = 0;
    for (int got = 0; wanted < 0 || got < wanted;) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(&value) + have, sizeof value - have);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
        if (have < sizeof value) continue;
        have = 0;
        highest = std::max(highest, value);
        ++got;
    }
    return highest;
}

} // namespace

TEST(PrefsDurability, EverySetThatReturnedSurvivesSigkill) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    std::mt19937_64 moments(20161220);
    int32_t highestConfirmed = -1;
    constexpr int Rounds = 50;

    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int32_t first = highestConfirmed + 1;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriteUntilKilled(file, first, fds[1]);
        }
        ::close(fds[1]);

        // Some rounds kill the child while it is still opening the store.
        const int killAfter = static_cast<int>(moments() % 25);
        highestConfirmed = ReadReports(fds[0], killAfter, highestConfirmed);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Reports written before the kill are sets that returned too.
        highestConfirmed = ReadReports(fds[0], -1, highestConfirmed);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself, status " << status;

        ScopedLogCapture capture;
        auto store = SqlitePrefs::Open(file);
        ASSERT_NE(store, nullptr);
        int missing = 0;
        for (int32_t i = 0; i <= highestConfirmed; ++i) missing += store->GetInt(Key(i), -1) != i;
        EXPECT_EQ(missing, 0);
        if (highestConfirmed >= 0) {
            EXPECT_GE(std::stoi(store->GetString("last", "-1")), highestConfirmed);
        }
        EXPECT_TRUE(capture.sink.lines.empty()) << capture.sink.lines[0].text;
        if (HasFailure()) return;
    }
    EXPECT_GT(highestConfirmed, Rounds);   // the rounds did write, not only open
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}
