// The particle pool's rules without a window: which entry a new particle takes, how long it stays
// opaque and when it is freed, the burst sizes, the motion per frame, the order of the random
// draws, and the two rules the frame hands in. Time runs on the fake clock; the engine has no
// device, so "drawing" only writes the fade into the mesh's first material.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/game_state.h"
#include "platform/random.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "tests/test_support.h"

namespace {

const uint32_t kT = 500000;

struct PoolFixture : ProcessTest {
    // The pool traces into DebugLog.txt: one folder per test, so tests can run side by side.
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    D3DEngine engine; // no device: draws are skipped after the material is set
    D3DMATERIAL9 debrisMaterial = {};

    void SetUp() override {
        SetFakeClock(true, kT);
        game.process.engine = &engine;
        engine.framesPerSecond = 60;
        game.play.scoreState.score = 0;
    }
    void TearDown() override { Destroy(); }
    void Build(int32_t capacity) {
        game.process.engine = nullptr; // no meshes to load
        InitParticleSystem(capacity);
        game.process.engine = &engine;
        // A stand-in for the blue shard: one material, no mesh.
        game.particles.blueDebrisMesh.materials = &debrisMaterial;
        game.particles.blueDebrisMesh.g_dwNumMaterials = 1;
    }
    void Destroy() {
        game.particles.blueDebrisMesh = MeshRecord{}; // the stand-in is not the pool's to free
        DestroyParticleSystem();
    }
    Particle& At(int i) { return game.particles.particles[i]; }
    int LiveCount(uint8_t kind) {
        int n = 0;
        for (int i = 0; i < game.particles.particleCapacity; ++i)
            n += At(i).active && At(i).kind == kind;
        return n;
    }
};

std::vector<int> calls;
void Record(int32_t index) {
    calls.push_back(index);
}

} // namespace

// A free slot always wins; otherwise the highest-indexed live entry strictly less important than
// the newcomer is replaced; otherwise the newcomer is dropped.
TEST_F(PoolFixture, NewParticleTakesFreeSlotElseReplacesByPriority) {
    struct Case {
        const char* what;
        std::vector<int> priorities; // of entries 0.., -1 for a free entry
        uint8_t priority;
        int expected; // entry taken, -1 dropped
    };
    const Case cases[] = {
        {"first free entry, even past a less important one", {9, 10, 9, -1, -1}, 1, 3},
        {"full: highest-indexed less important entry", {10, 5, 10, 3}, 4, 2},
        {"full: equal priority is not replaced", {4, 4, 4}, 4, -1},
        {"full: only more important entries", {1, 2, 3}, 5, -1},
        {"full of sparks, a drifting gem", std::vector<int>(20, 9), 1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build((int32_t)c.priorities.size());
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            if (c.priorities[i] < 0) continue;
            At((int)i).active = 1;
            At((int)i).kind = Spark;
            At((int)i).priority = (uint8_t)c.priorities[i];
        }
        EmitParticle(GreenDebris, 1, 2, 3, 0.1f, 0.2f, 0.3f, 0.05f, c.priority);
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            const bool taken = (int)i == c.expected;
            const uint8_t before = c.priorities[i] < 0 ? BlueDebris : Spark; // free entries are 0
            EXPECT_EQ(At((int)i).kind, taken ? (uint8_t)GreenDebris : before) << "entry " << i;
            if (taken) {
                EXPECT_EQ(At((int)i).priority, c.priority);
                EXPECT_EQ(At((int)i).active, 1);
                EXPECT_EQ(At((int)i).expiry, kT + 2000);
                EXPECT_FLOAT_EQ(At((int)i).position.x, 1);
                EXPECT_FLOAT_EQ(At((int)i).orientation[2], 0.3f);
            }
        }
        Destroy();
    }
}

TEST_F(PoolFixture, FullPoolOfSparksRefusesABurstButMakesRoomForADriftingGem) {
    Build(20);
    for (int i = 0; i < 20; ++i)
        At(i) = Particle{{0, 0, 0}, {}, {}, 0.01f, Spark, 1, kT + 2000, 9};
    SparkBurst(0, 0, 0, RedDebris);
    EXPECT_EQ(LiveCount(Spark), 20);
    SpawnShipGem(0, GemYellow);
    EXPECT_EQ(LiveCount(Spark), 19);
    EXPECT_EQ(At(19).kind, ShipYellow);
    EXPECT_EQ(At(19).priority, 1);
    EXPECT_EQ(At(19).expiry, kT + 20000);
}

