/*
 * Asks the desktop through short-lived child processes whether it wants less motion, and passes a
 * definite answer to SystemMotion. StartReading puts ReadDesktop on a thread of its own; that
 * tries up to three commands in turn, each started by Run, and stops at the first output a parser
 * understands. Both parsers return true for reduced motion, false for full motion and nothing for
 * other text.
 */
#include "platform/sdl/DesktopMotion.h"

#include "os/SystemMotion.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int CommandTimeoutMs = 1500;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Runs a fixed command (no shell), returns its standard output, or nothing when it could not
// run, failed or took too long.
std::optional<std::string> Run(std::vector<std::string> args) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that adddup2 makes
    // as descriptor 1 does not inherit the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // These pointers lead into args, which must stay unchanged until the spawn call returns. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or read would never report the end of the output after the
    // child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CommandTimeoutMs);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) { timedOut = true; break; }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupting signal goes round again, where the time left is worked out
        // anew and ends the loop once it is used up.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        // Output past the cap is still read but dropped, so a talkative child does not block on a
        // full pipe. The text can end slightly above the cap: 4095 bytes plus a full buffer give
        // 4351.
        if (text.size() < 4096) text.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // Killing comes before waitpid, which would otherwise wait for a child that may still be
    // running. The wait is needed either way, to leave no zombie process.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

std::vector<std::string> PortalRead(const char* ns, const char* key) {
    return {"gdbus", "call", "--session", "--timeout", "1", "--dest", "org.freedesktop.portal.Desktop",
            "--object-path", "/org/freedesktop/portal/desktop", "--method",
            "org.freedesktop.portal.Settings.ReadOne", ns, key};
}

std::optional<bool> ReadDesktop() {
    // Output that cannot be parsed counts like a failed command: the next source is asked.
    if (auto out = Run(PortalRead("org.freedesktop.appearance", "reduced-motion")))
        if (auto r = DesktopMotion::ParseReducedMotion(*out)) return r;
    if (auto out = Run(PortalRead("org.gnome.desktop.interface", "enable-animations")))
        if (auto r = DesktopMotion::ParseEnableAnimations(*out)) return r;
    if (auto out = Run({"gsettings", "get", "org.gnome.desktop.interface", "enable-animations"}))
        return DesktopMotion::ParseEnableAnimations(*out);
    return std::nullopt;
}

}  // namespace

namespace DesktopMotion {

// The whole trimmed text must match, with the value wrapped in one variant or two. Any other
// number is unknown, not full motion.
std::optional<bool> ParseReducedMotion(const std::string& output) {
    const std::string s = Trim(output);
    if (s == "(<uint32 1>,)" || s == "(<<uint32 1>>,)") return true;
    if (s == "(<uint32 0>,)" || s == "(<<uint32 0>>,)") return false;
    return std::nullopt;
}

// The sense is inverted: animations switched off means a wish for reduced motion, so "false" gives
// true.
std::optional<bool> ParseEnableAnimations(const std::string& output) {
    const std::string s = Trim(output);
    if (s == "false" || s == "(<false>,)" || s == "(<<false>>,)") return true;
    if (s == "true" || s == "(<true>,)" || s == "(<<true>>,)") return false;
    return std::nullopt;
}

void StartReading() {
    // Detached: the answer goes to an atomic, and a game that ends first does not wait for it.
    std::thread([] {
        // This tests whether there is an answer, not what it is: a definite wish for full motion
        // is passed on too.
        if (const auto wish = ReadDesktop()) SystemMotion::SetWantsReduced(wish);
    }).detach();
}

}  // namespace DesktopMotion
