// Every test process runs without a display or a sound card: the offscreen video driver gives a
// real GL context, OpenAL's null backend a device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/d3d9.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VEXLO_GAME_DIR", VEXLO_GAME_DIR, 0);
    // Frames run back to back on fake time; the present test turns the display wait back on.
    SetPresentWaitsForDisplay(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
