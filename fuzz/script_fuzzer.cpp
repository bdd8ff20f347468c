// Any bytes as an input script: parsing accepts it or names the file and line, and an accepted
// script played on the Battle scene for a few seconds never breaks the game or its board.
#include "FuzzCheck.h"

#include "driver/InputScript.h"
#include "support/SceneHarness.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char* FileName = "fuzz.txt";
// Three seconds of game time: enough for a move, a menu or a scene reload to play out.
constexpr int MaxFrames = 180;

void CheckParsed(const InputScript& script) {
    int line = 0;
    for (const InputScript::Command& c : script.Commands()) {
        FuzzCheck(c.line > line, "commands keep their lines in order");
        line = c.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = InputScript::Parse(text, FileName, error);
    if (!script) {
        FuzzCheck(error.rfind(std::string(FileName) + ":", 0) == 0, "a refused script names the file and line");
        return 0;
    }
    FuzzCheck(error.empty(), "an accepted script has no error");
    CheckParsed(*script);
    if (script->Commands().empty()) return 0;

    SceneHarness h;
    for (int frame = 0; frame < MaxFrames; ++frame) {
        script->BeforeFrame();
        if (!script->Error().empty() || script->QuitRequested() || script->Finished()) break;
        h.Step();
    }
    // A scene reloaded by a restart builds its board when its Start runs; the preview block
    // comes first, so a board without one has not started yet.
    const BattleCtrl* board = BattleCtrl::Instance;
    if (board && board->GetPreviewBlock() && board->GetGameState() == GameSate::WaittingInput)
        FuzzCheck(IsFullValidBoard(*board), "a board waiting for input is full of powers of two");
    return 0;
}
