// Picking against the picture as drawn: the window takes the options as its outer size, so the
// back buffer is smaller than the options and the lens is stretched into it. A plate is drawn on
// a real offscreen context, its top edge found in the pixels read back, and the pick point (ten
// pixels below the cursor) must land on the plate from 8 pixels above that edge and miss it from
// 12 pixels above, near the top and near the bottom of the window.
#include <gtest/gtest.h>

#include <string>

#include "game/picking.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

struct OptionSize {
    int width, height;
};

const OptionSize optionSizes[] = {{800, 600}, {1024, 768}, {640, 480}};

// Plate positions whose top edges fall near the top and near the bottom of the window.
const float plateHeights[] = {1.4f, -2.04f};

class PickingDrawn : public ProcessTest, public ::testing::WithParamInterface<OptionSize> {};

TEST_P(PickingDrawn, ThePickPointFollowsTheDrawnPlate) {
    const OptionSize size = GetParam();
    game.options.screenWidth = size.width;
    game.options.screenHeight = size.height;
    // The outer size is the options' size, as in the game: the client area is smaller.
    GlWindow gl(size.width - WindowFrameWidth, size.height - WindowFrameHeight);
    ASSERT_TRUE(gl.Ready());
    game.process.engine = &gl.engine;
    game.process.hWnd = gl.hwnd;
    game.process.camera = Camera{{0, 0, -5}, {0, 0, 0}};
    IDirect3DDevice9* d = gl.Device();
    ASSERT_EQ(d->backBufferWidth, size.width - WindowFrameWidth);
    ASSERT_EQ(d->backBufferHeight, size.height - WindowFrameHeight);

    // A plate the size of a menu button, lower-left corner at its position.
    QuadRecord plate = LoadPlate(gl.engine, 1.5f, 0.4f);
    ASSERT_NE(plate.g_pVB, nullptr);
    for (float y : plateHeights) {
        SCOPED_TRACE("plate at y = " + std::to_string(y));
        plate.position = D3DXVECTOR3{-0.75f, y, 0};
        gl.engine.BeginFrame(game.process.camera, size.width, size.height);
        gl.engine.SetRenderState(D3DRS_LIGHTING, 0);
        gl.engine.SetRenderState(D3DRS_FOGENABLE, 0);
        gl.engine.DrawQuad(plate);
        d->EndScene();

        // The plate's top edge in the column through its middle.
        const int column = d->backBufferWidth / 2;
        int edge = -1;
        for (int row = 0; row < d->backBufferHeight && edge < 0; ++row)
            if ((gl.Pixel(column, row) & 0x00FFFFFF) != 0) edge = row;
        ASSERT_GE(edge, 12) << "the plate is not drawn where expected";
        ASSERT_LT(edge, d->backBufferHeight - 20);

        const D3DXVECTOR3 none = {0, 0, 0};
        SetTestCursor(true, column, edge - 8);
        EXPECT_TRUE(PickQuad(plate, none, none).hit) << "edge row " << edge;
        SetTestCursor(true, column, edge - 12);
        EXPECT_FALSE(PickQuad(plate, none, none).hit) << "edge row " << edge;
        SetTestCursor(false);
    }
    gl.engine.DeleteVB_v2(plate);
}

INSTANTIATE_TEST_SUITE_P(OptionSizes, PickingDrawn, ::testing::ValuesIn(optionSizes),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
