// Zozo Zara from the keyboard on a real context: held arrows move the cannon's aim point across
// the sea, faster the longer they are held and never off the window; Return fires a ball at it,
// Shift, Control and a gamepad's X the armed power-up, once per press.
#include <gtest/gtest.h>

#include <cmath>

#include "game/board.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "shell/app.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

void Key(UINT message, WPARAM vk) {
    PostMessage(game.process.hWnd, message, vk, 0);
}

// The newest live particle of a kind, or null.
const Particle* Newest(uint8_t kind, int* count) {
    const Particle* found = nullptr;
    *count = 0;
    for (int i = 0; i < game.particles.particleCapacity; ++i) {
        const Particle& p = game.particles.particles[i];
        if (!p.active || p.kind != kind) continue;
        ++*count;
        if (!found || p.expiry > found->expiry) found = &p;
    }
    return found;
}

// The drift a shot at the cursor gets: 0.1 at the window's edge, the options' halves.
float DriftX(float cursorX) {
    int hx = game.options.screenWidth / 2;
    return ((float)std::lround(cursorX) - hx) * (0.1f / hx);
}

using KeySea = ProcessTest;

void StartSea() {
    StartGame(ShipVuvo);
    game.menu.menuScreen = None;
    RunLoopFrames(40); // the frame rate settles near 60
}

TEST_F(KeySea, HeldArrowsMoveTheAimFasterAndReturnFiresAtIt) {
    FakeClock clock(300000);
    RunningGame g("keys_sea_aim");
    ASSERT_TRUE(g.started);
    StartSea();
    float middle = (float)(game.options.screenWidth / 2);

    Key(WM_KEYDOWN, VK_RIGHT);
    RunLoopFrames(30);
    float firstHalf = game.keys.aimX - middle;
    RunLoopFrames(30);
    float secondHalf = game.keys.aimX - middle - firstHalf;
    Key(WM_KEYUP, VK_RIGHT);
    RunLoopFrames(2);
    EXPECT_GT(firstHalf, 60.0f);
    EXPECT_GT(secondHalf, firstHalf * 1.2f); // speeding up while held
    float stopped = game.keys.aimX;
    RunLoopFrames(10);
    EXPECT_EQ(game.keys.aimX, stopped);
    EXPECT_FLOAT_EQ(game.keys.aimY, (float)(game.options.screenHeight / 2));

    int before = 0, after = 0;
    Newest(CannonBall, &before);
    Key(WM_KEYDOWN, VK_RETURN);
    Key(WM_KEYUP, VK_RETURN);
    RunLoopFrames(1);
    const Particle* ball = Newest(CannonBall, &after);
    ASSERT_EQ(after, before + 1);
    EXPECT_NEAR(ball->heading[0], DriftX(stopped), 1e-5f); // right of the middle

    // Held long enough, the aim stops at the window's edge.
    Key(WM_KEYDOWN, VK_RIGHT);
    Key(WM_KEYDOWN, VK_UP);
    RunLoopFrames(200);
    Key(WM_KEYUP, VK_RIGHT);
    Key(WM_KEYUP, VK_UP);
    RunLoopFrames(1);
    EXPECT_FLOAT_EQ(game.keys.aimX, (float)game.options.screenWidth);
    EXPECT_FLOAT_EQ(game.keys.aimY, 0.0f);

    // The mouse moving takes the cursor back: Return then fires where the mouse is.
    SetTestCursor(true, 100, 300);
    Key(WM_KEYDOWN, VK_RETURN);
    RunLoopFrames(1);
    ball = Newest(CannonBall, &after);
    EXPECT_NEAR(ball->heading[0], DriftX(100), 1e-5f);
}

TEST_F(KeySea, ShiftControlAndXFireTheArmedPowerUpOncePerPress) {
    FakeClock clock(300000);
    RunningGame g("keys_sea_power");
    ASSERT_TRUE(g.started);
    StartSea();
    Key(WM_KEYDOWN, VK_LEFT); // the keys take the aim
    RunLoopFrames(10);
    Key(WM_KEYUP, VK_LEFT);
    RunLoopFrames(1);
    game.play.powerUp = BombShell; // four shots
    game.play.powerUpShots = 4;

    int shells = 0;
    Key(WM_KEYDOWN, VK_SHIFT);
    RunLoopFrames(1);
    EXPECT_EQ(game.play.powerUpShots, 3);
    const Particle* shell = Newest(BombShellShot, &shells);
    ASSERT_EQ(shells, 1);
    EXPECT_NEAR(shell->heading[0], DriftX(game.keys.aimX), 1e-5f); // left of the middle
    EXPECT_LT(shell->heading[0], 0.0f);
    Key(WM_KEYDOWN, VK_SHIFT); // the key's repeat fires nothing more
    RunLoopFrames(1);
    EXPECT_EQ(game.play.powerUpShots, 3);
    Key(WM_KEYUP, VK_SHIFT);
    Key(WM_KEYDOWN, VK_CONTROL);
    Key(WM_KEYUP, VK_CONTROL);
    RunLoopFrames(1);
    EXPECT_EQ(game.play.powerUpShots, 2);
    Key(WM_KEYDOWN, VK_GAMEPAD_X); // a gamepad's X
    Key(WM_KEYUP, VK_GAMEPAD_X);
    RunLoopFrames(1);
    EXPECT_EQ(game.play.powerUpShots, 1);
    EXPECT_EQ(game.input.dragging, 0); // the right click was let go again
}

} // namespace
