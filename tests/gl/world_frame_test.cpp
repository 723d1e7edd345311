// The generated worlds drawn behind the title menu on a real offscreen context: each one fills
// the whole view and is light where the black texts stand, and the title over a world differs
// from the black one while its buttons and captions stay where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "shell/startup_resources.h"
#include "state/game_state.h"
#include "platform/sdl_window.h"
#include "tests/test_support.h"
#include "render/drawable_records.h"
#include "world/world.h"
#include "platform/random.h"
#include "game/board.h"
#include "shell/run_frame.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace fs = std::filesystem;

namespace {

const int screenW = 800, screenH = 600;
const char* const kWorlds[] = {"Lagoon", "Pass", "Cavern", "Garden", "Ship"};

struct WorldFrame : ProcessTest {
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    BoxRecorder boxes;
    GlWindow* gl = nullptr;

    void SetUp() override {
        fs::create_directory_symlink(fs::path(GameDir()) / "demo_data", "demo_data");
        ASSERT_TRUE(StartDebugLog());
        gl = new GlWindow(screenW, screenH);
        ASSERT_TRUE(gl->Ready());
        game.process.engine = &gl->engine;
        game.process.hWnd = gl->hwnd;
        game.media.smallFont = gl->engine.D3D_LoadFont(15, 600, screenW, screenH, "Arial");
        game.media.largeFont = gl->engine.D3D_LoadFont(20, 600, screenW, screenH, "Arial");
        CreateQuads();
        // Fog as start-up leaves it.
        gl->engine.SetRenderState(D3DRS_FOGENABLE, 1);
        gl->engine.SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        gl->engine.SetRenderState(D3DRS_FOGCOLOR, 0x007FFFFF);
        SetTestCursor(true, 790, 590); // on no button
    }
    void TearDown() override {
        if (!gl) return;
        FreeWorldObjects(&gl->engine);
        DeleteQuads();
        game.media.smallFont = D3D_DestroyFont(game.media.smallFont);
        game.media.largeFont = D3D_DestroyFont(game.media.largeFont);
        game.process.engine = nullptr;
        DestroyWindow(gl->hwnd);
        delete gl;
    }

    std::vector<uint32_t> Frame(uint8_t screen) {
        game.menu.menuScreen = (MenuScreen)screen;
        DrawMenu();
        std::vector<uint32_t> pixels((size_t)screenW * screenH);
        gl->Device()->ReadBackBuffer(0, 0, screenW, screenH, pixels.data());
        return pixels;
    }
};

// The largest difference of one colour channel over all pixels, and how many pixels differ.
struct PictureDifference {
    int worst = 0, differing = 0;
};
PictureDifference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    PictureDifference r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d = std::max(d,
                         std::abs((int)((a[i] >> shift) & 0xFF) - (int)((b[i] >> shift) & 0xFF)));
        r.worst = std::max(r.worst, d);
        r.differing += d > 0;
    }
    return r;
}

// Pictures that are the same but for rounding.
#define EXPECT_SAME_PICTURE(a, b)                                                                  \
    do {                                                                                           \
        const PictureDifference diff_ = Compare(a, b);                                             \
        EXPECT_LE(diff_.worst, 2) << diff_.differing << " pixels differ";                          \
        EXPECT_LT(diff_.differing, (int)(a).size() / 1000);                                        \
    } while (0)

std::string WorldFile(const char* name) {
    return std::string("demo_data\\Worlds\\") + name + "\\" + name + ".VXW";
}

int LinesInLog(const char* start) {
    FILE* f = fopen("DebugLog.txt", "r");
    if (!f) return -1;
    int n = 0;
    char line[1024];
    while (fgets(line, sizeof line, f))
        n += strncmp(line, start, strlen(start)) == 0;
    fclose(f);
    return n;
}

double Luminance(uint32_t c) {
    return (0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF)) / 255;
}

// Mean luminance of a box given in fractions of the window.
double MeanLuminance(const std::vector<uint32_t>& p, double x0, double y0, double x1, double y1) {
    double sum = 0;
    int n = 0;
    for (int y = (int)(y0 * screenH); y < (int)(y1 * screenH); ++y)
        for (int x = (int)(x0 * screenW); x < (int)(x1 * screenW); ++x, ++n)
            sum += Luminance(p[(size_t)y * screenW + x]);
    return n ? sum / n : 0;
}

