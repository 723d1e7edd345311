// Our stand-in for the bits of the Windows API the game is written against: a window with a
// message queue, message boxes, the cursor, string resources and the shell's "open" verb, all on
// SDL2. Types and message numbers are ours; only their meaning follows the original platform.
#pragma once
#include <cstdint>
#include <string>

typedef uint32_t UINT;
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef int BOOL;
typedef int32_t HRESULT;

struct Window;
typedef Window* HWND;
typedef void* HINSTANCE;

struct POINT {
    int32_t x, y;
};

struct RECT {
    int32_t left, top, right, bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

enum : UINT {
    WM_NULL = 0x0000,
    WM_DESTROY = 0x0002,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MOUSEWHEEL = 0x020A,
};

enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
enum : UINT { MB_OK = 0 };
enum : int { IDOK = 1, IDCANCEL = 2 };

// Virtual-key codes the game reads.
enum : UINT {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD9 = 0x69,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F10 = 0x79,
    VK_F12 = 0x7B,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
};

// A game controller's buttons and sticks arrive as key messages with these codes; a stick
// pushed past half way holds its direction's key down. D-pad and left-stick directions repeat
// while held, like a keyboard's keys.
enum : UINT {
    VK_GAMEPAD_A = 0xC3,
    VK_GAMEPAD_B = 0xC4,
    VK_GAMEPAD_X = 0xC5,
    VK_GAMEPAD_Y = 0xC6,
    VK_GAMEPAD_RIGHT_SHOULDER = 0xC7,
    VK_GAMEPAD_LEFT_SHOULDER = 0xC8,
    VK_GAMEPAD_LEFT_TRIGGER = 0xC9,
    VK_GAMEPAD_RIGHT_TRIGGER = 0xCA,
    VK_GAMEPAD_DPAD_UP = 0xCB,
    VK_GAMEPAD_DPAD_DOWN = 0xCC,
    VK_GAMEPAD_DPAD_LEFT = 0xCD,
    VK_GAMEPAD_DPAD_RIGHT = 0xCE,
    VK_GAMEPAD_MENU = 0xCF, // Start
    VK_GAMEPAD_VIEW = 0xD0, // Back / Select
    VK_GAMEPAD_LEFT_THUMBSTICK_UP = 0xD3,
    VK_GAMEPAD_LEFT_THUMBSTICK_DOWN = 0xD4,
    VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT = 0xD5,
    VK_GAMEPAD_LEFT_THUMBSTICK_LEFT = 0xD6,
    VK_GAMEPAD_RIGHT_THUMBSTICK_UP = 0xD7,
    VK_GAMEPAD_RIGHT_THUMBSTICK_DOWN = 0xD8,
    VK_GAMEPAD_RIGHT_THUMBSTICK_RIGHT = 0xD9,
    VK_GAMEPAD_RIGHT_THUMBSTICK_LEFT = 0xDA,
};

inline WPARAM MAKEWPARAM(unsigned lo, unsigned hi) {
    return (WPARAM)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
inline LPARAM MAKELPARAM(unsigned lo, unsigned hi) {
    return (LPARAM)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
inline unsigned LOWORD(uintptr_t v) {
    return (unsigned)(v & 0xFFFF);
}
inline unsigned HIWORD(uintptr_t v) {
    return (unsigned)((v >> 16) & 0xFFFF);
}

// --- window class and window ---
struct WNDCLASSEX {
    UINT style;
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance;
    int hIcon;
    int hIconSm;
    const char* lpszClassName;
};
enum : UINT { CS_VREDRAW = 0x1, CS_HREDRAW = 0x2 };
enum : int { IDI_VEXLO = 131, CW_USEDEFAULT = (int)0x80000000 };
enum : int { SW_HIDE = 0, SW_SHOWDEFAULT = 10 };

// Whether windows can reach a real display. Unless SDL_VIDEODRIVER names a driver, SDL's
// fallbacks that show nothing (offscreen, dummy) count as no display, as does none at all.
bool DisplayAvailable();

unsigned short RegisterClassEx(const WNDCLASSEX* wc);
// The frame a Windows-style overlapped window keeps around its client area: 8-pixel borders on
// the left, right and bottom and a 31-pixel caption. The game's layout was made for it: its
// menus place 3-D buttons in the client area but their captions in the outer size.
enum : int { WindowFrameWidth = 16, WindowFrameHeight = 39 };
// Creates the game window; width and height are its outer size, as on Windows, so the client
// area (and the back buffer) is the size less the frame. Null on failure.
HWND CreateWindow(const char* className, const char* title, int x, int y, int width, int height,
                  HINSTANCE instance);
BOOL ShowWindow(HWND hwnd, int showCommand);
BOOL UpdateWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// --- message queue ---
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlag);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// --- cursor ---
BOOL GetCursorPos(POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();

// The pointer the keyboard and gamepads steer: while it is set, GetCursorPos reports this point
// (client pixels) instead of the mouse. The real mouse moving or pressing a button takes the
// cursor back at once. With showPointer the mouse pointer is moved there too, so the player
// sees a point that nothing drawn marks (the aim of a cannon); that move hands nothing back.
void SetKeyboardCursor(int clientX, int clientY, bool showPointer = false);
void ReleaseKeyboardCursor();
bool KeyboardCursorActive();

// --- message boxes and dialogs ---
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The About box: modal, "Vexlo Version 1.0" and OK.
int ShowAboutBox(HWND owner);
// A modal dialog from the resources (only the About box, 103, exists). The procedure gets
// WM_INITDIALOG, then WM_COMMAND with the button pressed; the result is what it passed to
// EndDialog. The dialog has no window of its own here: its handle is null.
INT_PTR DialogBox(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, INT_PTR result);

// --- resources and shell ---
int LoadString(HINSTANCE instance, UINT id, char* buffer, int bufferSize);
void ShellExecute(HWND hwnd, const char* verb, const char* file);

// --- internals the device and tests reach ---
bool WindowHasGl(HWND hwnd);

// --- the process ---
// Releases the window system once the game has shut down; the last call before exit.
void ClosePlatform();

// Tests: take message boxes instead of showing them, place the cursor, read what was posted.
// Each recorder setter returns the recorder it replaces.
struct MessageBoxRecord {
    std::string text, caption;
};
typedef void (*MessageBoxRecorder)(const MessageBoxRecord& box);
typedef void (*OpenUrlRecorder)(const char* url);
MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder);
void SetTestCursor(bool enabled, int clientX = 0, int clientY = 0);
OpenUrlRecorder SetOpenUrlRecorder(OpenUrlRecorder recorder);
// Drops every queued message and the quit flag (between tests).
void ResetMessageQueue();
