// What Zozo Zara's hit test adds to the particle update: every shot is tested against every entry
// of the pool each frame, so four grape-shot volleys in a full pool are the heaviest case. The
// update pass alone (no device, no drawing) with the rules handed in, against the same pass
// without them. A harness printing figures; run it anywhere: ./ship_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/ship_mode.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "state/game_state.h"

// A sea of drifting gems in front of the deck and four volleys of pellets on their way to them.
static void Scene(int gems, int volleys) {
    ResetAllParticles();
    for (int i = 0; i < gems; ++i)
        EmitParticleFor(DriftingGemOf((GemColour)(i % 4)), RandomUpTo(11) - 5.5f,
                        RandomUpTo(3.14f) - 1.5f, RandomUpTo(2.5f) + 4, 1.5707964f, 1.5707964f, 0,
                        0.012f, 20, 1);
    for (int v = 0; v < volleys; ++v) {
        GrapeShotVolley();
        MuzzleBurst(0);
    }
}

// Microseconds per update over frames frames of one fresh scene, median of rounds.
static double PerFrame(int gems, int volleys, int frames, ParticleRule hit, ParticleRule expired) {
    std::vector<double> t;
    for (int r = 0; r < 9; ++r) {
        Scene(gems, volleys);
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f)
            UpdateAndDrawParticles(hit, expired);
        std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        t.push_back(spent.count() / frames);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

int main() {
    SetFakeClock(true, 1000000); // frozen: nothing fades while we measure
    SeedRandom(7);
    D3DEngine engine; // no device: the hit test needs none, and nothing is drawn
    engine.framesPerSecond = 60;
    game.play.gameType = ShipVuvo;
    // Sizes like the generated meshes': a gem about 0.5 across its bounds, a ball 0.1.
    for (int capacity : {2000, 5000}) {
        InitParticleSystem(capacity); // no engine yet: the pool without meshes
        game.process.engine = &engine;
        game.particles.cannonBallMesh.boundRadiusSq = 0.01f;
        for (MeshRecord* m : {&game.media.blueMesh, &game.media.redMesh, &game.media.yellowMesh,
                              &game.media.greenMesh})
            m->boundRadiusSq = 0.25f;
        const double with = PerFrame(30, 4, 30, ProjectileHit, ParticleExpired);
        const double without = PerFrame(30, 4, 30, nullptr, nullptr);
        printf("pool of %d, 30 gems, 200 pellets: update %.1f us per frame with the hit test, "
               "%.1f us without\n",
               capacity, with, without);
        game.process.engine = nullptr;
        DestroyParticleSystem();
    }
    SetFakeClock(false);
    return 0;
}
