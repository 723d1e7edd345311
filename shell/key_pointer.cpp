// The keyboard and gamepad pointer: steps between the buttons and gems the last frame drew,
// presses by posting a left click to the message queue, turns the cube while keys are held.
// Depends on the front end's button numbers, the board's picking and the message queue.
#include "shell/key_pointer.h"

#include <cmath>

#include "frontend/menu.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "game/picking.h"
#include "shell/key_navigation.h"
#include "state/game_state.h"

// Held keys turn the cube as a right-drag of this many pixels a second would.
static const float turnPixelsPerSecond = 150.0f;
// Gems tried per step before the pointer stays where it is: a gem hidden behind nearer ones
// cannot be hovered, so the next one in line is tried.
static const int maxGemTries = 24;
// Far off every button and gem: where the pointer waits on a new screen until the next arrow.
static const int parkedCursor = -10000;

static KeyPointerState& keys = game.keys;

static bool TextEntryScreen() {
    return game.menu.menuScreen == EnterInitials || game.menu.menuScreen == UploadScore;
}

static bool BoardShown() {
    return game.menu.menuScreen == None && game.play.gameType != ShipVuvo;
}

static bool SeaShown() {
    return game.menu.menuScreen == None && game.play.gameType == ShipVuvo;
}

static void Enqueue(KeyAction action) {
    if (keys.actionCount < MaxKeyActions) keys.actions[keys.actionCount++] = action;
}

// A press that must come right after the step that aims it.
static void EnqueueNext(KeyAction action) {
    if (keys.actionCount == MaxKeyActions) --keys.actionCount;
    for (int i = keys.actionCount; i > 0; --i)
        keys.actions[i] = keys.actions[i - 1];
    keys.actions[0] = action;
    ++keys.actionCount;
}

static void Aim(NavSpot spot) {
    keys.active = 1;
    keys.aimX = spot.x, keys.aimY = spot.y;
    SetKeyboardCursor((int)std::lround(spot.x), (int)std::lround(spot.y));
}

static void Unlight() {
    keys.litButton = NoButton;
    keys.litCell = -1;
    keys.aiming = 0;
}

static void Park() {
    Unlight();
    SetKeyboardCursor(parkedCursor, parkedCursor);
}

// A button pressed where the pointer is, posted to the message queue like the mouse's own
// presses: the window procedure handles it on the next dispatch, as it does real input.
static void PostButton(UINT message) {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(game.process.hWnd, &at);
    PostMessage(game.process.hWnd, message, 0, MAKELPARAM((unsigned)at.x, (unsigned)at.y));
}

// Exactly what a left click does.
static void Click() {
    PostButton(WM_LBUTTONDOWN);
}

// A right click, pressed and let go: the armed power-up in Zozo Zara.
static void RightClick() {
    PostButton(WM_RBUTTONDOWN);
    PostButton(WM_RBUTTONUP);
}

// --- menus ---

// The way back on each screen, for Escape and a gamepad's B; NoButton where there is none.
static uint8_t BackButtonOf(MenuScreen screen) {
    switch (screen) {
    case TitleMore: return 4;  // "...Back"
    case HighScores: return 5; // "Back"
    case Pause: return 0;      // "Keep playing!"
    case HelpAbout: return 0;  // "Back"
    case Options: return 1;    // "Cancel"
    case IntroClassic:
    case IntroFree:
    case IntroPuzzle:
    case IntroTimed:
    case IntroShip:
    case IntroDaily: return 0;  // "Back"
    case UploadScore: return 1; // "Don't upload" / "Back to the game!"
    default: return NoButton;
    }
}

// The screen's main action, lit by the first arrow or Tab; NoButton where the first button in
// reading order serves.
static uint8_t MainButtonOf(uint8_t screen) {
    switch (screen) {
    case IntroClassic:
    case IntroFree:
    case IntroPuzzle:
    case IntroTimed:
    case IntroShip:
    case IntroDaily: return 1;    // "Play!"
    case UploadScore: return 0;   // "Upload!" / "View Online Scores"
    case EnterInitials: return 0; // "Continue"
    case Pause: return 0;         // "Keep playing!"
    default: return NoButton;
    }
}