TEST_F(WorldFrame, EveryWorldFillsTheViewAndIsLightWhereTextsStand) {
    const uint8_t nothing = 200; // a screen number that draws no buttons or texts
    for (const char* name : kWorlds) {
        SCOPED_TRACE(name);
        const std::string file = std::string("demo_data\\Worlds\\") + name + "\\" + name + ".VXW";
        ForceLoadWorld(file.c_str());
        ASSERT_TRUE(boxes.boxes.empty());
        const std::vector<uint32_t> p = Frame(nothing);
        int black = 0;
        for (uint32_t c : p)
            black += (c & 0xFFFFFF) == 0;
        EXPECT_EQ(black, 0) << "pixels the world leaves uncovered";
        // Introductions and help run across the top, the title's name sits in the bottom-left
        // corner: black text needs a light ground there. The whole view stays high-key too.
        EXPECT_GT(MeanLuminance(p, 0, 0, 1, 0.25), 0.6);
        EXPECT_GT(MeanLuminance(p, 0, 0.84, 0.25, 0.96), 0.55);
        EXPECT_GT(MeanLuminance(p, 0, 0, 1, 1), 0.6);
    }
}

// Every generated world is opaque, so it is drawn without blending and with its sky last; the
// title over it must look as it does drawn plainly in file order with blending, pixel for pixel
// but for rounding. The clock stands still and a first frame sets the sway, so both pictures
// show the swaying object at the same angle. The blending and alpha test are back on afterwards
// for the buttons, the board and the particles.
TEST_F(WorldFrame, OpaqueWorldsDrawnSkyLastLookAsDrawnPlainly) {
    SetFakeClock(true, 123456);
    for (const char* name : kWorlds) {
        SCOPED_TRACE(name);
        const std::string file = std::string("demo_data\\Worlds\\") + name + "\\" + name + ".VXW";
        ForceLoadWorld(file.c_str());
        ASSERT_NE(game.world.objects, nullptr);
        for (int i = 0; i < game.world.objectCount; ++i)
            EXPECT_TRUE(MeshIsOpaque(game.world.objects[i])) << i;
        game.world.plainDrawing = true;
        Frame(Title);
        const std::vector<uint32_t> plain = Frame(Title);
        game.world.plainDrawing = false;
        const std::vector<uint32_t> fast = Frame(Title);
        DWORD alphaTest = 0, blend = 0;
        gl->Device()->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
        gl->Device()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
        EXPECT_EQ(alphaTest, 1u);
        EXPECT_EQ(blend, 1u);
        int worst = 0, differing = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            int d = 0;
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs((int)((plain[i] >> shift) & 0xFF) -
                                         (int)((fast[i] >> shift) & 0xFF)));
            worst = std::max(worst, d);
            differing += d > 0;
        }
        EXPECT_LE(worst, 2) << differing << " pixels differ";
        EXPECT_LT(differing, (int)plain.size() / 1000);
    }
    SetFakeClock(false);
}

TEST_F(WorldFrame, TitleOverAWorldKeepsItsButtonsAndCaptions) {
    game.options.renderBackground = 0;
    LoadWorld("demo_data\\Worlds\\Garden\\Garden.VXW"); // not read: backgrounds are off
    const std::vector<uint32_t> black = Frame(Title);
    game.options.renderBackground = 1;
    LoadWorld("demo_data\\Worlds\\Garden\\Garden.VXW");
    ASSERT_NE(game.world.objects, nullptr);
    const std::vector<uint32_t> world = Frame(Title);

    int background = 0, changed = 0, captionPixels = 0, captionsKept = 0;
    for (size_t i = 0; i < black.size(); ++i) {
        if ((black[i] & 0xFFFFFF) == 0) {
            ++background;
            changed += (world[i] & 0xFFFFFF) != 0;
        }
        // The button column: captions are pure white in both pictures, pixel for pixel.
        const int x = (int)(i % screenW), y = (int)(i / screenW);
        if (x > 280 && x < 520 && y > 90 && y < 400 && (black[i] & 0xFFFFFF) == 0xFFFFFF) {
            ++captionPixels;
            captionsKept += (world[i] & 0xFFFFFF) == 0xFFFFFF;
        }
    }
    EXPECT_GT(changed, background * 99 / 100);
    ASSERT_GT(captionPixels, 200);
    EXPECT_EQ(captionsKept, captionPixels);
    // "Vexalith" in the bottom-left corner: white on black, black over the world.
    int whiteText = 0, blackText = 0;
    for (int y = 507; y < 527; ++y)
        for (int x = 4; x < 90; ++x) {
            whiteText += (black[(size_t)y * screenW + x] & 0xFFFFFF) == 0xFFFFFF;
            blackText += (world[(size_t)y * screenW + x] & 0xFFFFFF) == 0;
        }
    EXPECT_GT(whiteText, 50);
    EXPECT_GT(blackText, 50);
}

