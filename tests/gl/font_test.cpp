// Text on a real offscreen GL context: where the ink lands, line steps, colour, the formatting
// buffer's cut, failed fonts, the trace, and that drawing text leaves the device as it found it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d3dutil/d3dx_font.h"
#include "render/d3d_engine.h"
#include "tests/test_support.h"

namespace {

const int screenW = 800, screenH = 600;

LRESULT TestWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct Box {
    int left, top, right, bottom; // inclusive; left > right when empty
    bool Empty() const { return left > right; }
};

// A frame's pixels, top row first, as ARGB.
struct Image {
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[(size_t)y * screenW + x] & 0xFFFFFF; }

    Box Ink(int x0 = 0, int y0 = 0, int x1 = screenW - 1, int y1 = screenH - 1) const {
        Box b = {screenW, screenH, -1, -1};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (At(x, y)) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};

const char* CurrentTestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class FontTest : public ProcessTest {
  protected:
    ScratchDir dir{CurrentTestName()};
    HWND hwnd = nullptr;
    D3DEngine engine;
    FontRecord smallFont, largeFont;

    void SetUp() override {
        WNDCLASSEX wc = {};
        wc.lpfnWndProc = TestWndProc;
        wc.lpszClassName = "FontTest";
        RegisterClassEx(&wc);
        hwnd = CreateWindow("FontTest", "fonts", 0, 0, screenW + WindowFrameWidth,
                            screenH + WindowFrameHeight, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(engine.InitD3D(hwnd));
        smallFont = engine.D3D_LoadFont(15, 600, screenW, screenH, "Arial");
        largeFont = engine.D3D_LoadFont(20, 600, screenW, screenH, "Arial");
        ASSERT_NE(smallFont.font, nullptr);
        ASSERT_NE(largeFont.font, nullptr);
    }

    void TearDown() override {
        smallFont = D3D_DestroyFont(smallFont);
        largeFont = D3D_DestroyFont(largeFont);
        engine.Cleanup();
        if (hwnd) DestroyWindow(hwnd);
    }

    IDirect3DDevice9* Device() { return engine.g_pd3dDevice; }

    void BeginBlack() { engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, screenW, screenH); }

    Image Grab() {
        Image img;
        img.pixels.resize((size_t)screenW * screenH);
        Device()->ReadBackBuffer(0, 0, screenW, screenH, img.pixels.data());
        return img;
    }

    Image Draw(FontRecord font, D3DCOLOR colour, float x, float y, const char* text) {
        BeginBlack();
        engine.PrintText(font, colour, x, y, "%s", text);
        Image img = Grab();
        engine.EndFrame();
        return img;
    }
};

// Every pixel of b equals a moved by (dx, dy), or black where that falls outside a.
void ExpectShifted(const Image& a, const Image& b, int dx, int dy) {
    int mismatches = 0;
    for (int y = 0; y < screenH; ++y)
        for (int x = 0; x < screenW; ++x) {
            int sx = x - dx, sy = y - dy;
            uint32_t want = sx >= 0 && sx < screenW && sy >= 0 && sy < screenH ? a.At(sx, sy) : 0;
            if (b.At(x, y) != want && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << std::hex << b.At(x, y)
                              << " expected " << want;
        }
    EXPECT_EQ(mismatches, 0);
}

// "H" sits on the baseline with its flat foot, and its stem starts about a pixel right of the
// pen: a fixed anchor for where text lands.
TEST_F(FontTest, GlyphSitsOnTheBaselineBelowTheCellTop) {
    struct Case {
        int font;
        int ascent;
    } cases[] = {{15, 12}, {20, 16}};
    for (const Case& c : cases) {
        FontRecord font = c.font == 15 ? smallFont : largeFont;
        Image img = Draw(font, 0xFFFFFFFF, 0.25f, 0.5f, "H"); // pen at (200, 300)
        Box ink = img.Ink();
        ASSERT_FALSE(ink.Empty()) << c.font;
        EXPECT_EQ(ink.bottom, 300 + c.ascent - 1) << c.font;
        EXPECT_GE(ink.left, 200) << c.font;
        EXPECT_LE(ink.left, 202) << c.font;
        // Cap height is 0.69 em before hinting: 9 or 10 pixels at 13 ppem, 12 or 13 at 18.
        int capHeight = ink.bottom - ink.top + 1;
        EXPECT_NEAR(capHeight, c.font == 15 ? 9.5 : 12.5, 0.5) << c.font;
    }
}

// Crisp text: each glyph reaches the screen texel for texel, as FreeType rasterised it, with
// no blur from sampling between texels and nothing spilled around it.
TEST_F(FontTest, GlyphsReachTheScreenTexelForTexel) {
    for (int height : {15, 20}) {
        FontRaster raster;
        ASSERT_TRUE(RasteriseFont("Arial", height, 600, &raster));
        for (char c : {'R', 'g', 'W', '@', 'e'}) {
            const char text[2] = {c, 0};
            Image img = Draw(height == 15 ? smallFont : largeFont, 0xFFFFFFFF, 0.25f, 0.5f, text);
            const FontGlyph& g = raster.glyphs[(unsigned char)c];
            int x0 = 200 + g.left, y0 = 300 + raster.metrics.ascent - g.top;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    int want =
                        raster.coverage[(size_t)(g.atlasY + y) * raster.atlasWidth + g.atlasX + x];
                    int got = (int)(img.At(x0 + x, y0 + y) & 0xFF);
                    ASSERT_NEAR(got, want, 1) << height << " '" << c << "' at " << x << ", " << y;
                }
            Box ink = img.Ink();
            EXPECT_GE(ink.left, x0);
            EXPECT_GE(ink.top, y0);
            EXPECT_LE(ink.right, x0 + g.width - 1);
            EXPECT_LE(ink.bottom, y0 + g.height - 1);
        }
    }
}

// The same text placed elsewhere is the same picture moved by whole pixels; the corner is the
// fraction times the font's window size in double precision, truncated toward zero.
TEST_F(FontTest, TextLandsOnTheTruncatedFractionOfTheWindow) {
    const char* text = "FPS: 60 Hj";
    Image reference = Draw(smallFont, 0xFFFFFFFF, 0.25f, 0.5f, text); // (200, 300) exactly
    struct Case {
        float x, y;
        int left, top;
    } cases[] = {
        {0.333f, 0.9f, 266, 539},                          // 0.9f × 600 is 539.99998...
        {0.015f, 0.9f, 11, 539},                           // 0.015f × 800 is 11.9999997...
        {0.5f, 0.25f, 400, 150},  {-0.01f, 0.5f, -7, 300}, // toward zero, partly outside the window
        {0.25f, -0.01f, 200, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(FractionToPixel(c.x, screenW), c.left);
        EXPECT_EQ(FractionToPixel(c.y, screenH), c.top);
        ExpectShifted(reference, Draw(smallFont, 0xFFFFFFFF, c.x, c.y, text), c.left - 200,
                      c.top - 300);
    }
}

// The layout follows the size the font was made for, not the window's.
TEST_F(FontTest, PlacementUsesTheFontsOwnWindowSize) {
    Image reference = Draw(smallFont, 0xFFFFFFFF, 0.25f, 0.5f, "Score");
    FontRecord half = smallFont;
    half.screenWidth = 400;
    half.screenHeight = 300;
    ExpectShifted(reference, Draw(half, 0xFFFFFFFF, 0.25f, 0.5f, "Score"), -100, -150);
}

TEST_F(FontTest, LineBreaksStepDownByTheCellHeight) {
    struct Case {
        int height;
    } cases[] = {{15}, {20}};
    for (const Case& c : cases) {
        FontRecord font = c.height == 15 ? smallFont : largeFont;
        Image one = Draw(font, 0xFFFFFFFF, 0.25f, 0.25f, "Hxg");
        Image three = Draw(font, 0xFFFFFFFF, 0.25f, 0.25f, "Hxg\nHxg\n\nHxg");
        Box first = one.Ink();
        ASSERT_FALSE(first.Empty());
        int lineBoxes[] = {0, 1, 3};
        for (int line : lineBoxes) {
            int top = 150 + line * c.height;
            Box ink = three.Ink(0, top, screenW - 1, top + c.height - 1);
            EXPECT_EQ(ink.left, first.left) << c.height << " line " << line;
            EXPECT_EQ(ink.top, first.top + line * c.height) << c.height << " line " << line;
            EXPECT_EQ(ink.bottom, first.bottom + line * c.height) << c.height << " line " << line;
        }
        // The empty third line stays empty.
        EXPECT_TRUE(
            three.Ink(0, 150 + 2 * c.height + 3, screenW - 1, 150 + 3 * c.height - 1).Empty());
    }
}

TEST_F(FontTest, InkHasTheGivenColourScaledByCoverage) {
    struct Case {
        D3DCOLOR colour;
    } cases[] = {{0xFFFFFFFF}, {0xFF20C040}, {0xFFFF0000}, {0x80FFFF00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        Image img = Draw(largeFont, c.colour, 0.1f, 0.1f, "HIM");
        double alpha = (c.colour >> 24) / 255.0;
        int full = 0;
        for (uint32_t p : img.pixels) {
            p &= 0xFFFFFF;
            if (!p) continue;
            for (int shift = 0; shift <= 16; shift += 8) {
                int want = (int)((c.colour >> shift) & 0xFF);
                EXPECT_LE((int)((p >> shift) & 0xFF), (int)(want * alpha + 1.5));
            }
            if (std::abs((int)((p >> 16) & 0xFF) - (int)(((c.colour >> 16) & 0xFF) * alpha)) <= 1 &&
                std::abs((int)((p >> 8) & 0xFF) - (int)(((c.colour >> 8) & 0xFF) * alpha)) <= 1 &&
                std::abs((int)(p & 0xFF) - (int)((c.colour & 0xFF) * alpha)) <= 1)
                ++full;
        }
        // Vertical stems of H, I and M are solid: many pixels carry the full colour.
        EXPECT_GT(full, 60);
    }
}

// A line a little wider than the back buffer (the Dadover Ovod introduction's first line, 808
// pixels in the bold face, in an 800-pixel window) is drawn a little narrower and stays whole, and
// the text's own next line follows right below it. Started at the middle, where it is twice too
// wide, it continues on the next line from its last space that fits.
TEST_F(FontTest, ALineWiderThanTheWindowShrinksALittleOrContinuesOnTheNextLine) {
    const char* text = "In Dadover Ovod, your goal is to destroy all of the gems given to you my "
                       "clicking them TWICE.\nYou can earn more points";
    Image img = Draw(largeFont, 0xFFFFFFFF, 0, 0, text);
    Box first = img.Ink(0, 0, screenW - 1, 19), second = img.Ink(0, 20, screenW - 1, 39);
    ASSERT_FALSE(first.Empty());
    ASSERT_FALSE(second.Empty());
    EXPECT_GT(first.right, screenW - 20); // "TWICE." is still on it
    EXPECT_LT(first.right, screenW);
    EXPECT_LE(second.left, 2);
    EXPECT_GT(second.right, 150); // "You can earn more points"
    EXPECT_LT(second.right, 300);
    EXPECT_TRUE(img.Ink(0, 45, screenW - 1, screenH - 1).Empty());
    // The glyphs keep their sharp pixels: the line's ink is as white as it was.
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 400; ++x)
            white += (img.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(white, 200);
    // Started further right, the same first line breaks at its last space that fits.
    Image shifted = Draw(largeFont, 0xFFFFFFFF, 0.5f, 0, text);
    EXPECT_LT(shifted.Ink(0, 0, screenW - 1, 19).right, screenW);
    EXPECT_FALSE(shifted.Ink(0, 60, screenW - 1, screenH - 1).Empty());
}

TEST_F(FontTest, FailedFontDrawsNothing) {
    FontRecord failed = engine.D3D_LoadFont(0, 600, screenW, screenH, "Arial");
    EXPECT_EQ(failed.font, nullptr);
    EXPECT_EQ(failed.screenWidth, 0);
    FontRecord released = D3D_DestroyFont(engine.D3D_LoadFont(15, 600, screenW, screenH, "Arial"));
    EXPECT_EQ(released.font, nullptr);
    EXPECT_EQ(released.screenWidth, screenW);
    for (FontRecord f : {failed, released, FontRecord{}}) {
        Image img = Draw(f, 0xFFFFFFFF, 0.25f, 0.25f, "Nothing to see");
        EXPECT_TRUE(img.Ink().Empty());
    }
    BeginBlack();
    engine.PrintText(smallFont, 0xFFFFFFFF, 0.25f, 0.25f, nullptr);
    EXPECT_TRUE(Grab().Ink().Empty());
    engine.EndFrame();
}

TEST_F(FontTest, FormatsWithPrintfRules) {
    Image literal = Draw(smallFont, 0xFFFFFFFF, 0.015f, 0.9f, "FPS: 60");
    BeginBlack();
    engine.PrintText(smallFont, 0xFFFFFFFF, 0.015f, 0.9f, "FPS: %i", 60);
    Image formatted = Grab();
    engine.EndFrame();
    ExpectShifted(literal, formatted, 0, 0);
    EXPECT_FALSE(formatted.Ink().Empty());
}

// The formatted text stops at 699 characters: a longer result is cut, never overrun.
TEST_F(FontTest, LongTextIsCutAtTheBufferSize) {
    // 39 lines of 17 "H" (18 bytes each with the break) is 702 bytes: the last line keeps 15.
    std::string text;
    for (int line = 0; line < 39; ++line)
        text += std::string(17, 'H') + "\n";
    text += std::string(2000, 'H'); // far past the buffer as well
    BeginBlack();
    engine.PrintText(smallFont, 0xFFFFFFFF, 0.0f, 0.0f, "%s", text.c_str());
    Image cut = Grab();
    engine.EndFrame();

    std::string expected;
    for (int line = 0; line < 38; ++line)
        expected += std::string(17, 'H') + "\n";
    expected += std::string(15, 'H');
    ASSERT_EQ(expected.size(), (size_t)printTextBufferSize - 1);
    ExpectShifted(Draw(smallFont, 0xFFFFFFFF, 0.0f, 0.0f, expected.c_str()), cut, 0, 0);
}

// A small scene that depends on many states: depth, lighting, material, fog, texture, blend.
void DrawProbeScene(IDirect3DDevice9* d, IDirect3DTexture9* texture) {
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const Vertex v[4] = {{-1, -1, 0, 0, 0, -1, 0, 1},
                         {-1, 1, 0, 0, 0, -1, 0, 0},
                         {1, 1, 0, 0, 0, -1, 1, 0},
                         {1, -1, 0, 0, 0, -1, 1, 1}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 0.5f, 0, 1);
    d->SetTransform(D3DTS_WORLD, &world);
    d->SetTexture(0, texture);
    d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    d->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, v,
                              sizeof(Vertex));
}

// Text is drawn between the pieces of a frame; whatever comes after must see the device exactly
// as the game left it, both in its readable state and in what the GL context does.
TEST_F(FontTest, TextLeavesTheDeviceStateAsItFoundIt) {
    IDirect3DDevice9* d = Device();
    const uint32_t checker[4] = {0xFFFF8040, 0xFF4080FF, 0xFF4080FF, 0xFFFF8040};
    IDirect3DTexture9* texture = d->CreateTextureFromArgb(checker, 2, 2);
    ASSERT_NE(texture, nullptr);

    engine.SetMaterialColour(1, 0.8f, 0.6f, 1);
    engine.SetDirectionalLight(0, 1, 1, 1, 0.3f, -0.5f, 1);
    engine.SetRenderState(D3DRS_FOGENABLE, 1);
    engine.SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    engine.SetRenderState(D3DRS_FOGCOLOR, 0x00406080);
    engine.SetRenderState(D3DRS_FOGSTART, FloatBits(4.0f));
    engine.SetRenderState(D3DRS_FOGEND, FloatBits(8.0f));
    engine.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);

    BeginBlack();
    DrawProbeScene(d, texture);
    DrawProbeScene(d, texture); // the second pass meets the depth buffer of the first
    Image plain = Grab();
    engine.EndFrame();

    BeginBlack();
    d->SetTexture(0, texture);
    const IDirect3DDevice9 before = *d;
    engine.PrintText(largeFont, 0xFFFFFF00, 0.02f, 0.02f, "Score: %i", 1234);
    // The readable copy is as before (the dirty flags aside: they only defer work).
    EXPECT_EQ(memcmp(before.renderState, d->renderState, sizeof before.renderState), 0);
    EXPECT_EQ(
        memcmp(before.textureStageState, d->textureStageState, sizeof before.textureStageState), 0);
    EXPECT_EQ(memcmp(&before.world, &d->world, sizeof before.world), 0);
    EXPECT_EQ(memcmp(&before.view, &d->view, sizeof before.view), 0);
    EXPECT_EQ(memcmp(&before.projection, &d->projection, sizeof before.projection), 0);
    EXPECT_EQ(memcmp(&before.material, &d->material, sizeof before.material), 0);
    EXPECT_EQ(memcmp(before.light, d->light, sizeof before.light), 0);
    EXPECT_EQ(memcmp(before.lightEnabled, d->lightEnabled, sizeof before.lightEnabled), 0);
    EXPECT_EQ(before.texture, d->texture);
    EXPECT_EQ(before.fvf, d->fvf);
    EXPECT_EQ(before.stream, d->stream);
    DrawProbeScene(d, texture);
    DrawProbeScene(d, texture);
    Image withText = Grab();
    SaveScreenshot(d, "font_over_scene.png");
    engine.EndFrame();

    // The scene is untouched outside the text; the text itself is where it was asked for.
    Box text = withText.Ink(0, 0, screenW - 1, 40);
    ASSERT_FALSE(text.Empty());
    EXPECT_GE(text.left, 15); // 0.02f × 800 is 15.99999...
    EXPECT_GE(text.top, 12);
    int differ = 0;
    for (int y = 0; y < screenH; ++y)
        for (int x = 0; x < screenW; ++x)
            if (plain.At(x, y) != withText.At(x, y) && !(y <= 40 && x < 300)) ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_FALSE(plain.Ink(300, 100, 700, 500).Empty());
    texture->Release();
}

TEST_F(FontTest, LoadAndDestroyWriteTheirTrace) {
    WriteFile("DebugLog.txt", "");
    FontRecord font = engine.D3D_LoadFont(20, 600, 640, 480, "Arial");
    ASSERT_NE(font.font, nullptr);
    EXPECT_EQ(font.screenWidth, 640);
    EXPECT_EQ(font.screenHeight, 480);
    font = D3D_DestroyFont(font);
    font = D3D_DestroyFont(font); // the second release only names itself
    EXPECT_EQ(font.screenWidth, 640);
    EXPECT_EQ(ReadFile("DebugLog.txt"), "D3D_LoadFont\n  -->D3DXCreateFont(...) // Height = 20\n"
                                        "  -->D3D_LoadFont done.\n\n"
                                        "D3D_DestroyFont()\n  --> Release font\n"
                                        "  --> D3D_DestroyFont() done.\n\n"
                                        "D3D_DestroyFont()\n");
}

TEST_F(FontTest, FailedLoadTracesOnlyItsFirstStep) {
    WriteFile("DebugLog.txt", "");
    D3DEngine noDevice;
    FontRecord font = noDevice.D3D_LoadFont(15, 600, screenW, screenH, "Arial");
    EXPECT_EQ(font.font, nullptr);
    EXPECT_EQ(ReadFile("DebugLog.txt"), "D3D_LoadFont\n  -->D3DXCreateFont(...) // Height = 15\n");
}

} // namespace
