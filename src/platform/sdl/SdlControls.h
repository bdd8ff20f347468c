// Keys and game controllers as the game's navigation keys: arrows and WASD, Space and Enter,
// Tab, P, 1 to 3; a controller's D-pad and left stick, A, B, Start and shoulder buttons.
// Controllers plugged in or out while the game runs are opened and closed here; SDL's own
// mapping database gives a handheld PC's built-in controls their buttons.
#pragma once
#include <SDL.h>

#include <map>

class SdlControls {
public:
    SdlControls() = default;
    ~SdlControls();
    SdlControls(const SdlControls&) = delete;
    SdlControls& operator=(const SdlControls&) = delete;

    // Starts SDL's game controller support; false (and the game plays on without) when it fails.
    // With `virtualOnly` (headless runs, which must replay alike) only SDL's virtual
    // controllers are opened, never a device that happens to be plugged in.
    bool Start(bool virtualOnly = false);
    // Queues what the event asks of the game; true when it was a key or controller event.
    bool Handle(const SDL_Event& ev);
    int OpenControllerCount() const { return static_cast<int>(controllers.size()); }

    // How far a stick must lean to count as a press, and how far back it must come to let go.
    static constexpr int StickPress = 16000;
    static constexpr int StickRelease = 8000;

private:
    bool HandleKey(const SDL_KeyboardEvent& key);
    bool HandleButton(const SDL_ControllerButtonEvent& button);
    bool HandleAxis(const SDL_ControllerAxisEvent& axis);
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);

    struct Pad {
        SDL_GameController* controller = nullptr;
        int leanX = 0, leanY = 0;   // -1, 0, 1: where the left stick leans now
    };
    std::map<SDL_JoystickID, Pad> controllers;
    bool started = false;
    bool virtualOnly = false;
};
