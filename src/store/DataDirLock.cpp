// flock on the data folder itself and on "tessavoy.lock" in it: the kernel drops both when the
// process ends however it ends, so a killed game never leaves the folder locked. The folder's
// own lock cannot be undone by deleting or replacing a file in it; the file's lock keeps out
// older versions of the game, which lock only the file.
#include "store/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file taken away or replaced between our open and our lock leaves us holding a
// lock on a file nobody else will ever open: try again on the one at the path.
constexpr int LockFileTries = 5;

bool SameFile(int fd, const std::string& path) {
    struct stat held {}, atPath {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &atPath) != 0) return false;
    return held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}

} // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    dirFd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0 && ::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        state_ = error == EWOULDBLOCK ? State::TakenByAnother : State::NoLock;
        problem_ = dataDir.string() + ": " + std::strerror(error);
        if (state_ == State::TakenByAnother) return;
    }

    const std::string file = (dataDir / FileName).string();
    for (int attempt = 0; attempt < LockFileTries; ++attempt) {
        if (fd >= 0) ::close(fd);
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        // A folder or lock file we may only read can still be locked through a read-only handle.
        if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            problem_ = file + ": " + std::strerror(errno);
            state_ = State::NoLock;
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            state_ = error == EWOULDBLOCK ? State::TakenByAnother : State::NoLock;
            problem_ = file + ": " + std::strerror(error);
            return;
        }
        if (SameFile(fd, file)) {
            state_ = State::Held;
            problem_.clear();
            return;
        }
    }
    // The file keeps changing under us; the folder's own lock still keeps a second game out.
    state_ = dirFd >= 0 ? State::Held : State::NoLock;
    problem_ = file + ": replaced again and again while it was being locked";
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) ::close(fd);
    if (dirFd >= 0) ::close(dirFd);
}
