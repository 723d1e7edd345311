// Game controllers: hot-plugged through SDL's controller database, each button and stick
// direction a key of its own, held directions repeating like keys. Depends on SDL and the clock.
#include "platform/gamepad.h"

#include <SDL.h>

#include "platform/clock.h"
#include "platform/platform_reset.h"

enum : int { MaxPads = 8, StickKeys = 8 };
// Past half way a stick holds its direction; it lets go below a third, so a stick resting near
// the mark does not chatter.
static const int stickPress = 16384, stickRelease = 10923;
// Held directions repeat after 400 ms, then every 120 ms.
static const uint32_t repeatDelay = 400, repeatInterval = 120;

struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    bool held[256];         // keys this pad holds down
    uint32_t repeatAt[256]; // clock time of the next repeat of a held direction
};

static Pad pads[MaxPads];
static bool started;

static UINT KeyOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return VK_GAMEPAD_A;
    case SDL_CONTROLLER_BUTTON_B: return VK_GAMEPAD_B;
    case SDL_CONTROLLER_BUTTON_X: return VK_GAMEPAD_X;
    case SDL_CONTROLLER_BUTTON_Y: return VK_GAMEPAD_Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return VK_GAMEPAD_LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return VK_GAMEPAD_RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VK_GAMEPAD_DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VK_GAMEPAD_DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VK_GAMEPAD_DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VK_GAMEPAD_DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_START: return VK_GAMEPAD_MENU;
    case SDL_CONTROLLER_BUTTON_BACK: return VK_GAMEPAD_VIEW;
    default: return 0;
    }
}

static bool Repeats(UINT key) {
    return (key >= VK_GAMEPAD_DPAD_UP && key <= VK_GAMEPAD_DPAD_RIGHT) ||
           (key >= VK_GAMEPAD_LEFT_THUMBSTICK_UP && key <= VK_GAMEPAD_LEFT_THUMBSTICK_LEFT);
}

static Pad* PadOf(SDL_JoystickID id) {
    for (Pad& p : pads)
        if (p.controller && p.id == id) return &p;
    return nullptr;
}

static void Hold(Pad* pad, UINT key, bool down, GamepadKeySink sink) {
    if (!key || pad->held[key] == down) return;
    pad->held[key] = down;
    if (down) pad->repeatAt[key] = timeGetTime() + repeatDelay;
    sink(down ? WM_KEYDOWN : WM_KEYUP, key);
}

static void LetGo(Pad* pad, GamepadKeySink sink) {
    for (int key = 0; key < 256; ++key)
        if (pad->held[key]) Hold(pad, (UINT)key, false, sink);
}

// One stick axis: the negative and the positive direction's keys.
static void Axis(Pad* pad, int value, UINT negative, UINT positive, GamepadKeySink sink) {
    bool negHeld = pad->held[negative], posHeld = pad->held[positive];
    Hold(pad, negative, negHeld ? value < -stickRelease : value <= -stickPress, sink);
    Hold(pad, positive, posHeld ? value > stickRelease : value >= stickPress, sink);
}

bool StartGamepads() {
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started = true;
    return true;
}

bool TranslateGamepadEvent(const SDL_Event& e, GamepadKeySink sink) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // A pad whose removal went unseen (its event flushed) gives its place up first.
        for (Pad& p : pads)
            if (p.controller && !SDL_GameControllerGetAttached(p.controller)) {
                LetGo(&p, sink);
                SDL_GameControllerClose(p.controller);
                p.controller = nullptr;
            }
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        if (PadOf(id)) return true; // announced twice (at start-up and by the plug)
        for (Pad& p : pads) {
            if (p.controller) continue;
            p = Pad{};
            p.controller = SDL_GameControllerOpen(e.cdevice.which);
            p.id = id;
            break;
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // Unplugged mid-game: whatever it held is let go, everything else carries on.
        if (Pad* p = PadOf(e.cdevice.which)) {
            LetGo(p, sink);
            SDL_GameControllerClose(p->controller);
            p->controller = nullptr;
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* p = PadOf(e.cbutton.which))
            Hold(p, KeyOfButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, sink);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        Pad* p = PadOf(e.caxis.which);
        if (!p) return true;
        int v = e.caxis.value;
        // SDL's y axes point down, like the screen.
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            Axis(p, v, VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, sink);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            Axis(p, v, VK_GAMEPAD_LEFT_THUMBSTICK_UP, VK_GAMEPAD_LEFT_THUMBSTICK_DOWN, sink);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            Axis(p, v, VK_GAMEPAD_RIGHT_THUMBSTICK_LEFT, VK_GAMEPAD_RIGHT_THUMBSTICK_RIGHT, sink);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            Axis(p, v, VK_GAMEPAD_RIGHT_THUMBSTICK_UP, VK_GAMEPAD_RIGHT_THUMBSTICK_DOWN, sink);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            Hold(p, VK_GAMEPAD_LEFT_TRIGGER,
                 v >= (p->held[VK_GAMEPAD_LEFT_TRIGGER] ? stickRelease : stickPress), sink);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            Hold(p, VK_GAMEPAD_RIGHT_TRIGGER,
                 v >= (p->held[VK_GAMEPAD_RIGHT_TRIGGER] ? stickRelease : stickPress), sink);
            break;
        default: break;
        }
        return true;
    }
    default: return false;
    }
}

void RepeatGamepadKeys(GamepadKeySink sink) {
    uint32_t now = timeGetTime();
    for (Pad& p : pads) {
        if (!p.controller) continue;
        for (int key = 0; key < 256; ++key) {
            if (!p.held[key] || !Repeats((UINT)key)) continue;
            if (!ClockReached(now, p.repeatAt[key])) continue;
            p.repeatAt[key] = now + repeatInterval;
            sink(WM_KEYDOWN, (WPARAM)key);
        }
    }
}

void ReleaseGamepadKeys(GamepadKeySink sink) {
    for (Pad& p : pads)
        if (p.controller) LetGo(&p, sink);
}

int OpenGamepadCount() {
    int n = 0;
    for (const Pad& p : pads)
        n += p.controller != nullptr;
    return n;
}

// The controller subsystem stays started; every pad is closed, as if none had been plugged in.
// One still attached announces itself again only when it is plugged in anew.
void ResetGamepads() {
    for (Pad& p : pads) {
        if (p.controller) SDL_GameControllerClose(p.controller);
        p = Pad{};
    }
}
