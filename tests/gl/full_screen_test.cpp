// The picture in a window larger than it (the full screen): where it lies at two screen shapes,
// the frames drawn at the game's own size, and picking through the window's pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/picking.h"
#include "platform/sdl_window.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

struct ScreenCase {
    const char* name;
    int width, height;    // the screen (the full-screen window)
    PictureRect expected; // where a 784 x 561 picture lies in it
};

// 784 x 561 is the client area of the default 800 x 600 options. A 4:3 screen is a little
// taller than the picture (bars above and below), a 16:9 one much wider (bars left and right).
const ScreenCase screens[] = {
    {"four_by_three", 1024, 768, {0, 17, 1024, 733}},
    {"sixteen_by_nine", 1280, 720, {137, 0, 1006, 720}},
};

class FullScreenPicture : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FullScreenPicture, KeepsItsShapeAndPicksThroughTheWindowPixels) {
    const ScreenCase c = GetParam();
    const PictureRect r = FitPicture(784, 561, c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);

    game = GameState{};
    GlWindow gl(784, 561);
    ASSERT_TRUE(gl.Ready());
    SDL_Window* window = SdlWindowOf(gl.hwnd);
    SDL_SetWindowSize(window, c.width, c.height);
    game.process.engine = &gl.engine;
    game.process.hWnd = gl.hwnd;
    game.process.camera = Camera{{0, 0, -5}, {0, 0, 0}};
    IDirect3DDevice9* d = gl.Device();

    // The same plate as the drawn-button picking: its top edge found in the picture's pixels.
    QuadRecord plate = LoadPlate(gl.engine, 1.5f, 0.4f);
    ASSERT_NE(plate.g_pVB, nullptr);
    for (float y : {1.4f, -2.04f}) {
        SCOPED_TRACE("plate at y = " + std::to_string(y));
        plate.position = D3DXVECTOR3{-0.75f, y, 0};
        gl.engine.BeginFrame(game.process.camera, 800, 600);
        EXPECT_NE(d->pictureFramebuffer, 0u) << "drawn straight into the larger window";
        gl.engine.SetRenderState(D3DRS_LIGHTING, 0);
        gl.engine.SetRenderState(D3DRS_FOGENABLE, 0);
        gl.engine.DrawQuad(plate);
        d->EndScene();
        const int column = d->backBufferWidth / 2;
        int edge = -1;
        for (int row = 0; row < d->backBufferHeight && edge < 0; ++row)
            if ((gl.Pixel(column, row) & 0x00FFFFFF) != 0) edge = row;
        ASSERT_GE(edge, 12) << "the plate is not drawn where expected";

        // A pointer over the window's pixels of those client points picks as it would there.
        const D3DXVECTOR3 none = {0, 0, 0};
        for (int above : {8, 12}) {
            const POINT w = ClientToWindow(window, column, edge - above);
            EXPECT_NEAR(w.x, r.x + (column + 0.5) * r.width / 784, 1.0);
            const POINT back = WindowToClient(window, w.x, w.y);
            SetTestCursor(true, back.x, back.y);
            EXPECT_EQ(PickQuad(plate, none, none).hit, above == 8) << "edge row " << edge;
        }
        SetTestCursor(false);
        d->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Back to the window's own size: drawn straight into it again.
    SDL_SetWindowSize(window, 784, 561);
    gl.engine.BeginFrame(game.process.camera, 800, 600);
    EXPECT_EQ(d->pictureFramebuffer, 0u);
    d->EndScene();
    EXPECT_EQ(WindowToClient(window, 100, 200).x, 100);
    gl.engine.DeleteVB_v2(plate);
    game.process.engine = nullptr;
    game.process.hWnd = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenPicture, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
