// Decoding BMP files for textures: the colour key, row order, and damaged or unwelcome files.
#include <gtest/gtest.h>

#include <filesystem>

#include "d3dutil/d3dx_texture.h"
#include "tests/resource_fixtures.h"
#include "tests/test_support.h"

namespace {

using fixtures::Bitmap;

struct KeyCase {
    const char* name;
    int bits;
    uint32_t key;
    std::vector<uint32_t> expected; // of the pixels below, top row first
};

// The key is compared with the whole ARGB word, and a matching pixel becomes 0. In the 32-bit
// cases 0x00FF00FF keys only the transparent magenta. 24-bit pixels all read with alpha 0xFF, so
// only the opaque key 0xFFFF00FF matches, and then it matches both magentas.
TEST(Bitmap, ColourKeyMatchesTheWholeArgbValue) {
    // 2 x 2, top row: transparent magenta, opaque magenta; bottom row: half-transparent, white.
    const std::vector<uint32_t> pixels = {0x00FF00FF, 0xFFFF00FF, 0x80112233, 0xFFFFFFFF};
    const KeyCase cases[] = {
        {"32-bit, the game's key", 32, 0x00FF00FF, {0, 0xFFFF00FF, 0x80112233, 0xFFFFFFFF}},
        {"32-bit, key 0 keys nothing", 32, 0, pixels},
        {"32-bit, opaque key", 32, 0xFFFF00FF, {0x00FF00FF, 0, 0x80112233, 0xFFFFFFFF}},
        {"24-bit is opaque, the game's key matches nothing",
         24,
         0x00FF00FF,
         {0xFFFF00FF, 0xFFFF00FF, 0xFF112233, 0xFFFFFFFF}},
        {"24-bit, opaque key", 24, 0xFFFF00FF, {0, 0, 0xFF112233, 0xFFFFFFFF}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scratch folder for each case; the repeated name is wiped by ScratchDir, so no
        // earlier case's file survives.
        ScratchDir dir("bitmap_key");
        WriteFile(dir.File("p.bmp"), Bitmap(2, 2, pixels, c.bits));
        std::vector<uint32_t> out;
        UINT w, h;
        ASSERT_TRUE(LoadBitmapArgb("p.bmp", c.key, &out, &w, &h));
        EXPECT_EQ(w, 2u);
        EXPECT_EQ(h, 2u);
        EXPECT_EQ(out, c.expected);
    }
}

// When every alpha in a 32-bit file is 0, the pixels come out with alpha 0xFF, so the game's key
// 0x00FF00FF no longer matches the magenta.
TEST(Bitmap, FullyTransparent32BitFileIsTakenAsOpaque) {
    ScratchDir dir("bitmap_zero_alpha");
    WriteFile(dir.File("p.bmp"), Bitmap(2, 1, {0x00FF00FF, 0x00123456}));
    std::vector<uint32_t> out;
    UINT w, h;
    ASSERT_TRUE(LoadBitmapArgb("p.bmp", 0x00FF00FF, &out, &w, &h));
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFFFF00FF, 0xFF123456}));
}

// Writes value little-endian at byte offset `at`: 8193 = 0x2001 gives bytes 01 20 00 00. Callers
// use the info-header offsets 18 (width), 22 (height) and 30 (compression).
std::string WithHeader(std::string bmp, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bmp[at + i] = (char)((value >> (8 * i)) & 0xFF);
    return bmp;
}

TEST(Bitmap, BadFilesGiveNoPicture) {
    const std::string good = Bitmap(4, 4, std::vector<uint32_t>(16, 0xFF808080));
    std::string png = "\x89PNG\r\n\x1a\n";
    // Only the first eight bytes, the PNG signature, differ from a good bitmap.
    png += good.substr(8);
    const struct {
        const char* name;
        std::string content; // empty: no file
    } cases[] = {
        {"missing", ""},
        {"truncated pixels", good.substr(0, good.size() - 5)},
        {"truncated header", good.substr(0, 20)},
        {"garbage", "BM this is no bitmap at all, just words in a file"},
        {"not a bitmap", png},
        {"huge dimensions in a small file", WithHeader(WithHeader(good, 18, 100000), 22, 100000)},
        {"one side too long", WithHeader(WithHeader(good, 18, 8193), 22, 1)},
        {"too many pixels", WithHeader(WithHeader(good, 18, 8192), 22, 8192)},
        {"zero width", WithHeader(good, 18, 0)},
        {"run-length compressed", WithHeader(good, 30, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("bitmap_bad");
        if (!c.content.empty()) WriteFile(dir.File("p.bmp"), c.content);
        std::vector<uint32_t> out;
        // w and h start at 1, so the check below can see that failure sets the width to 0.
        UINT w = 1, h = 1;
        EXPECT_FALSE(LoadBitmapArgb("p.bmp", 0x00FF00FF, &out, &w, &h));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(w, 0u);
    }
    // A directory by the name is no file either.
    ScratchDir dir("bitmap_dir");
    // The path exists but is a directory, so opening it must fail like a missing file.
    std::filesystem::create_directories(dir.File("d.bmp"));
    std::vector<uint32_t> out;
    UINT w, h;
    EXPECT_FALSE(LoadBitmapArgb("d.bmp", 0, &out, &w, &h));
}

TEST(Bitmap, BackslashPathsAreGamePaths) {
    ScratchDir dir("bitmap_path");
    std::filesystem::create_directories(dir.File("demo_data/3"));
    WriteFile(dir.File("demo_data/3/b.bmp"), Bitmap(1, 1, {0xFF010203}));
    std::vector<uint32_t> out;
    UINT w, h;
    // Backslashes in a game path are read as directory separators.
    ASSERT_TRUE(LoadBitmapArgb("demo_data\\3\\b.bmp", 0, &out, &w, &h));
    EXPECT_EQ(out, std::vector<uint32_t>{0xFF010203});
}

} // namespace