static int ButtonSpots(NavSpot* spots) {
    for (int i = 0; i < keys.buttonCount; ++i) {
        const ButtonTarget& b = keys.buttons[i];
        D3DXVECTOR3 centre = {(b.left + b.right) / 2, (b.bottom + b.top) / 2, 0};
        if (!CursorOnPoint(centre, &spots[i].x, &spots[i].y)) spots[i] = NavSpot{-1e6f, -1e6f};
    }
    return keys.buttonCount;
}

static int SlotOfButton(uint8_t index) {
    for (int i = 0; i < keys.buttonCount; ++i)
        if (keys.buttons[i].index == index) return i;
    return -1;
}

static void LightButton(int slot, const NavSpot* spots) {
    keys.litButton = keys.buttons[slot].index;
    keys.litScreen = game.menu.menuScreen;
    Aim(spots[slot]);
}

static void MenuStep(KeyAction action) {
    NavSpot spots[MaxButtonTargets];
    int count = ButtonSpots(spots);
    if (count == 0) return;
    int current = keys.litButton == NoButton ? -1 : SlotOfButton(keys.litButton);
    int first = SlotOfButton(MainButtonOf(game.menu.menuScreen));
    if (first < 0) first = FirstInReadingOrder(spots, count);
    int next = -1;
    switch (action) {
    case KeyMoveLeft:
    case KeyMoveRight:
    case KeyMoveUp:
    case KeyMoveDown:
        next = current < 0 ? first : NavigateFrom(spots, count, current, (NavDirection)action);
        break;
    case KeyTabForward:
    case KeyTabBack:
        next = current < 0
                   ? first
                   : StepReadingOrder(spots, count, current, action == KeyTabForward ? 1 : -1);
        break;
    case KeyPress:
        if (current >= 0) Click();
        return;
    case KeyPressFirst:
        if (current >= 0) return Click();
        next = SlotOfButton(0);
        if (next < 0) return;
        LightButton(next, spots);
        EnqueueNext(KeyPress); // once a frame has found it under the pointer
        return;
    case KeyPressBack:
        next = SlotOfButton(BackButtonOf(game.menu.menuScreen));
        if (next < 0) return;
        LightButton(next, spots);
        EnqueueNext(KeyPress);
        return;
    }
    if (next >= 0) LightButton(next, spots);
}

// --- the board ---

struct GemSpots {
    int count = 0;
    int cell[CellCount];
    NavSpot spot[CellCount];
};

static void CollectGems(GemSpots* gems) {
    for (int c = 0; c < CellCount; ++c) {
        if (!keys.gemDrawn[c]) continue;
        NavSpot s;
        if (!CursorOnPoint(keys.gemCentre[c], &s.x, &s.y)) continue;
        gems->cell[gems->count] = c;
        gems->spot[gems->count++] = s;
    }
}

// Lights the first gem in `order` that the pointer, put on its centre, would hover (nearer
// gems may hide it). False when none of the first few shows.
static bool LightFirstShown(const GemSpots& gems, const int* order, int count) {
    for (int k = 0; k < count && k < maxGemTries; ++k) {
        int i = order[k];
        Aim(gems.spot[i]);
        if (PickCellUnderCursor() != gems.cell[i]) continue;
        keys.litCell = (int16_t)gems.cell[i];
        keys.litScreen = None;
        return true;
    }
    return false;
}

static NavSpot WindowMiddle() {
    NavSpot middle = {0, 0};
    CursorOnPoint(game.process.camera.lookAt, &middle.x, &middle.y);
    return middle;
}

// Lights the shown gem nearest a point; parks the pointer when no gem shows.
static void LightNearest(NavSpot to) {
    GemSpots gems;
    CollectGems(&gems);
    int order[CellCount];
    int n = RankByDistance(gems.spot, gems.count, to, order);
    if (!LightFirstShown(gems, order, n)) Park();
}

static void BoardStep(KeyAction action) {
    switch (action) {
    case KeyMoveLeft:
    case KeyMoveRight:
    case KeyMoveUp:
    case KeyMoveDown: {
        if (keys.litCell < 0 || !keys.gemDrawn[keys.litCell]) return LightNearest(WindowMiddle());
        GemSpots gems;
        CollectGems(&gems);
        NavSpot from = {keys.aimX, keys.aimY};
        int order[CellCount];
        int n = RankInDirection(gems.spot, gems.count, from, (NavDirection)action, order);
        if (!LightFirstShown(gems, order, n)) Aim(from); // nothing that way: stay
        return;
    }
    case KeyPress:
    case KeyPressFirst:
        if (keys.litCell >= 0) Click();
        return;
    default: return; // Tab and Back mean nothing on the board
    }
}

