#include "platform/resources.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

static const struct {
    UINT id;
    const char* text;
} stringTable[] = {
    {IDS_APP_TITLE, "Vexlo"},
    {IDC_VEXLO, "VEXLO"},
};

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

// A blue brilliant seen from above: an octagonal table inside eight lit and shaded facets.
void PaintGemIcon(uint32_t* argb, int size) {
    const float c = (size - 1) * 0.5f, outer = size * 0.47f, table = size * 0.24f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - c, dy = y - c;
            float angle = std::atan2(dy, dx);
            // Octagon radius in this direction.
            float sector = std::fmod(angle + 2 * (float)M_PI + (float)M_PI / 8, (float)M_PI / 4) -
                           (float)M_PI / 8;
            float r = std::sqrt(dx * dx + dy * dy) * std::cos(sector);
            uint32_t px = 0;
            if (r <= table) {
                px = 0xFF7FB8FF;
            } else if (r <= outer) {
                int facet = (int)std::floor((angle + (float)M_PI) / ((float)M_PI / 4)) & 7;
                // Light from the upper left: facets facing it are bright.
                static const uint8_t shade[8] = {150, 200, 235, 200, 120, 70, 50, 90};
                uint8_t s = shade[facet];
                px = 0xFF000000u | (uint32_t)(s / 4) << 16 | (uint32_t)(s / 2 + 40) << 8 |
                     (uint32_t)(s > 215 ? 255 : s + 40);
            }
            argb[y * size + x] = px;
        }
    }
}

SDL_Surface* CreateIconSurface() {
    const int size = 64;
    std::vector<uint32_t> pixels(size * size);
    PaintGemIcon(pixels.data(), size);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y)
        memcpy((uint8_t*)s->pixels + y * s->pitch, &pixels[y * size], size * 4);
    return s;
}
