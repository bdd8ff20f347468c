// Verifying a 1 000-move game: decoding its code and playing every action by the rules, as
// --verify does. The game is the bot's longest chains, with an undo and the same chain again
// after every third move, until 1 000 actions are on the record (a continue where offered).
#include "driver/ChainFinder.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t Actions = 1000;

std::string ThousandMoveGame() {
    for (uint64_t seed = 1;; ++seed) {
        Replay replay;
        replay.Clear(seed);
        ReplayGame game(seed);
        std::string error;
        const auto play = [&] { return game.Apply(replay, replay.actions.back(), error); };
        while (replay.actions.size() < Actions) {
            if (game.IsOver()) {
                if (game.DidUseContinue() || !BoardRules::CanContinue(BoardRules::ToValueGrid(game.Board()))) break;
                replay.Add(ReplayAction::Kind::Continue);
                if (!play()) std::abort();
                continue;
            }
            const auto chain = ChainFinder::Longest(BoardRules::ToValueGrid(game.Board()));
            replay.AddChain(chain);
            if (!play()) std::abort();
            if (replay.actions.size() % 3 == 0 && !game.IsOver() && replay.actions.size() + 2 <= Actions) {
                replay.Add(ReplayAction::Kind::Undo);
                if (!play()) std::abort();
                replay.AddChain(chain);
                if (!play()) std::abort();
            }
        }
        if (replay.actions.size() >= Actions) return ReplayCodec::Encode(replay);
    }
}

void BM_VerifyThousandMoveGame(benchmark::State& state) {
    const std::string code = ThousandMoveGame();
    for (auto _ : state) {
        const ReplayVerdict verdict = ReplayCheck::Verify(code);
        if (!verdict.valid) state.SkipWithError(verdict.error.c_str());
        benchmark::DoNotOptimize(verdict.score);
    }
    state.counters["actions"] = static_cast<double>(Actions);
    state.counters["codeChars"] = static_cast<double>(code.size());
    state.SetLabel("1000 actions");
}
BENCHMARK(BM_VerifyThousandMoveGame)->Unit(benchmark::kMillisecond);

} // namespace
