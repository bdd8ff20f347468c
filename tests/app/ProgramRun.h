// Helpers of the tests that start the real tessavoy program: shell quoting, reading output, and
// the score reports a run left queued in its store.
#pragma once
#include "store/PrefsStore.h"
#include "store/sqlite/SqlitePrefs.h"
#include "services/FirebaseUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The score reports still queued in the store of `dataDir`, oldest first (the program has ended).
inline std::vector<Json> QueuedReports(const std::filesystem::path& dataDir) {
    Prefs::Install(SqlitePrefs::OpenOrMemory(dataDir / "prefs.sqlite"));
    std::vector<Json> queued = FirebaseUtil::QueuedReports();
    Prefs::Install(nullptr);
    return queued;
}

// The report number N of a record {"_pN": …, "_r": …}.
inline int ReportNumber(const Json& record) { return std::stoi(record.begin().key().substr(2)); }
}
