// The game frame on a real context: the cube drawn under its lights, the gem under the cursor
// found by picking, and a whole small game driven through the main loop like a player.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/sound_requests.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "game/hud.h"
#include "game/mode_end.h"
#include "state/game_state.h"
#include "game/picking.h"
#include "game/selection.h"
#include "platform/clock.h"
#include "shell/app.h"
#include "shell/run_frame.h"
#include "tests/test_support.h"

namespace {

// Where a point of the board is drawn: through the game camera and the options' lens into the
// back buffer, which is the client area of a window of the options' outer size.
POINT ScreenOf(D3DXVECTOR3 p) {
    D3DXMATRIX board = game.play.boardMatrix, push, view, proj, all;
    D3DXMatrixMultiply(&all, &board, D3DXMatrixTranslation(&push, 0, 0, game.play.zoom));
    const D3DXVECTOR3 up = {0, 1, 0};
    D3DXMatrixLookAtLH(&view, &game.process.camera.eye, &game.process.camera.lookAt, &up);
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4,
                               (float)game.options.screenWidth / game.options.screenHeight, 1, 100);
    D3DXMatrixMultiply(&all, &all, &view);
    D3DXMatrixMultiply(&all, &all, &proj);
    D3DXVECTOR3 s;
    D3DXVec3TransformCoord(&s, &p, &all);
    const IDirect3DDevice9* d = game.process.engine->g_pd3dDevice;
    return POINT{(int)((s.x + 1) * 0.5f * d->backBufferWidth),
                 (int)((1 - s.y) * 0.5f * d->backBufferHeight)};
}

// Puts the pick point (10 pixels below the cursor) on a cell's centre.
void AimAt(int x, int y, int z) {
    POINT p = ScreenOf(CellWorldPosition(x, y, z));
    SetTestCursor(true, p.x, p.y - 10);
}

void ExpectHover(int x, int y, int z) {
    EXPECT_EQ(game.input.hoverCell[0], x);
    EXPECT_EQ(game.input.hoverCell[1], y);
    EXPECT_EQ(game.input.hoverCell[2], z);
}

void EmptyBoard() {
    for (int i = 0; i < CellCount; ++i)
        game.play.cellColour[i] = GemEmpty;
    ResetSources();
}

void Click() {
    PostMessage(game.process.hWnd, WM_LBUTTONDOWN, 0, 0);
}

using BoardFrame = ProcessTest;

