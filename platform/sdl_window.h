// SDL behind our window handles, for the platform's own files and for the benchmarks that weigh
// our layer against bare SDL. Nothing in the game includes this.
#pragma once
#include "platform/win32.h"

struct SDL_Window;
struct SDL_Surface;

// The SDL window behind a handle; null for an unknown one.
SDL_Window* SdlWindowOf(HWND hwnd);
// The window icon (resource 131), a gem painted by the asset generator.
SDL_Surface* CreateIconSurface();
