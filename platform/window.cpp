// The game window on SDL2: the registered class, the one window with its GL context, the video
// start (which brings the game controllers up too) and the display check. Depends on SDL, the
// window icon from the resources and the game controllers.
#include "platform/window.h"
#include "platform/gamepad.h"
#include "platform/platform_reset.h"
#include "platform/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static WNDCLASSEX registeredClass;
static Window mainWindow;
static bool videoStarted;

static bool StartVideo() {
    if (videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "vexlo: video start failed: %s\n", SDL_GetError());
        return false;
    }
    videoStarted = true;
    // Without controller support the game still runs on the mouse and keyboard.
    if (!StartGamepads()) fprintf(stderr, "vexlo: no game controllers: %s\n", SDL_GetError());
    return true;
}

bool VideoStarted() {
    return videoStarted;
}

HWND GameWindow() {
    return &mainWindow;
}

bool DisplayAvailable() {
    // A driver the user chose is taken as it is (tests choose the offscreen one on purpose).
    const char* chosen = getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return true;
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoStarted = true;
    }
    // SDL falls back to drivers that draw nowhere when no display answers.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
}

unsigned short RegisterClassEx(const WNDCLASSEX* wc) {
    registeredClass = *wc;
    return 1;
}

HWND CreateWindow(const char* className, const char* title, int x, int y, int width, int height,
                  HINSTANCE) {
    if (!className ||
        strcmp(className, registeredClass.lpszClassName ? registeredClass.lpszClassName : "") != 0)
        return nullptr;
    if (!StartVideo()) return nullptr;
    if (mainWindow.sdl) SDL_DestroyWindow(mainWindow.sdl); // one game window at a time
    mainWindow = Window{};
    int sx = x == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_CENTERED : x;
    int sy = y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_CENTERED : y;
    // No high-DPI drawable: the cursor, the client area and the back buffer share one pixel grid.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // The window manager draws its own frame around ours; the client keeps the size it would
    // have inside a Windows frame.
    width = width > WindowFrameWidth ? width - WindowFrameWidth : 1;
    height = height > WindowFrameHeight ? height - WindowFrameHeight : 1;
    // A display without GL still gets its window; the device then fails to start, as it would
    // on a machine without a usable 3-D adapter.
    SDL_Window* w = SDL_CreateWindow(title, sx, sy, width, height, flags | SDL_WINDOW_OPENGL);
    bool gl = w != nullptr;
    if (!w) w = SDL_CreateWindow(title, sx, sy, width, height, flags);
    if (!w) {
        fprintf(stderr, "vexlo: window creation failed: %s\n", SDL_GetError());
        return nullptr;
    }
    if (SDL_Surface* icon = CreateIconSurface()) {
        SDL_SetWindowIcon(w, icon);
        SDL_FreeSurface(icon);
    }
    mainWindow = Window{w, registeredClass.lpfnWndProc, gl, false};
    NotePictureSize(width, height);
    return &mainWindow;
}

BOOL ShowWindow(HWND hwnd, int showCommand) {
    if (!hwnd || !hwnd->sdl) return 0;
    if (showCommand == SW_HIDE)
        SDL_HideWindow(hwnd->sdl);
    else
        SDL_ShowWindow(hwnd->sdl);
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!hwnd || !hwnd->proc) return 0;
    hwnd->proc(hwnd, WM_PAINT, 0, 0);
    return 1;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!hwnd || hwnd->destroyed) return 0;
    hwnd->destroyed = true;
    // The GL context lives on the SDL window until the device is released at shutdown, so the
    // window is only hidden here.
    SDL_HideWindow(hwnd->sdl);
    if (hwnd->proc) hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    return 1;
}

SDL_Window* SdlWindowOf(HWND hwnd) {
    return hwnd ? hwnd->sdl : nullptr;
}
bool WindowHasGl(HWND hwnd) {
    return hwnd && hwnd->hasGl;
}

void ClosePlatform() {
    SDL_Quit();
}

// The window and the video subsystem stay: they and the GL context on the window belong to
// whoever created them, and the next CreateWindow replaces the window anyway.
void ResetWindowClass() {
    registeredClass = WNDCLASSEX{};
}
