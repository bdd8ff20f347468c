#include "app/web/WebApp.h"
#include "board/BattleCtrl.h"
#include "board/GameSeed.h"
#include "assets/art/ProceduralArt.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "os/AudioDevice.h"
#include "net/HttpClient.h"
#include "os/Json.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "os/Random.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayLink.h"
#include "store/Settings.h"
#include "text/Translation.h"
#include "platform/web/WebAudio.h"
#include "net/web/WebHttp.h"
#include "platform/web/WebPage.h"
#include "store/web/WebPrefs.h"
#include "scenes/BattleScene.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <fstream>
#include <optional>

WebApp* WebApp::Instance = nullptr;

namespace {
constexpr float LongestStep = 0.1f;   // a stalled tab does not jump the game ahead
// Android counts a CSS pixel of a phone's page as one density-independent pixel: 160 dpi.
constexpr float DpiPerPixelRatio = 160;
constexpr const char* SettingsFile = "/settings.json";
constexpr double Forever = 1e300;

// A whole-string number, or nothing.
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<uint64_t> ParseSeed(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return std::nullopt;
    return v;
}

// ?name=number in the URL overrides an ad setting, as --name does on the desktop.
void OverrideNumber(const char* name, float& target) {
    const auto text = WebPage::QueryParam(name);
    if (!text) return;
    const auto v = ParseNumber(*text);
    if (!v) {
        Log::Error(std::string("?") + name + "=" + *text + " is not a number; it is ignored");
        return;
    }
    target = static_cast<float>(*v);
}

// Consecutive moves between frames only matter where they end.
void QueueMoveMerged(Engine& engine, Vector2 pos) {
    if (!engine.inputQueue.empty() && engine.inputQueue.back().kind == Engine::InputEvent::Move) {
        engine.inputQueue.back().pos = pos;
        return;
    }
    Input::QueueMove(pos);
}
}  // namespace

void WebApp::LoadSettings() {
    Settings s;
    if (const auto text = WebPage::SettingsText()) {
        // Checked here first: this build does not catch exceptions, and a bad file must
        // still leave a clear line and the defaults.
        if (!Json::accept(*text)) {
            Log::Error("settings.json is not valid JSON; the defaults are used");
        } else {
            std::ofstream(SettingsFile, std::ios::binary) << *text;
            s = Settings::Load(SettingsFile);
        }
    }
    // The telemetry endpoint comes from settings.json only: a link to the page must not be able
    // to send the player's id and scores elsewhere.
    OverrideNumber("ads-load-seconds", s.ads.loadSeconds);
    OverrideNumber("ads-fill-rate", s.ads.fillRate);
    OverrideNumber("ads-video-seconds", s.ads.videoSeconds);
    Settings::Install(std::move(s));
}

WebApp::WebApp() {
    Instance = this;
    Log::SetSink(&log);
    LoadSettings();
    // ?lang= first, else the browser's languages; English when no catalogue serves them.
    const auto lang = WebPage::QueryParam("lang");
    Translation::Use(Translation::Choose(lang ? std::vector<std::string>{*lang} : WebPage::Languages()));

    const auto seedText = WebPage::QueryParam("seed");
    const auto seed = seedText ? ParseSeed(*seedText) : std::nullopt;
    if (seedText && !seed) Log::Error("?seed=" + *seedText + " is not a whole number; a random seed is used");
    if (seed) {
        Random::Seed(*seed);
        GameSeed::Fix(*seed);
    } else {
        Random::SeedFromEntropy();
    }

    Prefs::Install(WebPrefs::Open());
    HttpClient::Install(std::make_unique<WebHttp>());
    WebPage::InstallUrlOpener();
    WebPage::InstallSharer();
    ReplayLink::SetPage(WebPage::Address());
    WatchLinkedReplay();

    engine = std::make_unique<Engine>();
    const WebPage::CanvasSize size = WebPage::FitCanvas();
    Screen::SetSize(size.width, size.height);
    Screen::SetDpi(DpiPerPixelRatio * size.pixelRatio);
    Screen::SetHandheld(size.handheld);

    ProceduralArt::RegisterAll();
    WebCanvas::MakeDigitSprites();
    audio = std::make_unique<WebAudio>();
    AudioDevice::Install(audio.get());

    RegisterScenes(*engine);
    engine->LoadSceneNow("Boot");
    WebPage::Start();
    lastFrameMs = emscripten_get_now();
}

// A page opened on "…#r=CODE" watches that replay first; a code that does not play is said in
// the log, and the game starts as usual.
void WebApp::WatchLinkedReplay() {
    const auto code = WebPage::ReplayCode();
    if (!code) return;
    std::string error;
    auto replay = ReplayCodec::Decode(*code, error);
    if (replay) {
        const ReplayVerdict verdict = ReplayCheck::Play(*replay);
        if (verdict.valid) {
            BattleCtrl::WatchNext(std::move(*replay));
            return;
        }
        error = verdict.error;
    }
    Log::Error("The replay in the page's link cannot be watched: " + error);
}

