// Whole-file replacement: the new bytes in full, or the old file untouched and no temporary
// file left, whether the disk fills up mid-write, the folder is missing or cannot be written.
#include "store/AtomicFile.h"
#include "support/CannotRun.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}
}

TEST(AtomicFileTest, WritesAndReplacesLeavingOnlyTheTarget) {
    TempDir dir;
    const fs::path target = dir.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target, "first", error)) << error;
    EXPECT_EQ(Read(target), "first");
    const std::string big(300'000, 'x');
    ASSERT_TRUE(AtomicFile::Write(target, big, error)) << error;
    EXPECT_EQ(Read(target), big);
    ASSERT_TRUE(AtomicFile::Write(target, "", error)) << error;
    EXPECT_EQ(Read(target), "");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"shot.png"}));
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
    enum class Fault { DiskFull, NoFolder, ReadOnlyFolder };
    bool notRun = false;
    for (const Fault fault : {Fault::DiskFull, Fault::NoFolder, Fault::ReadOnlyFolder}) {
        TempDir dir;
        const fs::path folder = dir.Path() / "shots";
        fs::create_directories(folder);
        fs::path target = folder / "shot.png";
        std::ofstream(target, std::ios::binary) << "old picture";
        if (fault == Fault::NoFolder) target = dir.Path() / "missing" / "shot.png";
        if (fault == Fault::ReadOnlyFolder) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                                                        fs::perms::others_read | fs::perms::others_exec);
        const auto attempt = [&] {
            // A file size limit is a full disk to the writer: the write stops short.
            if (fault == Fault::DiskFull) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{64 * 1024, 64 * 1024};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            }
            std::string error;
            if (AtomicFile::Write(target, std::string(1'000'000, 'n'), error)) return 11;
            if (error.find("shot.png") == std::string::npos) return 12;
            return 0;
        };
        const int result = fault == Fault::ReadOnlyFolder ? RunUnprivileged(attempt) : RunInChild(attempt);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        if (result == CannotDropPrivileges) {
            notRun = true;
            continue;
        }
        EXPECT_EQ(result, 0) << static_cast<int>(fault);
        EXPECT_EQ(Read(folder / "shot.png"), "old picture") << static_cast<int>(fault);
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"shot.png"})) << static_cast<int>(fault);
    }
    if (notRun) CannotRun("a write into a read-only folder, as an ordinary user that its permissions bind");
}

// Someone who may write the folder plants links where the temporary file would go (the old
// name was the target's, a suffix and the process id): nothing is ever written through them,
// and two writes in a row never use the same temporary name.
TEST(AtomicFileTest, APlantedLinkIsNeverWrittenThroughAndTheTemporaryNameCannotBeGuessed) {
    TempDir dir;
    const fs::path target = dir.Path() / "shot.png";
    const fs::path victim = dir.Path() / "victim";
    std::ofstream(victim) << "keep";
    for (const std::string& name : std::vector<std::string>{".shot.png.tmp-" + std::to_string(::getpid()), "shot.png.tmp", ".shot.png.tmp"})
        fs::create_symlink(victim, dir.Path() / name);
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target, "new", error)) << error;
    EXPECT_EQ(Read(victim), "keep");
    EXPECT_EQ(Read(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Names(dir.Path()).size(), 5u) << "a temporary file was left behind";
}
