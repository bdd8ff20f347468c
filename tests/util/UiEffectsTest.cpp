// UI effects: the zoom button's tap (once per animation, on real time, action after the
// shrink), the pulse of Scaler, the wiggle of UIShaker and the spin of Rotater; all of them
// with reduced motion.
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/AudioDevice.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "profile/AudioCtrl.h"
#include "os/SystemMotion.h"
#include "profile/Setting.h"
#include "util/Motion.h"
#include "util/Rotater.h"
#include "util/Scaler.h"
#include "util/UIShaker.h"
#include "util/ZoomButtonCtrl.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// One frame at 60 frames per second, so the frame counts below turn into seconds by dividing by
// 60.
constexpr float Dt = 1.0f / 60;

// Each test gets empty preferences, a recording audio device, a fixed screen size and a bare
// canvas. The members are constructed before the constructor body runs, so the engine already
// exists when the canvas entity is created.
class UiEffectsTest : public ::testing::Test {
protected:
    UiEffectsTest() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        AudioDevice::Install(&audio);
        Screen::SetSize(540, 960);
        Engine::BuildScope scope;
        canvas = Entity::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // The installed device is a member of this fixture, so it is withdrawn before the member is
    // destroyed; otherwise the global pointer would outlive it.
    ~UiEffectsTest() override { AudioDevice::Install(nullptr); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(Dt);
    }
    // A 100-pixel button at the centre of the screen.
    ZoomButtonCtrl* Button() {
        // The scope holds back waking until it ends, so the button wakes with its size, image and
        // listener in place.
        Engine::BuildScope scope;
        Entity* e = Entity::Create("PlayButton", canvas);
        e->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        e->AddComponent<Image>();
        auto* button = e->AddComponent<ZoomButtonCtrl>();
        // Counts finished taps. A listener added later by a test runs as well as this one and does
        // not replace it.
        button->AddListener([this] { ++actions; });
        return button;
    }
    // Press and release on the screen centre: the click lands in the second frame.
    void Tap() {
        // (270, 480) is the middle of the 540 by 960 screen set in the constructor, so this tap
        // goes through the real input path and hit test, unlike a direct call of OnPointerClick.
        Input::QueuePress({270, 480});
        Input::QueueRelease({270, 480});
        Step(2);
    }
    AudioCtrl* Audio() {
        // The audio source and its clip are assigned inside the scope, so the controller finds
        // them when it wakes.
        Engine::BuildScope scope;
        Entity* e = Entity::Create("AudioCtrl");
        auto* ctrl = e->AddComponent<AudioCtrl>();
        ctrl->button = Entity::Create("button", e)->AddComponent<AudioSource>();
        ctrl->button->clip = "button";
        return ctrl;
    }

    // Declared before the engine and therefore destroyed after it.
    SilentAudio audio;
    Engine engine;
    Entity* canvas = nullptr;
    int actions = 0;
};
}

// ---- zoom button ------------------------------------------------------------------------

TEST_F(UiEffectsTest, ATapSwellsShrinksBackAndThenActs) {
    ZoomButtonCtrl* button = Button();
    Audio();
    Step();
    Tap();
    EXPECT_TRUE(button->isAnimating);
    EXPECT_EQ(audio.played, std::vector<std::string>{"button"}) << "the sound comes with the tap";
    float top = 1;
    int frames = 0;
    // The limit of 60 frames ends the loop when the action never comes, so the test fails instead
    // of hanging.
    while (actions == 0 && frames < 60) {
        // The scale is sampled before the step, so the first sample is the state the tap itself
        // left behind.
        top = std::max(top, button->transform().localScale().x);
        Step();
        ++frames;
    }
    EXPECT_EQ(actions, 1);
    // 18 frames at 1/60 s are 0.3 s; one frame either way is allowed for where the start and the
    // end fall.
    EXPECT_NEAR(frames, 18, 1) << "about 0.3 s after the tap";
    EXPECT_FLOAT_EQ(top, 1.3f);
    EXPECT_EQ(button->transform().localScale(), Vector3::One()) << "exactly the scale it had";
    EXPECT_FALSE(button->isAnimating);
}

