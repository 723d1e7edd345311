// The window procedure driven with messages, as the message loop would deliver them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/board.h"
#include "state/game_state.h"
#include "shell/wnd_proc.h"
#include "tests/test_support.h"

namespace {

// Messages go straight to WndProc with a null window handle, and the handler acts on the shared
// game state.
struct InputTest : ProcessTest {
    static LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return WndProc(nullptr, message, wParam, lParam);
    }
    static void Key(WPARAM key) { Send(WM_KEYDOWN, key); }
};

// Shift is pressed and released with its own messages, as Windows sends them.
const WPARAM ShiftOn = 0x10000, ShiftOff = 0x20000;

// The two marker values stand for Shift being pressed and released; any other value is sent as a
// WM_KEYDOWN for that key.
void Type(const std::vector<WPARAM>& keys) {
    for (WPARAM k : keys) {
        if (k == ShiftOn)
            WndProc(nullptr, WM_KEYDOWN, VK_SHIFT, 0);
        else if (k == ShiftOff)
            WndProc(nullptr, WM_KEYUP, VK_SHIFT, 0);
        else
            WndProc(nullptr, WM_KEYDOWN, k, 0);
    }
}

TEST_F(InputTest, KeyToCharTable) {
    struct Case {
        WPARAM key;
        bool shift;
        char ch;
    };
    // Codes 0x6A to 0x7A (the keypad operators and F1 to F11) come back as the lower-case letter
    // with the same code, and Shift does not capitalise them (VK_SUBTRACT with Shift is still
    // 'm'); F12 at 0x7B gives 0.
    const Case cases[] = {
        {'A', false, 'a'},
        {'A', true, 'A'},
        {'Z', false, 'z'},
        {'1', false, '1'},
        {'9', true, '9'},
        {VK_NUMPAD0, false, '0'},
        {VK_NUMPAD9, true, '9'},
        {VK_DECIMAL, false, '.'},
        {VK_OEM_PERIOD, false, '.'},
        {0x2E /* Delete */, false, '.'},
        {VK_SPACE, false, ' '},
        {VK_BACK, false, 8},
        {VK_MULTIPLY, false, 'j'},
        {VK_ADD, false, 'k'},
        {0x6C, false, 'l'},
        {VK_SUBTRACT, true, 'm'},
        {VK_DIVIDE, false, 'o'},
        {VK_F1, false, 'p'},
        {0x78 /* F9 */, false, 'x'},
        {0x7A /* F11 */, false, 'z'},
        {VK_F12, false, 0},
        {VK_SHIFT, false, 0},
        {VK_ESCAPE, false, 0},
        {VK_RETURN, false, 0},
        {0xBC /* comma */, false, 0},
        {0x141, false, 'a'}, // only the low byte counts
        {0, false, 0},
    };
    for (const Case& c : cases) {
        // KeyToChar takes the Shift state from game.input rather than as an argument, so it is set
        // before each call.
        game.input.shiftDown = c.shift;
        EXPECT_EQ(KeyToChar(c.key), c.ch) << std::hex << c.key << " shift " << c.shift;
    }
}

