// Playing with the keyboard on a real context: arrows light the buttons and gems the picking
// finds there, Return and Space press them as a click would, the pointer follows its gem and
// gives the cursor back to the mouse. Keys go through the real message loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/selection.h"
#include "platform/clock.h"
#include "shell/app.h"
#include "tests/test_support.h"
#include "state/game_state.h"

namespace {

void KeyDown(WPARAM vk) {
    PostMessage(game.process.hWnd, WM_KEYDOWN, vk, 0);
}
void KeyUp(WPARAM vk) {
    PostMessage(game.process.hWnd, WM_KEYUP, vk, 0);
}
// A tap, and two frames for the pointer's step and the frame that shows it.
void Tap(WPARAM vk) {
    KeyDown(vk);
    KeyUp(vk);
    RunLoopFrames(2);
}
void Taps(const std::vector<WPARAM>& keys) {
    for (WPARAM k : keys)
        Tap(k);
}

int HoverIndex() {
    const int32_t* h = game.input.hoverCell;
    return h[0] < 0 ? -1 : CellIndex(h[0], h[1], h[2]);
}

int GemCount() {
    int n = 0;
    for (int i = 0; i < CellCount; ++i)
        n += game.play.cellColour[i] != GemEmpty;
    return n;
}

struct MenuCase {
    const char* name;
    uint8_t screen;
    std::vector<WPARAM> keys;
    uint8_t lit; // hoverButton after the keys
};

using KeyPointer = ProcessTest;

// Each row starts on its screen with nothing lit.
TEST_F(KeyPointer, ArrowsAndTabLightTheButtonTheCursorWouldHover) {
    const MenuCase cases[] = {
        {"first arrow lights the top button", Title, {VK_DOWN}, 0},
        {"first Tab lights the top button", Title, {VK_TAB}, 0},
        {"down steps down the column", Title, {VK_DOWN, VK_DOWN, VK_DOWN}, 2},
        {"up from the top stays", Title, {VK_DOWN, VK_UP}, 0},
        {"left and right lead nowhere in a column",
         Title,
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT},
         1},
        {"Tab walks the reading order", TitleMore, {VK_TAB, VK_TAB, VK_TAB}, 2},
        {"Tab wraps at the end", Pause, {VK_TAB, VK_TAB, VK_TAB}, 0},
        {"bottom buttons: right then left", IntroClassic, {VK_RIGHT, VK_RIGHT}, 1},
        {"high scores: the top button first", HighScores, {VK_DOWN}, 6},
        {"high scores: down into the first row", HighScores, {VK_DOWN, VK_DOWN}, 0},
        {"high scores: the overlapping second row", HighScores, {VK_DOWN, VK_DOWN, VK_DOWN}, 3},
        {"high scores: across the second row",
         HighScores,
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT},
         5},
        {"options: down the particle levels", Options, {VK_TAB, VK_DOWN, VK_DOWN}, 4},
        {"options: right from Save to Cancel",
         Options,
         {VK_TAB, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT},
         1},
        {"upload: arrows work beside the text field", UploadScore, {VK_DOWN, VK_DOWN}, 1},
        {"an introduction: the first arrow lights Play!", IntroShip, {VK_DOWN}, 1},
        {"an introduction: the first Tab lights Play!", IntroPuzzle, {VK_TAB}, 1},
        {"an introduction: Tab from Play! goes round to Back", IntroFree, {VK_TAB, VK_TAB}, 0},
        {"the daily introduction: the first arrow lights Play!", IntroDaily, {VK_UP}, 1},
        {"the daily introduction: left of Play! is today's table", IntroDaily, {VK_UP, VK_LEFT}, 2},
        {"initials: the first arrow lights Continue", EnterInitials, {VK_UP}, 0},
        {"upload: the first arrow lights Upload!", UploadScore, {VK_LEFT}, 0},
    };
    FakeClock clock;
    RunningGame g("keys_menu_table");
    ASSERT_TRUE(g.started);
    for (const MenuCase& c : cases) {
        game.menu.menuScreen = (MenuScreen)c.screen;
        RunLoopFrames(2); // the new screen is drawn and the pointer lets go of the old one
        Taps(c.keys);
        EXPECT_EQ(game.menu.hoverButton, c.lit) << c.name;
        EXPECT_EQ(game.keys.litButton, c.lit) << c.name;
        SetTestCursor(true, -100, -100); // the mouse takes over: nothing lit for the next row
        RunLoopFrames(1);
    }
}

