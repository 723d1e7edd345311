// Loading and drawing the background worlds on the offscreen device.
//   BM_LoadWorld/<n>: ForceLoadWorld of world n (0..3 the catalogue's, 4 the gun deck): three
//   passes over the file, every .x mesh parsed and every texture made, the old world released.
//   It runs between two frames when a game starts or ends; the goal is 50 ms for the largest.
//   BM_DrawWorld/<n>: one frame of world n behind nothing else, waited for, as the game draws it
//   frame after frame: the still objects put back from the kept layer, the swaying one drawn.
//   BM_DrawWorldEveryFrame/<n>: the same with kept layers off, every object drawn every frame
//   (what a driver without framebuffer objects does).
//   BM_DrawWorldPlain/<n>: drawn as a world with see-through parts would be (file order,
//   blended, every frame), the cost the opaque worlds' own path saves against.
//   BM_EmptyFrame: the same frame with no world loaded (clear, read-back, swap): what the frame
//   costs before any world is drawn.
//   BM_BoardFrame: a whole Dadover Ovod frame with backgrounds off (board, HUD), the yardstick:
//   a world should cost no more than the board in front of it.
// Run from the build directory: ./world_bench (it uses the game's demo_data and starts the game
// as the player does, in a scratch directory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "persist/options.h"
#include "platform/debug_log.h"
#include "platform/resources.h"
#include "render/d3d_engine.h"
#include "shell/app.h"
#include "shell/run_frame.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

const char* const kWorlds[] = {"Lagoon", "Pass", "Cavern", "Garden", "Ship"};

std::string WorldFile(int n) {
    return std::string("demo_data\\Worlds\\") + kWorlds[n] + "\\" + kWorlds[n] + ".VXW";
}

bool PrepareData() {
    const char* env = getenv("VEXLO_GAME_DIR");
    const fs::path game = env ? fs::path(env) : fs::current_path() / "game";
    const fs::path work = fs::current_path() / "bench_scratch" / "worlds";
    if (!fs::exists(game / "demo_data" / "Worlds" / "Worlds.dat")) return false;
    fs::remove_all(work);
    fs::create_directories(work);
    fs::create_directory_symlink(fs::absolute(game / "demo_data"), work / "demo_data");
    fs::current_path(work);
    return StartDebugLog();
}

// The game's own start-up: window, device, options, gems and a first world.
bool StartDevice() {
    static bool started = false;
    if (started) return game.process.engine != nullptr;
    started = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    LoadString(nullptr, IDC_VEXLO, game.process.className, sizeof game.process.className);
    RegisterWindowClass(nullptr);
    if (!LoadOptions() || !InitGame(nullptr, SW_SHOWDEFAULT)) return false;
    SetPresentWaitsForDisplay(false); // measure the drawing, not the display's refresh
    return game.process.engine != nullptr;
}

void BM_LoadWorld(benchmark::State& state) {
    if (!StartDevice()) return state.SkipWithError("no device");
    const std::string file = WorldFile((int)state.range(0));
    for (auto _ : state) {
        ForceLoadWorld(file.c_str());
        // The trace grows by every load; starting it afresh keeps its cost that of one load.
        state.PauseTiming();
        StartDebugLog();
        state.ResumeTiming();
    }
    state.SetLabel(kWorlds[state.range(0)]);
    FreeWorldObjects(game.process.engine);
}
BENCHMARK(BM_LoadWorld)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

enum DrawWay { Kept, EveryFrame, Plain };

void DrawWorldFrames(benchmark::State& state, DrawWay way) {
    if (!StartDevice()) return state.SkipWithError("no device");
    D3DEngine& engine = *game.process.engine;
    ForceLoadWorld(WorldFile((int)state.range(0)).c_str());
    game.world.plainDrawing = way == Plain;
    SetKeptLayersAllowed(way == Kept);
    engine.g_pd3dDevice->layerRefused = false; // a device refuses for good once refused
    uint32_t pixel;
    for (auto _ : state) {
        engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
        DrawWorld(0, -3.89f, 0, 0, 0, 0, &engine);
        engine.g_pd3dDevice->ReadBackBuffer(0, 0, 1, 1, &pixel); // waits for the frame
        engine.EndFrame();
    }
    state.SetLabel(kWorlds[state.range(0)]);
    game.world.plainDrawing = false;
    SetKeptLayersAllowed(true);
    engine.g_pd3dDevice->layerRefused = false;
    FreeWorldObjects(&engine);
}

void BM_DrawWorld(benchmark::State& state) {
    DrawWorldFrames(state, Kept);
}
BENCHMARK(BM_DrawWorld)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_DrawWorldEveryFrame(benchmark::State& state) {
    DrawWorldFrames(state, EveryFrame);
}
BENCHMARK(BM_DrawWorldEveryFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_DrawWorldPlain(benchmark::State& state) {
    DrawWorldFrames(state, Plain);
}
BENCHMARK(BM_DrawWorldPlain)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    if (!StartDevice()) return state.SkipWithError("no device");
    D3DEngine& engine = *game.process.engine;
    FreeWorldObjects(&engine);
    uint32_t pixel;
    for (auto _ : state) {
        engine.BeginFrame(Camera{{0, 0, -5}, {0, 0, 0}}, 800, 600);
        DrawWorld(0, -3.89f, 0, 0, 0, 0, &engine);
        engine.g_pd3dDevice->ReadBackBuffer(0, 0, 1, 1, &pixel);
        engine.EndFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_BoardFrame(benchmark::State& state) {
    if (!StartDevice()) return state.SkipWithError("no device");
    game.options.renderBackground = 0;
    StartGame(ClassicVuvo);
    uint32_t pixel;
    for (auto _ : state) {
        RunFrame();
        game.process.engine->g_pd3dDevice->ReadBackBuffer(0, 0, 1, 1, &pixel);
    }
    game.options.renderBackground = 1;
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!PrepareData()) {
        fprintf(stderr, "world_bench: run it from the build directory after a build\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (game.process.engine) ShutdownGame();
    return 0;
}
