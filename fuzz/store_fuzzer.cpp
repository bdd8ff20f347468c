// A whole preference store as input: one "key=value" a line, where a value written "#123" is
// an integer and anything else a text. The Battle scene boots on it and plays several moves
// and an item; with UBSan on, no stored value may lead to signed overflow, and the game must
// keep a full board, a score from 0 up and a level from 1 up whatever the file said.
#include "FuzzCheck.h"

#include "driver/ChainFinder.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "store/MemoryPrefs.h"
#include "profile/Setting.h"
#include "support/SceneHarness.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int Moves = 6;
constexpr float MoveSeconds = 3;

std::unique_ptr<MemoryPrefs> StoreFrom(std::string_view input) {
    auto store = std::make_unique<MemoryPrefs>();
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        int number = 0;
        if (value.size() > 1 && value[0] == '#') {
            const auto [stop, error] = std::from_chars(value.data() + 1, value.data() + value.size(), number);
            if (error == std::errc{} && stop == value.data() + value.size()) {
                store->SetInt(key, number);
                continue;
            }
        }
        store->SetString(key, value);
    }
    return store;
}

bool Settled(SceneHarness& h) {
    const GameSate state = h.Board().GetGameState();
    return state == GameSate::WaittingInput || state == GameSate::GameOver;
}

bool PlayLongestChain(SceneHarness& h) {
    const auto chain = ChainFinder::Longest(h.Values());
    if (chain.size() < 2) return false;
    h.DragChain(chain);
    return h.StepUntil([&] { return Settled(h); }, MoveSeconds);
}

void CheckProfile(SceneHarness& h) {
    const MenuCtrl* menus = MenuCtrl::Instance;
    if (menus && menus->menuBattle) FuzzCheck(menus->menuBattle->GetScoreVal() >= 0, "the score never goes below 0");
    FuzzCheck(Setting::GetRecord() >= 0, "the record never goes below 0");
    FuzzCheck(Setting::GetCurLv() >= 1 && Setting::GetCurLv() <= Setting::MaxLv, "the level stays in range");
    if (h.Board().GetGameState() == GameSate::WaittingInput)
        FuzzCheck(IsFullValidBoard(h.Board()), "a settled board is full of powers of two");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    SceneHarness::Options options;
    options.prefs = StoreFrom(std::string_view(reinterpret_cast<const char*>(data), size));
    SceneHarness h(std::move(options));
    FuzzCheck(IsFullValidBoard(h.Board()), "the game starts with a full board of powers of two");
    CheckProfile(h);

    for (int move = 0; move < Moves && h.Board().GetGameState() == GameSate::WaittingInput; ++move) {
        if (move == 2 && h.Click("DoubleButton")) {
            h.Tap(0, 0);   // charged only if the balance allowed item mode
            h.StepUntil([&] { return Settled(h); }, MoveSeconds);
            if (h.Board().GetGameState() == GameSate::UsingItem) h.Back();
            h.Step();
            continue;
        }
        if (!PlayLongestChain(h)) break;
        CheckProfile(h);
    }
    h.StepSeconds(2);   // coins land, the level bar fills
    CheckProfile(h);
    h.Pause();
    return 0;
}