TEST_F(UiEffectsTest, TapsDuringTheAnimationAreIgnored) {
    Button();
    Step();
    Tap();
    Step(4);
    Tap();   // 0.1 s after the first
    // A full second is longer than another whole animation, so a second tap that was wrongly
    // accepted would show up as actions == 2.
    Step(60);
    EXPECT_EQ(actions, 1);
    Tap();
    Step(60);
    EXPECT_EQ(actions, 2) << "taps count again once it is idle";
}

TEST_F(UiEffectsTest, ADisabledButtonNeitherAnimatesNorActsNorSounds) {
    ZoomButtonCtrl* button = Button();
    Audio();
    button->SetEnableClick(false);
    Step();
    Tap();
    EXPECT_FALSE(button->isAnimating);
    EXPECT_EQ(button->transform().localScale(), Vector3::One());
    // Wait well past the usual 0.3 s, so that a late action would be caught as well.
    Step(60);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(UiEffectsTest, WithSoundOffOrNoAudioCtrlTheButtonStillWorks) {
    ZoomButtonCtrl* button = Button();
    // The direct call skips the input queue and the hit test, so the animation begins inside this
    // call and not in a later frame.
    button->OnPointerClick();   // no AudioCtrl at all
    Step(30);
    EXPECT_EQ(actions, 1);

    Audio()->SetEnableEffect(false);
    button->OnPointerClick();
    // No frame has run since the click: the first part of the swell is already applied within
    // OnPointerClick.
    EXPECT_GT(button->transform().localScale().x, 1) << "it still swells";
    Step(30);
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(UiEffectsTest, TheTapRunsOnRealTime) {
    ZoomButtonCtrl* button = Button();
    // With a scale of 0 an animation on game time would never advance, and the action would never
    // come.
    Time::SetTimeScale(0);   // game time stands still
    button->OnPointerClick();
    Step(30);
    // The time scale is global, so it is put back before the test ends, or later tests would run
    // with time stopped.
    Time::SetTimeScale(1);
    EXPECT_EQ(actions, 1);
}

TEST_F(UiEffectsTest, ATapStopsAPulseOnTheSameButtonForGood) {
    ZoomButtonCtrl* button = Button();
    auto* scaler = button->entity().AddComponent<Scaler>();
    scaler->fromScale = {1, 1, 1};
    scaler->toScale = {1.1f, 1.1f, 1.1f};
    // After 20 of the 60 rising frames the pulse stands near 1 + 0.1 / 3 = 1.033, so the tap
    // catches it part way up.
    Step(20);
    button->OnPointerClick();
    // The click clears the scaler's own flag. Two animations writing the same scale would
    // overwrite each other in every frame.
    EXPECT_FALSE(scaler->enableAnimate);
    Step(40);
    // The resting scale is read, not assumed to be 1, because the tap began in the middle of a
    // pulse.
    const Vector3 after = button->transform().localScale();
    Step(60);
    EXPECT_EQ(button->transform().localScale(), after) << "the pulse does not start again";
    EXPECT_EQ(actions, 1);
}

TEST_F(UiEffectsTest, AButtonHiddenMidTapIsUsableAgain) {
    ZoomButtonCtrl* button = Button();
    Step();
    button->OnPointerClick();
    Step(5);
    // Hiding must reset the flag and the scale at once, without a frame in between. Taps are
    // ignored while isAnimating is set, so a flag left on would make the button dead for good.
    button->entity().SetActive(false);   // its menu closed under the finger
    EXPECT_FALSE(button->isAnimating);
    EXPECT_EQ(button->transform().localScale(), Vector3::One());
    button->entity().SetActive(true);
    Step(30);
    EXPECT_EQ(actions, 0) << "the cut-short tap does not act";
    button->OnPointerClick();
    Step(30);
    EXPECT_EQ(actions, 1);
}

TEST_F(UiEffectsTest, AnActionThatHidesItsButtonLeavesItIdle) {
    ZoomButtonCtrl* button = Button();
    // This listener deactivates the button from inside the button's own action, so the code that
    // runs the listeners must cope with being switched off before they return.
    button->AddListener([button] { button->entity().SetActive(false); });
    button->OnPointerClick();
    Step(30);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(button->isAnimating);
    button->entity().SetActive(true);
    button->OnPointerClick();
    // The flag alone could be idle by chance; a new tap that starts proves that the button accepts
    // input again.
    EXPECT_TRUE(button->isAnimating);
}

// ---- Scaler, UIShaker, Rotater ----------------------------------------------------------

TEST_F(UiEffectsTest, ScalerPulsesBetweenItsScales) {
    Entity* e = Entity::Create("coin");
    // A scale unlike either end of the pulse, so the first sample shows that the scaler starts
    // from fromScale and not from what the entity had.
    e->transform().SetLocalScale({3, 3, 3});
    auto* scaler = e->AddComponent<Scaler>();
    scaler->fromScale = {1, 1, 1};
    scaler->toScale = {1.1f, 1.1f, 1.1f};
    std::vector<float> xs;
    // Sample i is taken after i + 1 frames: xs[59] belongs to one second and xs[119] to two.
    for (int i = 0; i < 121; ++i) {
        Step();
        xs.push_back(e->transform().localScale().x);
    }
    EXPECT_NEAR(xs[0], 1 + 0.1f / 60, 1e-5) << "starts from fromScale";
    EXPECT_NEAR(xs[59], 1.1f, 1e-4) << "1.1 after one second";
    // The pulse moves 0.1 / 60 = 0.0017 per frame, so this tolerance is just under two frames of
    // travel.
    EXPECT_NEAR(xs[119], 1.0f, 3e-3) << "back at 1 after two";
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 1.1f);

    scaler->SetEnableAnimate(false);
    const float held = e->transform().localScale().x;
    Step(30);
    EXPECT_EQ(e->transform().localScale().x, held);
    scaler->SetEnableAnimate(true);
    Step();
    // One frame of travel in either direction is allowed, as the pulse may be rising or falling
    // when it resumes.
    EXPECT_NEAR(e->transform().localScale().x, held, 0.1f / 60 + 1e-5) << "resumes where it stopped";
}

TEST_F(UiEffectsTest, UIShakerTiltsClockwiseSwingsAcrossAndComesBack) {
    Entity* e = Entity::Create("hand");
    e->AddComponent<UIShaker>();
    std::vector<float> angles;   // one sample per frame, from the frame it was enabled
    angles.push_back(e->transform().localRotationZ());
    for (int i = 0; i < 120; ++i) {
        Step();
        angles.push_back(e->transform().localRotationZ());
    }
    // Index 0 is the moment of enabling, so an index equals the frames elapsed. Adding 0.5 rounds
    // to the nearest one: 0.45 s gives 27.5, cut to 27, even if the float product falls slightly
    // short.
    auto at = [&](float seconds) { return angles[static_cast<std::size_t>(seconds * 60 + 0.5f)]; };
    EXPECT_LT(angles[1], 0) << "clockwise first";
    EXPECT_EQ(at(0.45f), -30) << "holds at the first extreme";
    EXPECT_GT(at(0.95f), 0) << "past upright in the middle swing";
    EXPECT_EQ(at(1.4f), 30) << "holds at the other extreme";
    EXPECT_EQ(*std::min_element(angles.begin(), angles.end()), -30);
    EXPECT_EQ(*std::max_element(angles.begin(), angles.end()), 30);
    // Upright at the end of the 1.8 s cycle, and straight on into the next tilt.
    const auto upright = std::find(angles.begin() + 84, angles.end(), 0.0f);
    // The search began at index 84, which is 1.4 s, to skip the start and the middle swing, where
    // the hand may be upright too. The result must be valid before it is dereferenced below.
    ASSERT_NE(upright, angles.end());
    // 1.8 s times 60 is frame 108. With 121 samples this also leaves a next one to read.
    EXPECT_NEAR(static_cast<double>(upright - angles.begin()), 108, 3);
    EXPECT_LT(*(upright + 1), 0);
}

TEST_F(UiEffectsTest, UIShakerWaitsUprightWhileHeldThenStartsWithTheFirstSwing) {
    Entity* e = nullptr;
    UIShaker* shaker = nullptr;
    {
        Engine::BuildScope scope;   // configured before it wakes, as in a scene
        e = Entity::Create("hand");
        shaker = e->AddComponent<UIShaker>();
        shaker->enableAnimate = false;
        shaker->preDelay = 0.5f;
    }
    // The hold lasts a full second, longer than the 0.5 s pre-delay, so the delay is used up while
    // waiting and is not served again after the flag is set.
    Step(60);
    EXPECT_EQ(e->transform().localRotationZ(), 0);
    shaker->enableAnimate = true;
    Step(2);
    EXPECT_LT(e->transform().localRotationZ(), 0);
    // Two frames in, the hand must still be on its way, not snapped to the extreme.
    EXPECT_GT(e->transform().localRotationZ(), -30);

    // Each enable starts a new wiggle, from its pre-delay.
    e->SetActive(false);
    // The tilt is cleared by hand, so any later angle can only come from the new wiggle.
    e->transform().SetLocalRotationZ(0);
    e->SetActive(true);
    // 20 frames are 0.33 s, inside the 0.5 s pre-delay.
    Step(20);
    EXPECT_EQ(e->transform().localRotationZ(), 0) << "in the pre-delay";
}

TEST_F(UiEffectsTest, RotaterTurnsClockwiseForAPositiveSpeed) {
    Entity* e = Entity::Create("spinner");
    e->AddComponent<Rotater>()->speed = 90;
    Step(60);
    // 90 degrees per second over 60 frames is a quarter turn, and clockwise is negative. The
    // tolerance covers the rounding of 60 added steps.
    EXPECT_NEAR(e->transform().localRotationZ(), -90, 1e-3);
}

// ---- reduced motion ---------------------------------------------------------------------

class ReducedMotionTest : public UiEffectsTest {
protected:
    // The base constructor has already installed empty preferences, so no stored choice competes
    // with this wish.
    ReducedMotionTest() { SystemMotion::SetWantsReduced(true); }
    // The wish is static state, so it is cleared here, or the tests that expect full motion would
    // run reduced.
    ~ReducedMotionTest() override { SystemMotion::SetWantsReduced(std::nullopt); }
};

TEST_F(ReducedMotionTest, ThePlayersChoiceWinsOverTheSystemsWish) {
    EXPECT_TRUE(Motion::IsReduced());
    Motion::SetReduced(false);
    EXPECT_FALSE(Motion::IsReduced());
    // The default of -1 tells a stored 0 from a missing key: choosing full motion must be written
    // down, not just left unset.
    EXPECT_EQ(Prefs::GetInt(Setting::KeyReduceMotion, -1), 0);
    SystemMotion::SetWantsReduced(std::nullopt);
    Prefs::Install(std::make_unique<MemoryPrefs>());   // a profile with no choice in it
    EXPECT_FALSE(Motion::IsReduced()) << "nothing known: full motion";
    Prefs::SetInt(Setting::KeyReduceMotion, 7);   // not a value the game writes
    SystemMotion::SetWantsReduced(true);
    EXPECT_TRUE(Motion::IsReduced());
}

TEST_F(ReducedMotionTest, AButtonDoesNotSwellButActsAfterTheSameTime) {
    ZoomButtonCtrl* button = Button();
    Step();
    Tap();
    int frames = 0;
    float top = 1;
    while (actions == 0 && frames < 60) {
        top = std::max(top, button->transform().localScale().x);
        Step();
        ++frames;
    }
    EXPECT_EQ(actions, 1);
    // The timing matches the animated tap, so the wait must remain when the swelling is dropped.
    EXPECT_NEAR(frames, 18, 1);
    EXPECT_EQ(top, 1.0f);
}

TEST_F(ReducedMotionTest, PulsesAndWigglesHoldStillUntilMotionIsBack) {
    Entity* coin = Entity::Create("coin");
    auto* scaler = coin->AddComponent<Scaler>();
    scaler->fromScale = {1, 1, 1};
    scaler->toScale = {1.2f, 1.2f, 1};
    Entity* hand = Entity::Create("hand");
    hand->AddComponent<UIShaker>();
    float biggest = 0, widest = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        biggest = std::max(biggest, coin->transform().localScale().x);
        // The absolute value catches a tilt to either side.
        widest = std::max(widest, std::fabs(hand->transform().localRotationZ()));
    }
    EXPECT_EQ(biggest, 1.0f);
    EXPECT_EQ(widest, 0.0f);
    // The same components must pick up the change while running; nothing is disabled or enabled
    // again.
    Motion::SetReduced(false);
    Step(30);
    EXPECT_GT(coin->transform().localScale().x, 1.0f);
    EXPECT_GT(std::fabs(hand->transform().localRotationZ()), 0.0f);
}