TEST_F(BoardFrame, ADealtBoardReadsAsACubeOfLitGems) {
    RunningGame g("board_screenshot");
    ASSERT_TRUE(g.started);
    StartGame(ClassicVuvo);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(g.Screenshot("board_frame.png"));
    // The middle of the screen is a gem, lit, not the black clear colour; the corners are not.
    EXPECT_NE(g.Pixel(400, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(g.Pixel(400, 590) & 0xFFFFFF, 0u);
}

TEST_F(BoardFrame, TheGemUnderThePickPointIsHovered) {
    RunningGame g("board_pick");
    ASSERT_TRUE(g.started);
    StartGame(ClassicVuvo);
    AimAt(2, 2, 4); // the front layer faces the camera
    RunFrame();
    ExpectHover(2, 2, 4);

    // Along the same ray the next gem back is found once the front one is gone.
    game.play.cellColour[CellIndex(2, 2, 4)] = GemEmpty;
    RunFrame();
    ExpectHover(2, 2, 3);

    AimAt(0, 4, 4);
    RunFrame();
    ExpectHover(0, 4, 4);

    SetTestCursor(true, 5, 5);
    RunFrame();
    ExpectHover(-1, -1, -1);
}

TEST_F(BoardFrame, TheRayFollowsTheDrawnPictureWhateverTheOptionsSize) {
    RunningGame g("board_pick_size");
    ASSERT_TRUE(g.started);
    StartGame(ClassicVuvo);
    // The same aspect, a different size than the 800 × 600 window: the picture still fills the
    // back buffer, and the ray is built from the back buffer.
    game.options.screenWidth = 1000;
    game.options.screenHeight = 750;
    AimAt(4, 2, 4);
    RunFrame();
    ExpectHover(4, 2, 4);
}

TEST_F(BoardFrame, ASmallGameSelectDestroySlideScore) {
    FakeClock clock;
    RunningGame g("board_small_game");
    ASSERT_TRUE(g.started);
    StartGame(ClassicVuvo);
    EmptyBoard();
    for (int x = 1; x <= 3; ++x)
        game.play.cellColour[CellIndex(x, 2, 4)] = GemBlue;
    game.play.cellColour[CellIndex(2, 2, 0)] = GemRed;

    AimAt(3, 2, 4);
    RunLoopFrames(1);
    ExpectHover(3, 2, 4);
    Click();
    RunLoopFrames(1);
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(IsCellSelected(x, 2, 4), 1) << x;

    AimAt(1, 2, 4); // any gem of the group destroys it
    RunLoopFrames(1);
    Click();
    RunLoopFrames(1);
    EXPECT_EQ(game.play.scoreState.score, 5);
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(CellColour(x, 2, 4), GemEmpty) << x;
    // The red gem walked to the centre and is seen sliding over its last step.
    EXPECT_EQ(CellColour(2, 2, 2), GemRed);
    EXPECT_EQ(game.play.cellSource[CellIndex(2, 2, 2)].z, 1);
    EXPECT_GT(game.play.collapseSlide, 0.0f);

    RunLoopFrames(120); // about two seconds
    EXPECT_EQ(game.play.collapseSlide, 0.0f);
    EXPECT_EQ(game.play.scoreState.shownScore, 5);
    EXPECT_EQ(game.menu.menuScreen, None);
}

// The brightness of a gem's picture: the sum of red, green and blue around its centre.
int Brightness(int x, int y, int z) {
    POINT p = ScreenOf(CellWorldPosition(x, y, z));
    int sum = 0;
    for (int j = -3; j <= 3; ++j)
        for (int i = -3; i <= 3; ++i) {
            uint32_t c = 0;
            game.process.engine->g_pd3dDevice->ReadBackBuffer(p.x + i, p.y + j, 1, 1, &c);
            sum += (int)((c >> 16) & 0xFF) + (int)((c >> 8) & 0xFF) + (int)(c & 0xFF);
        }
    return sum;
}

// The gem the keys have lit pulses with a glow of its own: all through the pulse brighter than a
// plain gem and dimmer than a selected one, so a lone lit gem never looks selected. Lit within
// the selection, it dips under its group's glow and rises over it.
TEST_F(BoardFrame, TheKeyboardsLitGemIsMarkedApartFromTheSelection) {
    RunningGame g("board_key_lit");
    ASSERT_TRUE(g.started);
    SetFakeClock(true, 400000);
    StartGame(ClassicVuvo);
    game.options.renderBackground = 0;
    EmptyBoard();
    for (int x : {0, 2, 4})
        game.play.cellColour[CellIndex(x, 2, 4)] = GemBlue;
    game.play.cellSelected[CellIndex(4, 2, 4)] = 1;
    game.keys.active = 1;
    game.keys.litCell = (int16_t)CellIndex(2, 2, 4);
    SetTestCursor(true, -100, -100);
    for (uint32_t phase : {0u, 250u, 500u, 750u}) {
        SCOPED_TRACE(phase);
        SetFakeClock(true, 400000 + phase);
        RunFrame();
        const int plain = Brightness(0, 2, 4), lit = Brightness(2, 2, 4);
        const int selected = Brightness(4, 2, 4);
        EXPECT_GT(lit, plain + 500) << plain << " " << lit << " " << selected;
        EXPECT_LT(lit, selected - 500) << plain << " " << lit << " " << selected;
    }
    game.play.cellSelected[CellIndex(2, 2, 4)] = 1;
    SetFakeClock(true, 400000);
    RunFrame();
    EXPECT_LT(Brightness(2, 2, 4), Brightness(4, 2, 4) - 500);
    SetFakeClock(true, 400500);
    RunFrame();
    EXPECT_GT(Brightness(2, 2, 4), Brightness(4, 2, 4) + 500);
}

// The last gems go: "Board cleared!" shows over the board with the last burst for two seconds;
// then a score that beats a table entry asks for initials, drawing nothing more.
TEST_F(BoardFrame, EndOfGameWithAQualifyingScoreOpensTheInitials) {
    RunningGame g("board_end_initials");
    ASSERT_TRUE(g.started);
    SetFakeClock(true, 300000);
    StartGame(ClassicVuvo);
    EmptyBoard();
    game.play.cellColour[CellIndex(2, 2, 4)] = GemGreen;
    for (int i = 0; i < 10; ++i)
        game.menu.scoreTable.scores[i] = 0;
    SelectGroup(2, 2, 4);
    DestroySelection();
    IDirect3DDevice9* d = game.process.engine->g_pd3dDevice;
    RunFrame();
    EXPECT_EQ(game.menu.menuScreen, None);
    EXPECT_EQ(ModeLineText(), "Board cleared!");
    EXPECT_EQ(game.play.cellDestroyed[CellIndex(2, 2, 4)], 0); // its burst played
    AdvanceFakeClock(outcomeShownMs - 1);
    RunFrame();
    EXPECT_EQ(game.menu.menuScreen, None);
    AdvanceFakeClock(1);
    d->presentedFrame.clear();
    RunFrame();
    EXPECT_EQ(game.menu.menuScreen, EnterInitials);
    EXPECT_STREQ(game.menu.scoreInitials, "_");
    EXPECT_EQ(game.menu.scoreInitialsLength, 0);
    EXPECT_TRUE(d->presentedFrame.empty()); // nothing presented this turn
}

// Equal to the lowest entry beats nothing: after the outcome the upload question follows, and the
// frame still plays.
TEST_F(BoardFrame, EndOfGameWithAnEqualScoreGoesToTheUpload) {
    RunningGame g("board_end_upload");
    ASSERT_TRUE(g.started);
    SetFakeClock(true, 300000);
    StartGame(ClassicVuvo);
    EmptyBoard();
    game.play.cellColour[CellIndex(2, 2, 4)] = GemGreen;
    for (int i = 0; i < 10; ++i)
        game.menu.scoreTable.scores[i] = 100 - i * 11; // lowest 1
    game.menu.uploadStatus = 7;
    SelectGroup(2, 2, 4);
    DestroySelection(); // one gem: 1 point
    IDirect3DDevice9* d = game.process.engine->g_pd3dDevice;
    RunFrame();
    EXPECT_EQ(game.menu.menuScreen, None);
    AdvanceFakeClock(outcomeShownMs);
    d->presentedFrame.clear();
    RunFrame();
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
    EXPECT_EQ(game.menu.uploadStatus, 0);
    EXPECT_FALSE(d->presentedFrame.empty());
}

// Seven gems destroyed: the next board frame plays seven shatter sounds and clears the markers.
TEST_F(BoardFrame, EachDestroyedGemSoundsOnceInTheNextFrame) {
    RunningGame g("board_shatter_sounds");
    ASSERT_TRUE(g.started);
    StartGame(ClassicVuvo);
    EmptyBoard();
    for (int x = 0; x < 5; ++x)
        game.play.cellColour[CellIndex(x, 0, 4)] = GemYellow;
    game.play.cellColour[CellIndex(0, 1, 4)] = game.play.cellColour[CellIndex(4, 1, 4)] = GemYellow;
    game.play.cellColour[CellIndex(2, 2, 2)] = GemRed; // keeps the game going
    SelectGroup(0, 0, 4);
    DestroySelection();
    static int shatters;
    shatters = 0;
    SetSoundRecorder(
        [](const SoundRequest& r) { shatters += r.slot == GemShatterSound && r.looped == 0; });
    RunFrame();
    EXPECT_EQ(shatters, 7);
    for (int i = 0; i < CellCount; ++i)
        EXPECT_EQ(game.play.cellDestroyed[i], 0) << i;
    RunFrame();
    EXPECT_EQ(shatters, 7);
}

} // namespace
