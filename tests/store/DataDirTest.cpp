/*
 * Checks how the data folder is chosen, first with the two variables passed in as plain arguments,
 * then with the process environment read by the default function. Only the second test touches the
 * real environment, through scoped objects that put the previous values back when they end.
 */
#include "store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

TEST(DataDir, PrefersXdgThenHomeThenTheWorkingFolder) {
    EXPECT_EQ(DataDirFor("/x/data", "/home/p"), fs::path("/x/data/tessavoy"));
    EXPECT_EQ(DataDirFor(nullptr, "/home/p"), fs::path("/home/p/.local/share/tessavoy"));
    EXPECT_EQ(DataDirFor("", "/home/p"), fs::path("/home/p/.local/share/tessavoy"));
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    EXPECT_EQ(DataDirFor("rel/data", "/home/p"), fs::path("/home/p/.local/share/tessavoy"));
    EXPECT_EQ(DataDirFor(nullptr, nullptr), fs::path("./tessavoy-data"));
    EXPECT_EQ(DataDirFor(nullptr, ""), fs::path("./tessavoy-data"));
}

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may go stale
        // once the variable changes. An empty optional means the variable was unset, and the
        // destructor then unsets it again.
        if (const char* old = std::getenv(name)) saved = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved) ::setenv(name, saved->c_str(), 1); else ::unsetenv(name);
    }
private:
    const char* name;
    std::optional<std::string> saved;
};

} // namespace

TEST(DataDir, DefaultReadsTheEnvironment) {
    const ScopedEnv home("HOME", "/home/tester");
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "/var/xdg");
        EXPECT_EQ(DefaultDataDir(), fs::path("/var/xdg/tessavoy"));
    }
    const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultDataDir(), fs::path("/home/tester/.local/share/tessavoy"));
}
