// The executable's resources: string table and the painted window icon.
#include "platform/resources.h"
#include "platform/sdl_window.h"

#include <SDL.h>

#include <cstring>

#include "window_icon.inc"

static const struct {
    UINT id;
    const char* text;
} stringTable[] = {
    {IDS_APP_TITLE, "Vexlo"},
    {IDC_VEXLO, "VEXLO"},
};

// Copies at most bufferSize - 1 characters and always ends the text with a zero. For example,
// "Vexlo" into a 4-byte buffer gives "Vex" and returns 3. An unknown id leaves an empty string and
// returns 0.
int LoadString(HINSTANCE, UINT id, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    buffer[0] = 0;
    for (const auto& s : stringTable) {
        if (s.id != id) continue;
        int n = (int)strlen(s.text);
        if (n > bufferSize - 1) n = bufferSize - 1;
        memcpy(buffer, s.text, n);
        buffer[n] = 0;
        return n;
    }
    return 0;
}

// Copies the icon row by row, since the surface's pitch may be longer than size * 4 bytes. The
// caller frees the surface.
SDL_Surface* CreateIconSurface() {
    const int size = (int)gemIconSize;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y)
        memcpy((uint8_t*)s->pixels + y * s->pitch, &gemIconPixels[y * size], size * 4);
    return s;
}
