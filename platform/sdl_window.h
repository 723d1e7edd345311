// SDL behind our window handles, for the platform's own files and for the benchmarks that weigh
// our layer against bare SDL. Nothing in the game includes this.
#pragma once
#include "platform/win_types.h"

struct SDL_Window;
struct SDL_Surface;

// What a window handle points at (window.cpp keeps the one game window).
struct Window {
    SDL_Window* sdl;
    WNDPROC proc;
    bool hasGl;
    bool destroyed;
};

// The SDL window behind a handle; null for an unknown one.
SDL_Window* SdlWindowOf(HWND hwnd);
// The game window's handle, whether or not it was created (then its SDL window is null).
HWND GameWindow();
// Whether SDL's video (and with it the event queue) has been started.
bool VideoStarted();
// The window icon (resource 131), a gem painted by the asset generator.
SDL_Surface* CreateIconSurface();