// On every screen, each button the pointer can reach is the one the picking finds under it.
TEST_F(KeyPointer, EveryButtonTheKeysReachIsTheHoveredOne) {
    const uint8_t screens[] = {Title,     TitleMore,    HighScores,  EnterInitials, Pause,
                               HelpAbout, IntroClassic, UploadScore, Options,       IntroDaily};
    FakeClock clock;
    RunningGame g("keys_every_button");
    ASSERT_TRUE(g.started);
    for (uint8_t screen : screens) {
        game.menu.menuScreen = (MenuScreen)screen;
        RunLoopFrames(2);
        int buttons = game.keys.buttonCount;
        ASSERT_GT(buttons, 0) << (int)screen;
        std::vector<bool> seen(16);
        for (int i = 0; i < buttons; ++i) {
            Tap(VK_TAB);
            ASSERT_NE(game.menu.hoverButton, 255) << (int)screen;
            EXPECT_EQ(game.menu.hoverButton, game.keys.litButton) << (int)screen;
            seen[game.menu.hoverButton] = true;
        }
        for (int i = 0; i < buttons; ++i)
            EXPECT_TRUE(seen[game.keys.buttons[i].index]) << (int)screen << " button " << i;
    }
}

// Escape on a menu is the screen's way back, as a gamepad's B; where there is none it does
// nothing. During a game it pauses, and a held Escape's repeats do not resume at once.
TEST_F(KeyPointer, EscapeOnAMenuIsTheWayBack) {
    const struct {
        uint8_t screen, after;
    } cases[] = {
        {IntroShip, Title},      {TitleMore, Title},
        {HighScores, TitleMore}, {HelpAbout, TitleMore},
        {Options, HelpAbout},    {UploadScore, HighScores},
        {Title, Title},          {EnterInitials, EnterInitials},
        {IntroDaily, Title},
    };
    FakeClock clock;
    RunningGame g("keys_escape_back");
    ASSERT_TRUE(g.started);
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.screen);
        game.menu.menuScreen = (MenuScreen)c.screen;
        RunLoopFrames(2);
        Tap(VK_ESCAPE);
        RunLoopFrames(2);
        EXPECT_EQ(game.menu.menuScreen, c.after);
    }
    StartGame(ClassicVuvo);
    RunLoopFrames(2);
    KeyDown(VK_ESCAPE);
    RunLoopFrames(3);
    ASSERT_EQ(game.menu.menuScreen, Pause);
    KeyDown(VK_ESCAPE); // the key's repeat
    RunLoopFrames(3);
    EXPECT_EQ(game.menu.menuScreen, Pause);
    KeyUp(VK_ESCAPE);
    Tap(VK_ESCAPE); // a new press: "Keep playing!"
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.menuScreen, None);
}

TEST_F(KeyPointer, ReturnAndSpacePressLikeAClick) {
    FakeClock clock;
    RunningGame g("keys_press");
    ASSERT_TRUE(g.started);
    RunLoopFrames(1);
    Tap(VK_RETURN); // nothing lit: nothing pressed
    EXPECT_EQ(game.menu.menuScreen, Title);
    Taps({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE}); // "More..."
    EXPECT_EQ(game.menu.menuScreen, TitleMore);
    EXPECT_EQ(game.menu.hoverButton, 255); // a new screen starts with nothing lit
    Taps({VK_UP, VK_RETURN});              // the first arrow lights the top button: "Zozo Zara"
    EXPECT_EQ(game.menu.menuScreen, IntroShip);
    Taps({VK_LEFT, VK_LEFT, VK_RETURN}); // the first arrow lights "Play!", the next "Back"
    EXPECT_EQ(game.menu.menuScreen, Title);
}

