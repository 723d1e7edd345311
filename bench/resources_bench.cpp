// Start-up assets and gem drawing on the offscreen device.
//   BM_LoadStartupAssets: the two fonts, the four gem meshes and the five quads with their
//   pictures, as start-up
//     makes them (the game's demo_data when the build has made it, else our fixtures).
//   BM_Draw125GemsInBoard: one frame of a full board, 125 DrawMeshInBoard calls, waited for.
// Run from the build directory: ./resources_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "state/game_state.h"
#include "render/d3d_engine.h"
#include "shell/startup_resources.h"
#include "tests/resource_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Makes any missing parent directories, then writes the bytes in binary mode. The return value is
// the stream's state after the write, so it is false if the file could not be opened or written.
bool Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return (bool)out;
}

// A working directory whose demo_data holds the start-up assets; returns what it used.
const char* PrepareData() {
    // VEXLO_GAME_DIR overrides where the game directory is looked for; otherwise it is "game"
    // under the current directory.
    const char* env = getenv("VEXLO_GAME_DIR");
    const fs::path game = env ? fs::path(env) : fs::current_path() / "game";
    const fs::path work = fs::current_path() / "bench_scratch" / "resources";
    // Wiping the scratch directory first clears an earlier run's symlink or fixtures. Without
    // this, create_directory_symlink below would fail on an existing demo_data.
    fs::remove_all(work);
    fs::create_directories(work);
    const char* source = "fixtures";
    // The game's own data is used only if both a mesh and a picture are present. If either is
    // missing, the whole set is written from fixtures instead.
    if (fs::exists(game / "demo_data" / "1" / "Red2.x") &&
        fs::exists(game / "demo_data" / "3" / "Button1.bmp")) {
        fs::create_directory_symlink(fs::absolute(game / "demo_data"), work / "demo_data");
        source = "demo_data";
    } else {
        // Each of the four gems gets a distinct argument triple. The two buttons are 256 by 64
        // pixels, and the gem picture is 64 by 64.
        Write(work / "demo_data/1/Red2.x", fixtures::GemXFile(1, 0, 0));
        Write(work / "demo_data/1/Green3.x", fixtures::GemXFile(0, 1, 0));
        Write(work / "demo_data/1/Blue2.x", fixtures::GemXFile(0, 0, 1));
        Write(work / "demo_data/1/Yellow2.x", fixtures::GemXFile(1, 1, 0));
        Write(work / "demo_data/3/Button1.bmp", fixtures::ButtonBitmap(256, 64, 0x3060C0));
        Write(work / "demo_data/3/Button2.bmp", fixtures::ButtonBitmap(256, 64, 0xE0A020));
        Write(work / "demo_data/3/Gem1.bmp", fixtures::ButtonBitmap(64, 64, 0x20C040));
    }
    // Switching the working directory here, before any benchmark runs, makes the start-up code's
    // relative demo_data paths resolve inside the scratch directory.
    fs::current_path(work);
    return source;
}

bool StartDevice() {
    // The static flag means the device is created at most once for all benchmarks. If the first
    // attempt fails it is not retried: later calls see a null engine and return false.
    static bool started = false;
    if (started) return game.process.engine != nullptr;
    started = true;
    // An overwrite argument of 0 keeps any video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WNDCLASSEX wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "VexloBench";
    RegisterClassEx(&wc);
    HWND hwnd = CreateWindow("VexloBench", "bench", 0, 0, 800, 600, nullptr);
    SetPresentWaitsForDisplay(false); // measure the work, not the display's refresh
    game.process.engine = new D3DEngine();
    // On failure the engine is deleted and nulled, so main skips its cleanup and every later
    // StartDevice call reports false.
    if (hwnd && game.process.engine->InitD3D(hwnd)) return true;
    delete game.process.engine;
    game.process.engine = nullptr;
    return false;
}

void BM_LoadStartupAssets(benchmark::State& state) {
    if (!StartDevice()) return state.SkipWithError("no device");
    for (auto _ : state) {
        game.media.smallFont = game.process.engine->D3D_LoadFont(15, 600, 800, 600, "Arial");
        game.media.largeFont = game.process.engine->D3D_LoadFont(20, 600, 800, 600, "Arial");
        LoadGemMeshes();
        CreateQuads();
        // Teardown runs untimed but on every iteration, so each timed pass creates fonts, meshes
        // and quads from an empty state.
        state.PauseTiming();
        game.media.smallFont = D3D_DestroyFont(game.media.smallFont);
        game.media.largeFont = D3D_DestroyFont(game.media.largeFont);
        DeleteGemMeshes();
        DeleteQuads();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStartupAssets)->Unit(benchmark::kMillisecond);

void BM_Draw125GemsInBoard(benchmark::State& state) {
    if (!StartDevice()) return state.SkipWithError("no device");
    // Meshes are loaded once, outside the loop, so only drawing is timed.
    LoadGemMeshes();
    D3DEngine& engine = *game.process.engine;
    const MeshRecord* kinds[4] = {&game.media.blueMesh, &game.media.redMesh, &game.media.yellowMesh,
                                  &game.media.greenMesh};
    D3DXMATRIX board;
    // A fixed board rotation (yaw 0.5, pitch 0.3 radians) is shared by all frames.
    D3DXMatrixRotationYawPitchRoll(&board, 0.5f, 0.3f, 0);
    uint32_t pixel;
    for (auto _ : state) {
        engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
        engine.SetDirectionalLight(0, 1, 1, 1, 0, 0, 1);
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                for (int z = 0; z < 5; ++z) {
                    // Working on a copy leaves the shared record's position untouched. The kind is
                    // (x+y+z)%4; for example (1,2,0) gives 3, the green mesh.
                    MeshRecord gem = *kinds[(x + y + z) % 4];
                    // 2.375 - 1.1875*n gives 2.375, 1.1875, 0, -1.1875 and -2.375, so the gems
                    // form a 5 by 5 by 5 grid centred on the origin.
                    gem.position = {2.375f - 1.1875f * x, 2.375f - 1.1875f * y,
                                    2.375f - 1.1875f * z};
                    engine.DrawMeshInBoard(gem, &board, 10);
                }
        engine.g_pd3dDevice->ReadBackBuffer(0, 0, 1, 1, &pixel); // waits for the frame
        engine.EndFrame();
    }
    DeleteGemMeshes();
}
BENCHMARK(BM_Draw125GemsInBoard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // PrepareData runs before Initialize so the working directory is set before any benchmark.
    // AddCustomContext reports which asset source was used.
    const char* source = PrepareData();
    benchmark::AddCustomContext("assets", source);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine is null if the device failed or no benchmark ever started it.
    if (game.process.engine) {
        game.process.engine->Cleanup();
        delete game.process.engine;
    }
    return 0;
}
