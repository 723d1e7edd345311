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

// Where the game's picture lies in its window: at the size it is drawn in a window of its own;
// stretched at its own shape, as large as fits and centred, when the window is larger (the
// full screen). Black bars fill the rest: above and below on a screen taller than the
// picture, left and right on a wider one.
struct PictureRect {
    int x, y, width, height; // window pixels, from the top left
};
PictureRect FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);
// The picture in the game window now (its client size as created, fitted to the window's size).
PictureRect PictureInWindow(SDL_Window* window);
// The same point in the window's pixels and in the client's (the picture's) pixels.
POINT WindowToClient(SDL_Window* window, int x, int y);
POINT ClientToWindow(SDL_Window* window, int x, int y);
// Records the client size the game draws at, for the window just created.
void NotePictureSize(int width, int height);
