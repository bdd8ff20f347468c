// A temporary file beside the target, under a name nobody can guess, made new (never an
// existing file, never through a link), written in full, synced, renamed over the target, and
// the folder synced so that the rename itself survives a power cut.
#include "store/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NameTries = 8;

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// 64 bits from the system's random source, as hex: a planted file or link cannot wait there.
bool RandomSuffix(std::string& out) {
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) return false;
    static constexpr char Hex[] = "0123456789abcdef";
    out.clear();
    for (int i = 0; i < 16; ++i, bits >>= 4) out += Hex[bits & 0xF];
    return true;
}

// Opens a fresh hidden temporary file beside `path`; -1 with errno set when none can be made.
int CreateTemp(const std::filesystem::path& path, std::filesystem::path& temp) {
    std::string suffix;
    for (int i = 0; i < NameTries; ++i) {
        if (!RandomSuffix(suffix)) return -1;
        temp = path.parent_path() / ("." + path.filename().string() + ".tmp-" + suffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void SyncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::filesystem::path temp;
    const int fd = CreateTemp(path, temp);
    if (fd < 0) {
        error = Why("cannot create a temporary file beside " + path.string());
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Why("cannot write " + temp.string());
    if (ok && ::fsync(fd) != 0) {
        error = Why("cannot sync " + temp.string());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Why("cannot close " + temp.string());
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Why("cannot rename " + temp.string() + " to " + path.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place; a folder that cannot be synced only leaves the rename to the
    // system's own schedule.
    SyncFolder(path);
    return true;
}