// Full opacity for the lifetime, then a linear fade over one second; the update that finds the
// fade at 0 frees the entry, calls the expiry rule once, and still draws it at alpha 0. The same
// when the millisecond clock wraps during the life or during the fade.
TEST_F(PoolFixture, FadesOverTheSecondAfterItsLifetimeThenIsFreed) {
    struct Case {
        uint32_t after;
        float alpha;
        bool live;
    };
    const Case cases[] = {{0, 1, true},       {1999, 1, true},      {2000, 1, true},
                          {2500, 0.5f, true}, {2999, 0.001f, true}, {3000, 0, false},
                          {4500, 0, false}};
    const uint32_t starts[] = {kT, 0xFFFFFFFFu - 1000, 0xFFFFFFFFu - 2400};
    for (uint32_t start : starts)
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << start << " + " << c.after);
            Build(4);
            SetFakeClock(true, start);
            EmitParticle(BlueDebris, 0, 0, 0, 0, 0, 0, 0, 9);
            SetFakeClock(true, start + c.after);
            debrisMaterial.Diffuse.a = debrisMaterial.Ambient.a = debrisMaterial.Emissive.a = -1;
            calls.clear();
            UpdateAndDrawParticles(nullptr, Record);
            EXPECT_NEAR(debrisMaterial.Diffuse.a, c.alpha, 1e-6f);
            EXPECT_NEAR(debrisMaterial.Ambient.a, c.alpha, 1e-6f);
            EXPECT_NEAR(debrisMaterial.Emissive.a, c.alpha, 1e-6f);
            EXPECT_EQ(At(0).active, c.live ? 1 : 0);
            EXPECT_EQ(calls, c.live ? std::vector<int>{} : std::vector<int>{0});
            calls.clear();
            UpdateAndDrawParticles(nullptr,
                                   Record); // a freed entry is neither drawn nor expired again
            EXPECT_TRUE(c.live || calls.empty());
            Destroy();
        }
}

// An expiry of 0 means "never fades"; a lifetime that ends exactly on the wrap still ends.
TEST_F(PoolFixture, ALifeEndingOnTheWrapStillEnds) {
    Build(2);
    SetFakeClock(true, 0u - 2000);
    EmitParticle(BlueDebris, 0, 0, 0, 0, 0, 0, 0, 9);
    EXPECT_NE(At(0).expiry, 0u);
    SetFakeClock(true, 1001);
    UpdateAndDrawParticles(nullptr, nullptr);
    EXPECT_EQ(At(0).active, 0);
}