TEST_F(InputTest, InitialsEntry) {
    struct Case {
        const char* name;
        std::vector<WPARAM> keys;
        const char* text;
        int length;
    };
    // Initials hold at most three characters, and "_" follows them while fewer than three have
    // been typed: "x_" after one, "abc" when full, "ab_" after a backspace.
    const Case cases[] = {
        {"lower case and a digit", {'A', 'B', '1'}, "ab1", 3},
        {"shift keeps capitals", {ShiftOn, 'A', 'B', ShiftOff, 'C'}, "ABc", 3},
        {"four letters keep three", {'A', 'B', 'C', 'D'}, "abc", 3},
        {"backspace after three", {'A', 'B', 'C', VK_BACK}, "ab_", 2},
        {"backspace on empty", {VK_BACK, VK_BACK}, "_", 0},
        {"backspace to empty", {'Q', VK_BACK}, "_", 0},
        {"one letter", {'X'}, "x_", 1},
        {"keys that type nothing", {VK_ESCAPE, VK_SHIFT, VK_RETURN, 0xBC}, "_", 0},
        {"keypad digit, keypad plus, F1", {VK_NUMPAD0 + 7, VK_ADD, VK_F1}, "7kp", 3},
        {"period and space", {VK_OEM_PERIOD, VK_SPACE}, ". _", 2},
        {"Delete types a period", {'A', 0x2E /* Delete */}, "a._", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh GameState, and zoom is set to 1.0 so that a keypad plus
        // which zoomed instead of typing would show.
        game = GameState();
        game.menu.menuScreen = EnterInitials;
        game.play.zoom = 1.0f;
        std::strcpy(game.menu.scoreInitials, "_");
        game.menu.scoreInitialsLength = 0;
        Type(c.keys);
        EXPECT_STREQ(game.menu.scoreInitials, c.text);
        EXPECT_EQ(game.menu.scoreInitialsLength, c.length);
        EXPECT_EQ(game.menu.menuScreen, EnterInitials); // Escape does not leave the screen
        EXPECT_EQ(game.play.zoom, 1.0f);                // the keypad keys type, not zoom
    }
}

TEST_F(InputTest, UserNameEntry) {
    struct Case {
        const char* name;
        std::vector<WPARAM> keys;
        std::string text;
    };
    // Twenty A's and then a B: the name holds at most 20 characters, so the B is dropped; a
    // backspace then frees one place for the C.
    std::vector<WPARAM> twentyOne(20, 'A');
    twentyOne.push_back('B');
    std::vector<WPARAM> fullThenBack = twentyOne;
    fullThenBack.push_back(VK_BACK);
    fullThenBack.push_back('C');
    const Case cases[] = {
        {"letters and top-row digits", {'J', 'O', '3'}, "jo3"},
        {"shift", {ShiftOn, 'J', ShiftOff, 'O'}, "Jo"},
        {"the 21st character is ignored", twentyOne, std::string(20, 'a')},
        {"backspace frees a place", fullThenBack, std::string(19, 'a') + "c"},
        {"space, keypad and punctuation type nothing",
         {'A', VK_SPACE, VK_NUMPAD0 + 1, VK_NUMPAD9, VK_DECIMAL, VK_OEM_PERIOD, VK_MULTIPLY, VK_ADD,
          0x2E /* Delete */, 'B'},
         "ab"},
        {"backspace on empty", {VK_BACK, VK_BACK, 'A'}, "a"},
        {"backspace", {'A', 'B', VK_BACK}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = GameState();
        game.menu.menuScreen = UploadScore;
        Type(c.keys);
        EXPECT_EQ(std::string(game.menu.userName), c.text);
        EXPECT_EQ(game.menu.userNameLength, (int)c.text.size());
        // Zoom stays at the fresh state's 0, so none of these keys zoomed while the name was being
        // typed.
        EXPECT_EQ(game.play.zoom, 0.0f);
    }
}

TEST_F(InputTest, EscapePausesAGameAndNothingElse) {
    // Only a running game (None) moves to Pause; Escape on Pause leaves it paused and does nothing
    // on the other menus.
    const std::pair<uint8_t, uint8_t> cases[] = {{None, Pause},
                                                 {Title, Title},
                                                 {Pause, Pause},
                                                 {HighScores, HighScores},
                                                 {Options, Options}};
    for (auto [before, after] : cases) {
        game.menu.menuScreen = (MenuScreen)before;
        Key(VK_ESCAPE);
        EXPECT_EQ(game.menu.menuScreen, after) << (int)before;
    }
}

TEST_F(InputTest, ZoomKeysAndWheelStepByAFifth) {
    struct Case {
        UINT message;
        WPARAM wParam;
        float zoom;
    };
    // The wheel delta is in the high word and each message moves the zoom one step of 0.2 whatever
    // its size; 0xFF88 (-120) and 0xFE20 (-480) zoom out, and the cases fix the forward limit
    // between 0x7D00 and 0x7D01.
    const Case cases[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), -0.2f},    // away from the player: nearer
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 0xFF88), 0.2f},  // towards the player: farther
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 720), -0.2f},    // one step whatever the turn
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 0x7D00), -0.2f}, // the largest forward delta
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 0x7D01), 0.2f},
        {WM_MOUSEWHEEL, MAKEWPARAM(5, 0xFE20), 0.2f}, // low word (buttons) ignored
        {WM_KEYDOWN, VK_ADD, -0.2f},
        {WM_KEYDOWN, VK_SUBTRACT, 0.2f},
        {WM_KEYDOWN, 'A', 0.0f},
    };
    // The zoom keys and the wheel act the same in a running game and on the title screen.
    const uint8_t screens[] = {None, Title};
    for (uint8_t screen : screens)
        for (const Case& c : cases) {
            game.menu.menuScreen = (MenuScreen)screen;
            game.play.zoom = 5.0f;
            // WndProc returns 0 for each of these messages, the 'A' key included.
            EXPECT_EQ(Send(c.message, c.wParam), 0);
            EXPECT_NEAR(game.play.zoom, 5.0f + c.zoom, 1e-6) << std::hex << c.wParam;
        }
}

