// Helpers of the tests that start the real tessavoy program: shell quoting and reading output.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ProgramRun {
// A single-quoted shell word, safe for any path.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
}
