// A game controller through SDL's virtual joystick, no hardware: plugged in while the game runs,
// its d-pad and A, B and Start buttons drive the menus and the game, the right stick turns the
// cube, a second pad works too, and unplugging one leaves the game and the keyboard working.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/gamepad.h"
#include "shell/app.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

using Gamepad = ProcessTest;

// A virtual controller with every standard button and axis, in SDL's own order.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        memset(&desc, 0, sizeof desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Vexalith test pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex >= 0) joystick = SDL_JoystickOpen(deviceIndex);
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (!joystick) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        RunLoopFrames(1);
    }
    // Pressed and let go, then frames for the pointer's step.
    void Tap(SDL_GameControllerButton b) {
        Button(b, true);
        Button(b, false);
        RunLoopFrames(2);
    }
    void Axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick, a, (Sint16)value);
        RunLoopFrames(1);
    }
};

TEST_F(Gamepad, APluggedInPadPlaysTheMenusAndTheGame) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); // no focus offscreen
    FakeClock clock;
    RunningGame g("gamepad_play");
    ASSERT_TRUE(g.started);
    RunLoopFrames(1);
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    RunLoopFrames(2);
    ASSERT_EQ(OpenGamepadCount(), 1);

    pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.menu.hoverButton, 0);
    pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.menu.hoverButton, 1);
    pad.Tap(SDL_CONTROLLER_BUTTON_A); // "Free Vuvo"
    EXPECT_EQ(game.menu.menuScreen, IntroFree);
    pad.Tap(SDL_CONTROLLER_BUTTON_B); // Back on a menu: the screen's own "Back"
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.menuScreen, Title);

    // The left stick steps like the d-pad: past half way it holds, and lets go near the middle.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.hoverButton, 0);
    pad.Tap(SDL_CONTROLLER_BUTTON_A); // "Dadover Ovod"
    pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.Tap(SDL_CONTROLLER_BUTTON_A); // "Play!"
    ASSERT_EQ(game.menu.menuScreen, None);

    // The right stick turns the cube while held, the shoulders zoom.
    D3DXMATRIX start = game.play.boardMatrix;
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    RunLoopFrames(10);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_NE(std::memcmp(&start, &game.play.boardMatrix, sizeof start), 0);
    float zoom = game.play.zoom;
    pad.Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_FLOAT_EQ(game.play.zoom, zoom + 0.2f);
    pad.Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_FLOAT_EQ(game.play.zoom, zoom);

    pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_UP); // a gem lights up
    EXPECT_GE(game.input.hoverCell[0], 0);
    pad.Tap(SDL_CONTROLLER_BUTTON_A);
    pad.Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_GT(game.play.scoreState.score, 0);

    pad.Tap(SDL_CONTROLLER_BUTTON_B); // Escape during a game
    EXPECT_EQ(game.menu.menuScreen, Pause);
    pad.Tap(SDL_CONTROLLER_BUTTON_START); // Escape on a menu does nothing
    EXPECT_EQ(game.menu.menuScreen, Pause);
    pad.Tap(SDL_CONTROLLER_BUTTON_B); // Back on the pause screen: "Keep playing!"
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.menuScreen, None);
    pad.Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(game.menu.menuScreen, Pause);
}

TEST_F(Gamepad, HeldDirectionsRepeatAndTwoPadsBothWork) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    FakeClock clock;
    RunningGame g("gamepad_two");
    ASSERT_TRUE(g.started);
    RunLoopFrames(1);
    VirtualPad first, second;
    ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
    RunLoopFrames(2);
    ASSERT_EQ(OpenGamepadCount(), 2);

    // Held: one step at once, the repeats after 400 ms and then every 120 ms.
    first.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    RunLoopFrames(32); // 512 ms
    first.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.hoverButton, 1);

    second.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(game.menu.hoverButton, 2);

    // Unplugged while its stick holds a turn: the turn stops, the game and the keyboard go on.
    second.Tap(SDL_CONTROLLER_BUTTON_A); // "Timed Vuvo"
    second.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    second.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    second.Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.menu.menuScreen, None);
    second.Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    RunLoopFrames(3);
    second.Unplug();
    RunLoopFrames(3);
    EXPECT_EQ(OpenGamepadCount(), 1);
    D3DXMATRIX after = game.play.boardMatrix;
    RunLoopFrames(5);
    EXPECT_EQ(std::memcmp(&after, &game.play.boardMatrix, sizeof after), 0);
    PostMessage(game.process.hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    RunLoopFrames(1);
    EXPECT_EQ(game.menu.menuScreen, Pause);
    first.Tap(SDL_CONTROLLER_BUTTON_B);
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.menuScreen, None);
}

} // namespace
