// The event pump turns SDL's mouse, touch, keys, game controllers and window events into
// engine input; the desktop's motion setting is read from its settings tools' answers.
#include "RenderScene.h"
#include "engine/Component.h"
#include "platform/sdl/DesktopMotion.h"
#include "platform/sdl/SdlBackend.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Pushes hand-made SDL events onto SDL's own queue, pumps them through a headless backend and
// checks what reaches the engine. Most tests read the engine's input queue, which is not played
// here, so entries stay until a test clears them. Pausing is different: it reaches components as a
// callback, so a small probe component records each call in order. Each test gets a fresh scene
// and backend from the fixture, and SetUp must empty both queues before a test pushes anything.
// The last test needs no fixture, as it only parses strings.
class PauseProbe : public Component {
public:
    std::vector<bool> heard;

protected:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

class PumpEvents : public ::testing::Test {
protected:
    // A gtest ASSERT returns from a void function and so cannot be used in a constructor; the
    // result of Init is kept and SetUp asserts on it.
    PumpEvents() {
        SdlOptions o;
        o.headless = true;
        o.width = RenderScene::Width;
        o.height = RenderScene::Height;
        initialised = backend.Init(o);
    }
    void SetUp() override {
        ASSERT_TRUE(initialised) << backend.LastError();
        // Starting SDL can queue events of its own; left there, they would be pumped along with
        // the test's and upset the exact counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        scene.engine.inputQueue.clear();
    }
    // A failed ASSERT here leaves only this helper, so the test goes on but is marked as failed.
    // SDL_PushEvent copies the event, so a local one will do.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: the position has to be written through the member that belongs to
        // the event's type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        Push(e);
    }
    // SDL gives touch positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Only the key symbol is filled in, not the scancode, so these tests hold for a pump that
    // decides by symbol.
    static void Key(SDL_Keycode key, Uint16 mod = 0, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    // Copies the queue so that a test can index it; nothing is taken out.
    std::vector<Engine::InputEvent> Queue() const {
        return {scene.engine.inputQueue.begin(), scene.engine.inputQueue.end()};
    }

    RenderScene scene;
    SdlBackend backend;
    bool initialised = false;
};

}  // namespace

TEST_F(PumpEvents, MouseButtonZeroIsThePointerWithTheOriginAtTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEMOTION, 50, 60);   // moves between frames merge into the last one
    Mouse(SDL_MOUSEBUTTONUP, 50, 60);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);   // a touch's mouse echo is not a second press
    EXPECT_EQ(backend.PumpEvents(scene.engine), SdlBackend::PumpResult::Continue);
    const auto q = Queue();
    // Five events go in and three come out: the two moves become one and the touch echo is
    // dropped. The scene is 200 pixels high, so y = 20 from the top becomes 200 - 20 = 180 from
    // the bottom.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].kind, Engine::InputEvent::Press);
    EXPECT_EQ(q[0].pos, (Vector2{10, 180}));
    EXPECT_EQ(q[1].kind, Engine::InputEvent::Move);
    EXPECT_EQ(q[1].pos, (Vector2{50, 140}));
    EXPECT_EQ(q[2].kind, Engine::InputEvent::Release);
}

TEST_F(PumpEvents, OnlyTheFirstFingerIsThePointer) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);   // a second finger is ignored
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 7, 0.75f, 0.25f);
    backend.PumpEvents(scene.engine);
    const auto q = Queue();
    // Only finger 7 counts, from its press to its own release. On the 200 by 200 scene (0.25, 0.5)
    // becomes (50, 100), and (0.75, 0.25) becomes (150, 150), since y is flipped: (1 - 0.25) *
    // 200.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].kind, Engine::InputEvent::Press);
    EXPECT_EQ(q[0].pos, (Vector2{50, 100}));
    EXPECT_EQ(q[1].kind, Engine::InputEvent::Release);
    EXPECT_EQ(q[1].pos, (Vector2{150, 150}));
}

TEST_F(PumpEvents, EscapeAndAndroidBackAreTheBackKey) {
    // F1 is the control: it must add nothing, hence two entries from three keys.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_F1}) Key(key);
    backend.PumpEvents(scene.engine);
    const auto q = Queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].kind, Engine::InputEvent::Back);
    EXPECT_EQ(q[1].kind, Engine::InputEvent::Back);
}

