// Quads, meshes and textures drawn on a real offscreen device: pixels are lit where the
// transforms put the geometry, keyed texels let the background through, and missing pieces draw
// nothing. Also the start-up set of gem meshes and quads, and a screenshot of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "state/game_state.h"
#include "render/d3d_engine.h"
#include "platform/debug_log.h"
#include "shell/startup_resources.h"
#include "tests/resource_fixtures.h"
#include "tests/test_support.h"

namespace {

// Pixel and Frame strip alpha, so comparisons use background & 0xFFFFFF.
const D3DCOLOR background = 0xFF0000FF; // pure blue: nothing we draw is blue

// device stays null if the window or InitD3D fails, which is why each test asserts on it before
// drawing.
struct Offscreen {
    D3DEngine engine;
    IDirect3DDevice9* device = nullptr;
    int width, height;

    // Adding the frame sizes asks for a client area of w by h. The back buffer's real size then
    // replaces width and height, so projection and read-back match what is actually rendered.
    explicit Offscreen(int w = 320, int h = 240) : width(w), height(h) {
        WNDCLASSEX wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "VexloResourcesTest";
        RegisterClassEx(&wc);
        HWND hwnd = CreateWindow("VexloResourcesTest", "resources", 0, 0, width + WindowFrameWidth,
                                 height + WindowFrameHeight, nullptr);
        if (hwnd && engine.InitD3D(hwnd)) device = engine.g_pd3dDevice;
        if (device) width = device->backBufferWidth, height = device->backBufferHeight;
    }

    // The game's camera, a white light shining along +z and the blue background.
    void Begin(D3DCOLOR clear = background) {
        // Project reads the view and projection held on the device, so a frame must be begun with
        // this camera before any pixel is looked up.
        engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, width, height);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1, 0);
        engine.SetDirectionalLight(0, 1, 1, 1, 0, 0, 1);
    }

    // Maps a world point through view times projection to normalised coordinates, then to pixels,
    // with y flipped because rows run downward. On a 320 by 240 buffer the origin, which the
    // camera looks at, projects to (160, 120).
    POINT Project(D3DXVECTOR3 p) const {
        D3DXMATRIX viewProjection, view{device->view}, projection{device->projection};
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
        D3DXVECTOR3 ndc;
        D3DXVec3TransformCoord(&ndc, &p, &viewProjection);
        return POINT{(int)((ndc.x + 1) * 0.5f * width), (int)((1 - ndc.y) * 0.5f * height)};
    }

    // Reads a single back-buffer pixel at the projected point and keeps only the RGB bits.
    uint32_t Pixel(D3DXVECTOR3 p) const {
        POINT at = Project(p);
        uint32_t c = 0;
        device->ReadBackBuffer(at.x, at.y, 1, 1, &c);
        return c & 0xFFFFFF;
    }

    // Reads the whole back buffer row by row, so two frames can be compared in full.
    std::vector<uint32_t> Frame() const {
        std::vector<uint32_t> all((size_t)width * height);
        device->ReadBackBuffer(0, 0, width, height, all.data());
        return all;
    }
};

uint32_t Red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
uint32_t Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}

// A rectangle in the z = 0 plane, lower-left first, facing the camera.
QuadRecord MakeQuad(D3DEngine& engine, float left, float bottom, float right, float top) {
    // Vertices go lower-left, upper-left, upper-right, lower-right. The normal points toward the
    // camera at z = -5, and v is 1 at the bottom, so a picture's top row lands at the top of the
    // quad.
    const QuadVertex v[4] = {{left, bottom, 0, 0, 0, -1, 0, 1},
                             {left, top, 0, 0, 0, -1, 0, 0},
                             {right, top, 0, 0, 0, -1, 1, 0},
                             {right, bottom, 0, 0, 0, -1, 1, 1}};
    // The arguments are four vertices and one material. A vertex count of 0 gives no buffer and a
    // material count of 0 gives no materials, as the missing-pieces test shows.
    return engine.LoadVB_v2(v, 4, 1);
}

