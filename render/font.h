// Fonts made at start-up and the record the game keeps for each. Text is placed by fractions of
// the window size the font was made for, so menu and HUD layout never handles pixels.
#pragma once
#include <cstdint>

struct ID3DXFont;

struct FontRecord {
    ID3DXFont* font = nullptr; // null when creation failed or after release
    int32_t screenWidth = 0;   // window size given at creation
    int32_t screenHeight = 0;
};

// PrintText formats into this many bytes, the terminating zero included.
constexpr int printTextBufferSize = 700;

// Releases the font once; returns the record with the font cleared and the same window size.
FontRecord D3D_DestroyFont(FontRecord font);

// The pixel at a fraction of a window size: the product is taken in double precision and
// truncated toward zero, so 0.9f of 600 is 539. Far-off values stop at ±65536 pixels.
int32_t FractionToPixel(float fraction, int32_t size);
