// The particle pool under load: the update pass alone over 5000 live debris particles (no
// drawing: motion, fade and bookkeeping), and a whole board frame with 1000 live debris particles
// against the same frame without them, measured in alternating rounds, with the background world
// drawn as the options say (drawn by default).
// Run from the game directory (build/game) so start-up finds demo_data: ../particles_bench
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/bench_timing.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "state/game_state.h"
#include "platform/random.h"
#include "particles/particles.h"
#include "persist/options.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "shell/app.h"
#include "shell/run_frame.h"

// Bursts of 20 shards at n random cells, as destroying n gems gives them.
static void Bursts(int gems) {
    for (int i = 0; i < gems; ++i) {
        int x = (int)(Random() % 5), y = (int)(Random() % 5), z = (int)(Random() % 5);
        D3DXVECTOR3 p = CellWorldPosition(x, y, z);
        SparkBurst(p.x, p.y, p.z, DebrisOf((GemColour)(i % 4)));
    }
}

static double Median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    SetMessageBoxRecorder(
        [](const MessageBoxRecord& b) { fprintf(stderr, "box: %s\n", b.text.c_str()); });
    LoadString(nullptr, IDC_VEXLO, game.process.className, sizeof game.process.className);
    RegisterWindowClass(nullptr);
    if (!LoadOptions() || !InitGame(nullptr, SW_SHOWDEFAULT)) {
        fprintf(stderr, "particles_bench: start-up failed (run it from build/game)\n");
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    SetPresentWaitsForDisplay(false); // the frame's own cost, not the display's pace
    StartGame(ClassicVuvo);
    // A frozen clock: nothing fades or expires while we measure.
    SetFakeClock(true, 1000000);

    // 1: the update pass alone over a full pool of 5000 debris particles, drawing off.
    DestroyParticleSystem();
    InitParticleSystem(5000);
    D3DEngine* engine = game.process.engine;
    game.process.engine = nullptr; // no device, no drawing: motion, fade and the scan only
    std::vector<double> updateTimes;
    for (int r = 0; r < 9; ++r) {
        ResetAllParticles();
        Bursts(250);
        updateTimes.push_back(MicrosPer([] { UpdateAndDrawParticles(nullptr, nullptr); }, 200));
    }
    game.process.engine = engine;
    int live = 0;
    for (int i = 0; i < game.particles.particleCapacity; ++i)
        live += game.particles.particles[i].active;
    printf("update of %d live debris particles: %.1f us per frame (goal <= 200 us)\n", live,
           Median(updateTimes));

    // 2: a board frame with 1000 live debris particles against the same frame without them.
    DestroyParticleSystem();
    InitParticleSystem(2000);
    auto frame = [] {
        RunFrame();
        glFinish();
    };
    MicrosPer(frame, 20);
    std::vector<double> with, without;
    for (int r = 0; r < 9; ++r) {
        // Fresh bursts every round, so the shards have not flown out of sight yet.
        ResetAllParticles();
        Bursts(50);
        with.push_back(MicrosPer(frame, 15));
        ResetAllParticles();
        without.push_back(MicrosPer(frame, 15));
    }
    double a = Median(with), b = Median(without);
    printf("board frame with 1000 debris: %.1f us, without: %.1f us, ratio %.2f (goal <= 1.5)\n", a,
           b, a / b);
    // The same frame as the game shows it: over the background world the game picked, if the
    // options draw one, so the rate a player sees with that many shards flying.
    printf(
        "with the world %s behind: at most %.0f frames per second with 1000 debris (goal >= 55)\n",
        game.options.renderBackground && game.world.objects ? "drawn" : "NOT drawn", 1e6 / a);
    SetFakeClock(false);
    ShutdownGame();
    SDL_Quit();
    return 0;
}
