/*
 * Turns SDL key and controller events into entries on the engine's Input queue. Handle sorts
 * events by type: key presses, button presses and stick motion can end in a queued navigation key
 * or back press, while device events keep the map of open pads current. No pad is opened until
 * Start has succeeded. The map is keyed by SDL's instance id, because motion and removal events
 * carry that id. The returned bool tells the caller whether the event was taken here.
 */
#include "platform/sdl/SdlControls.h"

#include "engine/Input.h"
#include "os/Log.h"

#include <string>

namespace {

// Works on key codes, not scan codes, so the letters follow the user's keyboard layout rather than
// a key's position.
NavKey KeyFor(SDL_Keycode key, Uint16 mod) {
    switch (key) {
    case SDLK_UP: case SDLK_w: return NavKey::Up;
    case SDLK_DOWN: case SDLK_s: return NavKey::Down;
    case SDLK_LEFT: case SDLK_a: return NavKey::Left;
    case SDLK_RIGHT: case SDLK_d: return NavKey::Right;
    case SDLK_SPACE: case SDLK_RETURN: case SDLK_KP_ENTER: return NavKey::Confirm;
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? NavKey::Previous : NavKey::Next;
    case SDLK_p: return NavKey::Pause;
    case SDLK_1: case SDLK_KP_1: return NavKey::Item1;
    case SDLK_2: case SDLK_KP_2: return NavKey::Item2;
    case SDLK_3: case SDLK_KP_3: return NavKey::Item3;
    default: return NavKey::None;
    }
}

bool IsMove(NavKey key) {
    return key == NavKey::Up || key == NavKey::Down || key == NavKey::Left || key == NavKey::Right;
}

// Two thresholds stop a stick hovering near one value from pressing again and again. From rest
// 12000 gives 0; 16000 gives 1; back at 12000 it is still 1 because previous is 1; at 8000 it is
// 0.
int Lean(int value, int previous) {
    if (value >= SdlControls::StickPress) return 1;
    if (value <= -SdlControls::StickPress) return -1;
    if (previous > 0 && value > SdlControls::StickRelease) return 1;
    if (previous < 0 && value < -SdlControls::StickRelease) return -1;
    return 0;
}

} // namespace

SdlControls::~SdlControls() {
    // Pads are closed while the controller subsystem still runs, as their handles belong to it.
    for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad.controller);
    controllers.clear();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControls::Start(bool onlyVirtual) {
    // Set before the early return, so a repeated Start still changes which later devices Open
    // accepts; pads already open stay open.
    virtualOnly = onlyVirtual;
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No game controllers: ") + SDL_GetError());
        return false;
    }
    started = true;
    // Controllers already plugged in arrive as device-added events too.
    return true;
}

bool SdlControls::Handle(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_KEYDOWN: return HandleKey(ev.key);
    // Here `which` is a device index, but in the removed event below it is an instance id, so Open
    // and Close take different numbers.
    case SDL_CONTROLLERDEVICEADDED: Open(ev.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(ev.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN: return HandleButton(ev.cbutton);
    case SDL_CONTROLLERAXISMOTION: return HandleAxis(ev.caxis);
    default: return false;
    }
}

bool SdlControls::HandleKey(const SDL_KeyboardEvent& key) {
    // Alt and Ctrl chords belong to the window (full screen) and the desktop.
    if (key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) return false;
    const NavKey nav = KeyFor(key.keysym.sym, key.keysym.mod);
    if (nav == NavKey::None) return false;
    // A held arrow walks on; a held Space or Enter presses once.
    if (key.repeat && !IsMove(nav)) return true;
    Input::QueueNavKey(nav);
    return true;
}

bool SdlControls::HandleButton(const SDL_ControllerButtonEvent& button) {
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::QueueNavKey(NavKey::Up); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::QueueNavKey(NavKey::Down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::QueueNavKey(NavKey::Left); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::QueueNavKey(NavKey::Right); break;
    case SDL_CONTROLLER_BUTTON_A: Input::QueueNavKey(NavKey::Confirm); break;
    case SDL_CONTROLLER_BUTTON_B: Input::QueueBack(); break;
    case SDL_CONTROLLER_BUTTON_START: Input::QueueNavKey(NavKey::Pause); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: Input::QueueNavKey(NavKey::Item1); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: Input::QueueNavKey(NavKey::Item2); break;
    case SDL_CONTROLLER_BUTTON_Y: Input::QueueNavKey(NavKey::Item3); break;
    case SDL_CONTROLLER_BUTTON_BACK: Input::QueueNavKey(NavKey::Next); break;
    default: return false;
    }
    return true;
}

bool SdlControls::HandleAxis(const SDL_ControllerAxisEvent& axis) {
    const auto it = controllers.find(axis.which);
    if (it == controllers.end()) return false;
    Pad& pad = it->second;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const int lean = Lean(axis.value, pad.leanX);
        // Only a change to a new side queues a key: 17000, 20000, 30000 in a row give one Right.
        // Coming back to rest queues nothing, but stores 0 so that the next lean counts again.
        if (lean != pad.leanX && lean != 0) Input::QueueNavKey(lean > 0 ? NavKey::Right : NavKey::Left);
        pad.leanX = lean;
        return true;
    }
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const int lean = Lean(axis.value, pad.leanY);   // SDL's y grows downwards
        if (lean != pad.leanY && lean != 0) Input::QueueNavKey(lean > 0 ? NavKey::Down : NavKey::Up);
        pad.leanY = lean;
        return true;
    }
    return false;
}

void SdlControls::Open(int deviceIndex) {
    if (!started || !SDL_IsGameController(deviceIndex)) return;
    if (virtualOnly && !SDL_JoystickIsVirtual(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id is SDL's error value. A pad already in the map is not opened twice, since
    // Close releases each entry only once.
    if (id < 0 || controllers.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Cannot open game controller: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller: ") + (name ? name : "unnamed"));
    controllers[id] = Pad{controller, 0, 0};
}

void SdlControls::Close(SDL_JoystickID id) {
    const auto it = controllers.find(id);
    // Devices that Open skipped or could not open have no entry, so their removal ends here.
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second.controller);
    controllers.erase(it);
}
