// The generated button and gem-icon bitmaps as the texture loader reads them: 32-bit with the
// alpha kept, transparent pixels exactly the colour key 0x00FF00FF, everything else opaque.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/asset_manifest.h"
#include "tests/test_support.h"

namespace {

// Pixels are stored row by row, each packed as 0xAARRGGBB, so a whole pixel can be compared in one
// step with the colour key 0x00FF00FF.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[(size_t)y * width + x]; }
};

// stbi_load is asked for 4 channels whatever the file holds; if loading fails, argb stays empty,
// and the tests treat that as failure.
Picture Load(const char* name) {
    Picture picture;
    std::string path = BuiltAsset(name);
    int channels = 0;
    unsigned char* rgba = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!rgba) return picture;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const unsigned char* p = rgba + 4 * i;
        // The RGBA bytes are repacked with alpha in the top byte; for example bytes FF 00 FF 00
        // (magenta with alpha 0) become 0x00FF00FF, the key.
        picture.argb.push_back((uint32_t)p[3] << 24 | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 |
                               p[2]);
    }
    stbi_image_free(rgba);
    return picture;
}

// Mean brightness (0..255) of the opaque pixels.
double MeanBrightness(const Picture& picture) {
    double sum = 0;
    int count = 0;
    for (uint32_t p : picture.argb) {
        // Pixels with alpha 0, which includes every key pixel, are left out, so the background
        // does not pull the mean towards magenta.
        if ((p >> 24) == 0) continue;
        sum += 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
        ++count;
    }
    // A picture with no opaque pixel gives 0 instead of dividing by zero.
    return count ? sum / count : 0;
}

struct BitmapCase {
    const char* file;
    double aspect; // width / height of the quad it is drawn on
};

// Lets gtest print a failing case by its file name instead of as raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* os) {
    *os << c.file;
}

// The button quads are 1.5 by 0.4, an aspect of 3.75; the gem icon's quad is square.
const BitmapCase kBitmaps[] = {
    {assets::ButtonPictureFile, 1.5 / 0.4},
    {assets::ButtonLitPictureFile, 1.5 / 0.4},
    {assets::GemIconPictureFile, 1.0},
};

} // namespace

class FrontEndBitmap : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(FrontEndBitmap, LoadsWithItsAlphaAndTheQuadsShape) {
    Picture picture = Load(GetParam().file);
    ASSERT_FALSE(picture.argb.empty()) << stbi_failure_reason();
    // The tolerance is 2 % of the expected aspect; for the buttons that is 3.75 ± 0.075.
    EXPECT_NEAR((double)picture.width / picture.height, GetParam().aspect,
                GetParam().aspect * 0.02);
    EXPECT_GE(picture.height, 32);
}

TEST_P(FrontEndBitmap, CornersAreTheColourKeyAndTheMiddleIsOpaque) {
    Picture picture = Load(GetParam().file);
    ASSERT_FALSE(picture.argb.empty());
    int w = picture.width, h = picture.height;
    EXPECT_EQ(picture.At(0, 0), 0x00FF00FFu);
    EXPECT_EQ(picture.At(w - 1, 0), 0x00FF00FFu);
    EXPECT_EQ(picture.At(0, h - 1), 0x00FF00FFu);
    EXPECT_EQ(picture.At(w - 1, h - 1), 0x00FF00FFu);
    EXPECT_EQ(picture.At(w / 2, h / 2) >> 24, 0xFFu);
}

// The key matches whole ARGB values, so a half-transparent or off-key pixel would show as a
// fringe: every pixel is the key exactly or fully opaque.
TEST_P(FrontEndBitmap, EveryPixelIsTheKeyOrOpaque) {
    Picture picture = Load(GetParam().file);
    ASSERT_FALSE(picture.argb.empty());
    int opaque = 0;
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        uint32_t p = picture.argb[i];
        ASSERT_TRUE(p == 0x00FF00FFu || (p >> 24) == 0xFF)
            << "pixel " << i << std::hex << " = " << p;
        opaque += (p >> 24) == 0xFF;
    }
    // More than a third of the pixels must be opaque, so a picture made only of the key fails
    // here, although every one of its pixels passes the check above.
    EXPECT_GT(opaque, (int)picture.argb.size() / 3);
}

INSTANTIATE_TEST_SUITE_P(AllBitmaps, FrontEndBitmap, ::testing::ValuesIn(kBitmaps),
                         [](const ::testing::TestParamInfo<BitmapCase>& info) {
                             // Each instance is named after the asset's file name up to its first
                             // dot.
                             std::string name = AssetFileName(info.param.file);
                             return name.substr(0, name.find('.'));
                         });

TEST(FrontEndBitmaps, LitButtonIsTheSamePlateClearlyBrighter) {
    Picture normal = Load(assets::ButtonPictureFile), lit = Load(assets::ButtonLitPictureFile);
    ASSERT_FALSE(normal.argb.empty());
    ASSERT_FALSE(lit.argb.empty());
    ASSERT_EQ(normal.width, lit.width);
    ASSERT_EQ(normal.height, lit.height);
    for (size_t i = 0; i < normal.argb.size(); ++i)
        ASSERT_EQ(normal.argb[i] == 0x00FF00FFu, lit.argb[i] == 0x00FF00FFu) << "pixel " << i;
    // The lit plate's mean opaque brightness must be more than 1.3 times the normal plate's.
    EXPECT_GT(MeanBrightness(lit), MeanBrightness(normal) * 1.3);
}
