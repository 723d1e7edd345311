// The desktop's menu icons written by the asset generator: one PNG per hicolor size, each the
// whole gem scaled to that size on a transparent background, so the menus show it alike at every
// size.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <string>

#include "tests/test_support.h"
#include "tools/assetgen/assetgen.h"

TEST(DesktopIcons, EverySizeHoldsTheWholeGemOnATransparentGround) {
    ScratchDir dir("desktop_icons");
    ASSERT_TRUE(WriteDesktopIcons(dir.path + "/hicolor"));
    for (int size : kDesktopIconSizes) {
        SCOPED_TRACE(size);
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::string path = dir.path + "/hicolor/" + name + "/apps/vexalith.png";
        int width = 0, height = 0, channels = 0;
        unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(rgba, nullptr) << path;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(channels, 4); // the PNG itself carries alpha
        auto at = [&](int x, int y) { return rgba + 4 * ((size_t)y * width + x); };
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(at(corner % 2 ? size - 1 : 0, corner / 2 ? size - 1 : 0)[3], 0);
        const unsigned char* centre = at(size / 2, size / 2);
        EXPECT_EQ(centre[3], 255);
        EXPECT_GT(centre[2], centre[0]); // the blue gem
        // The gem fills the same share of the square and reaches near its edges at every size.
        int opaque = 0, left = size, right = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (at(x, y)[3] != 0) {
                    ++opaque;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        double share = (double)opaque / (size * size);
        EXPECT_GT(share, 0.55);
        EXPECT_LT(share, 0.75);
        EXPECT_LE(left, size / 16);
        EXPECT_GE(right, size - 1 - size / 16);
        stbi_image_free(rgba);
    }
}

TEST(DesktopIcons, AnUnwritableFolderIsReported) {
    EXPECT_FALSE(WriteDesktopIcons("/proc/vexalith-icons"));
}