WebApp::~WebApp() {
    AudioDevice::Install(nullptr);
    Log::SetSink(nullptr);
    if (Instance == this) Instance = nullptr;
}

void WebApp::Frame() {
    const double start = emscripten_get_now();
    const double interval = start - lastFrameMs;
    lastFrameMs = start;
    const float realDt = static_cast<float>(interval / 1000);
    // After a rest the whole of it is game time, as the frames it left out would have been; a
    // stall (a hidden tab, a slow machine) steps no more than LongestStep past what was planned.
    const double plannedMs = stalled ? 0 : restPlannedMs;
    const bool afterRest = restPlannedMs > 0 || stalled;   // its gap was no late frame
    const float longest = plannedMs >= Forever ? realDt : static_cast<float>(plannedMs / 1000) + LongestStep;
    restPlannedMs = 0;
    stalled = false;
    engine->Step(std::min(realDt, longest), realDt);
    const double stepped = emscripten_get_now();
    const bool drew = Draw();
    const double end = emscripten_get_now();

    FrameStats& s = stats;
    if (s.frames > 0 && !afterRest) s.maxInterval = std::max(s.maxInterval, interval);
    ++s.frames;
    if (drew) ++s.drawn;
    Pace();
    s.maxStep = std::max(s.maxStep, stepped - start);
    s.maxDraw = std::max(s.maxDraw, end - stepped);
    s.maxWork = std::max(s.maxWork, end - start);
    s.totalWork += end - start;
    s.maxCommands = std::max(s.maxCommands, canvas.LastCommandCount());
}

bool WebApp::Draw() {
    if (!canvas.Render(*engine)) return false;
    const bool showsBoard = engine->ActiveSceneName() == BattleSceneName;
    if (!drawnFirst || (showsBoard && !drawnBoard)) WebPage::FrameDrawn(showsBoard && !drawnBoard);
    drawnFirst = true;
    drawnBoard = drawnBoard || showsBoard;
    return true;
}

// Rests when the engine has nothing for the next frame: the main loop pauses, and one timer,
// if anything is due at all, wakes it when it is.
void WebApp::Pace() {
    const double dueIn = engine->RealSecondsToNextDue();
    if (dueIn <= 0 || hidden) return;
    resting = true;
    emscripten_pause_main_loop();
    if (dueIn >= Engine::NeverDue) {
        restPlannedMs = Forever;
        return;
    }
    restPlannedMs = dueIn * 1000;
    restTimer = emscripten_set_timeout(&WebApp::WakeFromTimer, restPlannedMs, this);
}

bool WebApp::IsRestingForGood() const { return resting && restPlannedMs >= Forever; }

void WebApp::WakeFromTimer(void* app) {
    auto* self = static_cast<WebApp*>(app);
    self->restTimer = 0;
    self->Wake();
}

void WebApp::Wake() {
    if (restTimer) {
        emscripten_clear_timeout(restTimer);
        restTimer = 0;
    }
    if (!resting || hidden) return;
    resting = false;
    emscripten_resume_main_loop();
}

void WebApp::Resized() {
    const WebPage::CanvasSize size = WebPage::FitCanvas();
    if (size.width <= 0 || size.height <= 0) return;
    Screen::SetSize(size.width, size.height);
    Screen::SetDpi(DpiPerPixelRatio * size.pixelRatio);
    Screen::SetHandheld(size.handheld);
    // Resizing the canvas cleared it: draw at once rather than show a blank frame.
    canvas.RequestRedraw();
    canvas.Render(*engine);
    Wake();   // the scene hears of the new size in the next frame
}

void WebApp::SetHidden(bool nowHidden) {
    if (nowHidden == hidden) return;
    hidden = nowHidden;
    WebAudio::SetSuspended(hidden);
    engine->SendApplicationPause(hidden);
    // A hidden tab runs no frames, whatever the browser's own throttling does; the first frame
    // back steps at most LongestStep, as after any stall, and draws the canvas in full.
    if (hidden) {
        if (restTimer) emscripten_clear_timeout(restTimer);
        restTimer = 0;
        resting = false;
        emscripten_pause_main_loop();
    } else {
        canvas.RequestRedraw();
        stalled = true;
        emscripten_resume_main_loop();
    }
}

void WebApp::Pointer(PointerKind kind, float x, float y) {
    const Vector2 p{x, y};
    Wake();
    switch (kind) {
    case PointerKind::Press: Input::QueuePress(p); break;
    case PointerKind::Move: QueueMoveMerged(*engine, p); break;
    case PointerKind::Release: Input::QueueRelease(p); break;
    }
}

void WebApp::Back() {
    Wake();
    Input::QueueBack();
}

void WebApp::Key(int key) {
    if (key <= static_cast<int>(NavKey::None) || key > static_cast<int>(NavKey::Item3)) return;
    Wake();
    Input::QueueNavKey(static_cast<NavKey>(key));
}

void WebApp::FontsArrived() {
    WebCanvas::MakeDigitSprites();
    canvas.RequestRedraw();   // texts are drawn with the page's font too
    Wake();
}