// The still part of a world is drawn once and put back on later frames, the swaying object
// drawn over it each frame. Frame after frame, with the clock running and the sway moving, the
// title looks as it does with every object drawn plainly, and the layer is really used. The
// frames alternate between both ways, each with the sway set by a frame at the same clock. In a
// window larger than the picture (the full screen) frames are drawn into a framebuffer of their
// own, and the layer is kept from and put back into that one.
TEST_F(WorldFrame, KeptWorldLooksAsDrawnPlainlyWhileTheSwayMoves) {
    struct WindowCase {
        const char* name;
        int width, height;
    };
    const WindowCase windows[] = {{"the picture's own size", screenW, screenH},
                                  {"a full screen", 1024, 768}};
    SetFakeClock(true, 123456);
    game.process.camera = Camera{{0, 0, -5}, {0, 0, 0}};
    for (const WindowCase& window : windows) {
        SCOPED_TRACE(window.name);
        SDL_SetWindowSize(SdlWindowOf(gl->hwnd), window.width, window.height);
        for (const char* name : kWorlds) {
            SCOPED_TRACE(name);
            ForceLoadWorld(WorldFile(name).c_str());
            ASSERT_NE(game.world.objects, nullptr);
            const uint32_t restored = gl->Device()->layersRestored;
            for (int step = 0; step < 5; ++step) {
                SCOPED_TRACE(step);
                AdvanceFakeClock(1700);
                game.world.plainDrawing = true;
                Frame(Title); // sets the sway for this clock
                const std::vector<uint32_t> plain = Frame(Title);
                ASSERT_EQ(gl->Device()->pictureFramebuffer != 0, window.width != screenW)
                    << "drawn into the wrong target";
                game.world.plainDrawing = false;
                const std::vector<uint32_t> kept = Frame(Title);
                EXPECT_SAME_PICTURE(plain, kept);
            }
            // Two frames to see the world stand still and keep it, three put it back.
            EXPECT_EQ(gl->Device()->layersRestored - restored, 3u);
        }
    }
    SDL_SetWindowSize(SdlWindowOf(gl->hwnd), screenW, screenH);
    SetFakeClock(false);
}

