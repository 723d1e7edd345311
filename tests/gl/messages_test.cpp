// The window system's events as the game's window procedure receives them: virtual-key codes,
// system keys, mouse buttons with client coordinates, one wheel message per notch, and the close
// path that ends the loop with WM_QUIT.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "tests/test_support.h"

namespace {

std::vector<MSG> seen;

// Records each message before handing it to DefWindowProc, so the default handling still runs.
// Under Windows rules that handling turns WM_CLOSE into DestroyWindow, which is how the close test
// sees WM_CLOSE followed by WM_DESTROY.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    seen.push_back(MSG{hwnd, msg, wParam, lParam});
    // Without this quit, Pump would never see WM_QUIT after a close. The code 0 posted here is the
    // value the close test expects Pump to return.
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct Window {
    HWND hwnd;
    // Registers the recording class and makes the window. The queue is then reset and seen is
    // cleared, so whatever arrived while the window was being made never counts in a test.
    Window() {
        WNDCLASSEX wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "VEXLO";
        RegisterClassEx(&wc);
        hwnd = CreateWindow("VEXLO", "Vexalith", CW_USEDEFAULT, 0, 800, 600, nullptr);
        ResetMessageQueue();
        seen.clear();
    }
    // DestroyWindow reaches the WM_DESTROY branch of RecordingProc, which posts a quit. Resetting
    // the queue afterwards keeps that quit from ending the next test's first Pump.
    ~Window() {
        DestroyWindow(hwnd);
        ResetMessageQueue();
    }
};

// Everything waiting, dispatched as the main loop does; returns the WM_QUIT code or -1.
int Pump() {
    MSG msg;
    // PeekMessage with PM_REMOVE never waits, so the loop drains whatever is queued and then
    // stops.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Returns at the first WM_QUIT without dispatching it, and anything queued behind it stays
        // queued.
        if (msg.message == WM_QUIT) return (int)msg.wParam;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Returning -1 tells an emptied queue apart from a quit whose code is 0.
    return -1;
}

void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = 0) {
    // The = {} zeroes every field the helper does not set, such as the window id and the
    // timestamp. The mod default of 0 means no modifier is held.
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST(Messages, KeysArriveAsVirtualKeyCodes) {
    Window w;
    ASSERT_NE(w.hwnd, nullptr);
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        UINT message;
        WPARAM vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0, WM_KEYDOWN, 0x41},
        {SDLK_z, SDL_SCANCODE_Z, 0, WM_KEYDOWN, 0x5A},
        {SDLK_0, SDL_SCANCODE_0, 0, WM_KEYDOWN, 0x30},
        {SDLK_9, SDL_SCANCODE_9, 0, WM_KEYDOWN, 0x39},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0, WM_KEYDOWN, 0x60},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 0, WM_KEYDOWN, 0x67},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, WM_KEYDOWN, 0x6B},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, WM_KEYDOWN, 0x6D},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, WM_KEYDOWN, 0x6E},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, WM_KEYDOWN, 0xBE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, WM_KEYDOWN, 0x20},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, WM_KEYDOWN, 0x08},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, WM_KEYDOWN, 0x1B},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, WM_KEYDOWN, 0x10},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, WM_KEYDOWN, 0x10},
        {SDLK_F1, SDL_SCANCODE_F1, 0, WM_KEYDOWN, 0x70},
        {SDLK_F12, SDL_SCANCODE_F12, 0, WM_KEYDOWN, 0x7B},
        {SDLK_F10, SDL_SCANCODE_F10, 0, WM_SYSKEYDOWN, 0x79}, // never a plain key press
        {SDLK_x, SDL_SCANCODE_X, KMOD_LALT, WM_SYSKEYDOWN, 0x58},
    };
    // Each case pushes a press and a release and then pumps once. Both Shift keys must give the
    // same code 0x10. F10 must be a system key even without Alt, and Alt turns a plain X into one.
    for (const auto& c : cases) {
        seen.clear();
        PushKey(SDL_KEYDOWN, c.sym, c.scancode, c.mod);
        PushKey(SDL_KEYUP, c.sym, c.scancode, c.mod);
        Pump();
        // Exactly two messages are required, so nothing else may reach the procedure for these
        // keys, not even a WM_CHAR produced by TranslateMessage.
        ASSERT_EQ(seen.size(), 2u) << "key " << c.sym;
        EXPECT_EQ(seen[0].message, c.message) << "key " << c.sym;
        EXPECT_EQ(seen[0].wParam, c.vk) << "key " << c.sym;
        // The release must be the same kind as the press: WM_KEYUP after WM_KEYDOWN, WM_SYSKEYUP
        // after WM_SYSKEYDOWN.
        EXPECT_EQ(seen[1].message, c.message == WM_KEYDOWN ? (UINT)WM_KEYUP : (UINT)WM_SYSKEYUP);
    }
    // A key with no virtual code says nothing.
    seen.clear();
    // Only a press is pushed, and the test expects no message at all for it.
    PushKey(SDL_KEYDOWN, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK);
    Pump();
    EXPECT_TRUE(seen.empty());
}

