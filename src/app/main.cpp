// tessavoy: command line, settings, backend choice and the frame loop.
#include "store/DataDirLock.h"
#include "app/FrameStats.h"
#include "app/CommitTrace.h"
#include "app/Options.h"
#include "app/ReplayFiles.h"
#include "board/BattleCtrl.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "platform/sdl/SdlClipboard.h"
#include "app/TimedHttp.h"
#include "board/GameSeed.h"
#include "daily/Daily.h"
#include "driver/AutoPlayer.h"
#include "driver/InputScript.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "os/AudioDevice.h"
#include "net/curl/CurlHttp.h"
#include "store/DataDir.h"
#include "net/HttpClient.h"
#include "store/MemoryPrefs.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "os/Random.h"
#include "store/Settings.h"
#include "store/sqlite/SqlitePrefs.h"
#include "text/SystemLanguage.h"
#include "text/Translation.h"
#include "profile/Statistics.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowLoop.h"
#include "scenes/BattleScene.h"
#include "services/FirebaseUtil.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

namespace {
constexpr float FixedStep = 1.0f / 60;

// Real time from the end of the last frame within which the exit saves the game, closes the
// window and waits for a score report in flight; what is left after it is a few milliseconds.
constexpr float ExitFlushSeconds = 2.0f;

std::atomic<bool> interrupted{false};
const auto processStart = std::chrono::steady_clock::now();
// The first signal asks for a clean exit (save, then leave); a second one ends the process at
// once, as if nothing caught it.
void OnSignal(int sig) {
    if (interrupted.exchange(true)) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}

Settings LoadSettings(const Options& o, const std::filesystem::path& dataDir) {
    Settings s = Settings::Load(dataDir / "settings.json");
    if (o.telemetryEndpoint) s.telemetryEndpoint = *o.telemetryEndpoint;
    if (o.adsLoadSeconds) s.ads.loadSeconds = *o.adsLoadSeconds;
    if (o.adsFillRate) s.ads.fillRate = *o.adsFillRate;
    if (o.adsVideoSeconds) s.ads.videoSeconds = *o.adsVideoSeconds;
    return s;
}

std::unique_ptr<Driver> MakeDriver(const Options& o, std::string& error) {
    if (o.autoplay) return std::make_unique<AutoPlayer>(o.games.value_or(0), std::cout);
    if (!o.script.empty()) {
        auto script = InputScript::Load(o.script, error);
        if (!script) return nullptr;
        return script;
    }
    return nullptr;
}

// --stats: the statistics of the profile in `dataDir`, read without starting the game. A data
// directory without a store reads as a fresh profile and is left as it is.
int PrintStatistics(const std::filesystem::path& dataDir) {
    const std::filesystem::path store = dataDir / "prefs.sqlite";
    std::error_code ec;
    if (std::filesystem::exists(store, ec)) Prefs::Install(SqlitePrefs::OpenOrMemory(store));
    else Prefs::Install(std::make_unique<MemoryPrefs>());
    std::printf("%s\n", Statistics::ToJson(Statistics::Get()).c_str());
    return 0;
}

// The texts' language: --language, else the system's; English when no catalogue serves it.
void ChooseLanguage(const Options& o) {
    if (o.language.empty()) {
        Translation::Use(Translation::Choose(SystemLanguage::PreferredLocales()));
        return;
    }
    const std::string code = Translation::Choose({o.language});
    if (code == Translation::English && o.language.rfind("en", 0) != 0)
        Log::Warning("No translation for language " + o.language + "; the texts stay in English");
    Translation::Use(code);
}

struct RunResult { int status = 0; };

// --replay headless: the run ends with the watched game, once its end is on screen (the
// game-over menu faded in), saying how it ended.
bool WatchEnded(const Options& o) {
    constexpr int EndFrames = 90;
    static int framesSinceEnd = 0;
    const BattleCtrl* board = BattleCtrl::Instance;
    if (o.replay.empty() || !board || !board->IsWatching() || !board->IsWatchFinished()) return false;
    if (++framesSinceEnd < EndFrames) return false;
    Log::Info("Replay watched: score " + std::to_string(board->GetScoreVal()) + ", " +
              std::to_string(board->WatchedActionsPlayed()) + " actions");
    return true;
}

// The replay --replay names, or nullopt with the reason.
std::optional<Replay> ReplayToWatch(const std::string& argument, std::string& error) {
    std::vector<std::string> codes;
    if (!ReplayFiles::ReadCodes(argument, codes, error)) return std::nullopt;
    auto replay = ReplayCodec::Decode(ReplayCodec::CodeOf(codes.front()), error);
    if (!replay) return std::nullopt;
    // A replay that breaks the rules would stop short on the board: refused before it starts.
    const ReplayVerdict verdict = ReplayCheck::Play(*replay);
    if (!verdict.valid) {
        error = verdict.error;
        return std::nullopt;
    }
    return replay;
}

// --daily [N]: the daily puzzle is the game in play, today's (or the kept one while it still
// counts) or number N, which must be out already.
bool EnterDaily(const Options& o) {
    const int today = Daily::Today();
    const int number = o.dailyNumber.value_or(Daily::NumberToOpen());
    if (!DailyRules::CanStart(number, today)) {
        std::fprintf(stderr, "tessavoy: --daily %d: that puzzle is not out yet; today's is Daily #%d\n", number, today);
        return false;
    }
    Daily::Enter(number);
    return true;
}

// What a frame-stats run measures: the frames, and the HTTP client's share of each.
struct Measured {
    FrameStats* frames = nullptr;
    TimedHttp* http = nullptr;
    ReplayOut* replayOut = nullptr;  // --replay-out
};

// libcurl's global set-up (TLS included) takes about a millisecond: it runs here, before the
// first frame, not in the frame that sends the first score report. A frame-stats run also
// times the client's calls.
TimedHttp* StartHttpClient(bool timed) {
    if (!timed) {
        if (!Settings::Current().telemetryEndpoint.empty()) HttpClient::Current();
        return nullptr;
    }
    auto client = std::make_unique<TimedHttp>(std::make_unique<CurlHttp>());
    TimedHttp* const raw = client.get();
    HttpClient::Install(std::move(client));
    return raw;
}

// Runs frames until a stop condition; returns the exit status. Headless runs step fixed frames
// as fast as the machine goes; a window steps on time and sleeps in between (WindowLoop).
int RunLoop(Engine& engine, const Options& o, SdlBackend* backend, Driver* driver, Measured measured) {
    const bool windowed = backend && !o.headless;
    std::optional<WindowLoop> window;
    if (windowed) {
        window.emplace(*backend);
        window->StopWhen(&interrupted);
    }
    uint64_t frames = 0;
    bool soundStarted = false;
    while (true) {
        if (interrupted) break;
        // Sound and the window's icon come once the first frame is up: a window shows sooner
        // than a sound device answers. Until then the game plays into the silent device.
        if (windowed && !soundStarted && backend->PresentCount() > 0) {
            soundStarted = true;
            backend->FinishStartUp();
            if (AudioDevice* mixer = backend->Audio()) AudioDevice::Install(mixer);
        }
        WindowLoop::Step step{FixedStep, FixedStep};
        if (window) {
            // A run that stops after so many frames or seconds steps them all; so does a
            // driver that has input to give.
            window->KeepStepping((driver && !driver->Finished()) || o.frames || o.seconds);
            const auto next = window->Next(engine);
            if (!next || interrupted) break;
            step = *next;
        }
        if (driver) {
            driver->BeforeFrame();
            if (!driver->Error().empty()) {
                std::fprintf(stderr, "tessavoy: %s\n", driver->Error().c_str());
                return 1;
            }
            if (driver->QuitRequested()) break;
            if (o.headless && driver->Finished()) break;
        }
        if (measured.frames) measured.frames->BeginFrame();
        engine.Step(step.dt, step.realDt, step.skipped, step.skippedDt);
        if (measured.replayOut) measured.replayOut->Note();
        if (measured.frames) measured.frames->EndFrame(engine.SceneLoadCount(), measured.http->TakeSpentMs());
        ++frames;
        if (window && window->Draw(engine) && backend->PresentCount() == 1) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
            Log::Info("First frame presented " + std::to_string(static_cast<int>(ms)) + " ms after start");
        }
        if (engine.QuitRequested()) break;
        if (o.headless && WatchEnded(o)) break;
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && engine.clock.time + 1e-9 >= *o.seconds) break;
    }
    if (windowed)
        Log::Info("Frames: " + std::to_string(frames) + " stepped, " + std::to_string(backend->PresentCount()) + " drawn");
    return 0;
}
}

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
        std::fprintf(stderr, "tessavoy: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (o.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::puts("tessavoy " TESSAVOY_VERSION);
        return 0;
    }

    // Checking replays needs no window, store or data folder: only the rules.
    if (!o.verify.empty()) return ReplayFiles::Verify(o.verify);

    const std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
    if (o.stats) return PrintStatistics(dataDir);
    ChooseLanguage(o);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Log::Error("cannot create data directory " + dataDir.string() + ": " + ec.message());
    // Two games on one folder would each write their own older view over the other's.
    const DataDirLock folderLock(dataDir);
    if (folderLock.state() == DataDirLock::State::TakenByAnother) {
        std::fprintf(stderr, "tessavoy: the data folder %s is in use by another running tessavoy\n", dataDir.string().c_str());
        return 1;
    }
    if (folderLock.state() == DataDirLock::State::NoLock) Log::Warning("the data folder cannot be locked (" + folderLock.problem() + "); another game could use it at the same time");

    Settings::Install(LoadSettings(o, dataDir));
    Measured measured;
    measured.http = StartHttpClient(FrameStats::Wanted());
    // --seed fixes every draw: the first game's seed is N itself.
    if (o.seed) {
        Random::Seed(*o.seed);
        GameSeed::Fix(*o.seed);
    } else {
        Random::SeedFromEntropy();
    }
    // The store opens (and on a first start creates its file) while the display comes up, once
    // SDL has started (SdlOptions::sdlStarted); the scenes are the first to read it.
    std::future<std::unique_ptr<PrefsStore>> prefsOpening;
    auto openPrefs = [&prefsOpening, path = dataDir / "prefs.sqlite"] {
        prefsOpening = std::async(std::launch::async, [path] { return SqlitePrefs::OpenOrMemory(path); });
    };

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);   // the terminal closed: save and leave as for SIGTERM

    // Ended before the exit waits for the network (below), so it lives in a slot.
    std::optional<Engine> engineSlot;
    Engine& engine = engineSlot.emplace();
    Screen::SetSize(o.width, o.height);

    // The window, or for a headless screenshot the software renderer; plain headless runs
    // need no SDL at all.
    std::unique_ptr<SdlBackend> backend;
    if (!o.headless || !o.screenshot.empty()) {
        backend = std::make_unique<SdlBackend>();
        SdlOptions so;
        so.headless = o.headless;
        so.width = o.width;
        so.height = o.height;
        so.sizeGiven = o.sizeGiven;
        so.placementFile = (dataDir / "window.json").string();
        so.keepPixels = !o.screenshot.empty();
        so.sdlStarted = openPrefs;
        if (!backend->Init(so)) {
            std::fprintf(stderr, "tessavoy: cannot start the display: %s\n", backend->LastError().c_str());
            return 1;
        }
    }
    if (!prefsOpening.valid()) openPrefs();
    SilentAudio silent;
    AudioDevice::Install(&silent);

    std::unique_ptr<Driver> driver = MakeDriver(o, error);
    if (!error.empty()) {
        std::fprintf(stderr, "tessavoy: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<ReplayOut> replayOut;
    if (!o.replayOut.empty()) {
        replayOut = ReplayOut::Open(o.replayOut, error);
        if (!replayOut) {
            std::fprintf(stderr, "tessavoy: %s\n", error.c_str());
            return 2;
        }
        measured.replayOut = replayOut.get();
    }

    Prefs::Install(CommitTrace::Wrap(prefsOpening.get()));
    if (!o.replay.empty()) {
        auto replay = ReplayToWatch(o.replay, error);
        if (!replay) {
            std::fprintf(stderr, "tessavoy: --replay %s: %s\n", o.replay.c_str(), error.c_str());
            return 1;
        }
        BattleCtrl::WatchNext(std::move(*replay));
    }
    if (o.daily && !EnterDaily(o)) return 2;
    if (backend && !o.headless) SdlClipboard::Install();
    RegisterScenes(engine);
    engine.LoadSceneNow("Boot");
    std::optional<FrameStats> frameStats;
    if (measured.http) measured.frames = &frameStats.emplace(engine.SceneLoadCount());
    int status = RunLoop(engine, o, backend.get(), driver.get(), measured);
    if (interrupted) Log::Info("Stopping: saving the game; a second Ctrl+C quits at once");
    if (frameStats) std::fprintf(stderr, "%s\n", frameStats->Summary().c_str());

    if (backend && !o.screenshot.empty()) {
        backend->Render(engine);
        if (!backend->SaveScreenshot(o.screenshot)) {
            std::fprintf(stderr, "tessavoy: cannot write screenshot %s: %s\n", o.screenshot.c_str(),
                         backend->LastError().c_str());
            if (status == 0) status = 1;
        }
    }
    // Leaving is going to the background: the unfinished game is saved first. No game frame
    // runs after this save; the window closes, the game's scene goes and only the network is
    // waited for. The scene goes first because a move cut short holds its batch open until
    // then (and abandons it): the flush's own write, a delivered report taken off the queue,
    // must not go down with it.
    const auto exitStart = std::chrono::steady_clock::now();
    engine.SendApplicationPause(true);
    AudioDevice::Install(nullptr);
    if (backend) backend->Shutdown();
    FirebaseUtil::HoldInFlightForExit();
    engineSlot.reset();
    const float spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - exitStart).count();
    FirebaseUtil::FlushBeforeExit(std::max(ExitFlushSeconds - spent, 0.0f));
    return status;
}