TEST_F(KeyPointer, KeysTypedFastStillActOnWhatEachStepLit) {
    FakeClock clock;
    RunningGame g("keys_burst");
    ASSERT_TRUE(g.started);
    RunLoopFrames(1);
    // All queued before one frame is drawn, as xdotool types them.
    for (WPARAM k : {VK_DOWN, VK_DOWN, VK_RETURN, VK_RIGHT, VK_RIGHT, VK_RETURN}) {
        KeyDown(k);
        KeyUp(k);
    }
    RunLoopFrames(12);
    // "Free Vuvo"; on the next screen the first arrow lights "Play!", the second stays there.
    EXPECT_EQ(game.menu.menuScreen, None);
    EXPECT_EQ(game.play.gameType, FreeVuvo);
}

TEST_F(KeyPointer, KeyRepeatMovesOneStepPerRepeat) {
    FakeClock clock;
    RunningGame g("keys_repeat");
    ASSERT_TRUE(g.started);
    RunLoopFrames(1);
    for (int i = 0; i < 4; ++i) {
        KeyDown(VK_DOWN); // held: repeats arrive as further key-downs
        RunLoopFrames(2);
    }
    KeyUp(VK_DOWN);
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.hoverButton, 3);
}

TEST_F(KeyPointer, TextScreensTypeAsBeforeAndReturnPressesTheFirstButton) {
    FakeClock clock;
    RunningGame g("keys_text");
    ASSERT_TRUE(g.started);
    game.menu.menuScreen = EnterInitials;
    strcpy(game.menu.scoreInitials, "_");
    game.menu.scoreInitialsLength = 0;
    RunLoopFrames(1);
    Taps({'A', VK_SPACE, 'B'});
    EXPECT_STREQ(game.menu.scoreInitials, "a b");
    EXPECT_EQ(game.menu.menuScreen, EnterInitials); // Space typed, it pressed nothing
    Tap(VK_RETURN);
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.menuScreen, UploadScore); // "Continue"

    Taps({VK_SPACE, 'C'});
    EXPECT_STREQ(game.menu.userName, "c"); // Space types nothing here, nor presses
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
    Taps({VK_DOWN, VK_DOWN, VK_RETURN}); // the lit "Don't upload"
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.menuScreen, HighScores);
}

TEST_F(KeyPointer, MovingTheMouseTakesTheCursorBack) {
    FakeClock clock;
    RunningGame g("keys_mouse_back");
    ASSERT_TRUE(g.started);
    RunLoopFrames(1);
    Taps({VK_DOWN, VK_DOWN});
    EXPECT_EQ(game.menu.hoverButton, 1);
    SetTestCursor(true, 5, 5); // the mouse moves to a corner
    PostMessage(game.process.hWnd, WM_MOUSEMOVE, 0, 0);
    RunLoopFrames(2);
    EXPECT_EQ(game.menu.hoverButton, 255);
    EXPECT_EQ(game.keys.active, 0);
    Tap(VK_RETURN); // nothing is lit any more
    EXPECT_EQ(game.menu.menuScreen, Title);
    Tap(VK_DOWN); // the next arrow starts again at the top
    EXPECT_EQ(game.menu.hoverButton, 0);
}

void StartClassicWithKeys() {
    RunLoopFrames(1);
    Taps({VK_DOWN, VK_RETURN, VK_RIGHT, VK_RIGHT, VK_RETURN}); // "Dadover Ovod", "Play!"
    ASSERT_EQ(game.menu.menuScreen, None);
    ASSERT_EQ(game.play.gameType, ClassicVuvo);
}