TEST(Messages, MouseButtonsCarryClientCoordinatesAndTheWheelOneMessageANotch) {
    Window w;
    ASSERT_NE(w.hwnd, nullptr);
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 123;
    e.button.y = 456;
    SDL_PushEvent(&e);
    // The same event is reused, so the right-button press and the release that follows keep the
    // coordinates (123, 456).
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    // The event is cleared because button and wheel share the event union, and stale button bytes
    // would otherwise sit under the wheel fields. Clearing also leaves direction at its normal
    // value.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2; // two notches away from the player
    SDL_PushEvent(&e);
    // One notch toward the player is -120, and its 16-bit two's-complement form is 0xFF88 (65536 -
    // 120).
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    e.wheel.y = 1;
    e.wheel.direction =
        SDL_MOUSEWHEEL_FLIPPED; // natural scrolling: the same turn, reported flipped
    SDL_PushEvent(&e);
    Pump();

    std::vector<MSG> m;
    // Only the order and count of button and wheel messages are checked, so any WM_MOUSEMOVE is
    // dropped first.
    for (const MSG& msg : seen)
        if (msg.message != WM_MOUSEMOVE) m.push_back(msg);
    // The count 7 is three button messages plus wheel messages 2 + 1 + 1.
    ASSERT_EQ(m.size(), 7u);
    EXPECT_EQ(m[0].message, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(LOWORD(m[0].lParam), 123u);
    EXPECT_EQ(HIWORD(m[0].lParam), 456u);
    EXPECT_EQ(m[1].message, (UINT)WM_RBUTTONDOWN);
    EXPECT_EQ(m[2].message, (UINT)WM_RBUTTONUP);
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(m[i].message, (UINT)WM_MOUSEWHEEL);
    // The high word of wParam carries the wheel delta, 120 for each notch away. The flipped +1 at
    // m[6] must give the same -120 as the plain -1.
    EXPECT_EQ(HIWORD(m[3].wParam), 120u);
    EXPECT_EQ(HIWORD(m[4].wParam), 120u);
    EXPECT_EQ(HIWORD(m[5].wParam), 0xFF88u);
    EXPECT_EQ(HIWORD(m[6].wParam), 0xFF88u);
}

// A close request, from the window manager or from SIGTERM / SIGINT, goes the Windows way.
TEST(Messages, CloseRequestEndsTheLoopThroughDestroyAndQuit) {
    const Uint32 requests[] = {SDL_QUIT, SDL_WINDOWEVENT};
    for (Uint32 type : requests) {
        // Each request gets a fresh window, because the close destroys the previous one.
        Window w;
        ASSERT_NE(w.hwnd, nullptr);
        SDL_Event e = {};
        e.type = type;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
        EXPECT_EQ(Pump(), 0) << type;
        // More messages may follow WM_DESTROY, so only the first two are checked.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0].message, (UINT)WM_CLOSE);
        EXPECT_EQ(seen[1].message, (UINT)WM_DESTROY);
        seen.clear();
        // Only one quit was posted, so a second drain finds none.
        EXPECT_EQ(Pump(), -1); // the quit is taken once
    }
}

TEST(Messages, QuitWaitsUntilTheQueueIsEmptyAndCarriesItsCode) {
    Window w;
    ASSERT_NE(w.hwnd, nullptr);
    PostQuitMessage(3);
    // The quit is posted first, yet the paint must come out first. WM_QUIT is held until nothing
    // else is waiting, and it then carries the code 3.
    PostMessage(w.hwnd, WM_PAINT, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)); // never blocks
}

} // namespace