TEST_F(PoolFixture, BurstSizes) {
    struct Case {
        const char* what;
        void (*fire)();
        uint8_t kind;
        int count;
        uint32_t lifetime;
    };
    const Case cases[] = {
        {"muzzle of the middle cannon", [] { MuzzleBurst(0); }, Spark, 100, 2000},
        {"muzzle of a side cannon", [] { MuzzleBurst(5); }, Spark, 40, 2000},
        {"debris of one gem", [] { SparkBurst(1, 1, 1, GreenDebris); }, GreenDebris, 20, 2000},
        {"grape shot", [] { GrapeShotVolley(); }, GrapePellet, 50, 5000},
        {"bomb shell", [] { BombShellBurst(0, 0, 3); }, GrapePellet, 50, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(2000);
        c.fire();
        EXPECT_EQ(LiveCount(c.kind), c.count);
        EXPECT_EQ(At(0).expiry, kT + c.lifetime);
        Destroy();
    }
}

// Speeds are per 1/60 s: a frame at 30 fps moves twice as far, and a frame rate of 0 counts as 1.
TEST_F(PoolFixture, MotionPerFrameScalesWithTheFrameRate) {
    const float halfPi = 1.5707964f;
    struct Case {
        const char* what;
        uint8_t kind;
        float a, b, c, speed;
        int32_t fps;
        D3DXVECTOR3 moved;
    };
    const Case cases[] = {
        {"drifting gem at 30 fps", ShipBlue, halfPi, halfPi, 0, 0.01f, 30, {0.02f, 0, 0}},
        {"drifting gem from the right", ShipRed, -halfPi, halfPi, 0, 0.01f, 60, {-0.01f, 0, 0}},
        {"debris straight up at 0 fps", RedDebris, 0, 0, 0, 0.01f, 0, {0, 0.6f, 0}},
        {"cannon ball at 30 fps",
         CannonBall,
         0.05f,
         -0.02f,
         -1.35f,
         0.1f,
         30,
         {0.1f, -0.04f, 0.2f}},
        {"bomb shell at 60 fps", BombShellShot, 0.01f, 0.02f, 1, 0.1f, 60, {0.01f, 0.02f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(4);
        engine.framesPerSecond = c.fps;
        EmitParticle((ParticleKind)c.kind, 1, 2, 3, c.a, c.b, c.c, c.speed, 1);
        UpdateAndDrawParticles(nullptr, nullptr);
        EXPECT_NEAR(At(0).position.x - 1, c.moved.x, 1e-6f);
        EXPECT_NEAR(At(0).position.y - 2, c.moved.y, 1e-6f);
        EXPECT_NEAR(At(0).position.z - 3, c.moved.z, 1e-6f);
        Destroy();
    }
}

// The hit rule runs for the four projectile kinds only, after the projectile has moved, and not
// for one that has just expired.
TEST_F(PoolFixture, HitRuleRunsForProjectilesAfterTheyMove) {
    Build(16);
    for (int kind = 0; kind < 16; ++kind)
        EmitParticleFor((ParticleKind)kind, 0, 0, 0, 0, 0, 0, 0.1f, 5, 1);
    static std::vector<float> zAtHit;
    zAtHit.clear();
    calls.clear();
    UpdateAndDrawParticles(
        [](int32_t i) {
            Record(i);
            zAtHit.push_back(game.particles.particles[i].position.z);
        },
        nullptr);
    EXPECT_EQ(calls, (std::vector<int>{CannonBall, GrapePellet, FreeCannonBall, BombShellShot}));
    EXPECT_EQ(zAtHit, (std::vector<float>{0.1f, 0.0f, 0.1f, 0.1f}));

    // A shot that runs out in this frame is not hit-tested any more.
    SetFakeClock(true, kT + 6000);
    calls.clear();
    UpdateAndDrawParticles(Record, nullptr);
    EXPECT_TRUE(calls.empty());
}

// One heading's random parts are drawn c first, then b, then a; the speed after them.
TEST_F(PoolFixture, BurstDrawsHeadingThirdComponentFirst) {
    Build(20);
    SeedRandom(1234);
    float draws[4];
    for (float& d : draws)
        d = (float)(Random() % 10000);
    SeedRandom(1234);
    SparkBurst(0, 0, 0, BlueDebris);
    EXPECT_FLOAT_EQ(At(0).heading[2], draws[0] * (3.14f / 10000.0f) - 1.57f);
    EXPECT_FLOAT_EQ(At(0).heading[1], draws[1] * (3.14f / 10000.0f));
    EXPECT_FLOAT_EQ(At(0).heading[0], draws[2] * (3.14f / 10000.0f) - 1.57f);
    EXPECT_FLOAT_EQ(At(0).speed, draws[3] * (0.04f / 10000.0f) + 0.01f);
}

TEST_F(PoolFixture, DriftingGemsSpeedUpWithTheTopScore) {
    Build(50);
    game.play.scoreState.score = 2500;
    game.play.shipTopScore = 1000;
    for (int i = 0; i < 20; ++i)
        SpawnShipGem(i % 2, GemBlue);
    EXPECT_EQ(game.play.shipTopScore, 2500);
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(At(i).speed, 0.0225f);
        EXPECT_LT(At(i).speed, 0.0275f);
        EXPECT_FLOAT_EQ(At(i).position.x, i % 2 ? 5.5f : -5.5f);
        EXPECT_GE(At(i).position.z, 4.0f);
        EXPECT_LT(At(i).position.z, 6.5f);
    }
    ResetAllParticles();
    EXPECT_EQ(LiveCount(ShipBlue), 0);
    EXPECT_EQ(game.play.shipTopScore, 0);
    EXPECT_EQ(At(0).priority, 10);
}

// The options reader keeps the level within 50..5000, but the pool does not rely on it.
TEST_F(PoolFixture, CapacityOutsideTheRangeIsClampedAndTraced) {
    struct Case {
        int32_t asked, built;
    };
    for (Case c : {Case{-5, 0}, Case{0, 0}, Case{50, 50}, Case{5000, 5000}, Case{6000, 5000}}) {
        SCOPED_TRACE(c.asked);
        WriteFile("DebugLog.txt", "");
        game.process.engine = nullptr; // no meshes: the trace is the pool's own
        InitParticleSystem(c.asked);
        EXPECT_EQ(game.particles.particleCapacity, c.built);
        ASSERT_NE(game.particles.particles, nullptr);
        EmitParticle(Spark, 0, 0, 0, 0, 0, 0, 0, 1);
        EXPECT_EQ(c.built == 0 || game.particles.particles[0].active == 1, true);
        EXPECT_FALSE(IsPowerUp(-1));
        EXPECT_FALSE(IsPowerUp(c.built));
        UpdateAndDrawParticles(nullptr, nullptr);
        Destroy();
        EXPECT_EQ(game.particles.particles, nullptr);
        EXPECT_EQ(ReadFile("DebugLog.txt"),
                  "<InitParticleSystem>\n  --> Create ParticleList[" + std::to_string(c.built) +
                      "]\n  --> InitParticleSystem() done.\n\n<DestroyParticleSystem>\n  --> "
                      "Delete ParticleList\n  --> DestroyParticleSystem() done.\n\n");
    }
}

TEST_F(PoolFixture, PowerUpsAreTheThreeDriftingPowerUpKinds) {
    Build(16);
    for (int kind = 0; kind < 16; ++kind)
        EmitParticle((ParticleKind)kind, 0, 0, 0, 0, 0, 0, 0, 1);
    for (int kind = 0; kind < 16; ++kind)
        EXPECT_EQ(IsPowerUp(kind), kind >= 10 && kind <= 12) << "kind " << kind;
}
