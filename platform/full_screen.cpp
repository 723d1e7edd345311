// The desktop's full screen for the game window, and the mapping between the window's pixels and
// the picture's when the picture is shown larger than it is drawn.
#include "platform/sdl_window.h"
#include "platform/window.h"

#include <SDL.h>

#include <cmath>

static int pictureWidth, pictureHeight;

void NotePictureSize(int width, int height) {
    pictureWidth = width;
    pictureHeight = height;
}

PictureRect FitPicture(int pictureW, int pictureH, int windowW, int windowH) {
    if (pictureW <= 0 || pictureH <= 0 || windowW <= 0 || windowH <= 0 ||
        (pictureW == windowW && pictureH == windowH))
        return PictureRect{0, 0, windowW, windowH};
    const double scale = std::fmin((double)windowW / pictureW, (double)windowH / pictureH);
    const int w = (int)std::lround(pictureW * scale), h = (int)std::lround(pictureH * scale);
    return PictureRect{(windowW - w) / 2, (windowH - h) / 2, w, h};
}

PictureRect PictureInWindow(SDL_Window* window) {
    int w = pictureWidth, h = pictureHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return FitPicture(pictureWidth, pictureHeight, w, h);
}

POINT WindowToClient(SDL_Window* window, int x, int y) {
    const PictureRect r = PictureInWindow(window);
    if (r.width <= 0 || r.height <= 0 || (r.width == pictureWidth && r.height == pictureHeight))
        return POINT{x - r.x, y - r.y};
    // Pixel centres map to pixel centres; a point over a bar lies outside the client area.
    const double cx = (x - r.x + 0.5) * pictureWidth / r.width - 0.5;
    const double cy = (y - r.y + 0.5) * pictureHeight / r.height - 0.5;
    return POINT{(int)std::floor(cx + 0.5), (int)std::floor(cy + 0.5)};
}

POINT ClientToWindow(SDL_Window* window, int x, int y) {
    const PictureRect r = PictureInWindow(window);
    if (pictureWidth <= 0 || pictureHeight <= 0 ||
        (r.width == pictureWidth && r.height == pictureHeight))
        return POINT{x + r.x, y + r.y};
    const double wx = (x + 0.5) * r.width / pictureWidth - 0.5 + r.x;
    const double wy = (y + 0.5) * r.height / pictureHeight - 0.5 + r.y;
    return POINT{(int)std::floor(wx + 0.5), (int)std::floor(wy + 0.5)};
}

bool SetWindowFullScreen(HWND hwnd, bool fullScreen) {
    SDL_Window* w = SdlWindowOf(hwnd);
    if (!w) return false;
    const Uint32 before = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(w, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        return true;
    SDL_SetWindowFullscreen(w, before); // a refusal leaves the window as it was
    return false;
}