// The lit gem as the cube turns and collapses: the pointer stays on its centre, takes whatever
// the picture shows there as lit, and moves to the nearest gem when its own is gone.
static void FollowLitGem() {
    int cell = keys.litCell;
    if (!keys.gemDrawn[cell]) return LightNearest(NavSpot{keys.aimX, keys.aimY});
    const int32_t* hover = game.input.hoverCell;
    if (hover[0] >= 0) keys.litCell = (int16_t)CellIndex(hover[0], hover[1], hover[2]);
    NavSpot spot;
    if (CursorOnPoint(keys.gemCentre[keys.litCell], &spot.x, &spot.y)) Aim(spot);
}

static void SteadyTurn() {
    float dx = 0, dy = 0;
    if ((keys.shiftHeld && keys.arrowHeld[NavLeft]) || keys.turnHeld[NavLeft]) dx -= 1;
    if ((keys.shiftHeld && keys.arrowHeld[NavRight]) || keys.turnHeld[NavRight]) dx += 1;
    if ((keys.shiftHeld && keys.arrowHeld[NavUp]) || keys.turnHeld[NavUp]) dy -= 1;
    if ((keys.shiftHeld && keys.arrowHeld[NavDown]) || keys.turnHeld[NavDown]) dy += 1;
    if (dx == 0 && dy == 0) return;
    float pixels = turnPixelsPerSecond / (float)MotionFramesPerSecond();
    TurnBoardByDrag(dx * pixels, dy * pixels);
}

// --- Zozo Zara ---

// The aim moves this many pixels a second when a direction is first held, and up to twice
// that after a second of holding.
static const float aimPixelsPerSecond = 240.0f;

// The aim point starts in the middle of the sea, where the cannon fires straight ahead.
static void StartSeaAim() {
    keys.aimX = (float)(game.options.screenWidth / 2);
    keys.aimY = (float)(game.options.screenHeight / 2);
    keys.aiming = 1;
    keys.active = 1;
    SetKeyboardCursor((int)keys.aimX, (int)keys.aimY, true);
}

// A shot from the keys: at the aim point, or at the middle when the keys have taken the cursor
// but not moved the aim yet; at the mouse when the mouse has the cursor.
static void SeaShot(void (*shot)()) {
    if (keys.active && !keys.aiming) StartSeaAim();
    shot();
}

// Held directions move the aim point (the cursor the cannon fires at) across the sea, from the
// middle of the window the first time; shown by the mouse pointer, as nothing else marks it.
static void MoveSeaAim() {
    float dx = 0, dy = 0;
    for (int d = 0; d < 4; ++d) {
        if (!keys.arrowHeld[d] && !keys.padHeld[d]) continue;
        if (d == NavLeft) dx -= 1;
        if (d == NavRight) dx += 1;
        if (d == NavUp) dy -= 1;
        if (d == NavDown) dy += 1;
    }
    if (dx == 0 && dy == 0) {
        keys.aimHeldSeconds = 0;
        return;
    }
    float width = (float)game.options.screenWidth, height = (float)game.options.screenHeight;
    if (!keys.aiming) StartSeaAim();
    float seconds = 1.0f / (float)MotionFramesPerSecond();
    float speed = aimPixelsPerSecond * (1.0f + (keys.aimHeldSeconds < 1 ? keys.aimHeldSeconds : 1));
    keys.aimHeldSeconds += seconds;
    float x = keys.aimX + dx * speed * seconds, y = keys.aimY + dy * speed * seconds;
    keys.aimX = x < 0 ? 0 : x > width ? width : x;
    keys.aimY = y < 0 ? 0 : y > height ? height : y;
    keys.active = 1;
    SetKeyboardCursor((int)std::lround(keys.aimX), (int)std::lround(keys.aimY), true);
}

// --- keys ---