TEST_F(PumpEvents, KeysBecomeNavigationKeysAndOnlyArrowsRepeat) {
    // An expected None means that the queue must stay empty, as for a held Space or for Alt with
    // Return.
    struct Case { SDL_Keycode key; Uint16 mod; bool repeat; NavKey expected; };
    const Case cases[] = {
        {SDLK_UP, 0, false, NavKey::Up},         {SDLK_w, 0, false, NavKey::Up},
        {SDLK_DOWN, 0, false, NavKey::Down},     {SDLK_s, 0, false, NavKey::Down},
        {SDLK_LEFT, 0, false, NavKey::Left},     {SDLK_a, 0, false, NavKey::Left},
        {SDLK_RIGHT, 0, true, NavKey::Right},    {SDLK_d, 0, false, NavKey::Right},
        {SDLK_SPACE, 0, false, NavKey::Confirm}, {SDLK_RETURN, 0, false, NavKey::Confirm},
        {SDLK_SPACE, 0, true, NavKey::None},     {SDLK_RETURN, KMOD_LALT, false, NavKey::None},
        {SDLK_TAB, 0, false, NavKey::Next},      {SDLK_TAB, KMOD_LSHIFT, false, NavKey::Previous},
        {SDLK_p, 0, false, NavKey::Pause},       {SDLK_1, 0, false, NavKey::Item1},
        {SDLK_2, 0, false, NavKey::Item2},       {SDLK_3, 0, false, NavKey::Item3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // The queue keeps the previous case's entry, and the size check below needs exactly one.
        scene.engine.inputQueue.clear();
        Key(c.key, c.mod, c.repeat);
        backend.PumpEvents(scene.engine);
        const auto q = Queue();
        if (c.expected == NavKey::None) {
            EXPECT_TRUE(q.empty());
            continue;
        }
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].kind, Engine::InputEvent::Key);
        EXPECT_EQ(q[0].key, c.expected);
    }
}

// A game controller plugged in while the game runs, pressed, leaned and pulled out again, through
// SDL's virtual joystick.
TEST_F(PumpEvents, AGamepadPluggedInDrivesTheNavigationKeysUntilItIsPulledOut) {
    // The axis and button counts are those of SDL's controller enums, so an enum value can serve
    // directly as the joystick's index in the helpers below.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // This pump handles the device-added event. It has to come before the presses, because SDL
    // reports controller buttons only for a controller that has been opened.
    backend.PumpEvents(scene.engine);
    EXPECT_EQ(backend.ControllerCount(), 1);

    auto press = [&](SDL_GameControllerButton button) {
        // A virtual button's state is turned into events by SDL_JoystickUpdate. Without an update
        // between down and up, the press would be lost.
        SDL_JoystickSetVirtualButton(pad, button, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        SDL_JoystickUpdate();
    };
    auto lean = [&](SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, axis, value);
        SDL_JoystickUpdate();
    };
    scene.engine.inputQueue.clear();
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    press(SDL_CONTROLLER_BUTTON_B);
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    lean(SDL_CONTROLLER_AXIS_LEFTX, 30000);   // one press per lean, however long it lasts
    lean(SDL_CONTROLLER_AXIS_LEFTX, 12000);   // still leaning: above the let-go point
    lean(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Negative Y is up on a stick. It is left leaning, which still gives a single Up.
    lean(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    backend.PumpEvents(scene.engine);
    std::vector<std::pair<Engine::InputEvent::Kind, NavKey>> got;
    for (const auto& ev : Queue()) got.emplace_back(ev.kind, ev.key);
    using K = Engine::InputEvent;
    // Six presses and four stick changes give eight entries: 12000 and 0 add none. B arrives as
    // the Back kind, whose key stays None.
    const std::vector<std::pair<Engine::InputEvent::Kind, NavKey>> expected{
        {K::Key, NavKey::Confirm}, {K::Key, NavKey::Left},  {K::Back, NavKey::None}, {K::Key, NavKey::Pause},
        {K::Key, NavKey::Item1},   {K::Key, NavKey::Item2}, {K::Key, NavKey::Right}, {K::Key, NavKey::Up}};
    EXPECT_EQ(got, expected);

    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    // Detaching only queues the removal; the count drops once the pump has handled it.
    backend.PumpEvents(scene.engine);
    EXPECT_EQ(backend.ControllerCount(), 0);
}

TEST_F(PumpEvents, HidingAndShowingTheWindowPausesAndResumesOnce) {
    PauseProbe* probe;
    {
        Engine::BuildScope scope;
        probe = Entity::Create("Probe")->AddComponent<PauseProbe>();
    }
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_HIDDEN);   // already paused
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_SHOWN);    // already running
    backend.PumpEvents(scene.engine);
    // Four window events give two calls, and they come from within PumpEvents, as no frame is
    // stepped here.
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
}

TEST_F(PumpEvents, QuitStopsThePump) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    EXPECT_EQ(backend.PumpEvents(scene.engine), SdlBackend::PumpResult::Quit);
}

TEST(DesktopMotion, ReadsThePortalsAndGnomesAnswers) {
    // Each output goes to both parsers, so each must also turn down the other's format with
    // nullopt. The animations answer is inverted: animations off (false) means reduced motion is
    // true.
    struct Case { const char* output; std::optional<bool> reduced, fromAnimations; };
    const Case cases[] = {
        {"(<uint32 1>,)\n", true, std::nullopt},  {"(<uint32 0>,)\n", false, std::nullopt},
        {"(<false>,)\n", std::nullopt, true},     {"(<true>,)\n", std::nullopt, false},
        {"false\n", std::nullopt, true},          {"true", std::nullopt, false},
        {"", std::nullopt, std::nullopt},         {"Error: No such interface", std::nullopt, std::nullopt},
        {"(<uint32 2>,)", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopMotion::ParseReducedMotion(c.output), c.reduced) << c.output;
        EXPECT_EQ(DesktopMotion::ParseEnableAnimations(c.output), c.fromAnimations) << c.output;
    }
}
