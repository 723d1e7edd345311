// The window procedure: mouse and keyboard input for the cube, the menus and the text fields.
#include "shell/wnd_proc.h"

#include "frontend/menu.h"
#include "state/game_state.h"
#include "game/board.h"
#include "game/mode_end.h"
#include "game/selection.h"
#include "game/ship_mode.h"
#include "platform/resources.h"
#include "shell/key_pointer.h"
#include "shell/player_settings.h"

char KeyToChar(WPARAM key) {
    unsigned code = key & 0xFF;
    if (code == VK_OEM_PERIOD || code == VK_DECIMAL) return '.';
    if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) return (char)('0' + code - VK_NUMPAD0);
    if (code >= 'A' && code <= 'Z' && !game.input.shiftDown) code += 'a' - 'A';
    // Keypad operators and F1-F11 sit on the codes of 'j'..'z' and type those letters.
    // Delete's code, 0x2E, is the character "." and passes as one.
    bool typed = code == VK_BACK || code == '.' || code == ' ' || (code >= '0' && code <= '9') ||
                 (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    return typed ? (char)code : 0;
}

// The high-score initials: up to three characters, shown with a "_" cursor until full.
static void TypeInitial(WPARAM key) {
    char* text = game.menu.scoreInitials;
    int length = game.menu.scoreInitialsLength;
    if (length < 0) length = 0;
    if (length >= 3 && key != VK_BACK) return;
    char ch = KeyToChar(key);
    if (!ch) return;
    if (ch == VK_BACK) {
        if (length > 3) length = 3;
        length = length > 0 ? length - 1 : 0;
        text[length] = '_';
        text[length + 1] = 0;
    } else {
        text[length++] = ch;
        if (length == 3) {
            text[3] = 0;
        } else {
            text[length] = '_';
            text[length + 1] = 0;
        }
    }
    game.menu.scoreInitialsLength = (int8_t)length;
}

// The online user name: digits and letters of the main block only, up to 20.
static void TypeUserName(WPARAM key) {
    if (game.menu.uploadPending) return; // the name on its way stays as it was sent
    char* text = game.menu.userName;
    int length = game.menu.userNameLength;
    if (length < 0) length = 0;
    if (length >= 20 && key != VK_BACK) return;
    bool accepted = key == VK_BACK || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    if (!accepted) return;
    char ch = KeyToChar(key);
    if (ch == VK_BACK) {
        if (length > 20) length = 20;
        length = length > 0 ? length - 1 : 0;
        text[length] = 0;
    } else if (ch) {
        text[length++] = ch;
        text[length] = 0;
    }
    game.menu.userNameLength = (int8_t)length;
}

static void SpecifiedKeyDown(WPARAM key) {
    if (key == VK_SHIFT) game.input.shiftDown = 1;
    if (game.menu.menuScreen == EnterInitials) return TypeInitial(key);
    if (game.menu.menuScreen == UploadScore) return TypeUserName(key);
    switch (key) {
    case VK_ESCAPE:
        if (game.menu.menuScreen == None) {
            game.menu.menuScreen = Pause;
            PauseGameClock();
            game.menu.hoverButton = NoButton; // nothing is hovered until the pause screen is drawn
        }
        break;
    case VK_ADD: game.play.zoom -= ZoomStep; break;
    case VK_SUBTRACT: game.play.zoom += ZoomStep; break;
    default: break;
    }
}

// Sound and full screen answer on every screen and in every mode. On the two screens that take
// typing, M is a letter of the name: there only a gamepad's Back turns the sound off and on.
// F11 comes first everywhere, as its code would otherwise type a "z".
static bool SettingsKeyDown(WPARAM key) {
    const bool typing =
        game.menu.menuScreen == EnterInitials || game.menu.menuScreen == UploadScore;
    if (key == VK_F11) {
        ToggleFullScreen();
        return true;
    }
    if (key == VK_GAMEPAD_VIEW || (key == 'M' && !typing)) {
        ToggleSound();
        return true;
    }
    return false;
}

// The keyboard pointer sees the key first, while the screen is still the one the key was meant
// for; then the key does what it always did (a gamepad's Start or B may stand for Escape).
static void KeyDown(WPARAM key) {
    if (SettingsKeyDown(key)) return;
    KeyPointerKeyDown(key);
    SpecifiedKeyDown(KeyOfGamepadButton(key));
}

static void LeftButtonDown() {
    if (game.menu.menuScreen != None) return OnMenuClick();
    if (game.play.gameType == ShipVuvo) return FireCannon();
    ClickBoard();
}

static void RightButtonDown(HWND hwnd) {
    SetCapture(hwnd);
    // Only a running game fires: a click on a menu over the deck must not spend a shot.
    if (game.play.gameType == ShipVuvo && game.menu.menuScreen == None) FirePowerUp();
    game.input.dragging = 1;
}

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: return 0; // all drawing is done by the frame
    case WM_KEYDOWN: KeyDown(wParam); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN) { // Alt+Return
            ToggleFullScreen();
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SHIFT) game.input.shiftDown = 0;
        KeyPointerKeyUp(wParam);
        return 0;
    case WM_KILLFOCUS: KeyPointerFocusLost(); return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_ABOUT:
            DialogBox(game.process.hInstance, IDD_ABOUTBOX, hwnd, AboutDlgProc);
            return 0;
        case IDM_EXIT: DestroyWindow(hwnd); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    case WM_MOUSEMOVE:
        KeyPointerMouseUsed(); // the mouse takes the cursor back
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        KeyPointerMouseUsed();
        LeftButtonDown();
        return 0;
    case WM_RBUTTONDOWN:
        KeyPointerMouseUsed();
        RightButtonDown(hwnd);
        return 0;
    case WM_RBUTTONUP:
        ReleaseCapture();
        game.input.dragging = 0;
        return 0;
    case WM_MOUSEWHEEL:
        // One step per message, whatever the size of the turn; forward brings the board nearer.
        if (HIWORD(wParam) <= 0x7D00)
            game.play.zoom -= ZoomStep;
        else
            game.play.zoom += ZoomStep;
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return 1;
        }
        return 0;
    default: return 0;
    }
}

void UpdateBoardRotation() {
    if (!game.input.dragging) {
        GetCursorPos(&game.input.lastCursor);
        return;
    }
    if (game.play.gameType == ShipVuvo) {
        game.play.zoom = 0; // the board does not turn in Zozo Zara
        return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    int dx = cursor.x - game.input.lastCursor.x, dy = cursor.y - game.input.lastCursor.y;
    game.input.lastCursor = cursor;
    TurnBoardByDrag((float)dx, (float)dy);
}
