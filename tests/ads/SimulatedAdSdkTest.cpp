// The simulated advertising network on a fixed frame step: load timing, fill rate, playback,
// reward only for a whole video, and callbacks only from Update.
#include "os/Random.h"
#include "ads/SimulatedAdSdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float Dt = 1.0f / 60;

// Records what the SDK asks of its view.
struct RecordingOverlay : AdVideoOverlay {
    struct Log {
        int opened = 0, closed = 0;
        float openedFor = -1;
        std::vector<float> remaining;
        std::function<void()> close;
    };
    explicit RecordingOverlay(Log& l) : log(l) {}
    void Open(float seconds, std::function<void()> close) override {
        ++log.opened;
        log.openedFor = seconds;
        log.close = std::move(close);
    }
    void ShowRemaining(float seconds) override { log.remaining.push_back(seconds); }
    void Close() override { ++log.closed; }
    Log& log;
};

class SimulatedAdSdkTest : public ::testing::Test {
protected:
    void Make(AdSettings s = {}) {
        sdk = std::make_unique<SimulatedAdSdk>(s, [this] { return now; }, std::make_unique<RecordingOverlay>(view));
        sdk->AddRewardedHandler([this](const AdReward& r) {
            EXPECT_TRUE(insideUpdate) << "reward delivered outside the main loop's Update";
            calls.push_back("rewarded");
            EXPECT_GT(r.amount, 0);
        });
        sdk->AddClosedHandler([this] {
            EXPECT_TRUE(insideUpdate) << "close delivered outside the main loop's Update";
            calls.push_back("closed");
        });
    }
    // One frame: the clock moves, then the game pumps the SDK.
    void Frame() {
        now += Dt;
        insideUpdate = true;
        sdk->Update();
        insideUpdate = false;
    }
    void Frames(int n) { for (int i = 0; i < n; ++i) Frame(); }
    // Frames until loaded, or -1 within the cap.
    int FramesUntilLoaded(int cap = 100'000) {
        for (int i = 1; i <= cap; ++i) {
            Frame();
            if (sdk->IsLoaded()) return i;
        }
        return -1;
    }
    void LoadAndWait() {
        sdk->Load("unit");
        ASSERT_NE(FramesUntilLoaded(), -1);
    }

    double now = 0;
    bool insideUpdate = false;
    RecordingOverlay::Log view;
    std::vector<std::string> calls;
    std::unique_ptr<SimulatedAdSdk> sdk;
};

} // namespace

TEST_F(SimulatedAdSdkTest, LoadIsReadyAfterItsDelayOfGameTime) {
    struct Case { float loadSeconds; int frames; };
    for (const Case c : {Case{1.5f, 90}, Case{0.0f, 1}, Case{2.0f, 120}, Case{0.01f, 1}}) {
        AdSettings s;
        s.loadSeconds = c.loadSeconds;
        Make(s);
        now = 10;   // a load that starts mid-run counts from its own start
        sdk->Load("unit");
        EXPECT_FALSE(sdk->IsLoaded());
        EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::Loading);
        EXPECT_EQ(FramesUntilLoaded(), c.frames) << "loadSeconds " << c.loadSeconds;
        EXPECT_EQ(sdk->LastUnitId(), "unit");
    }
}

TEST_F(SimulatedAdSdkTest, FillRateDecidesWhetherALoadSucceeds) {
    AdSettings never;
    never.fillRate = 0;
    Make(never);
    for (int attempt = 0; attempt < 20; ++attempt) {
        sdk->Load("unit");
        Frames(120);
        EXPECT_FALSE(sdk->IsLoaded());
        EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::None) << "a failed load lets the next one start";
    }
    EXPECT_EQ(sdk->LoadsStarted(), 20);

    AdSettings half;
    half.fillRate = 0.5f;
    half.loadSeconds = 0;
    Make(half);
    Random::Seed(7);
    int filled = 0;
    for (int attempt = 0; attempt < 400; ++attempt) {
        sdk->Load("unit");
        Frame();
        if (sdk->IsLoaded()) {
            ++filled;
            sdk->Show();
            sdk->CloseVideo();
            Frame();
        }
    }
    EXPECT_GT(filled, 140);
    EXPECT_LT(filled, 260);
}

