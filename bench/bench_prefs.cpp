// Cost of the preference store: one committed set (a WAL commit, synced at checkpoints) and one read.
#include "store/sqlite/SqlitePrefs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// A fresh store in its own temp folder, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("tessavoy-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        store = SqlitePrefs::Open(dir / "prefs.sqlite");
    }
    ~ScratchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<SqlitePrefs> store;
};

// About the size of a saved game: a 5x5 board of numbers with coins, and the counters.
std::string SavedGameText(int variant) {
    std::string text = "{\"v\":" + std::to_string(variant) + ",\"board\":[";
    while (text.size() < 1000) text += "{\"n\":1024,\"c\":false},";
    text.back() = ']';
    return text + ",\"score\":123456,\"price\":100}";
}

void BM_SetInt(benchmark::State& state) {
    ScratchStore scratch;
    if (!scratch.store) return state.SkipWithError("no store");
    int value = 0;
    for (auto _ : state) scratch.store->SetInt("Setting_KeyCoin", ++value);
}
BENCHMARK(BM_SetInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SetStringSavedGame(benchmark::State& state) {
    ScratchStore scratch;
    if (!scratch.store) return state.SkipWithError("no store");
    const std::string texts[2] = {SavedGameText(0), SavedGameText(1)};
    int i = 0;
    for (auto _ : state) scratch.store->SetString("Setting_KeySavedGameData", texts[++i % 2]);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texts[0].size()));
}
BENCHMARK(BM_SetStringSavedGame)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    ScratchStore scratch;
    if (!scratch.store) return state.SkipWithError("no store");
    // A profile's worth of keys, so the lookup walks a realistic index.
    for (int i = 0; i < 30; ++i) scratch.store->SetInt("Setting_KeyBoughtThemeId_" + std::to_string(i), i);
    scratch.store->SetInt("Setting_KeyCoin", 250);
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->GetInt("Setting_KeyCoin", 0));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

} // namespace
