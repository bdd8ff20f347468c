// flock on "tessavoy.lock": the kernel drops it when the process ends however it ends, so a
// killed game never leaves the folder locked.
#include "store/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    const std::string file = (dataDir / FileName).string();
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder or lock file we may only read can still be locked through a read-only handle.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = file + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    const int error = errno;
    state_ = error == EWOULDBLOCK ? State::TakenByAnother : State::NoLock;
    problem_ = file + ": " + std::strerror(error);
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) ::close(fd);
}