static void Arrow(NavDirection direction, bool keyboard) {
    (keyboard ? keys.arrowHeld : keys.padHeld)[direction] = 1;
    if (SeaShown()) return;                                 // held, the arrows move the aim point
    if (keyboard && keys.shiftHeld && BoardShown()) return; // Shift + arrows turn the cube
    Enqueue((KeyAction)direction);
}

// Shift, Control or a gamepad's X fires the armed power-up, once per press.
static void PowerUpKey(uint8_t* held) {
    bool first = !*held;
    *held = 1;
    if (first && SeaShown()) SeaShot(RightClick);
}

// held: the key's own held flag (Return, Space), null for a gamepad's A, which does not repeat.
static void Press(bool returnKey, uint8_t* held) {
    bool first = !held || !*held;
    if (held) *held = 1;
    if (SeaShown()) {
        // The cannon fires at the cursor, once per press: a held key's repeats would waste balls.
        if (first) SeaShot(Click);
        return;
    }

    // On the text screens Space types (or is refused) and only Return presses.
    if (TextEntryScreen()) {
        if (returnKey) Enqueue(KeyPressFirst);
        return;
    }
    Enqueue(KeyPress);
}

static void Zoom(float step) {
    game.play.zoom += step;
}

void KeyPointerKeyDown(WPARAM key) {
    switch (key) {
    case VK_SHIFT: PowerUpKey(&keys.shiftHeld); break;
    case VK_CONTROL: PowerUpKey(&keys.controlHeld); break;
    case VK_GAMEPAD_X: {
        uint8_t once = 0; // a gamepad button does not repeat
        PowerUpKey(&once);
        break;
    }
    case VK_LEFT: Arrow(NavLeft, true); break;
    case VK_RIGHT: Arrow(NavRight, true); break;
    case VK_UP: Arrow(NavUp, true); break;
    case VK_DOWN: Arrow(NavDown, true); break;
    case VK_GAMEPAD_DPAD_LEFT:
    case VK_GAMEPAD_LEFT_THUMBSTICK_LEFT: Arrow(NavLeft, false); break;
    case VK_GAMEPAD_DPAD_RIGHT:
    case VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT: Arrow(NavRight, false); break;
    case VK_GAMEPAD_DPAD_UP:
    case VK_GAMEPAD_LEFT_THUMBSTICK_UP: Arrow(NavUp, false); break;
    case VK_GAMEPAD_DPAD_DOWN:
    case VK_GAMEPAD_LEFT_THUMBSTICK_DOWN: Arrow(NavDown, false); break;
    case VK_TAB:
        if (game.menu.menuScreen != None) Enqueue(keys.shiftHeld ? KeyTabBack : KeyTabForward);
        break;
    case VK_RETURN: Press(true, &keys.returnHeld); break;
    case VK_GAMEPAD_A: Press(true, nullptr); break;
    case VK_SPACE: Press(false, &keys.spaceHeld); break;
    case VK_GAMEPAD_B:
        if (game.menu.menuScreen != None) Enqueue(KeyPressBack); // Escape during a game
        break;
    case VK_ESCAPE: {
        // On a menu Escape is the way back, as B is; during a game it pauses (the window
        // procedure), and its repeats do not resume at once.
        bool first = !keys.escapeHeld;
        keys.escapeHeld = 1;
        if (first && game.menu.menuScreen != None) Enqueue(KeyPressBack);
        break;
    }
    // The main-row plus and minus zoom like the keypad's, and are text like them on the text
    // screens; the shoulder buttons zoom like the wheel, everywhere.
    case VK_OEM_PLUS:
        if (!TextEntryScreen()) Zoom(-ZoomStep);
        break;
    case VK_OEM_MINUS:
        if (!TextEntryScreen()) Zoom(ZoomStep);
        break;
    case VK_GAMEPAD_RIGHT_SHOULDER: Zoom(-ZoomStep); break;
    case VK_GAMEPAD_LEFT_SHOULDER: Zoom(ZoomStep); break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_LEFT: keys.turnHeld[NavLeft] = 1; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_RIGHT: keys.turnHeld[NavRight] = 1; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_UP: keys.turnHeld[NavUp] = 1; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_DOWN: keys.turnHeld[NavDown] = 1; break;
    default: break;
    }
}

