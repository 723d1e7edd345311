// The cursor on SDL2 and its three sources: the pointer the keyboard and gamepads steer, the
// tests' placed cursor and the real mouse, in that order of precedence; the real mouse moving or
// pressing a button takes the cursor back. Depends on SDL and the window.
#include "platform/cursor.h"
#include "platform/platform_reset.h"
#include "platform/sdl_window.h"

#include <SDL.h>

static bool testCursor;
static POINT testCursorClient;
// The keyboard's pointer, and where the real mouse was last seen (to tell its moves).
static bool keyboardCursor;
static POINT keyboardCursorClient;
static POINT lastMouse = {-1, -1};
// Where the pointer was warped lately: their motion events may arrive a few warps late.
static POINT warpedTo[16];
static int warpCount;

// The real mouse moved or pressed a button: the cursor is the mouse's again.
void NoteMouseUsed(int x, int y, bool moved) {
    if (moved && x == lastMouse.x && y == lastMouse.y) return; // no move (focus or enter)
    if (moved && keyboardCursor)
        for (int i = 0; i < warpCount && i < 16; ++i)
            if (warpedTo[i].x == x && warpedTo[i].y == y) return; // our own warp
    lastMouse = POINT{x, y};
    keyboardCursor = false;
}

static void WindowOrigin(POINT* p) {
    p->x = p->y = 0;
    if (GameWindow()->sdl) SDL_GetWindowPosition(GameWindow()->sdl, &p->x, &p->y);
}

BOOL GetCursorPos(POINT* p) {
    if (keyboardCursor) {
        WindowOrigin(p);
        p->x += keyboardCursorClient.x;
        p->y += keyboardCursorClient.y;
        return 1;
    }
    if (testCursor) {
        WindowOrigin(p);
        p->x += testCursorClient.x;
        p->y += testCursorClient.y;
        return 1;
    }
    if (!VideoStarted()) {
        p->x = p->y = 0;
        return 0;
    }
    // Over our window (or captured by it) the window's own motion events are the freshest
    // source; X11's global state is refreshed only by raw input events, which synthetic
    // pointers such as XTest do not send.
    // Either way the point is taken into the picture's pixels, which differ from the window's
    // in full screen, and reported as the client point plus the window's origin.
    SDL_Window* window = GameWindow()->sdl;
    POINT o;
    WindowOrigin(&o);
    int x = 0, y = 0;
    if (window && SDL_GetMouseFocus() == window) {
        SDL_GetMouseState(&x, &y);
    } else {
        SDL_GetGlobalMouseState(&x, &y);
        x -= o.x;
        y -= o.y;
    }
    const POINT c = WindowToClient(window, x, y);
    p->x = o.x + c.x;
    p->y = o.y + c.y;
    return 1;
}

BOOL ScreenToClient(HWND, POINT* p) {
    POINT o;
    WindowOrigin(&o);
    p->x -= o.x;
    p->y -= o.y;
    return 1;
}

HWND SetCapture(HWND hwnd) {
    if (VideoStarted()) SDL_CaptureMouse(SDL_TRUE);
    return hwnd;
}

BOOL ReleaseCapture() {
    if (VideoStarted()) SDL_CaptureMouse(SDL_FALSE);
    return 1;
}

void SetTestCursor(bool enabled, int clientX, int clientY) {
    testCursor = enabled;
    testCursorClient = POINT{clientX, clientY};
    keyboardCursor = false; // the tests' mouse moved
}

void SetKeyboardCursor(int clientX, int clientY, bool showPointer) {
    keyboardCursor = true;
    keyboardCursorClient = POINT{clientX, clientY};
    if (!showPointer || !VideoStarted() || !GameWindow()->sdl || testCursor) return;
    // The motion this warp reports lands where the mouse is now taken to be, so it is no move.
    lastMouse = ClientToWindow(GameWindow()->sdl, clientX, clientY);
    warpedTo[warpCount++ % 16] = lastMouse;
    SDL_WarpMouseInWindow(GameWindow()->sdl, lastMouse.x, lastMouse.y);
}

void ReleaseKeyboardCursor() {
    keyboardCursor = false;
}

bool KeyboardCursorActive() {
    return keyboardCursor;
}

void ResetCursor() {
    testCursor = false;
    testCursorClient = POINT{0, 0};
    keyboardCursor = false;
    keyboardCursorClient = POINT{0, 0};
    lastMouse = POINT{-1, -1};
    for (POINT& p : warpedTo)
        p = POINT{0, 0};
    warpCount = 0;
}
