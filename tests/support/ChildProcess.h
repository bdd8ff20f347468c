// Runs a piece of a test in a forked child: for a crash, a resource limit or another user.
#pragma once
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The child cannot report through gtest; `body` returns 0 for success or a code naming the
// check that failed. The child leaves with _exit so no test-runner teardown runs twice.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Exit code of a child that could not become an ordinary user: the test cannot make its check
// (see CannotRun.h).
constexpr int CannotDropPrivileges = 77;
constexpr uid_t NobodyId = 65534;

// Root ignores file permissions, so permission cases run as "nobody" in a child.
inline int RunUnprivileged(const std::function<int()>& body) {
    return RunInChild([&] {
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0) {
                return CannotDropPrivileges;
            }
        }
        return body();
    });
}
