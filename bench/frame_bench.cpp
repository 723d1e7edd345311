// An empty game frame (BeginFrame + EndFrame) against a bare clear-and-swap on the same offscreen
// GL context. Prints both times and their ratio; the layer should stay within 10 % of bare GL.
// Each frame ends with glFinish so the software rasteriser really does the frame's work.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_timing.h"
#include "platform/sdl_window.h"
#include "render/d3d_engine.h"

static LRESULT BenchProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WNDCLASSEX wc = {};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "VEXLO";
    RegisterClassEx(&wc);
    HWND hwnd = CreateWindow("VEXLO", "Vexalith", CW_USEDEFAULT, 0, 800, 600, nullptr);
    D3DEngine engine;
    if (!hwnd || !engine.InitD3D(hwnd)) {
        fprintf(stderr, "frame_bench: no device\n");
        return 1;
    }
    SDL_GL_SetSwapInterval(0); // measure the layer, not the display's refresh
    SetPresentWaitsForDisplay(false);
    SDL_Window* window = SdlWindowOf(hwnd);
    Camera camera = {{0, 0, -5}, {0, 0, 0}};

    auto game = [&] {
        engine.BeginFrame(camera, 800, 600);
        engine.EndFrame();
        glFinish();
    };
    auto bare = [&] {
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    };

    const int frames = 300, rounds = 9;
    MicrosPer(game, 50); // warm up
    MicrosPer(bare, 50);
    // Alternate so both see the same machine load; take the medians.
    std::vector<double> gameTimes, bareTimes;
    for (int r = 0; r < rounds; ++r) {
        gameTimes.push_back(MicrosPer(game, frames));
        bareTimes.push_back(MicrosPer(bare, frames));
    }
    std::sort(gameTimes.begin(), gameTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    double g = gameTimes[rounds / 2], b = bareTimes[rounds / 2];
    printf("empty game frame: %.1f us\nbare clear+swap:  %.1f us\nratio: %.3f (goal <= 1.10)\n", g,
           b, g / b);
    engine.Cleanup();
    SDL_Quit();
    return 0;
}