void KeyPointerKeyUp(WPARAM key) {
    switch (key) {
    case VK_SHIFT: keys.shiftHeld = 0; break;
    case VK_CONTROL: keys.controlHeld = 0; break;
    case VK_RETURN: keys.returnHeld = 0; break;
    case VK_SPACE: keys.spaceHeld = 0; break;
    case VK_ESCAPE: keys.escapeHeld = 0; break;
    case VK_GAMEPAD_DPAD_LEFT:
    case VK_GAMEPAD_LEFT_THUMBSTICK_LEFT: keys.padHeld[NavLeft] = 0; break;
    case VK_GAMEPAD_DPAD_RIGHT:
    case VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT: keys.padHeld[NavRight] = 0; break;
    case VK_GAMEPAD_DPAD_UP:
    case VK_GAMEPAD_LEFT_THUMBSTICK_UP: keys.padHeld[NavUp] = 0; break;
    case VK_GAMEPAD_DPAD_DOWN:
    case VK_GAMEPAD_LEFT_THUMBSTICK_DOWN: keys.padHeld[NavDown] = 0; break;
    case VK_LEFT: keys.arrowHeld[NavLeft] = 0; break;
    case VK_RIGHT: keys.arrowHeld[NavRight] = 0; break;
    case VK_UP: keys.arrowHeld[NavUp] = 0; break;
    case VK_DOWN: keys.arrowHeld[NavDown] = 0; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_LEFT: keys.turnHeld[NavLeft] = 0; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_RIGHT: keys.turnHeld[NavRight] = 0; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_UP: keys.turnHeld[NavUp] = 0; break;
    case VK_GAMEPAD_RIGHT_THUMBSTICK_DOWN: keys.turnHeld[NavDown] = 0; break;
    default: break;
    }
}

WPARAM KeyOfGamepadButton(WPARAM key) {
    if (key == VK_GAMEPAD_MENU) return VK_ESCAPE;
    if (key == VK_GAMEPAD_B && game.menu.menuScreen == None) return VK_ESCAPE;
    return key;
}

void KeyPointerMouseUsed() {
    if (!keys.active || KeyboardCursorActive()) return;
    keys.active = 0;
    keys.actionCount = 0;
    Unlight();
    // The drag measures from here, not from where the keyboard had put the cursor.
    GetCursorPos(&game.input.lastCursor);
}

void KeyPointerFocusLost() {
    keys.shiftHeld = keys.controlHeld = 0;
    keys.returnHeld = keys.spaceHeld = keys.escapeHeld = 0;
    for (int d = 0; d < 4; ++d)
        keys.arrowHeld[d] = keys.turnHeld[d] = keys.padHeld[d] = 0;
}

// One step per drawn frame, and only against the screen that frame showed.
static void TakeStep(bool boardFresh) {
    if (keys.actionCount == 0 || !keys.drawnSinceStep) return;
    bool menuFresh = game.menu.menuScreen != None && keys.drawnScreen == game.menu.menuScreen;
    if (!menuFresh && !boardFresh) {
        if (game.menu.menuScreen == None && !BoardShown()) keys.actionCount = 0; // no board
        return;
    }
    KeyAction action = (KeyAction)keys.actions[0];
    --keys.actionCount;
    for (int i = 0; i < keys.actionCount; ++i)
        keys.actions[i] = keys.actions[i + 1];
    keys.drawnSinceStep = 0;
    keys.litScreen = game.menu.menuScreen;
    if (menuFresh)
        MenuStep(action);
    else
        BoardStep(action);
}

void KeyPointerTick() {
    KeyPointerMouseUsed(); // the mouse may have taken the cursor back without a message
    if (keys.active && keys.litScreen != game.menu.menuScreen) {
        // A new screen (or the game after a menu): nothing is lit until the next arrow.
        keys.litScreen = game.menu.menuScreen;
        Park();
    }
    bool boardFresh = BoardShown() && keys.drawnScreen == None;
    if (keys.active && keys.litCell >= 0 && boardFresh) FollowLitGem();

    TakeStep(boardFresh);
    // Turned after the step, so the step aims with the picture the last frame showed.
    if (BoardShown()) SteadyTurn();
    if (SeaShown()) MoveSeaAim();
}
