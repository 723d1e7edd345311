// Font metrics and the rasterised glyph atlas, without a window.
#include <gtest/gtest.h>

#include <cstring>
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

// Arial is Liberation Sans; above weight 550 the font mapper takes its bold face.
TEST(FontMetrics, ArialIsLiberationSansRegularOrBold) {
    struct Case {
        unsigned weight;
        const char* file;
    } cases[] = {{400, "LiberationSans-Regular.ttf"},
                 {550, "LiberationSans-Regular.ttf"},
                 {551, "LiberationSans-Bold.ttf"},
                 {600, "LiberationSans-Bold.ttf"},
                 {700, "LiberationSans-Bold.ttf"}};
    for (const Case& c : cases) {
        std::string path = FindFontFile("Arial", c.weight);
        ASSERT_FALSE(path.empty()) << c.weight;
        EXPECT_EQ(std::filesystem::path(path).filename(), c.file) << c.weight;
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
    }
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

int AdvanceOf(const FontRaster& r, const char* text) {
    int width = 0;
    for (const char* c = text; *c; ++c)
        width += r.glyphs[(unsigned char)*c].advance;
    return width;
}

// The first line of the Dadover Ovod introduction (93 characters) in Arial Bold at 18 ppem: 808
// pixels with the bold face's own advances (GDI's hinted widths make it 818); the regular face
// made bold synthetically, one pixel more per character, would be about 845.
TEST(FontRaster, Weight600DrawsTheBoldFaceAsItIs) {
    const char* line = "In Dadover Ovod, your goal is to destroy all of the gems given to you my "
                       "clicking them TWICE.";
    FontRaster bold, regular;
    ASSERT_TRUE(RasteriseFont("Arial", 20, 600, &bold));
    ASSERT_TRUE(RasteriseFont("Arial", 20, 400, &regular));
    EXPECT_GE(AdvanceOf(bold, line), 800);
    EXPECT_LE(AdvanceOf(bold, line), 820);
    EXPECT_LT(AdvanceOf(regular, line), 760);
    EXPECT_LT(AdvanceOf(bold, line) - AdvanceOf(regular, line), 93); // not a pixel per character
    // The bold face keeps the regular face's vertical metrics.
    EXPECT_EQ(bold.metrics.ascent, regular.metrics.ascent);
    EXPECT_EQ(bold.metrics.lineHeight, regular.metrics.lineHeight);
}

// Line fitting on glyphs 10 pixels wide (the space too): text from column 0 with 100 pixels of
// room fits ten characters on a line.
TEST(FitLines, BreaksAtTheLastSpaceThatFits) {
    FontGlyph glyphs[256] = {};
    for (int c = 0x20; c < 0x7F; ++c)
        glyphs[c].advance = 10;
    struct Case {
        const char* name;
        const char* text;
        int64_t left;
        const char* fitted;
    } cases[] = {
        {"fits", "aaaa bbbbb", 0, "aaaa bbbbb"},
        {"one_too_many", "aaaa bbbbbb", 0, "aaaa\nbbbbbb"},
        {"last_space_that_fits", "aa bb cc dddd", 0, "aa bb cc\ndddd"},
        {"long_line_three_times", "aaaa bbbb cccc dddd eeee ffff", 0,
         "aaaa bbbb\ncccc dddd\neeee ffff"},
        {"own_breaks_restart_the_room", "aaaaaaaa\nbbbb cccc d", 0, "aaaaaaaa\nbbbb cccc\nd"},
        {"starts_further_right", "aaa bbb", 40, "aaa\nbbb"},
        {"word_wider_than_the_room", "aaaaaaaaaaaa bb cc", 0, "aaaaaaaaaaaa\nbb cc"},
        {"double_space_keeps_one", "aaaaaaa  bbb", 0, "aaaaaaa \nbbb"},
        {"no_space_no_break", "aaaaaaaaaaaaaaa", 0, "aaaaaaaaaaaaaaa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitLines(glyphs, c.text, strlen(c.text), c.left, 100), c.fitted) << c.name;
    }
}

// A block whose lines overflow the room by at most 5 % is drawn small enough for the widest of
// them; lines further over are left to the wrapping, and a block that fits keeps its size.
TEST(FitScale, ShrinksOnlyWhatIsALittleTooWide) {
    FontGlyph glyphs[256] = {};
    for (int c = 0x20; c < 0x7F; ++c)
        glyphs[c].advance = 10;
    struct Case {
        const char* name;
        const char* text;
        int64_t left, right;
        float scale;
    } cases[] = {
        {"fits", "aaaaaaaaaa", 0, 100, 1.0f},
        {"one_line_a_little_over", "aaaa\naaaaaaaaaa", 0, 98, 0.98f},
        {"the_widest_sets_it", "aaaaaaaaaaa\naaaaaaaaaaaa", 0, 115, 115.0f / 120.0f},
        {"widest_small_overflow", "aaaaaaaaaa\naaaaaaaaaaaaaaaaaaaa", 0, 96, 0.96f},
        {"exactly_five_percent", "aaaaaaaaaaaaaaaaaaaaa", 0, 200, 200.0f / 210.0f},
        {"more_than_five_percent_wraps", "aaaaaaaaaaaaaaaaaaaaaa", 0, 200, 1.0f},
        {"room_from_left", "aaaaaaaaaa", 30, 127, 0.97f},
        {"no_room", "a", 100, 100, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FitScale(glyphs, c.text, strlen(c.text), c.left, c.right), c.scale)
            << c.name;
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