TEST_F(KeyPointer, ArrowsAndReturnPlayAGameOfDadoverOvod) {
    FakeClock clock;
    RunningGame g("keys_board_game");
    ASSERT_TRUE(g.started);
    StartClassicWithKeys();
    RunLoopFrames(1);
    EXPECT_EQ(HoverIndex(), -1); // nothing lit until the first arrow

    Tap(VK_RIGHT); // the gem nearest the middle: the centre of the front face
    EXPECT_EQ(HoverIndex(), CellIndex(2, 2, 4));
    EXPECT_EQ(game.keys.litCell, CellIndex(2, 2, 4));
    Tap(VK_RIGHT); // the picture's right is the board's -x
    EXPECT_EQ(HoverIndex(), CellIndex(1, 2, 4));
    Tap(VK_UP);
    EXPECT_EQ(HoverIndex(), CellIndex(1, 1, 4));
    // Left walks gem by gem (through gaps to gems further back, too) to the left edge of the
    // picture, where a further Left stays.
    bool stopped = false;
    for (int i = 0; i < 15 && !stopped; ++i) {
        int lit = game.keys.litCell;
        float x = game.keys.aimX;
        Tap(VK_LEFT);
        EXPECT_EQ(HoverIndex(), game.keys.litCell);
        EXPECT_LE(game.keys.aimX, x);
        stopped = game.keys.litCell == lit;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(game.keys.litCell / 25, 4); // the column of x = 4 is the picture's left

    int before = GemCount(), lit = game.keys.litCell;
    Tap(VK_RETURN);
    EXPECT_TRUE(game.play.cellSelected[lit]);
    Tap(VK_SPACE);
    EXPECT_LT(GemCount(), before);
    EXPECT_GT(game.play.scoreState.score, 0);
    // The light moved on to a remaining gem near the destroyed one and stays on what it shows.
    RunLoopFrames(3);
    ASSERT_GE(game.keys.litCell, 0);
    EXPECT_NE(game.play.cellColour[game.keys.litCell], GemEmpty);
    EXPECT_EQ(HoverIndex(), game.keys.litCell);
}

TEST_F(KeyPointer, ShiftArrowsTurnTheCubeWhileHeldAndTheLightFollows) {
    FakeClock clock;
    RunningGame g("keys_turn");
    ASSERT_TRUE(g.started);
    StartClassicWithKeys();
    Tap(VK_DOWN);
    D3DXMATRIX start = game.play.boardMatrix;
    KeyDown(VK_SHIFT);
    KeyDown(VK_RIGHT);
    RunLoopFrames(20);
    D3DXMATRIX turned = game.play.boardMatrix;
    EXPECT_GT(std::fabs(turned.m[0][2] - start.m[0][2]), 0.1f);
    KeyUp(VK_RIGHT);
    RunLoopFrames(3);
    D3DXMATRIX stopped = game.play.boardMatrix;
    RunLoopFrames(5);
    EXPECT_EQ(std::memcmp(&stopped, &game.play.boardMatrix, sizeof stopped), 0);
    // The light still sits on a gem the picture shows under the pointer.
    EXPECT_EQ(HoverIndex(), game.keys.litCell);

    // A key held while the window loses the focus does not stay held.
    KeyDown(VK_LEFT);
    RunLoopFrames(2);
    PostMessage(game.process.hWnd, WM_KILLFOCUS, 0, 0);
    RunLoopFrames(2);
    D3DXMATRIX unfocused = game.play.boardMatrix;
    RunLoopFrames(5);
    EXPECT_EQ(std::memcmp(&unfocused, &game.play.boardMatrix, sizeof unfocused), 0);
}

TEST_F(KeyPointer, MainRowPlusAndMinusZoomOutsideTheTextFields) {
    FakeClock clock;
    RunningGame g("keys_zoom");
    ASSERT_TRUE(g.started);
    StartClassicWithKeys();
    float start = game.play.zoom;
    Tap(VK_OEM_PLUS);
    EXPECT_FLOAT_EQ(game.play.zoom, start - 0.2f);
    Taps({VK_OEM_MINUS, VK_OEM_MINUS});
    EXPECT_FLOAT_EQ(game.play.zoom, start + 0.2f);
    game.menu.menuScreen = UploadScore;
    Tap(VK_OEM_MINUS);
    EXPECT_FLOAT_EQ(game.play.zoom, start + 0.2f);
}

TEST_F(KeyPointer, EscapeDuringAGamePausesAndTheKeysResumeIt) {
    FakeClock clock;
    RunningGame g("keys_pause");
    ASSERT_TRUE(g.started);
    StartClassicWithKeys();
    Tap(VK_DOWN);
    Tap(VK_ESCAPE);
    EXPECT_EQ(game.menu.menuScreen, Pause);
    EXPECT_EQ(game.menu.hoverButton, 255);
    Taps({VK_DOWN, VK_RETURN}); // "Keep playing!"
    EXPECT_EQ(game.menu.menuScreen, None);
    RunLoopFrames(1);
    EXPECT_EQ(HoverIndex(), -1); // back in the game, nothing lit until an arrow
}

} // namespace
