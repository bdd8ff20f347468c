// The sound gate: every effect passes PlayEffect, which plays nothing while the stored switch
// is off; the switch survives a new AudioCtrl; connect sounds follow the chain length.
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "os/AudioDevice.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "profile/AudioCtrl.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// One frame at 60 frames a second; the delays below are counted in these steps.
constexpr float Dt = 1.0f / 60;

class AudioCtrlTest : public ::testing::Test {
protected:
    // Each test starts with an empty store, so the sound switch has no stored value until the test
    // writes one.
    AudioCtrlTest() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        AudioDevice::Install(&audio);
    }
    // Takes the device back before the members are destroyed, so no pointer to the dead device
    // stays installed.
    ~AudioCtrlTest() override { AudioDevice::Install(nullptr); }

    AudioSource* Source(Entity* parent, const std::string& clip) {
        auto* s = Entity::Create(clip, parent)->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    // What the scene configures: one entity with the controller and its sources below it.
    AudioCtrl* MakeAudioCtrl() {
        Engine::BuildScope scope;
        Entity* e = Entity::Create("AudioCtrl");
        auto* ctrl = e->AddComponent<AudioCtrl>();
        ctrl->button = Source(e, "button");
        ctrl->connects = {Source(e, "connect0"), Source(e, "connect1"), Source(e, "connect2")};
        ctrl->merges = {Source(e, "merge0"), Source(e, "merge1")};
        ctrl->rewardCoin = Source(e, "rewardCoin");
        ctrl->levelUp = Source(e, "levelUp");
        return ctrl;
    }

    // Declared before the engine and so destroyed after it, which keeps the device alive while the
    // engine's entities go.
    SilentAudio audio;
    Engine engine;
};
}

TEST_F(AudioCtrlTest, AFreshInstallPlaysAtOnce) {
    AudioCtrl* ctrl = MakeAudioCtrl();
    EXPECT_EQ(AudioCtrl::Instance, ctrl);
    EXPECT_TRUE(AudioCtrl::IsEnableEffect());
    // A delay of zero or below plays within the call, with no engine step.
    ctrl->PlayEffect(ctrl->button, -1);
    ctrl->PlayEffect(ctrl->levelUp, 0);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"button", "levelUp"}));
}

TEST_F(AudioCtrlTest, ConnectSoundIsChainLengthModuloTheCount) {
    AudioCtrl* ctrl = MakeAudioCtrl();
    // With three sources, 1 and 2 pick their own index, 3 wraps to 0 and 4 to 1.
    for (int chain : {1, 2, 3, 4}) ctrl->PlayEffect(ctrl->GetConnectSource(chain), -1);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"connect1", "connect2", "connect0", "connect1"}));
}

TEST_F(AudioCtrlTest, MergeSoundIsOneOfTheMerges) {
    AudioCtrl* ctrl = MakeAudioCtrl();
    for (int i = 0; i < 20; ++i) {
        AudioSource* s = ctrl->GetRandomMergeSource();
        EXPECT_TRUE(s == ctrl->merges[0] || s == ctrl->merges[1]);
    }
}

TEST_F(AudioCtrlTest, SwitchedOffPlaysNothingAlsoAfterANewAudioCtrl) {
    AudioCtrl* ctrl = MakeAudioCtrl();
    ctrl->SetEnableEffect(false);
    // The default -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Prefs::GetInt(AudioCtrl::Key_EnableEffect, -1), 0);
    EXPECT_FALSE(AudioCtrl::IsEnableEffect());
    ctrl->PlayEffect(ctrl->button, -1);
    // The delay would be 12 frames, so this call also checks that nothing is left waiting to play
    // later.
    ctrl->PlayEffect(ctrl->GetConnectSource(2), 0.2f);
    engine.Step(Dt);

    Entity::Destroy(&ctrl->entity());
    engine.Step(Dt);
    // Read after a further step, once the destroyed controller has let go of the static pointer.
    EXPECT_EQ(AudioCtrl::Instance, nullptr) << "no dangling controller";

    AudioCtrl* again = MakeAudioCtrl();   // the next run of the app
    again->PlayEffect(again->rewardCoin, -1);
    // Thirty frames are half a second, long enough for the 0.2 second call above to have shown up
    // too.
    for (int i = 0; i < 30; ++i) engine.Step(Dt);
    EXPECT_TRUE(audio.played.empty());
    EXPECT_FALSE(AudioCtrl::IsEnableEffect());

    again->SetEnableEffect(true);
    // The effects refused while the switch was off are not made up for: one call, one sound.
    again->PlayEffect(again->rewardCoin, -1);
    EXPECT_EQ(audio.played, (std::vector<std::string>{"rewardCoin"}));
}

// The switch is compared with 1, not with zero, so 2 and -1 count as off, although a key that is
// absent counts as on.
TEST_F(AudioCtrlTest, OnlyAStoredOneMeansOn) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, on] : cases) {
        Prefs::SetInt(AudioCtrl::Key_EnableEffect, stored);
        EXPECT_EQ(AudioCtrl::IsEnableEffect(), on) << stored;
        AudioCtrl* ctrl = MakeAudioCtrl();
        audio.played.clear();
        ctrl->PlayEffect(ctrl->button, -1);
        EXPECT_EQ(audio.played.size(), on ? 1u : 0u) << stored;
    }
}

TEST_F(AudioCtrlTest, APositiveDelayPlaysThatMuchLater) {
    AudioCtrl* ctrl = MakeAudioCtrl();
    ctrl->PlayEffect(ctrl->rewardCoin, 0.5f);
    int frames = 0;
    // The limit makes a sound that fails to play a failed check instead of an endless loop.
    while (audio.played.empty() && frames < 100) {
        engine.Step(Dt);
        ++frames;
    }
    // Half a second at 60 frames a second is 30 steps, neither one early nor one late.
    EXPECT_EQ(frames, 30);
}

// The controller has no sources and empty lists. A chain length modulo a count of 0 would divide
// by zero, so the getters have to handle an empty list before picking, and PlayEffect has to
// accept what they give.
TEST_F(AudioCtrlTest, MissingSourcesPlayNothing) {
    ScopedLogCapture logs;
    Entity* e = Entity::Create("bare");
    auto* ctrl = e->AddComponent<AudioCtrl>();
    ctrl->PlayEffect(ctrl->button, -1);
    ctrl->PlayEffect(ctrl->GetConnectSource(3), -1);
    ctrl->PlayEffect(ctrl->GetRandomMergeSource(), -1);
    EXPECT_TRUE(audio.played.empty());
}