TEST_F(InputTest, ShiftIsTrackedOnEveryScreen) {
    const uint8_t screens[] = {None, EnterInitials, UploadScore};
    for (uint8_t screen : screens) {
        game.menu.menuScreen = (MenuScreen)screen;
        // Only VK_SHIFT changes shiftDown: a key-up for 'A' leaves it set, and a key-up for
        // VK_SHIFT clears it.
        Key(VK_SHIFT);
        EXPECT_EQ(game.input.shiftDown, 1);
        Send(WM_KEYUP, 'A');
        EXPECT_EQ(game.input.shiftDown, 1);
        Send(WM_KEYUP, VK_SHIFT);
        EXPECT_EQ(game.input.shiftDown, 0);
    }
}

TEST_F(InputTest, LeftClickReachesTheBoardOnlyInABoardGame) {
    // Every cell is red except cell 0, so the "keep red" puzzle is not yet solved and a click
    // still reaches the board; the cursor hovers over cell (2,2,2).
    for (int i = 0; i < CellCount; ++i)
        game.play.cellColour[i] = GemRed;
    game.play.cellColour[0] = GemBlue; // a puzzle of keeping red that is not solved yet
    game.play.puzzleColour = GemRed;
    game.input.hoverCell[0] = game.input.hoverCell[1] = game.input.hoverCell[2] = 2;
    struct Case {
        uint8_t screen;
        int32_t type;
        bool selects;
    };
    // A click selects only in a running Classic or Puzzle game; ShipVuvo and every menu screen
    // ignore it.
    const Case cases[] = {{None, ClassicVuvo, true}, {None, PuzzleVuvo, true},
                          {None, ShipVuvo, false},   {Title, ClassicVuvo, false},
                          {Pause, FreeVuvo, false},  {UploadScore, ShipVuvo, false}};
    for (const Case& c : cases) {
        for (int i = 0; i < CellCount; ++i)
            game.play.cellSelected[i] = 0;
        game.menu.menuScreen = (MenuScreen)c.screen;
        game.play.gameType = (GameType)c.type;
        EXPECT_EQ(Send(WM_LBUTTONDOWN), 0);
        EXPECT_EQ(IsCellSelected(2, 2, 2), c.selects) << (int)c.screen << " " << c.type;
    }
}

