// 32-bit bitmaps with an alpha channel and the BMP files they are written to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Rows top to bottom, pixels as 0xAARRGGBB.
struct ArgbImage {
    int width, height;
    std::vector<uint32_t> pixels;
};

// A BMP with a BITMAPV4HEADER and BI_BITFIELDS masks, so that readers keep the alpha channel.
std::string BmpBytes(const ArgbImage& image);
