// The game's own start-up makes both fonts right after the device, and its shutdown releases
// them before the engine goes.
#include <gtest/gtest.h>

#include <string>

#include "state/game_state.h"
#include "platform/resources.h"
#include "shell/app.h"
#include "tests/test_support.h"

namespace {

// The log block InitGame must write for the 15-high font; the 20-high one below differs only in
// its height.
const char* const smallFontTrace = "D3D_LoadFont\n  -->D3DXCreateFont(...) // Height = 15\n"
                                   "  -->D3D_LoadFont done.\n\n";
const char* const largeFontTrace = "D3D_LoadFont\n  -->D3DXCreateFont(...) // Height = 20\n"
                                   "  -->D3D_LoadFont done.\n\n";
// Written once per font that is released, so a shutdown that releases both fonts logs it twice in
// a row.
const char* const destroyTrace =
    "D3D_DestroyFont()\n  --> Release font\n  --> D3D_DestroyFont() done.\n\n";

using StartupFonts = ProcessTest;

TEST_F(StartupFonts, MadeAfterTheDeviceAndReleasedBeforeTheEngine) {
    ScratchDir dir("startup_fonts");
    // The class name has to be filled before the window class is registered under it, or InitGame
    // cannot create its window.
    LoadString(nullptr, IDC_VEXLO, game.process.className, sizeof game.process.className);
    RegisterWindowClass(nullptr);
    ASSERT_EQ(InitGame(nullptr, SW_SHOWDEFAULT), 1);

    EXPECT_NE(game.media.smallFont.font, nullptr);
    EXPECT_NE(game.media.largeFont.font, nullptr);
    EXPECT_EQ(game.media.smallFont.screenWidth, 800);
    EXPECT_EQ(game.media.largeFont.screenHeight, 600);
    std::string log = ReadFile("DebugLog.txt");
    // Both font traces must follow the end of InitD3D with nothing between them, the small font
    // first.
    std::string fonts = std::string("  --> InitD3D done.\n\n") + smallFontTrace + largeFontTrace;
    EXPECT_NE(log.find(fonts), std::string::npos) << log;

    ShutdownGame();
    EXPECT_EQ(game.media.smallFont.font, nullptr);
    EXPECT_EQ(game.media.largeFont.font, nullptr);
    // Releasing a font empties only its handle; the size it was made for stays.
    EXPECT_EQ(game.media.smallFont.screenWidth, 800);
    log = ReadFile("DebugLog.txt");
    std::string release = std::string(destroyTrace) + destroyTrace;
    size_t at = log.find(release);
    ASSERT_NE(at, std::string::npos) << log;
    // The two releases must come before the engine's cleanup appears in the log.
    EXPECT_LT(at, log.find("D3DEngine::Cleanup()"));

    DestroyWindow(game.process.hWnd);
}

} // namespace
