// The icons the desktop shows in its menus and docks: the game's gem as PNG files in the layout of
// the hicolor icon theme. Depends on the gem painter in bitmaps.cpp and stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"

// Kept private to this file: the tests link their own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

const int kDesktopIconSizes[4] = {48, 64, 128, 256};

bool WriteDesktopIcons(const std::string& dir) {
    bool ok = true;
    for (int size : kDesktopIconSizes) {
        std::string folder =
            dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!MakeDirs(folder)) return false;
        ArgbImage icon = GameIcon(size);
        std::vector<uint8_t> rgba(icon.pixels.size() * 4);
        for (size_t i = 0; i < icon.pixels.size(); ++i) {
            uint32_t p = icon.pixels[i];
            rgba[i * 4 + 0] = (uint8_t)(p >> 16);
            rgba[i * 4 + 1] = (uint8_t)(p >> 8);
            rgba[i * 4 + 2] = (uint8_t)p;
            rgba[i * 4 + 3] = (uint8_t)(p >> 24);
        }
        std::string file = folder + "/vexalith.png";
        ok = stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4) != 0 && ok;
    }
    return ok;
}