// Whatever the kept picture depended on changes between two frames: the very next frame shows
// the new state, as the plain drawing shows it.
TEST_F(WorldFrame, AChangeBetweenTwoFramesShowsOnTheNextFrame) {
    struct Case {
        const char* what;
        void (*change)();
        bool shows = true; // the picture changes
    };
    const Case cases[] = {
        {"another world", [] { ForceLoadWorld(WorldFile("Pass").c_str()); }},
        {"the same world again", [] { ForceLoadWorld(WorldFile("Lagoon").c_str()); }, false},
        {"a random world",
         [] {
             SeedRandom(7);
             ChooseRandomWorld();
         },
         false},
        {"an object's fog", [] { SetObjectFog(1, 1, 2.0f, 6.0f, 0x00FF0000); }},
        {"an object moved", [] { game.world.objects[1].position.y += 0.5f; }},
        {"the camera", [] { game.process.camera.eye.x += 0.3f; }},
        {"backgrounds off",
         [] {
             game.options.renderBackground = 0;
             LoadWorld(WorldFile("Pass").c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.options.renderBackground = 1;
        game.process.camera = Camera{{0, 0, -5}, {0, 0, 0}};
        ForceLoadWorld(WorldFile("Lagoon").c_str());
        const std::vector<uint32_t> before = Frame(Title);
        const uint32_t restored = gl->Device()->layersRestored;
        Frame(Title);
        Frame(Title);
        ASSERT_EQ(gl->Device()->layersRestored, restored + 1) << "the layer was not in use";
        c.change();
        // The plain frame shows the sway as the next frame did, not as the next frame left it.
        std::vector<MeshRecord> objects(game.world.objects,
                                        game.world.objects + game.world.objectCount);
        const std::vector<uint32_t> next = Frame(Title);
        std::copy(objects.begin(), objects.end(), game.world.objects);
        game.world.plainDrawing = true;
        const std::vector<uint32_t> plain = Frame(Title);
        game.world.plainDrawing = false;
        EXPECT_SAME_PICTURE(plain, next);
        if (c.shows) {
            EXPECT_GT(Compare(before, next).differing, 1000) << "the change shows nowhere";
        }
    }
}

// Without framebuffer objects (or with one the driver refuses) every frame is drawn in full, as
// the plain way draws it, never over a black ground, and one line in the debug log says so.
TEST_F(WorldFrame, WithoutKeptLayersEveryFrameIsDrawnInFull) {
    SetKeptLayersAllowed(false);
    SetFakeClock(true, 5000);
    game.process.camera = Camera{{0, 0, -5}, {0, 0, 0}};
    for (const char* name : {"Garden", "Cavern"}) {
        SCOPED_TRACE(name);
        ForceLoadWorld(WorldFile(name).c_str());
        for (int step = 0; step < 4; ++step) {
            AdvanceFakeClock(900);
            game.world.plainDrawing = true;
            Frame(Title);
            const std::vector<uint32_t> plain = Frame(Title);
            game.world.plainDrawing = false;
            const std::vector<uint32_t> full = Frame(Title);
            EXPECT_SAME_PICTURE(plain, full);
            int black = 0;
            for (uint32_t c : full)
                black += (c & 0xFFFFFF) == 0;
            EXPECT_LT(black, (int)full.size() / 20);
        }
    }
    EXPECT_EQ(gl->Device()->layersRestored, 0u);
    EXPECT_EQ(LinesInLog("No kept layer"), 1);
    SetFakeClock(false);
    SetKeptLayersAllowed(true);
}

// A Dadover Ovod frame over each world: the gems, the HUD and the fog the world leaves for the
// gems (the file's last object's) look the same whether the world's still part comes from the
// kept layer, every object is drawn every frame in its own order, or the world is drawn plainly
// in file order.
using WorldGameFrame = ProcessTest;

TEST_F(WorldGameFrame, TheBoardOverAWorldLooksAsOverAPlainOne) {
    FakeClock clock(200000);
    RunningGame g("world_game_frame");
    ASSERT_TRUE(g.started);
    game.options.renderBackground = 1;
    StartGame(ClassicVuvo);
    const IDirect3DDevice9* device = game.process.engine->g_pd3dDevice;
    for (const bool layers : {true, false}) {
        SetKeptLayersAllowed(layers);
        for (const char* name : kWorlds) {
            SCOPED_TRACE(std::string(name) + (layers ? " kept" : " every frame"));
            ForceLoadWorld(WorldFile(name).c_str());
            game.world.plainDrawing = true;
            RunFrame();
            RunFrame();
            const std::vector<uint32_t> plain = device->presentedFrame;
            game.world.plainDrawing = false;
            const uint32_t restored = device->layersRestored;
            for (int frame = 0; frame < 3; ++frame) {
                RunFrame();
                EXPECT_SAME_PICTURE(plain, device->presentedFrame);
            }
            EXPECT_EQ(device->layersRestored - restored, layers ? 1u : 0u);
        }
    }
    SetKeptLayersAllowed(true);
}

// The objects of a world that paint from one palette bitmap share one texture; the sky has its
// own. Replacing the world frees the textures nobody uses any longer.
TEST_F(WorldFrame, ObjectsNamingOnePaletteShareItsTexture) {
    ForceLoadWorld(WorldFile("Garden").c_str());
    ASSERT_GE(game.world.objectCount, 3);
    const World& w = game.world;
    IDirect3DTexture9* palette = w.objects[1].textures[0];
    ASSERT_NE(palette, nullptr);
    const unsigned paletteName = palette->glName, skyName = w.objects[0].textures[0]->glName;
    EXPECT_NE(w.objects[0].textures[0], palette);
    for (int i = 1; i < w.objectCount; ++i)
        EXPECT_EQ(w.objects[i].textures[0], palette) << i;
    EXPECT_EQ(palette->references, (ULONG)w.objectCount); // one per object but the sky, + table
    FreeWorldObjects(&gl->engine);
    EXPECT_FALSE(glIsTexture(paletteName));
    EXPECT_FALSE(glIsTexture(skyName));
    ForceLoadWorld(WorldFile("Pass").c_str());
    ASSERT_NE(game.world.objects[1].textures[0], nullptr);
    EXPECT_EQ(game.world.objects[1].textures[0], game.world.objects[2].textures[0]);
}

} // namespace
