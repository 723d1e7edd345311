// The pick ray: built from the cursor 10 pixels below its hot spot, through the game camera and a
// lens of the options' size. Without a device (as here) the cursor is measured against the
// options' size; the drawn back buffer's case is tested on a real context. Tested against a
// triangle whose edge falls on a known pixel row.
#include <gtest/gtest.h>

#include <cmath>

#include "state/game_state.h"
#include "game/picking.h"
#include "tests/test_support.h"

namespace {

// A large triangle in the plane z = 0 whose top edge is the horizontal line y = top.
TriangleRecord BelowTheLine(float top) {
    TriangleRecord t = {};
    t.corners[0] = D3DXVECTOR3{-50, top, 0};
    t.corners[1] = D3DXVECTOR3{50, top, 0};
    t.corners[2] = D3DXVECTOR3{0, top - 50, 0};
    return t;
}

// The pixel row, in the options' size, on which world height y of the plane z = 0 is seen.
float RowOf(float y) {
    float ys = 1.0f / std::tan(0.7853982f / 2);
    return (1 - y * ys / 5) * 0.5f * (float)game.options.screenHeight;
}

struct PickCase {
    const char* name;
    int width, height;     // options
    float cursorAboveEdge; // pixels between the cursor and the edge's row, in the options' size
    bool hit;
};

const PickCase pickCases[] = {
    {"eight_above_reaches_down_two_pixels", 800, 600, 8, true},
    {"twelve_above_stops_two_short", 800, 600, 12, false},
    {"cursor_on_the_edge_row_picks_below_it", 800, 600, 0, true},
    {"larger_options_same_rule", 1024, 768, 8, true},
    {"larger_options_short", 1024, 768, 12, false},
    {"small_options_same_rule", 400, 300, 7, true},
    {"small_options_short", 400, 300, 13, false},
};

class PickRayRule : public ProcessTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickRayRule, ThePickPointIsTenPixelsBelowTheCursor) {
    const PickCase& c = GetParam();
    game.options.screenWidth = c.width;
    game.options.screenHeight = c.height;
    const float top = 0.5f;
    float row = RowOf(top);
    SetTestCursor(true, c.width / 2, (int)std::lround(row - c.cursorAboveEdge));
    PickHit hit = PickTriangle(BelowTheLine(top), D3DXVECTOR3{0, 0, 0}, D3DXVECTOR3{0, 0, 0});
    SetTestCursor(false);
    EXPECT_EQ(hit.hit != 0, c.hit);
    if (c.hit) {
        EXPECT_NEAR(hit.distance, 4.0f, 0.05f); // eye at z = -5, the ray starts one unit on
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PickRayRule, ::testing::ValuesIn(pickCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Picking = ProcessTest;

// A quad is its triangle fan; its own position and the caller's extra offset both move it.
TEST_F(Picking, QuadsAreTestedAsTheirFanAtTheirPlace) {
    QuadVertex v[4] = {{0, 0, 0, 0, 1, 0, 0, 1},
                       {0, 0.4f, 0, 0, 1, 0, 0, 0},
                       {1.5f, 0.4f, 0, 0, 1, 0, 1, 0},
                       {1.5f, 0, 0, 0, 1, 0, 1, 1}};
    IDirect3DVertexBuffer9 vb = {std::vector<uint8_t>((uint8_t*)v, (uint8_t*)(v + 4)), 0};
    QuadRecord quad;
    quad.g_pVB = &vb;
    quad.vertexCount = 4;
    quad.position = D3DXVECTOR3{-0.75f, -0.2f, 0}; // centred on the screen
    const D3DXVECTOR3 none = {0, 0, 0};
    SetTestCursor(true, 400, 290);
    EXPECT_TRUE(PickQuad(quad, none, none).hit);
    EXPECT_FALSE(PickQuad(quad, D3DXVECTOR3{2, 0, 0}, none).hit);
    quad.vertexCount = 2; // not even a triangle
    EXPECT_FALSE(PickQuad(quad, none, none).hit);
    SetTestCursor(false);
}

} // namespace