TEST_F(InputTest, RightDragTurnsTheBoardAboutTheViewAxes) {
    // A 10-pixel drag turns the board by 0.1 rad; the matrices follow Direct3D's row-vector
    // layout, where a turn of -0.1 about Y is {{c,0,s},{0,1,0},{-s,0,c}}.
    const float c = std::cos(0.1f), s = std::sin(0.1f);
    struct Case {
        int dx, dy;
        float m[3][3];
    };
    const Case cases[] = {
        // Right by 10 pixels: -0.1 rad about the vertical axis.
        {10, 0, {{c, 0, s}, {0, 1, 0}, {-s, 0, c}}},
        // Down by 10 pixels: -0.1 rad about the horizontal axis.
        {0, 10, {{1, 0, 0}, {0, c, -s}, {0, s, c}}},
        {-10, 0, {{c, 0, -s}, {0, 1, 0}, {s, 0, c}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.dx << "," << k.dy);
        game = GameState();
        // The first update, made before the button goes down, only stores (300,200) as the
        // position the drag is measured from.
        SetTestCursor(true, 300, 200);
        UpdateBoardRotation(); // not dragging: only remembers the cursor
        Send(WM_RBUTTONDOWN);
        EXPECT_EQ(game.input.dragging, 1);
        SetTestCursor(true, 300 + k.dx, 200 + k.dy);
        UpdateBoardRotation();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) {
                // Only the upper 3 by 3 block turns; the fourth row and column stay as in the
                // identity matrix.
                float want = r < 3 && col < 3 ? k.m[r][col] : (r == col ? 1.0f : 0.0f);
                EXPECT_NEAR(game.play.boardMatrix.m[r][col], want, 1e-6) << r << "," << col;
            }
        D3DXMATRIX turned = game.play.boardMatrix;
        // A second update with the cursor unchanged leaves the matrix identical to the last bit,
        // so each update applies only the movement since the one before.
        UpdateBoardRotation(); // the cursor did not move again
        EXPECT_EQ(std::memcmp(&turned, &game.play.boardMatrix, sizeof turned), 0);

        Send(WM_RBUTTONUP);
        EXPECT_EQ(game.input.dragging, 0);
        SetTestCursor(true, 0, 0);
        // After the button is released, even a jump to (0,0) leaves the board as it was.
        UpdateBoardRotation(); // released: moving the cursor turns nothing
        EXPECT_EQ(std::memcmp(&turned, &game.play.boardMatrix, sizeof turned), 0);
    }
}

// In ShipVuvo, a drag of (80,30) sets the zoom to 0 and keeps the board matrix at identity.
TEST_F(InputTest, InZozoZaraADragHoldsTheBoardAndTheZoomAtRest) {
    game.play.gameType = ShipVuvo;
    game.menu.menuScreen = Title; // the right button works on the menus too
    game.play.zoom = 3.0f;
    SetTestCursor(true, 10, 10);
    UpdateBoardRotation();
    Send(WM_RBUTTONDOWN);
    EXPECT_EQ(game.input.dragging, 1);
    SetTestCursor(true, 90, 40);
    UpdateBoardRotation();
    EXPECT_EQ(game.play.zoom, 0.0f);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(game.play.boardMatrix.m[r][col], r == col ? 1.0f : 0.0f);
}

TEST_F(InputTest, AboutCommandShowsTheAboutBox) {
    BoxRecorder boxes;
    // BoxRecorder catches message boxes instead of showing them; IDM_ABOUT produces exactly one
    // box.
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0)), 0);
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0].text, "Vexlo Version 1.0");
    // An unknown command id adds no box.
    Send(WM_COMMAND, MAKEWPARAM(106, 0)); // unknown commands are left alone
    EXPECT_EQ(BoxRecorder::boxes.size(), 1u);
}

TEST_F(InputTest, AboutDialogProcedure) {
    struct Case {
        UINT message;
        WPARAM wParam;
        INT_PTR result;
    };
    // AboutDlgProc returns 1 for WM_INITDIALOG and for IDOK or IDCANCEL, and 0 for every other
    // message in this table, Escape included.
    const Case cases[] = {{WM_INITDIALOG, 0, 1}, {WM_COMMAND, IDOK, 1}, {WM_COMMAND, IDCANCEL, 1},
                          {WM_COMMAND, 3, 0},    {WM_PAINT, 0, 0},      {WM_KEYDOWN, VK_ESCAPE, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AboutDlgProc(nullptr, c.message, c.wParam, 0), c.result)
            << c.message << " " << c.wParam;
    BoxRecorder boxes; // answers OK
    // The recorder answers the dialog with OK, so DialogBox returns IDOK.
    EXPECT_EQ(DialogBox(nullptr, 103, nullptr, AboutDlgProc), IDOK);
}

TEST_F(InputTest, DestroyPostsQuit) {
    // WM_DESTROY leaves a WM_QUIT with exit code 0 in the thread's message queue, which
    // PeekMessage then removes.
    EXPECT_EQ(Send(WM_DESTROY), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

} // namespace
