// Whole games with no pointer at all, through the desktop's own reading of SDL's events: one on
// the keyboard (key events as the window gets them), one on SDL's virtual game controller
// (its D-pad, stick, A, Start, left shoulder and Y buttons). Each uses items, the pause menu and
// the game-over menu's restart as well as playing every move.
#include "support/SceneHarness.h"

#include "board/BattleCtrl.h"
#include "driver/ChainFinder.h"
#include "platform/sdl/SdlControls.h"
#include "profile/Setting.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class Device { Keyboard, Gamepad };

std::string Name(const ::testing::TestParamInfo<Device>& info) {
    return info.param == Device::Keyboard ? "Keyboard" : "Gamepad";
}

class ControlsGame : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        ASSERT_TRUE(controls.Start(true)) << SDL_GetError();
        if (GetParam() == Device::Gamepad) {
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(device);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
            Pump();
            ASSERT_EQ(controls.OpenControllerCount(), 1);
        }
        SceneHarness::Options o;
        o.seed = 7;
        o.beforeLoad = [] { Setting::SetCoin(1000); };
        h = std::make_unique<SceneHarness>(std::move(o));
    }
    void TearDown() override {
        h.reset();
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        Pump();
    }

    void Pump() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) controls.Handle(ev);
    }

    // What a player does, as the chosen device does it; each followed by one frame.
    enum class Act { Up, Down, Left, Right, Confirm, Pause, Double, Undo };
    void Do(Act act) {
        if (GetParam() == Device::Keyboard) {
            // Arrows and WASD both.
            static constexpr SDL_Keycode Keys[] = {SDLK_UP, SDLK_s, SDLK_LEFT, SDLK_d, SDLK_RETURN, SDLK_p, SDLK_1, SDLK_3};
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = Keys[static_cast<int>(act)];
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        } else if (act == Act::Left || act == Act::Right) {
            // Across by the stick, leant and let go: one step a lean.
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, act == Act::Right ? 30000 : -30000);
            SDL_JoystickUpdate();
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
            SDL_JoystickUpdate();
        } else {
            static constexpr SDL_GameControllerButton Buttons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_Y};
            const SDL_GameControllerButton b = Buttons[static_cast<int>(act)];
            SDL_JoystickSetVirtualButton(pad, b, 1);
            SDL_JoystickUpdate();
            SDL_JoystickSetVirtualButton(pad, b, 0);
            SDL_JoystickUpdate();
        }
        Pump();
        h->Step();
    }

    void MoveCursorTo(BlockCoor to) {
        BattleCtrl& board = h->Board();
        if (!board.IsCursorShown()) Do(Act::Down);   // the first move only shows it
        for (int guard = 0; guard < 10 && board.GetCursor().row() != to.row(); ++guard)
            Do(board.GetCursor().row() < to.row() ? Act::Up : Act::Down);
        for (int guard = 0; guard < 10 && board.GetCursor().col() != to.col(); ++guard)
            Do(board.GetCursor().col() < to.col() ? Act::Right : Act::Left);
        ASSERT_EQ(board.GetCursor(), to);
    }

    // One move: the cursor to the chain's first block, confirm, walk the chain, confirm.
    void PlayChain(const std::vector<BlockCoor>& chain) {
        MoveCursorTo(chain.front());
        Do(Act::Confirm);
        for (std::size_t i = 1; i < chain.size(); ++i) MoveCursorTo(chain[i]);
        ASSERT_EQ(h->Board().GetConnectedBlocks().size(), chain.size());
        Do(Act::Confirm);
    }

    bool Waiting() { return h->Board().GetGameState() == GameSate::WaittingInput; }

    SdlControls controls;
    int device = -1;
    SDL_Joystick* pad = nullptr;
    std::unique_ptr<SceneHarness> h;
};

TEST_P(ControlsGame, PlaysAWholeGameWithItemsAndMenusAndStartsTheNext) {
    BattleCtrl& board = h->Board();
    ASSERT_TRUE(h->StepUntil([&] { return Waiting(); }, 3));

    // Double on the cursor's block.
    MoveCursorTo(BlockCoor(0, 0));
    const int before = h->Values()[0][0];
    Do(Act::Double);
    ASSERT_TRUE(h->StepUntil([&] { return board.GetGameState() == GameSate::UsingItem; }, 1));
    Do(Act::Confirm);
    ASSERT_TRUE(h->StepUntil([&] { return Waiting(); }, 2));
    EXPECT_EQ(h->Values()[0][0], before * 2);

    // A move taken back with undo.
    const ValueGrid beforeMove = h->Values();
    const std::vector<BlockCoor> first = ChainFinder::Longest(beforeMove);
    ASSERT_GE(first.size(), 2u);
    PlayChain(first);
    ASSERT_TRUE(h->StepUntil([&] { return Waiting(); }, 3));
    ASSERT_NE(h->Values(), beforeMove);
    Do(Act::Undo);
    ASSERT_TRUE(h->StepUntil([&] { return Waiting() && h->Values() == beforeMove; }, 3)) << "undo by the controls";

    // The pause menu, opened and left by the controls (its focus starts on Resume).
    Do(Act::Pause);
    ASSERT_TRUE(h->StepUntil([&] { return h->IsClickable("ResumeButton"); }, 1));
    Do(Act::Confirm);
    ASSERT_TRUE(h->StepUntil([&] { return !h->IsClickable("ResumeButton") && Waiting(); }, 1));

    int moves = 0;
    for (int guard = 0; guard < 200000 && !board.IsGameEnded(); ++guard) {
        if (!Waiting()) {
            h->Step();
            continue;
        }
        const std::vector<BlockCoor> chain = ChainFinder::Longest(h->Values());
        ASSERT_GE(chain.size(), 2u) << "input is read on a board without a move";
        PlayChain(chain);
        ++moves;
    }
    ASSERT_TRUE(board.IsGameEnded());
    EXPECT_GT(moves, 5);
    const int64_t score = board.GetScoreVal();
    EXPECT_GT(score, 0);

    // The game-over menu's focus starts on Restart, which loads the scene anew (a new board).
    ASSERT_TRUE(h->StepUntil([&] { return h->IsClickable("RestartButton"); }, 3));
    Do(Act::Confirm);
    ASSERT_TRUE(h->StepUntil([&] { return h->Board().GetScoreVal() == 0 && !h->Board().IsGameEnded() && Waiting(); }, 3));
    EXPECT_EQ(Setting::GetRecord(), score);
}

INSTANTIATE_TEST_SUITE_P(Devices, ControlsGame, ::testing::Values(Device::Keyboard, Device::Gamepad), Name);

}  // namespace