TEST(ResourcesDraw, QuadTurnsAboutItsOriginThenMoves) {
    ScratchDir dir("draw_quad");
    ASSERT_TRUE(StartDebugLog());
    Offscreen gl;
    ASSERT_NE(gl.device, nullptr);
    QuadRecord quad = MakeQuad(gl.engine, 0, 0, 1, 0.2f);
    // Everything logged from LoadVB_v2 to the end of the log must be exactly these lines, so the
    // load writes nothing else.
    EXPECT_EQ(ReadFile("DebugLog.txt").substr(ReadFile("DebugLog.txt").find("LoadVB_v2")),
              "LoadVB_v2(*v, 4, 1)\n  --> CreateVertexBuffer(...)\n  --> g_pVB->Lock(...)\n"
              "  --> Setup Materials(...)\n  --> LoadVB_v2() done.\n\n");
    ASSERT_NE(quad.g_pVB, nullptr);
    EXPECT_EQ(quad.vertexCount, 4);
    EXPECT_EQ(quad.materialCount, 1);
    EXPECT_FLOAT_EQ(quad.materials[0].Emissive.r, 0.5f);
    EXPECT_EQ(quad.textures[0], nullptr);

    // Rolled a quarter turn the bar stands at x -0.2..0, y 0..1; moved, at x 0.8..1.
    quad.rotation[2] = D3DX_PI / 2;
    quad.position = {1, 0, 0};
    gl.Begin();
    gl.engine.DrawQuad(quad);
    // (0.9, 0.5) lies inside the turned and moved bar, x 0.8..1 and y 0..1.
    EXPECT_GT(Red(gl.Pixel({0.9f, 0.5f, 0})), 0xC0u);
    EXPECT_EQ(gl.Pixel({0.5f, 0.1f, 0}), background & 0xFFFFFF);  // where the unturned bar lies
    // Had the bar been moved to (1, 0, 0) before turning, that offset would turn to (0, 1) and put
    // the bar at x -0.2..0, y 1..2, which covers this point.
    EXPECT_EQ(gl.Pixel({-0.1f, 1.5f, 0}), background & 0xFFFFFF); // moved first, then turned
    // The point is above the bar's top at y = 1.
    EXPECT_EQ(gl.Pixel({0.9f, 1.2f, 0}), background & 0xFFFFFF);

    // The log's size is taken first, so only the lines written by the delete are compared.
    size_t before = ReadFile("DebugLog.txt").size();
    gl.engine.DeleteVB_v2(quad);
    EXPECT_EQ(ReadFile("DebugLog.txt").substr(before),
              "DeleteVB_v2(...)\n  --> Delete Textures and Materials\n  --> Release VB\n"
              "  --> DeleteVB_v2() done.\n\n");
}

TEST(ResourcesDraw, MeshLandsWhereTheFramesPutIt) {
    ScratchDir dir("draw_mesh");
    WriteFile(dir.File("square.x"), fixtures::SquareXFile(0.2f, 1, 0, 0));
    Offscreen gl;
    ASSERT_NE(gl.device, nullptr);
    MeshRecord mesh = gl.engine.LoadXFile("square.x", "");
    ASSERT_NE(mesh.mesh, nullptr);

    // In the board: (1, 0, 0) turned a quarter about z is (0, 1, 0), pushed 5 away.
    mesh.position = {1, 0, 0};
    D3DXMATRIX roll;
    D3DXMatrixRotationZ(&roll, D3DX_PI / 2);
    gl.Begin();
    // Position (1, 0, 0) under the roll becomes (0, 1, 0), and the offset of 5 along z gives (0,
    // 1, 5). Finding blue at (1, 0, 5) shows the roll is applied to the position before the
    // offset.
    gl.engine.DrawMeshInBoard(mesh, &roll, 5);
    uint32_t lit = gl.Pixel({0, 1, 5});
    // Red must be high and green low, so the pixel is the red square and not something white.
    EXPECT_GT(Red(lit), 0xC0u);
    EXPECT_LT(Green(lit), 0x40u);
    EXPECT_EQ(gl.Pixel({1, 0, 5}), background & 0xFFFFFF);

    // In a frame of its own: placed at its position, then the frame moves it.
    mesh.position = {0, -1, 0};
    gl.Begin();
    // Position (0, -1, 0) moved by -1 in x lands at (-1, -1, 0), and the origin must stay blue.
    gl.engine.DrawMesh(mesh, -1, 0, 0, 0, 0, 0);
    EXPECT_GT(Red(gl.Pixel({-1, -1, 0})), 0xC0u);
    EXPECT_EQ(gl.Pixel({0, 0, 0}), background & 0xFFFFFF);
    gl.engine.DeleteXFile(mesh);
}

