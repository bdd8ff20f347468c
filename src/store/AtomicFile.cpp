// A temporary file beside the target, written in full, synced, then renamed over it.
#include "store/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // Hidden, and named after this process, so two writers never share a temporary file.
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-";
    name += std::to_string(::getpid());
    const std::filesystem::path temp = path.parent_path() / name;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Why("cannot create " + temp.string());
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
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
