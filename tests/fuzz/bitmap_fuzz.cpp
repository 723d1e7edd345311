// Fuzzing harness for the bitmap reader behind every texture: any file gives either no picture or
// a picture within the size limits with exactly one pixel per cell, with and without a colour key.
#include "d3dutil/d3dx_texture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteInput("t.bmp", data, size);
    for (D3DCOLOR key : {0u, 0x00FF00FFu}) {
        std::vector<uint32_t> pixels;
        UINT width = 0, height = 0;
        if (!LoadBitmapArgb("t.bmp", key, &pixels, &width, &height)) continue;
        FUZZ_CHECK(width >= 1 && height >= 1);
        FUZZ_CHECK(width <= kMaxTextureSide && height <= kMaxTextureSide);
        FUZZ_CHECK((uint64_t)width * height <= kMaxTexturePixels);
        FUZZ_CHECK(pixels.size() == (size_t)width * height);
        if (key)
            for (uint32_t p : pixels)
                FUZZ_CHECK(p != key);
    }
    return 0;
}
