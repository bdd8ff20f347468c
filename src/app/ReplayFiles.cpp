/*
 * Reads replay codes for checking and writes out the replays of games that end. ReadCodes turns
 * one argument into a list of codes, and Verify runs each through ReplayCheck and prints a JSON
 * line for it. ReplayOut is polled through Note and uses the engine's scene load count to write
 * each ended game only once.
 */
#include "app/ReplayFiles.h"

#include "board/BattleCtrl.h"
#include "engine/Engine.h"
#include "os/Log.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace {
// A code holds letters, digits, '-' and '_' only; a link has "#r=". Anything with a dot or a
// slash and no link mark is a file name, also when the file is missing.
bool LooksLikeFile(const std::string& argument) {
    // Tested first, because a link also contains dots and slashes and would pass for a file name
    // below.
    if (argument.find("#r=") != std::string::npos) return false;
    if (argument.find_first_of("./") != std::string::npos) return true;
    std::error_code ec;
    // A bare name such as "replays" counts as a file only if it exists. The error_code overload
    // reports a failed lookup as false instead of throwing.
    return std::filesystem::is_regular_file(argument, ec);
}
} // namespace

bool ReplayFiles::ReadCodes(const std::string& argument, std::vector<std::string>& codes, std::string& error) {
    if (!LooksLikeFile(argument)) {
        codes.push_back(argument);
        return true;
    }
    std::ifstream in(argument, std::ios::binary);
    if (!in) {
        error = "cannot read " + argument;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view code = ReplayCodec::CodeOf(line);
        // The view is copied into a string of its own before the next getline overwrites `line`.
        if (!code.empty() && code.front() != '#') codes.emplace_back(code);
    }
    if (codes.empty()) error = argument + " holds no replay";
    return !codes.empty();
}

int ReplayFiles::Verify(const std::string& argument) {
    std::vector<std::string> codes;
    std::string error;
    if (!ReadCodes(argument, codes, error)) {
        ReplayVerdict failed;
        failed.error = error;
        std::cout << failed.ToJson() << std::endl;
        return 1;
    }
    // One invalid code fails the whole run, but the remaining codes are still checked and printed.
    bool allValid = true;
    for (const std::string& code : codes) {
        const ReplayVerdict verdict = ReplayCheck::Verify(code);
        allValid = allValid && verdict.valid;
        std::cout << verdict.ToJson() << '\n';
    }
    std::cout.flush();
    return allValid ? 0 : 1;
}

std::unique_ptr<ReplayOut> ReplayOut::Open(const std::string& path, std::string& error) {
    // Mode "w" empties an existing file on opening.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write " + path;
        return nullptr;
    }
    return std::unique_ptr<ReplayOut>(new ReplayOut(file));
}

ReplayOut::~ReplayOut() { std::fclose(file); }

void ReplayOut::Note() {
    const BattleCtrl* board = BattleCtrl::Instance;
    const uint64_t scene = Engine::Current().SceneLoadCount();
    // A watched game is somebody's replay already, not a game played here.
    if (!board || !board->IsGameEnded() || board->IsWatching() || scene == writtenScene) return;
    // Set before the replay is looked up, so a game without one is logged once rather than on each
    // call while it stays ended.
    writtenScene = scene;
    const Replay* replay = board->GetReplay();
    if (!replay) {
        Log::Info("The game that ended has no replay (it was restored from a record without one)");
        return;
    }
    const std::string code = ReplayCodec::Encode(*replay);
    std::fprintf(file, "%s\n", code.c_str());
    std::fflush(file);
}