// A full fill rate must not draw: the seeded board draws would then depend on ad timing.
TEST_F(SimulatedAdSdkTest, CertainOutcomesDrawNoRandomNumber) {
    for (const float rate : {0.0f, 1.0f}) {
        AdSettings s;
        s.fillRate = rate;
        Make(s);
        Random::Seed(42);
        const float expected = [] { Random::Seed(42); return Random::Value(); }();
        Random::Seed(42);
        sdk->Load("unit");
        Frames(100);
        EXPECT_EQ(Random::Value(), expected) << "fill rate " << rate;
    }
}

TEST_F(SimulatedAdSdkTest, RewardOnlyWhenTheVideoHasPlayedToTheEnd) {
    Make();   // 5 s video
    LoadAndWait();
    sdk->Show();
    EXPECT_EQ(view.opened, 1);
    EXPECT_FLOAT_EQ(view.openedFor, 5.0f);
    EXPECT_FALSE(sdk->IsLoaded()) << "a shown video is used up";

    Frames(299);
    EXPECT_TRUE(calls.empty()) << "4.98 s is not the whole video";
    EXPECT_GT(sdk->RemainingSeconds(), 0.0f);
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"rewarded"});
    EXPECT_EQ(view.remaining.back(), 0.0f);
    // The countdown ran down frame by frame.
    ASSERT_EQ(view.remaining.size(), 300u);
    EXPECT_NEAR(view.remaining.front(), 5.0f - Dt, 1e-4);
    for (std::size_t i = 1; i < view.remaining.size(); ++i) EXPECT_LE(view.remaining[i], view.remaining[i - 1]);

    Frames(600);   // the end card waits for the player
    EXPECT_EQ(calls, std::vector<std::string>{"rewarded"});
    EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::Showing);

    view.close();   // the overlay's close control
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(calls.size(), 1u) << "the close arrives with the next Update, not inside the click";
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "closed"}));
    Frames(10);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SimulatedAdSdkTest, CloseBeforeTheEndGivesNoReward) {
    Make();
    LoadAndWait();
    sdk->Show();
    Frames(150);
    sdk->CloseVideo();
    Frames(600);
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::None);
    EXPECT_EQ(view.closed, 1);
}

// The click is handled before the frame's updates: a video that reached its end in this very
// frame still pays out, ahead of the close.
TEST_F(SimulatedAdSdkTest, CloseInTheFrameTheVideoEndsStillPaysFirst) {
    Make();
    LoadAndWait();
    sdk->Show();
    Frames(299);
    now += Dt;   // next frame begins; the close comes in before the SDK is pumped
    sdk->CloseVideo();
    EXPECT_TRUE(calls.empty());
    insideUpdate = true;
    sdk->Update();
    insideUpdate = false;
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(SimulatedAdSdkTest, ShowWithoutALoadedVideoDoesNothing) {
    Make();
    sdk->Show();
    sdk->Load("unit");
    sdk->Show();   // still loading
    Frames(600);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(view.opened, 0);
    sdk->CloseVideo();   // nothing to close
    Frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(view.closed, 0);
}

TEST_F(SimulatedAdSdkTest, LoadWhileBusyIsIgnoredAndAfterCloseStartsAgain) {
    Make();
    sdk->Load("unit");
    Frames(45);
    sdk->Load("unit");   // must not restart the timer
    Frames(45);
    EXPECT_TRUE(sdk->IsLoaded());
    sdk->Load("unit");
    sdk->Show();
    sdk->Load("unit");
    EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::Showing);
    EXPECT_EQ(sdk->LoadsStarted(), 1);
    sdk->CloseVideo();
    sdk->Load("unit");   // what a close handler does with the auto-load flag
    EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::Loading);
    EXPECT_EQ(FramesUntilLoaded(), 90);
}

TEST_F(SimulatedAdSdkTest, RemovedHandlersAreNotCalled) {
    Make();
    int extra = 0;
    const auto id = sdk->AddClosedHandler([&] { ++extra; });
    sdk->RemoveHandler(id);
    LoadAndWait();
    sdk->Show();
    sdk->CloseVideo();
    Frame();
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

TEST_F(SimulatedAdSdkTest, OutOfRangeTuningIsClamped) {
    AdSettings s;
    s.loadSeconds = -3;
    s.fillRate = 7;
    s.videoSeconds = std::nanf("");
    Make(s);
    EXPECT_EQ(sdk->Tuning().loadSeconds, 0.0f);
    EXPECT_EQ(sdk->Tuning().fillRate, 1.0f);
    EXPECT_EQ(sdk->Tuning().videoSeconds, AdSettings{}.videoSeconds);
    sdk->Load("unit");
    EXPECT_EQ(FramesUntilLoaded(), 1);
}
