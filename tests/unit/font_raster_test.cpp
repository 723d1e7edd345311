// Font metrics and the rasterised glyph atlas, without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "d3dutil/d3dx_font.h"

namespace {

// Liberation Sans, like Arial: 2048 units per em, ascent 1854, descent 434.
TEST(FontMetrics, CellHeightGivesEmSizeAndBaseline) {
    struct Case {
        int height, ppem, ascent, lineHeight;
    } cases[] = {
        {15, 13, 12, 15},  {20, 18, 16, 20}, {-13, 13, 12, 15}, // a negative height is the em size
        {-18, 18, 16, 20}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FontMetrics m = FontMetricsFor(c.height, 2048, 1854, 434);
        EXPECT_EQ(m.ppem, c.ppem) << c.height;
        EXPECT_EQ(m.ascent, c.ascent) << c.height;
        EXPECT_EQ(m.lineHeight, c.lineHeight) << c.height;
    }
}

TEST(FontMetrics, ArialIsLiberationSans) {
    std::string path = FindFontFile("Arial");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).filename(), "LiberationSans-Regular.ttf");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// The installed face gives the same numbers as its design metrics.
TEST(FontRaster, GameFontsHaveTheirMetrics) {
    struct Case {
        int height, ppem, ascent;
    } cases[] = {{15, 13, 12}, {20, 18, 16}};
    for (const Case& c : cases) {
        FontRaster r;
        ASSERT_TRUE(RasteriseFont("Arial", c.height, 600, &r)) << c.height;
        EXPECT_EQ(r.metrics.ppem, c.ppem);
        EXPECT_EQ(r.metrics.ascent, c.ascent);
        EXPECT_EQ(r.metrics.lineHeight, c.height);
        // "H" stands on the baseline and reaches cap height, 0.69 em before hinting.
        const FontGlyph& h = r.glyphs['H'];
        EXPECT_EQ(h.top, h.height);
        EXPECT_GE(h.height, 0.65 * c.ppem);
        EXPECT_LE(h.height, 0.8 * c.ppem);
    }
}

TEST(FontRaster, SyntheticBoldWidensEveryGlyphByAPixel) {
    FontRaster regular, bold;
    ASSERT_TRUE(RasteriseFont("Arial", 15, 400, &regular));
    ASSERT_TRUE(RasteriseFont("Arial", 15, 600, &bold));
    // The outline grows one pixel to the right; anti-aliasing may spill into one more column.
    for (int c = 0x21; c < 0x7F; ++c) {
        const FontGlyph &b = bold.glyphs[c], &r = regular.glyphs[c];
        EXPECT_EQ(b.advance, r.advance + 1) << (char)c;
        EXPECT_GE(b.left + b.width, r.left + r.width + 1) << (char)c;
        EXPECT_LE(b.left + b.width, r.left + r.width + 2) << (char)c;
        EXPECT_GE(b.left, r.left - 1) << (char)c;
        EXPECT_LE(b.left, r.left) << (char)c;
        EXPECT_EQ(b.top, r.top) << (char)c;
    }
}

TEST(FontRaster, BlanksAndControlBytes) {
    FontRaster r;
    ASSERT_TRUE(RasteriseFont("Arial", 15, 600, &r));
    EXPECT_EQ(r.glyphs[' '].width, 0);
    EXPECT_GT(r.glyphs[' '].advance, 0);
    for (int c : {0x01, 0x09, 0x0A, 0x0D, 0x7F}) {
        EXPECT_EQ(r.glyphs[c].width, 0) << c;
        EXPECT_EQ(r.glyphs[c].advance, 0) << c;
    }
    // The upper half is Windows-1252: the euro sign and Latin-1 letters have pictures.
    EXPECT_GT(r.glyphs[0x80].width, 0);
    EXPECT_GT(r.glyphs[0xE9].width, 0);
}

// Every glyph lies inside the atlas with a clear texel around it, and nothing else is inked,
// so sampling one glyph never picks up its neighbour.
TEST(FontRaster, GlyphsArePackedApart) {
    for (int height : {15, 20, 64}) {
        FontRaster r;
        ASSERT_TRUE(RasteriseFont("Arial", height, 600, &r)) << height;
        std::vector<int> owner((size_t)r.atlasWidth * r.atlasHeight, -1);
        for (int c = 0; c < 256; ++c) {
            const FontGlyph& g = r.glyphs[c];
            if (!g.width) continue;
            ASSERT_GE(g.atlasX, 1);
            ASSERT_GE(g.atlasY, 1);
            ASSERT_LE(g.atlasX + g.width + 1, r.atlasWidth) << c;
            ASSERT_LE(g.atlasY + g.height + 1, r.atlasHeight) << c;
            for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
                for (int x = g.atlasX; x < g.atlasX + g.width; ++x) {
                    int& o = owner[(size_t)y * r.atlasWidth + x];
                    EXPECT_EQ(o, -1) << "glyphs " << o << " and " << c << " overlap";
                    o = c;
                }
        }
        for (size_t i = 0; i < owner.size(); ++i) {
            if (owner[i] < 0) {
                ASSERT_EQ(r.coverage[i], 0) << "stray ink at " << i;
            }
        }
        // Pairs of glyph boxes keep a gap: no box touches another's border texels.
        for (int c = 0; c < 256; ++c) {
            const FontGlyph& g = r.glyphs[c];
            if (!g.width) continue;
            for (int x = g.atlasX - 1; x <= g.atlasX + g.width; ++x) {
                EXPECT_EQ(owner[(size_t)(g.atlasY - 1) * r.atlasWidth + x], -1);
                EXPECT_EQ(owner[(size_t)(g.atlasY + g.height) * r.atlasWidth + x], -1);
            }
            for (int y = g.atlasY; y < g.atlasY + g.height; ++y) {
                EXPECT_EQ(owner[(size_t)y * r.atlasWidth + g.atlasX - 1], -1);
                EXPECT_EQ(owner[(size_t)y * r.atlasWidth + g.atlasX + g.width], -1);
            }
        }
    }
}

TEST(FontRaster, RefusesUnusableHeights) {
    FontRaster r;
    EXPECT_FALSE(RasteriseFont("Arial", 0, 600, &r));
    EXPECT_FALSE(RasteriseFont("Arial", 100000, 600, &r));
    EXPECT_FALSE(RasteriseFont("Arial", -100000, 600, &r));
}

} // namespace
