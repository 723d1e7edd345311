// The game window: the window class, creating, showing and destroying the one window, whether a
// display answers, and closing the window system at exit. On SDL2; depends on the types, the
// window icon and the game controllers (started with the video).
#pragma once
#include "platform/win_types.h"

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
// Switches the window to the desktop's full screen or back to its own size. The game's picture
// is drawn at its own size and shown as large as fits at its own shape, with black bars where
// the screen's shape differs; the cursor and the client area keep the game's pixels. False
// when the display refused: the window then stays as it was.
bool SetWindowFullScreen(HWND hwnd, bool fullScreen);

// --- internals the device and tests reach ---
bool WindowHasGl(HWND hwnd);

// --- the process ---
// Releases the window system once the game has shut down; the last call before exit.
void ClosePlatform();
