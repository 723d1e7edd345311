// The message queue on SDL2: SDL's events become window messages (keys as virtual-key codes,
// mouse buttons and moves, one message per wheel notch, controller keys), posted messages wait
// behind them, and the quit message comes last. Depends on SDL, the window, the cursor (told
// when the real mouse is used) and the game controllers.
#include "platform/messages.h"
#include "platform/cursor.h"
#include "platform/gamepad.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

#include <SDL.h>

#include <deque>

// Translated SDL events and posted messages wait here in arrival order; PeekMessage serves the
// front.
static std::deque<MSG> queue;
// The quit request is kept apart from the queue so WM_QUIT is only handed out once every queued
// message is gone.
static bool quitPosted;
static int quitCode;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    // A window procedure that passes WM_CLOSE here has its window destroyed; one that handles
    // WM_CLOSE itself decides for itself.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSKEYDOWN:
        // Alt held with key 0x73 asks the window to close by posting WM_CLOSE, which reaches this
        // function again on a later dispatch.
        if (wParam == 0x73 && (SDL_GetModState() & KMOD_ALT)) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}

// --- key translation ---
static UINT VirtualKeyOf(const SDL_Keysym& key) {
    SDL_Scancode sc = key.scancode;
    // Keypad keys are matched by scancode, so the key's position decides the code; KP_5 gives
    // VK_NUMPAD0 + 1 + 4, VK_NUMPAD0's fifth successor.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    default: break;
    }
    SDL_Keycode k = key.sym;
    // Letters and digits are contiguous on both sides: SDLK_c gives 0x41 + 2 = 0x43.
    if (k >= SDLK_a && k <= SDLK_z) return 0x41 + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 0x30 + (k - SDLK_0);
    // SDLK_F5 gives VK_F1 + 4.
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_DELETE: return 0x2E;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS:
    case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_SLASH: return 0xBF;
    // A key with no code here gives 0, and TranslateEvent drops it.
    default: return 0;
    }
}

static void Push(UINT message, WPARAM wParam, LPARAM lParam) {
    queue.push_back(MSG{GameWindow(), message, wParam, lParam});
}

// Matches GamepadKeySink, so controller keys enter the same queue as keyboard keys.
static void PushKey(UINT message, WPARAM key) {
    Push(message, key, 0);
}

static void TranslateEvent(const SDL_Event& e) {
    // Before the window exists or after it is destroyed, polled events are thrown away.
    if (!GameWindow()->sdl || GameWindow()->destroyed) return;
    // Controller events are tried first; the gamepad code returns true for every controller event,
    // handled or ignored.
    if (TranslateGamepadEvent(e, PushKey)) return;
    switch (e.type) {
    case SDL_QUIT: Push(WM_CLOSE, 0, 0); break; // SIGTERM, SIGINT or the last window closing
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            Push(WM_CLOSE, 0, 0);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            Push(WM_PAINT, 0, 0);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // SDL lets go of held keyboard keys itself; held gamepad keys go here.
            ReleaseGamepadKeys(PushKey);
            Push(WM_KILLFOCUS, 0, 0);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        UINT vk = VirtualKeyOf(e.key.keysym);
        if (!vk) break;
        // F10, Alt and any key pressed with Alt held become WM_SYSKEY* messages, which is how
        // DefWindowProc sees the Alt close shortcut.
        bool system = vk == VK_F10 || vk == VK_MENU || (e.key.keysym.mod & KMOD_ALT);
        UINT msg = e.type == SDL_KEYDOWN ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                         : (system ? WM_SYSKEYUP : WM_KEYUP);
        Push(msg, vk, 0);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Touch-made mouse events do not count as use of the real mouse.
        if (down && e.button.which != SDL_TOUCH_MOUSEID)
            NoteMouseUsed(e.button.x, e.button.y, false);
        // Window pixels become picture pixels; a click on a bar beside the picture gives a point
        // outside the client area.
        const POINT c = WindowToClient(GameWindow()->sdl, e.button.x, e.button.y);
        LPARAM pos = MAKELPARAM((unsigned)c.x, (unsigned)c.y);
        if (e.button.button == SDL_BUTTON_LEFT)
            Push(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, pos);
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Push(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, pos);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which != SDL_TOUCH_MOUSEID) NoteMouseUsed(e.motion.x, e.motion.y, true);
        const POINT c = WindowToClient(GameWindow()->sdl, e.motion.x, e.motion.y);
        Push(WM_MOUSEMOVE, 0, MAKELPARAM((unsigned)c.x, (unsigned)c.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = e.wheel.y;
        // A flipped wheel is negated so the sign always means the same direction: y = -2 gives two
        // messages with the delta 0xFF88.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // One message per notch, +120 away from the player, -120 towards.
        for (; notches > 0; --notches)
            Push(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        for (; notches < 0; ++notches)
            Push(WM_MOUSEWHEEL, MAKEWPARAM(0, 0xFF88), 0);
        break;
    }
    default: break;
    }
}

BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT removeFlag) {
    // Each call drains SDL's pending events into the queue, then adds repeats of held gamepad
    // directions.
    if (VideoStarted()) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            TranslateEvent(e);
        if (GameWindow()->sdl && !GameWindow()->destroyed) RepeatGamepadKeys(PushKey);
    }
    if (!queue.empty()) {
        *msg = queue.front();
        // Without PM_REMOVE the same message is returned again by the next call.
        if (removeFlag & PM_REMOVE) queue.pop_front();
        return 1;
    }
    if (quitPosted) {
        *msg = MSG{nullptr, WM_QUIT, (WPARAM)quitCode, 0};
        // WM_QUIT is handed out once with PM_REMOVE and then forgotten until PostQuitMessage is
        // called again.
        if (removeFlag & PM_REMOVE) quitPosted = false;
        return 1;
    }
    return 0;
}

BOOL TranslateMessage(const MSG*) {
    // No character messages are produced.
    return 0;
}

LRESULT DispatchMessage(const MSG* msg) {
    // WM_QUIT and messages without a window or procedure reach no procedure and give 0.
    if (!msg->hwnd || !msg->hwnd->proc || msg->message == WM_QUIT) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    // Calling it again before WM_QUIT is taken still yields a single WM_QUIT, carrying the last
    // exit code.
    quitPosted = true;
    quitCode = exitCode;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Posted messages line up behind events already translated.
    queue.push_back(MSG{hwnd, msg, wParam, lParam});
    return 1;
}

void ResetMessageQueue() {
    queue.clear();
    quitPosted = false;
    quitCode = 0;
    // SDL's pending events are dropped too, so none from before the reset are translated
    // afterwards.
    if (VideoStarted()) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