TEST(ResourcesDraw, KeyedTexelsLetTheBackgroundThrough) {
    // 4 x 4 pictures: the left half is magenta (transparent or opaque), the right half white.
    auto picture = [](uint32_t magenta, int bits) {
        // In each row of four, the first two texels (i % 4 < 2) are magenta and the last two are
        // white.
        std::vector<uint32_t> px(16);
        for (int i = 0; i < 16; ++i)
            px[i] = i % 4 < 2 ? magenta : 0xFFFFFFFF;
        return fixtures::Bitmap(4, 4, px, bits);
    };
    // The key comparison includes the alpha byte. The game's key 0x00FF00FF hides transparent
    // magenta but must not hide opaque magenta 0xFFFF00FF.
    const struct {
        const char* name;
        std::string file;
        bool keyed; // LoadAlphaTexture with key, else LoadTexture
        uint32_t key;
        bool leftShows;
    } cases[] = {
        {"the game's pictures: transparent magenta, the game's key", picture(0x00FF00FF, 32), true,
         0x00FF00FF, false},
        {"opaque magenta, keyed", picture(0xFFFF00FF, 24), true, 0xFFFF00FF, false},
        {"opaque magenta, no key", picture(0xFFFF00FF, 24), false, 0, true},
        {"opaque magenta, the game's key does not match", picture(0xFFFF00FF, 24), true, 0x00FF00FF,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, log and device, so the trace checked below belongs to
        // this load only.
        ScratchDir dir("draw_key");
        ASSERT_TRUE(StartDebugLog());
        WriteFile(dir.File("p.bmp"), c.file);
        Offscreen gl;
        ASSERT_NE(gl.device, nullptr);
        QuadRecord quad = MakeQuad(gl.engine, -1, -0.5f, 1, 0.5f);
        quad.textures[0] =
            c.keyed ? gl.engine.LoadAlphaTexture("p.bmp", c.key) : gl.engine.LoadTexture("p.bmp");
        ASSERT_NE(quad.textures[0], nullptr);
        // The closing lines of the trace show which D3DX loader the engine used.
        const std::string trace = ReadFile("DebugLog.txt");
        EXPECT_NE(
            trace.find(
                c.keyed
                    ? "    --> D3DXCreateTextureFromFileEx(...)\n    --> LoadAlphaTexture() done.\n"
                    : "    --> D3DXCreateTextureFromFile(...)\n    --> LoadTexture() done.\n"),
            std::string::npos);
        gl.Begin();
        gl.engine.DrawQuad(quad);
        // The quad spans x -1..1, so ±0.75 fall in the middle of the magenta half and of the white
        // half.
        uint32_t left = gl.Pixel({-0.75f, 0, 0}), right = gl.Pixel({0.75f, 0, 0});
        EXPECT_GT(Green(right), 0xC0u); // white texel, lit
        if (c.leftShows) {
            EXPECT_GT(Red(left), 0xC0u);
            EXPECT_LT(Green(left), 0x40u);
        } else {
            // A hidden texel must show the background exactly, not a blend.
            EXPECT_EQ(left, background & 0xFFFFFF);
        }
        gl.engine.DeleteVB_v2(quad);
    }
}

TEST(ResourcesDraw, MissingPiecesDrawNothing) {
    ScratchDir dir("draw_missing");
    // BoxRecorder collects the message boxes raised during the test. Only the missing .x file may
    // raise one, which is checked again at the end.
    BoxRecorder boxes;
    ASSERT_TRUE(StartDebugLog());
    Offscreen gl;
    ASSERT_NE(gl.device, nullptr);

    MeshRecord mesh = gl.engine.LoadXFile("missing.x", "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Could not find .x file");
    EXPECT_EQ(mesh.mesh, nullptr);

    const QuadVertex none[1] = {};
    QuadRecord failed = gl.engine.LoadVB_v2(none, 0, 1); // no buffer
    QuadRecord bare = gl.engine.LoadVB_v2(none, 1, 0);   // no materials
    EXPECT_EQ(failed.g_pVB, nullptr);
    EXPECT_EQ(failed.vertexCount, -1);
    EXPECT_EQ(bare.materials, nullptr);

    gl.Begin();
    // The cleared frame is captured before any drawing. After drawing the null mesh and both
    // failed quads, the frame must be identical, so none of them draws anything.
    const std::vector<uint32_t> empty = gl.Frame();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    gl.engine.DrawMesh(mesh, 0, 0, 0, 0, 0, 0);
    gl.engine.DrawMeshInBoard(mesh, &identity, 5);
    gl.engine.DrawQuad(failed);
    gl.engine.DrawQuad(bare);
    EXPECT_EQ(gl.Frame(), empty);

    // A picture that is not there leaves the quad in its material colour.
    QuadRecord plain = MakeQuad(gl.engine, -1, -0.5f, 1, 0.5f);
    plain.textures[0] = gl.engine.LoadAlphaTexture("missing.bmp", 0x00FF00FF);
    EXPECT_EQ(plain.textures[0], nullptr);
    // The loader never reaches its closing trace line when the file is absent.
    EXPECT_EQ(ReadFile("DebugLog.txt").find("LoadAlphaTexture() done"), std::string::npos);
    gl.engine.DrawQuad(plain);
    // With no texture the quad shows its material colour, red, at the centre.
    EXPECT_GT(Red(gl.Pixel({0, 0, 0})), 0xC0u);

    gl.engine.DeleteXFile(mesh);
    gl.engine.DeleteVB_v2(failed);
    gl.engine.DeleteVB_v2(bare);
    gl.engine.DeleteVB_v2(plain);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// The game's data files, made by our fixtures: each gem its own colour, the three pictures.
void WriteStartupData(const ScratchDir& dir) {
    // The files sit at the paths that startup loads, as the expected trace below shows. Each gem's
    // fixture carries the colour its material is checked against.
    std::filesystem::create_directories(dir.File("demo_data/1"));
    std::filesystem::create_directories(dir.File("demo_data/3"));
    WriteFile(dir.File("demo_data/1/Red2.x"), fixtures::GemXFile(1, 0, 0));
    WriteFile(dir.File("demo_data/1/Green3.x"), fixtures::GemXFile(0, 1, 0));
    WriteFile(dir.File("demo_data/1/Blue2.x"), fixtures::GemXFile(0, 0, 1));
    WriteFile(dir.File("demo_data/1/Yellow2.x"), fixtures::GemXFile(1, 1, 0));
    WriteFile(dir.File("demo_data/3/Button1.bmp"), fixtures::ButtonBitmap(64, 16, 0x3060C0));
    WriteFile(dir.File("demo_data/3/Button2.bmp"), fixtures::ButtonBitmap(64, 16, 0xE0A020));
    WriteFile(dir.File("demo_data/3/Gem1.bmp"), fixtures::ButtonBitmap(16, 16, 0x20C040));
}

// The lines of the trace that open an operation or load a picture.
std::vector<std::string> Headers(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    // rfind(prefix, 0) == 0 is a starts-with test. It keeps top-level Load and Delete lines plus
    // the indented LoadAlpha lines, and drops the other steps, including the two-space "  --> "
    // lines.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Load", 0) == 0 || line.rfind("Delete", 0) == 0 ||
            line.rfind("    --> LoadAlpha", 0) == 0)
            out.push_back(line);
    return out;
}

TEST(ResourcesDraw, StartupMakesAndShutdownReleasesInOrder) {
    ScratchDir dir("startup_resources");
    WriteStartupData(dir);
    BoxRecorder boxes;
    ASSERT_TRUE(StartDebugLog());
    Offscreen gl;
    ASSERT_NE(gl.device, nullptr);
    game.process.engine = &gl.engine;
    // Only the trace written after the engine's own start-up is compared.
    size_t start = ReadFile("DebugLog.txt").size();
    LoadGemMeshes();
    CreateQuads();
    EXPECT_TRUE(boxes.boxes.empty());

    const struct {
        const MeshRecord& mesh;
        float r, g, b;
    } gems[] = {{game.media.redMesh, 1, 0, 0},
                {game.media.greenMesh, 0, 1, 0},
                {game.media.blueMesh, 0, 0, 1},
                {game.media.yellowMesh, 1, 1, 0}};
    // Each gem's first material must carry its fixture's colour. The bound radius squared must be
    // 0.45 * 0.45 = 0.2025.
    for (const auto& gem : gems) {
        ASSERT_NE(gem.mesh.mesh, nullptr);
        EXPECT_FLOAT_EQ(gem.mesh.materials[0].Diffuse.r, gem.r);
        EXPECT_FLOAT_EQ(gem.mesh.materials[0].Diffuse.g, gem.g);
        EXPECT_FLOAT_EQ(gem.mesh.materials[0].Ambient.b, gem.b);
        EXPECT_FLOAT_EQ(gem.mesh.boundRadiusSq, 0.45f * 0.45f);
    }
    // The three picture quads need a texture, while the two HUD quads are buffers with no texture.
    for (const QuadRecord* q :
         {&game.media.buttonQuad, &game.media.buttonLitQuad, &game.media.gemIconQuad})
        EXPECT_NE(q->textures[0], nullptr);
    for (const QuadRecord* q : {&game.media.hudBarQuad, &game.media.hudMarkerQuad}) {
        ASSERT_NE(q->g_pVB, nullptr);
        EXPECT_EQ(q->textures[0], nullptr);
    }
    const D3DMATERIAL9& bar = game.media.hudBarQuad.materials[0];
    EXPECT_FLOAT_EQ(bar.Diffuse.a, 0.95f);
    EXPECT_FLOAT_EQ(bar.Ambient.a, 0.95f);
    EXPECT_FLOAT_EQ(bar.Diffuse.r, 0);
    EXPECT_FLOAT_EQ(bar.Emissive.r, 0.5f); // the rest of the default material stays
    EXPECT_FLOAT_EQ(game.media.hudBarQuad.position.y, 1.79f);
    EXPECT_FLOAT_EQ(game.media.hudMarkerQuad.materials[0].Diffuse.a, 1);
    // The marker's right upper corner, read back from its buffer.
    void* data = nullptr;
    // The marker buffer is locked read-only so its vertices can be read. In MakeQuad's order,
    // index 2 is the upper-right corner and index 0 the lower-left.
    ASSERT_EQ(game.media.hudMarkerQuad.g_pVB->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    const QuadVertex* v = (const QuadVertex*)data;
    EXPECT_FLOAT_EQ(v[2].x, 0.025f);
    EXPECT_FLOAT_EQ(v[2].y, 0.25f);
    EXPECT_FLOAT_EQ(v[2].ny, 1);
    EXPECT_FLOAT_EQ(v[0].v, 1);
    // The two hit triangles reach 1.5 in x and 0.4 in y, the same width and height as the
    // menu-button plate in the picking test.
    EXPECT_FLOAT_EQ(game.media.buttonHitTriangleA.corners[2].x, 1.5f);
    EXPECT_FLOAT_EQ(game.media.buttonHitTriangleA.corners[1].y, 0.4f);
    EXPECT_FLOAT_EQ(game.media.buttonHitTriangleB.corners[1].x, 1.5f);
    EXPECT_FLOAT_EQ(game.media.buttonHitTriangleB.corners[2].y, 0.4f);

    DeleteGemMeshes();
    DeleteQuads();
    EXPECT_EQ(game.media.redMesh.mesh, nullptr);
    EXPECT_EQ(game.media.gemIconQuad.g_pVB, nullptr);
    // game is global and gl is about to go out of scope, so the engine pointer is cleared to keep
    // later code from reaching a destroyed engine.
    game.process.engine = nullptr;

    // Four meshes load before five quads, and only the three picture quads load a texture.
    // Deletion follows the same grouping: four meshes, then five quads.
    const std::vector<std::string> expected = {
        "LoadXFile(demo_data\\1\\Red2.x, )",
        "LoadXFile(demo_data\\1\\Green3.x, )",
        "LoadXFile(demo_data\\1\\Blue2.x, )",
        "LoadXFile(demo_data\\1\\Yellow2.x, )",
        "LoadVB_v2(*v, 4, 1)",
        "    --> LoadAlphaTexture(demo_data\\3\\Button1.bmp, 0xff00ff)",
        "    --> LoadAlphaTexture() done.",
        "LoadVB_v2(*v, 4, 1)",
        "    --> LoadAlphaTexture(demo_data\\3\\Button2.bmp, 0xff00ff)",
        "    --> LoadAlphaTexture() done.",
        "LoadVB_v2(*v, 4, 1)",
        "    --> LoadAlphaTexture(demo_data\\3\\Gem1.bmp, 0xff00ff)",
        "    --> LoadAlphaTexture() done.",
        "LoadVB_v2(*v, 4, 1)",
        "LoadVB_v2(*v, 4, 1)",
        "DeleteXFile(...)",
        "DeleteXFile(...)",
        "DeleteXFile(...)",
        "DeleteXFile(...)",
        "DeleteVB_v2(...)",
        "DeleteVB_v2(...)",
        "DeleteVB_v2(...)",
        "DeleteVB_v2(...)",
        "DeleteVB_v2(...)",
    };
    EXPECT_EQ(Headers(ReadFile("DebugLog.txt").substr(start)), expected);
}

TEST(ResourcesDraw, StartupWithoutDataCarriesOn) {
    ScratchDir dir("startup_no_data");
    BoxRecorder boxes;
    ASSERT_TRUE(StartDebugLog());
    Offscreen gl;
    ASSERT_NE(gl.device, nullptr);
    game.process.engine = &gl.engine;
    LoadGemMeshes();
    CreateQuads();
    // LoadXFile raises a box for a missing file while LoadAlphaTexture does not, as in the
    // missing-pieces test, so four boxes match the four gem files.
    EXPECT_EQ(boxes.boxes.size(), 4u);
    EXPECT_EQ(game.media.yellowMesh.mesh, nullptr);
    EXPECT_NE(game.media.buttonQuad.g_pVB, nullptr);
    EXPECT_EQ(game.media.buttonQuad.textures[0], nullptr);
    gl.Begin();
    // Drawing a null mesh and an untextured quad must simply not fail; no pixels are checked here.
    D3DXMATRIX world{gl.device->world};
    gl.engine.DrawMeshInBoard(game.media.redMesh, &world, 5);
    gl.engine.DrawQuad(game.media.buttonQuad);
    DeleteGemMeshes();
    DeleteQuads();
    game.process.engine = nullptr;
}

TEST(ResourcesDraw, Screenshot) {
    ScratchDir dir("resources_screenshot");
    WriteStartupData(dir);
    Offscreen gl(640, 480);
    ASSERT_NE(gl.device, nullptr);
    game.process.engine = &gl.engine;
    LoadGemMeshes();
    CreateQuads();
    gl.Begin(0xFF283040);
    gl.engine.SetDirectionalLight(1, 0.5f, 0.5f, 0.6f, -1, -1, 0.5f);
    // A small turned board of gems, a button beside it and the two pieces of the HUD.
    D3DXMATRIX board;
    D3DXMatrixRotationYawPitchRoll(&board, 0.6f, 0.35f, 0);
    const MeshRecord* kinds[4] = {&game.media.blueMesh, &game.media.redMesh, &game.media.yellowMesh,
                                  &game.media.greenMesh};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) {
                // The index (x + 2y + 3z) % 4 mixes the colours; for example (1, 1, 1) gives 6 % 4
                // = 2, yellow. The position is set on a local copy, so the shared mesh record
                // keeps its own.
                MeshRecord gem = *kinds[(x + 2 * y + 3 * z) % 4];
                // Cells are 1.1875 apart, and subtracting 1 centres the middle cell on the board's
                // origin.
                gem.position = {1.1875f * (x - 1), 1.1875f * (y - 1), 1.1875f * (z - 1)};
                gl.engine.DrawMeshInBoard(gem, &board, 4);
            }
    QuadRecord button = game.media.buttonQuad, lit = game.media.buttonLitQuad,
               icon = game.media.gemIconQuad;
    // Positions are set on local copies, so the records in game.media keep their own positions.
    button.position = {-2.6f, -1.3f, 0};
    lit.position = {-2.6f, -1.8f, 0};
    icon.position = {2.2f, -1.8f, 0};
    gl.engine.DrawQuad(button);
    gl.engine.DrawQuad(lit);
    gl.engine.DrawQuad(icon);
    // The bar is drawn at its stored position, which the startup test checks as y = 1.79.
    gl.engine.DrawQuad(game.media.hudBarQuad);
    EXPECT_TRUE(SaveScreenshot(gl.device, "resources_mesh_and_quad.png"));
    DeleteGemMeshes();
    DeleteQuads();
    game.process.engine = nullptr;
}

} // namespace
