// BMP output: 14-byte file header, 108-byte BITMAPV4HEADER, bottom-up rows of little-endian
// 0xAARRGGBB words.
#include "tools/assetgen/bmp_writer.h"

static void Put16(std::string& out, uint32_t v) {
    out += (char)(v & 0xFF);
    out += (char)((v >> 8) & 0xFF);
}

static void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string BmpBytes(const ArgbImage& image) {
    const uint32_t headerSize = 108, dataOffset = 14 + headerSize;
    uint32_t dataSize = (uint32_t)image.width * (uint32_t)image.height * 4;
    std::string out;
    out += "BM";
    Put32(out, dataOffset + dataSize);
    Put32(out, 0); // reserved
    Put32(out, dataOffset);

    Put32(out, headerSize);
    Put32(out, (uint32_t)image.width);
    Put32(out, (uint32_t)image.height); // positive: bottom-up
    Put16(out, 1);                      // planes
    Put16(out, 32);                     // bits per pixel
    Put32(out, 3);                      // BI_BITFIELDS
    Put32(out, dataSize);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0); // palette size
    Put32(out, 0);
    Put32(out, 0x00FF0000); // red mask
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000); // alpha mask
    Put32(out, 0x73524742); // colour space 'sRGB'
    for (int i = 0; i < 12; ++i)
        Put32(out, 0); // end points and gamma, unused with sRGB

    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            Put32(out, image.pixels[(size_t)y * image.width + x]);
    return out;
}
