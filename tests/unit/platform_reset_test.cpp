// ResetPlatform puts every piece of the platform's process state back to how the process started:
// each case dirties one piece the way a test would, and checks that the reset undid it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/gamepad.h"
#include "platform/platform_reset.h"
#include "platform/random.h"
#include "platform/win32.h"

namespace {

uint64_t FarFromBoot() {
    return 7;
}
void DropBox(const MessageBoxRecord&) {}
void DropUrl(const char*) {}
LRESULT NoProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// Where the client-area cursor is now, or (-1, -1) when nothing can be read.
POINT ClientCursor() {
    POINT p = {-1, -1};
    if (GetCursorPos(&p)) ScreenToClient(nullptr, &p);
    return p;
}

struct PieceCase {
    const char* name;
    void (*dirty)();
    bool (*atStart)();
};

const PieceCase pieces[] = {
    {"fake clock", [] { SetFakeClock(true, 5); },
     [] {
         // The real clock reads the machine's boot time again (a few ms may pass between reads).
         uint32_t boot = (uint32_t)BootTimeMilliseconds();
         return (uint32_t)(timeGetTime() - boot) < 50u;
     }},
    {"clock source", [] { SetClockSource(FarFromBoot); },
     [] { return SetClockSource(nullptr) == nullptr && timeGetTime() > 1000u; }},
    {"seeded generator",
     [] {
         SeedRandom(99);
         Random();
     },
     [] {
         // An unseeded process's first draws.
         const uint32_t fresh[] = {0x152CA78Du, 0x3EEAE017u, 0xC010FD86u};
         for (uint32_t expected : fresh)
             if (Random() != expected) return false;
         return true;
     }},
    {"message box recorder", [] { SetMessageBoxRecorder(DropBox); },
     [] { return SetMessageBoxRecorder(nullptr) == nullptr; }},
    {"URL recorder", [] { SetOpenUrlRecorder(DropUrl); },
     [] { return SetOpenUrlRecorder(nullptr) == nullptr; }},
    {"posted messages",
     [] {
         PostMessage(nullptr, WM_COMMAND, 7, 0);
         PostMessage(nullptr, WM_KEYDOWN, VK_SPACE, 0);
     },
     [] {
         MSG msg;
         return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
     }},
    {"posted quit", [] { PostQuitMessage(3); },
     [] {
         MSG msg;
         return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
     }},
    {"test cursor", [] { SetTestCursor(true, 4321, 1234); },
     [] {
         POINT p = ClientCursor();
         return p.x != 4321 || p.y != 1234;
     }},
    {"keyboard cursor", [] { SetKeyboardCursor(10, 20); },
     [] {
         POINT p = ClientCursor();
         return !KeyboardCursorActive() && (p.x != 10 || p.y != 20);
     }},
    {"registered window class",
     [] {
         WNDCLASSEX wc = {};
         wc.lpfnWndProc = NoProc;
         wc.lpszClassName = "VEXLO";
         RegisterClassEx(&wc);
     },
     // A window of a class nobody registered is refused before any window is made.
     [] { return CreateWindow("VEXLO", "Vexalith", 0, 0, 100, 100, nullptr) == nullptr; }},
};

TEST(PlatformReset, PutsEachPieceBack) {
    for (const PieceCase& c : pieces) {
        SCOPED_TRACE(c.name);
        c.dirty();
        ResetPlatform();
        EXPECT_TRUE(c.atStart());
        ResetPlatform();
    }
}

// Every piece dirtied, one reset: the checks only ever move their own piece back towards the
// start, so they can run one after the other.
TEST(PlatformReset, PutsEveryPieceBackAtOnce) {
    for (const PieceCase& c : pieces)
        c.dirty();
    ResetPlatform();
    for (const PieceCase& c : pieces) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.atStart());
    }
}

std::vector<std::pair<UINT, WPARAM>> sunk;
void Sink(UINT message, WPARAM key) {
    sunk.push_back({message, key});
}

// A plugged pad holding a button: after the reset no pad is open and nothing is held, so no
// key-up for that button reaches the next test.
TEST(PlatformReset, ClosesGamepadsAndForgetsHeldButtons) {
    ASSERT_TRUE(StartGamepads()) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Vexalith reset pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);

    SDL_Event e = {};
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = index;
    sunk.clear();
    ASSERT_TRUE(TranslateGamepadEvent(e, Sink));
    ASSERT_EQ(OpenGamepadCount(), 1);
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = id;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    TranslateGamepadEvent(e, Sink);
    ASSERT_EQ(sunk.size(), 1u); // the press, to be sure the pad holds it

    ResetPlatform();
    EXPECT_EQ(OpenGamepadCount(), 0);
    sunk.clear();
    ReleaseGamepadKeys(Sink);
    RepeatGamepadKeys(Sink);
    EXPECT_TRUE(sunk.empty());

    SDL_JoystickDetachVirtual(index);
}

} // namespace
