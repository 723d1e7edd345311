// Zozo Zara's rules without a window: the launch pace and draws, the shot geometry, what each
// button fires, hits and what they score, the cost of a wasted ball, and the misses that end the
// game. Time runs on a fake clock, the generator is seeded, and the engine has no device, so the
// particle update only moves things and runs the rules. Targets have a radius of 0.5, shots 0.1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/sound_requests.h"
#include "game/board.h"
#include "frontend/menu.h"
#include "game/collapse.h"
#include "game/mode_end.h"
#include "game/ship_mode.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shell/wnd_proc.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

const uint32_t kT = 700000;
// The cannon's mouth, where every aimed shot starts.
const float kMouthY = -1.35f, kMouthZ = 1.3f;

std::vector<SoundRequest> sounds;
void RecordSound(const SoundRequest& r) {
    sounds.push_back(r);
}

struct ShipFixture : ProcessTest {
    // The pool traces into DebugLog.txt: one folder per test, so tests can run side by side.
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    BoxRecorder boxes; // a new game may look for files this folder does not have
    D3DEngine engine;  // no device: MeshesTouch needs none, drawing is skipped

    void SetUp() override {
        SetFakeClock(true, kT);
        SeedRandom(2024);
        Build(2000);
        game.options.screenWidth = 800;
        game.options.screenHeight = 600;
        game.play.gameType = ShipVuvo;
        game.play.scoreState = ScoreState{0, 0, 10, 500};
        game.play.powerUp = NoPowerUp;
        game.play.powerUpShots = 0;
        game.play.nextShipSpawn = 0;
        game.menu.menuScreen = None;
        SetTestCursor(true, 400, 300); // the middle of the window: straight ahead
        sounds.clear();
        SetSoundRecorder(RecordSound);
    }
    void TearDown() override {
        game.process.engine = nullptr;
        DestroyParticleSystem();
    }
    // A pool without meshes, but with the sizes the hit test reads.
    void Build(int32_t capacity) {
        game.process.engine = nullptr;
        DestroyParticleSystem();
        InitParticleSystem(capacity);
        game.process.engine = &engine;
        engine.framesPerSecond = 60;
        game.particles.cannonBallMesh.boundRadiusSq = 0.01f;
        for (MeshRecord* m : {&game.media.blueMesh, &game.media.redMesh, &game.media.yellowMesh,
                              &game.media.greenMesh, &game.particles.grapeShotMesh,
                              &game.particles.broadSideMesh, &game.particles.bombShellMesh})
            m->boundRadiusSq = 0.25f;
    }
    Particle& At(int i) { return game.particles.particles[i]; }
    // A target standing still at (x, y, z); returns its entry.
    int Place(uint8_t kind, float x, float y, float z, int32_t lifetime = 20) {
        int i = 0;
        while (At(i).active)
            ++i;
        EmitParticleFor((ParticleKind)kind, x, y, z, 1.5707964f, 1.5707964f, 0, 0, lifetime, 1);
        return i;
    }
    int Live(uint8_t kind) {
        int n = 0;
        for (int i = 0; i < game.particles.particleCapacity; ++i)
            n += At(i).active && At(i).kind == kind;
        return n;
    }
    int Index(uint8_t kind) {
        for (int i = 0; i < game.particles.particleCapacity; ++i)
            if (At(i).active && At(i).kind == kind) return i;
        return -1;
    }
    // One game frame's particle pass, 16 ms after the last.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            AdvanceFakeClock(16);
            UpdateAndDrawParticles(ProjectileHit, ParticleExpired);
        }
    }
    static int32_t Score() { return game.play.scoreState.score; }
    static std::vector<int32_t> Slots() {
        std::vector<int32_t> out;
        for (const SoundRequest& r : sounds)
            out.push_back(r.slot);
        return out;
    }
};

// The launch interval is 3000 / (top / 1000 + 1) ms on integers, and the top score also sets the
// drift speed: with 2500, a launch every 1000 ms and speeds in [0.0225, 0.0275).
TEST_F(ShipFixture, LaunchPaceFollowsTheTopScore) {
    struct Case {
        int32_t top;
        uint32_t interval;
        float slowest, fastest;
    };
    const Case cases[] = {{0, 3000, 0.01f, 0.015f},
                          {999, 3000, 0.01499f, 0.02f},
                          {1000, 1500, 0.015f, 0.02f},
                          {2500, 1000, 0.0225f, 0.0275f},
                          {3999, 750, 0.02999f, 0.035f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        ResetAllParticles();
        game.play.shipTopScore = c.top;
        game.play.scoreState.score = 0;
        SetFakeClock(true, kT);
        game.play.nextShipSpawn = kT;
        int launches = 0;
        for (uint32_t t = 0; t < 10 * c.interval; ++t) {
            SetFakeClock(true, kT + t);
            ShipSpawnTick();
            if (game.play.nextShipSpawn != kT + (uint32_t)launches * c.interval) {
                ++launches;
                EXPECT_EQ(t, (uint32_t)(launches - 1) * c.interval) << "launch " << launches;
                EXPECT_EQ(game.play.nextShipSpawn, kT + (uint32_t)launches * c.interval);
            }
        }
        EXPECT_EQ(launches, 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_GE(At(i).speed, c.slowest);
            EXPECT_LT(At(i).speed, c.fastest);
            EXPECT_EQ(At(i).expiry, kT + (uint32_t)i * c.interval + 20000);
        }
    }
}

// Per launch: the power-up draw (above 94 of 100), then its kind or the gem's colour, then the
// side; the object's own position and speed draws follow.
TEST_F(ShipFixture, LaunchDrawsKindThenSide) {
    SeedRandom(99);
    struct Expected {
        uint8_t kind;
        bool fromRight;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 400; ++i) {
        uint32_t roll = Random() % 100;
        uint8_t kind = roll > 94 ? (uint8_t)(Random() % 3 + 10) : (uint8_t)(Random() % 4 + 5);
        bool right = Random() % 2 == 1;
        expected.push_back({kind, right});
        for (int d = 0; d < 3; ++d)
            Random(); // z, y, speed
    }
    SeedRandom(99);
    int powerUps = 0;
    for (int i = 0; i < 400; ++i) {
        SetFakeClock(true, kT + 3000u * (uint32_t)i);
        ShipSpawnTick();
        ASSERT_EQ(At(i).kind, expected[i].kind) << "launch " << i;
        EXPECT_FLOAT_EQ(At(i).position.x, expected[i].fromRight ? 5.5f : -5.5f);
        EXPECT_FLOAT_EQ(At(i).heading[0], expected[i].fromRight ? -1.5707964f : 1.5707964f);
        powerUps += IsPowerUp(i);
    }
    EXPECT_GT(powerUps, 5); // about one in twenty
    EXPECT_LT(powerUps, 40);
}

// A new game does not reset the launch time: a fresh process launches at once, a second game
// waits for the time the first one left.
TEST_F(ShipFixture, NextLaunchSurvivesANewGame) {
    game.play.nextShipSpawn = kT + 2000;
    StartGame(ShipVuvo);
    EXPECT_EQ(game.play.nextShipSpawn, kT + 2000);
    ShipSpawnTick();
    EXPECT_EQ(Live(ShipBlue) + Live(ShipRed) + Live(ShipYellow) + Live(ShipGreen), 0);
    SetFakeClock(true, kT + 2000);
    ShipSpawnTick();
    EXPECT_EQ(game.play.nextShipSpawn, kT + 5000);

    // A launch time further ahead than one interval was left before the clock wrapped: the new
    // game launches at once instead of waiting weeks.
    SetFakeClock(true, kT);
    game.play.nextShipSpawn = kT + 0x90000000u;
    StartGame(ShipVuvo);
    ShipSpawnTick();
    EXPECT_EQ(game.play.nextShipSpawn, kT + 3000);
}

// While the pause screen shows nothing is launched and nothing ages: on "Keep playing!" the pool
// is as it was (every expiry moved on by the pause), the next launch is as far away as it was,
// and a gem with one second of life left still has that second.
TEST_F(ShipFixture, APauseHoldsEveryLaunchAndEveryLife) {
    struct Case {
        const char* what;
        uint32_t start, pause;
    };
    const Case cases[] = {
        {"one second", kT, 1000},
        {"a minute", kT, 60000},
        {"across the clock's wrap", 0xFFFFFFFFu - 3000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllParticles();
        SetFakeClock(true, c.start);
        game.menu.menuScreen = None;
        game.play.clockPaused = 0;
        game.play.scoreState = ScoreState{0, 0, 10, 500};
        game.play.nextShipSpawn = c.start;
        const int last = Place(ShipRed, 0, 3, 5, 3); // 3 s of life, well above every shot
        // Two seconds of main-loop turns: one launch at the start, a cannon ball after one.
        for (int t = 0; t < 125; ++t) {
            ShipSpawnTick();
            if (t == 62) FireCannon();
            Frame();
        }
        const uint32_t pausedAt = timeGetTime();
        ASSERT_EQ(game.play.nextShipSpawn, c.start + 3000);
        WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_EQ(game.menu.menuScreen, Pause);
        std::vector<Particle> before(game.particles.particles,
                                     game.particles.particles + game.particles.particleCapacity);
        for (uint32_t t = 0; t < c.pause; t += 16) { // the main loop goes on under the menu
            AdvanceFakeClock(16);
            ShipSpawnTick();
        }
        SetFakeClock(true, pausedAt + c.pause);
        game.menu.hoverButton = 0; // "Keep playing!"
        OnMenuClick();
        ASSERT_EQ(game.menu.menuScreen, None);
        for (size_t i = 0; i < before.size(); ++i) {
            const Particle& now = At((int)i);
            ASSERT_EQ(now.active, before[i].active) << i;
            if (!now.active) continue;
            EXPECT_EQ(now.kind, before[i].kind) << i;
            EXPECT_EQ(now.position.x, before[i].position.x) << i;
            EXPECT_EQ(now.position.z, before[i].position.z) << i;
            EXPECT_EQ(now.expiry, before[i].expiry + c.pause) << i;
        }
        EXPECT_EQ(game.play.nextShipSpawn, c.start + 3000 + c.pause);

        // After the pause: the short-lived gem fades during its last second and only then is
        // it a miss; the next launch comes a second after play went on.
        const int gems = Live(ShipBlue) + Live(ShipRed) + Live(ShipYellow) + Live(ShipGreen);
        for (int t = 0; t < 62; ++t) {
            ShipSpawnTick();
            Frame();
        }
        EXPECT_EQ(Live(ShipBlue) + Live(ShipRed) + Live(ShipYellow) + Live(ShipGreen), gems);
        Frame();
        ShipSpawnTick();
        EXPECT_EQ(Live(ShipBlue) + Live(ShipRed) + Live(ShipYellow) + Live(ShipGreen) +
                      Live(GrapeShotPowerUp) + Live(BroadSidePowerUp) + Live(BombShellPowerUp),
                  gems + 1);
        EXPECT_EQ(game.play.scoreState.modeCounter, 10);
        EXPECT_EQ(At(last).active, 1);
        for (int t = 0; t < 62; ++t)
            Frame();
        EXPECT_EQ(At(last).active, 0);
        EXPECT_EQ(game.play.scoreState.modeCounter, 9);
    }
}

// The aim is the cursor's offset from the middle of the window (integer halves of the options'
// size), 0.1 per step at an edge, up on the screen being up in the scene.
TEST_F(ShipFixture, CannonBallFliesTowardsTheCursor) {
    struct Case {
        int cx, cy;
        int32_t width, height;
        float ax, ay;
    };
    const Case cases[] = {{400, 300, 800, 600, 0, 0},
                          {0, 0, 800, 600, -0.1f, 0.1f},
                          {800, 600, 800, 600, 0.1f, -0.1f},
                          {600, 150, 800, 600, 0.05f, 0.05f},
                          {320, 240, 641, 481, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cx << "," << c.cy);
        ResetAllParticles();
        SetFakeClock(true, kT);
        sounds.clear();
        game.options.screenWidth = c.width;
        game.options.screenHeight = c.height;
        SetTestCursor(true, c.cx, c.cy);
        FireCannon();
        const int ball = Index(CannonBall);
        ASSERT_GE(ball, 0);
        EXPECT_FLOAT_EQ(At(ball).position.x, 0);
        EXPECT_FLOAT_EQ(At(ball).position.y, kMouthY);
        EXPECT_FLOAT_EQ(At(ball).position.z, kMouthZ);
        EXPECT_NEAR(At(ball).heading[0], c.ax, 1e-6f);
        EXPECT_NEAR(At(ball).heading[1], c.ay, 1e-6f);
        EXPECT_FLOAT_EQ(At(ball).speed, 0.1f);
        EXPECT_EQ(At(ball).expiry, kT + 5000);
        EXPECT_EQ(At(ball).priority, 1);
        EXPECT_EQ(Live(Spark), 100); // the muzzle flash
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].slot, CannonSound);
        EXPECT_EQ(sounds[0].looped, 0);
        Frame();
        EXPECT_NEAR(At(ball).position.x, c.ax, 1e-6f);
        EXPECT_NEAR(At(ball).position.y, kMouthY + c.ay, 1e-6f);
        EXPECT_NEAR(At(ball).position.z, kMouthZ + 0.1f, 1e-6f);
    }
}

// What the right button fires for each armed power-up, and what it leaves armed. A freshly armed
// power-up gives four shots; without one nothing is fired or heard.
TEST_F(ShipFixture, RightButtonFiresTheArmedPowerUp) {
    struct Case {
        const char* what;
        uint8_t armed;
        int8_t shots;
        int pellets, balls, shells, sparks, booms;
        uint8_t armedAfter;
        int8_t shotsAfter;
    };
    const Case cases[] = {
        {"nothing armed", 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"grapeshot", GrapeShotPowerUp, 4, 50, 0, 0, 100, 1, GrapeShotPowerUp, 3},
        {"broadside", BroadSidePowerUp, 2, 0, 3, 0, 180, 3, BroadSidePowerUp, 1},
        {"bombshell, last shot", BombShellPowerUp, 1, 0, 0, 1, 100, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllParticles();
        sounds.clear();
        game.play.powerUp = (PowerUp)c.armed;
        game.play.powerUpShots = c.shots;
        SetTestCursor(true, 600, 300);
        FirePowerUp();
        EXPECT_EQ(Live(GrapePellet), c.pellets);
        EXPECT_EQ(Live(FreeCannonBall), c.balls);
        EXPECT_EQ(Live(BombShellShot), c.shells);
        EXPECT_EQ(Live(CannonBall), 0);
        EXPECT_EQ(Live(Spark), c.sparks);
        EXPECT_EQ(Slots(), std::vector<int32_t>(c.booms, CannonSound));
        EXPECT_EQ(game.play.powerUp, c.armedAfter);
        EXPECT_EQ(game.play.powerUpShots, c.shotsAfter);
    }
    // The broadside's three balls stand side by side, all aimed at the cursor.
    ResetAllParticles();
    game.play.powerUp = BroadSide;
    game.play.powerUpShots = 4;
    FirePowerUp();
    EXPECT_FLOAT_EQ(At(0).position.x, -4.199f);
    EXPECT_FLOAT_EQ(At(1).position.x, 0);
    EXPECT_FLOAT_EQ(At(2).position.x, 3.949f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(i).kind, FreeCannonBall);
        EXPECT_NEAR(At(i).heading[0], 0.05f, 1e-6f);
        EXPECT_FLOAT_EQ(At(i).heading[1], 0);
    }
    EXPECT_EQ(Live(Spark), 180); // flashes at 0, 5 and -4.39
    int atFive = 0;
    for (int i = 0; i < game.particles.particleCapacity; ++i)
        atFive += At(i).active && At(i).kind == Spark && At(i).position.x == 5.0f;
    EXPECT_EQ(atFive, 40);
}

// A ball that hits nothing costs a twentieth of the score, fraction dropped; any shot that has
// hit something, and every power-up shot, costs nothing.
TEST_F(ShipFixture, OnlyAWastedCannonBallCosts) {
    struct Case {
        const char* what;
        uint8_t armed; // 0: the left button
        bool gemInPath;
        int32_t before, afterHit, afterExpiry;
    };
    const Case cases[] = {
        {"wasted ball at 0", 0, false, 0, 0, 0},
        {"wasted ball at 19", 0, false, 19, 19, 19},
        {"wasted ball at 100", 0, false, 100, 100, 95},
        {"wasted ball at 1999", 0, false, 1999, 1999, 1900},
        {"wasted ball at -40", 0, false, -40, -40, -38},
        {"ball that hit a gem", 0, true, 100, 105, 105},
        {"broadside", BroadSidePowerUp, false, 100, 100, 100},
        {"grapeshot", GrapeShotPowerUp, false, 100, 100, 100},
        {"bombshell", BombShellPowerUp, false, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllParticles();
        SetFakeClock(true, kT);
        game.play.scoreState.score = c.before;
        if (c.gemInPath) Place(ShipGreen, 0, kMouthY, kMouthZ + 0.3f);
        if (c.armed) {
            game.play.powerUp = (PowerUp)c.armed;
            game.play.powerUpShots = 4;
            FirePowerUp();
        } else {
            FireCannon();
        }
        Frame();
        EXPECT_EQ(Score(), c.afterHit);
        EXPECT_EQ(Live(CannonBall), c.armed || c.gemInPath ? 0 : 1); // a hit frees the ball
        SetFakeClock(true, kT + 6000);                               // every shot has faded out
        Frame();
        EXPECT_EQ(Score(), c.afterExpiry);
        EXPECT_EQ(Live(CannonBall) + Live(FreeCannonBall) + Live(GrapePellet), 0);
    }
}

// A gem hit scores 5 with sound 1 at a tenth of its x and bursts into 20 shards of its colour; a
// power-up hit scores nothing, arms four shots (replacing what was armed), sparks and plays 3.
TEST_F(ShipFixture, HitsScoreGemsAndArmPowerUps) {
    struct Case {
        const char* what;
        uint8_t target;
        uint8_t armedBefore;
        int8_t shotsBefore;
        int32_t score;
        int32_t sound;
        uint8_t shards;
        uint8_t armedAfter;
        int8_t shotsAfter;
    };
    const Case cases[] = {
        {"red gem", ShipRed, 0, 0, 5, GemShatterSound, RedDebris, 0, 0},
        {"yellow gem keeps the armed power-up", ShipYellow, BombShellPowerUp, 2, 5, GemShatterSound,
         YellowDebris, BombShellPowerUp, 2},
        {"broadside over grapeshot with 2 left", BroadSidePowerUp, GrapeShotPowerUp, 2, 0,
         PowerUpSound, Spark, BroadSidePowerUp, 4},
        {"bombshell when none is armed", BombShellPowerUp, 0, 0, 0, PowerUpSound, Spark,
         BombShellPowerUp, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllParticles();
        game.play.scoreState.score = 0;
        game.play.powerUp = (PowerUp)c.armedBefore;
        game.play.powerUpShots = c.shotsBefore;
        Place(c.target, 0.3f, kMouthY, kMouthZ + 0.2f);
        FireCannon();
        sounds.clear();
        Frame();
        EXPECT_EQ(Live(c.target), 0);
        EXPECT_EQ(Score(), c.score);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].slot, c.sound);
        EXPECT_FLOAT_EQ(sounds[0].x, 0.03f);
        EXPECT_EQ(sounds[0].looped, 0);
        EXPECT_EQ(Live(c.shards), c.shards == Spark ? 120 : 20); // muzzle flash + 20 on a hit
        EXPECT_EQ(game.play.powerUp, c.armedAfter);
        EXPECT_EQ(game.play.powerUpShots, c.shotsAfter);
        EXPECT_EQ(Live(FreeCannonBall), 1); // the ball flies on
    }
}

// One projectile takes every target it touches in one frame, and flies on to hit more later.
TEST_F(ShipFixture, ABallHitsEverythingItTouchesAndFliesOn) {
    Place(ShipBlue, 0.2f, kMouthY, kMouthZ + 0.1f);
    Place(ShipRed, -0.2f, kMouthY, kMouthZ + 0.2f);
    Place(ShipGreen, 0, kMouthY, kMouthZ + 2.0f);
    FireCannon();
    Frame();
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(Live(ShipBlue) + Live(ShipRed), 0);
    EXPECT_EQ(Live(ShipGreen), 1);
    Frame(20);
    EXPECT_EQ(Live(ShipGreen), 0);
    EXPECT_EQ(Score(), 15);
}

// A bomb shell bursts on its first hit into 50 fragments; every fragment that reaches another gem
// scores it too. The shell scores only the gem it touched.
TEST_F(ShipFixture, BombShellBurstsAndItsFragmentsScore) {
    // Two more gems beside the first, out of the shell's reach but not of its fragments.
    Place(ShipBlue, 0, kMouthY, kMouthZ + 0.2f);
    Place(ShipRed, -0.65f, kMouthY, kMouthZ + 0.1f);
    Place(ShipYellow, 0.65f, kMouthY, kMouthZ + 0.1f);
    game.play.powerUp = BombShell;
    game.play.powerUpShots = 4;
    FirePowerUp();
    sounds.clear();
    Frame();
    EXPECT_EQ(Live(BombShellShot), 0);
    EXPECT_GE(Live(GrapePellet), 40); // some may already be spent on the gems beside it
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].slot, CannonSound); // the burst, where the shell was
    EXPECT_FLOAT_EQ(sounds[0].x, 0);
    EXPECT_EQ(sounds[1].slot, GemShatterSound);
    Frame(6);
    EXPECT_EQ(Live(ShipRed) + Live(ShipYellow), 0);
    EXPECT_EQ(Score(), 15);
    // Fragments that hit nothing cost nothing.
    SetFakeClock(true, kT + 7000);
    Frame();
    EXPECT_EQ(Score(), 15);
    EXPECT_EQ(Live(GrapePellet), 0);
}

// A target whose mesh failed to load has no size, but it still flies and is hit dead on.
TEST_F(ShipFixture, TargetWithoutAMeshIsStillInPlay) {
    game.particles.grapeShotMesh.boundRadiusSq = 0;
    Place(GrapeShotPowerUp, 0.05f, kMouthY, kMouthZ + 0.1f);
    const int beside = Place(GrapeShotPowerUp, 0.5f, kMouthY, kMouthZ + 0.1f);
    FireCannon();
    Frame();
    EXPECT_EQ(Live(GrapeShotPowerUp), 1);
    EXPECT_FLOAT_EQ(At(beside).position.x, 0.5f);
    EXPECT_EQ(game.play.powerUp, GrapeShotPowerUp);
}

// A hit never wraps the score round.
TEST_F(ShipFixture, HitAtTheTopOfTheScoreRangeStaysThere) {
    game.play.scoreState.score = std::numeric_limits<int32_t>::max() - 2;
    Place(ShipBlue, 0, kMouthY, kMouthZ + 0.2f);
    FireCannon();
    Frame();
    EXPECT_EQ(Score(), std::numeric_limits<int32_t>::max());
}

// Only gems that get away are misses; the tenth ends the game, and two at once from the last
// allowed one end it too.
TEST_F(ShipFixture, EscapedGemsAreMissesAndTheTenthEndsTheGame) {
    struct Case {
        const char* what;
        int8_t allowed;
        std::vector<uint8_t> escaping; // all in one frame
        int8_t allowedAfter;
        bool over;
    };
    const Case cases[] = {
        {"a power-up", 10, {BroadSidePowerUp}, 10, false},
        {"the first gem", 10, {ShipBlue}, 9, false},
        {"the ninth gem", 2, {ShipGreen, GrapeShotPowerUp}, 1, false},
        {"the tenth gem", 1, {ShipRed}, 0, true},
        {"two at once from the last one", 1, {ShipRed, ShipYellow}, -1, true},
        {"never wraps round", -127, {ShipRed, ShipBlue, ShipGreen}, -128, true},
        {"sparks, debris and free balls", 10, {Spark, BlueDebris, FreeCannonBall}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllParticles();
        SetFakeClock(true, kT);
        game.play.outcome = OutcomeNone;
        game.play.scoreState.modeCounter = c.allowed;
        for (uint8_t kind : c.escaping)
            Place(kind, -5.5f, 0, 5);
        SetFakeClock(true, kT + 21000); // 20 s of life, one of fading
        UpdateAndDrawParticles(ProjectileHit, ParticleExpired);
        EXPECT_EQ(game.play.scoreState.modeCounter, c.allowedAfter);
        DecideOutcome(); // the next frame
        EXPECT_EQ(IsOutcomeDecided(), c.over);
        EXPECT_FALSE(IsGameOver()); // "Ten gems got away!" is shown first
        AdvanceFakeClock(outcomeShownMs);
        EXPECT_EQ(IsGameOver(), c.over);
        if (!c.over) continue;
        // While the end is shown the cannon is still, and nothing more is launched.
        game.play.powerUp = GrapeShot;
        game.play.powerUpShots = 2;
        game.play.nextShipSpawn = 0;
        ResetAllParticles();
        WndProc(nullptr, WM_LBUTTONDOWN, 0, 0);
        WndProc(nullptr, WM_RBUTTONDOWN, 0, 0);
        WndProc(nullptr, WM_RBUTTONUP, 0, 0);
        ShipSpawnTick();
        for (int i = 0; i < game.particles.particleCapacity; ++i)
            EXPECT_EQ(At(i).active, 0) << i;
        EXPECT_EQ(game.play.powerUpShots, 2);
    }
}

// Return and Space fire the cannon once per press: a held key's repeats fire nothing more.
// A key as the window procedure gets it, then what the keys posted in turn (their click), as the
// main loop's next dispatches deliver it.
static void KeyMessage(UINT message, WPARAM key) {
    WndProc(nullptr, message, key, 0);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        WndProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

TEST_F(ShipFixture, AHeldFireKeyFiresOnce) {
    for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)VK_SPACE}) {
        SCOPED_TRACE((int)key);
        ResetAllParticles();
        for (int repeat = 0; repeat < 5; ++repeat)
            KeyMessage(WM_KEYDOWN, key);
        EXPECT_EQ(Live(CannonBall), 1);
        KeyMessage(WM_KEYUP, key);
        KeyMessage(WM_KEYDOWN, key);
        EXPECT_EQ(Live(CannonBall), 2);
        KeyMessage(WM_KEYUP, key);
    }
}

// The buttons fire only while the game runs: a click on a menu over the deck never shoots.
TEST_F(ShipFixture, ClicksOnAMenuNeverFire) {
    for (uint8_t screen : {Pause, UploadScore, Title}) {
        SCOPED_TRACE((int)screen);
        ResetAllParticles();
        sounds.clear();
        game.menu.menuScreen = (MenuScreen)screen;
        game.menu.hoverButton = 255;
        game.play.powerUp = GrapeShot;
        game.play.powerUpShots = 3;
        WndProc(nullptr, WM_LBUTTONDOWN, 0, 0);
        WndProc(nullptr, WM_RBUTTONDOWN, 0, 0);
        WndProc(nullptr, WM_RBUTTONUP, 0, 0);
        EXPECT_EQ(Live(CannonBall) + Live(GrapePellet) + Live(Spark), 0);
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(game.play.powerUpShots, 3);
    }
    game.menu.menuScreen = None;
    WndProc(nullptr, WM_LBUTTONDOWN, 0, 0);
    WndProc(nullptr, WM_RBUTTONDOWN, 0, 0);
    WndProc(nullptr, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(Live(CannonBall), 1);
    EXPECT_EQ(Live(GrapePellet), 50);
    EXPECT_EQ(game.play.powerUpShots, 2);
}

// A pool too small for a volley keeps its gems: the volley's pellets take the free entries, and
// the flash, which matters least, is dropped.
TEST_F(ShipFixture, SmallPoolKeepsItsGemsThroughAVolley) {
    Build(60);
    for (int i = 0; i < 10; ++i)
        Place(ShipBlue, -5.5f, 0, 5);
    game.play.powerUp = GrapeShot;
    game.play.powerUpShots = 4;
    FirePowerUp();
    EXPECT_EQ(Live(ShipBlue), 10);
    EXPECT_EQ(Live(GrapePellet), 50);
    EXPECT_EQ(Live(Spark), 0);
    FirePowerUp();
    EXPECT_EQ(Live(ShipBlue), 10);
    EXPECT_EQ(Live(GrapePellet), 50);
}

// The sea loop runs from the start of a Zozo Zara game; a board game leaves it alone.
TEST_F(ShipFixture, StartingTheModeStartsTheSeaLoop) {
    StartGame(FreeVuvo);
    EXPECT_TRUE(sounds.empty());
    StartGame(ShipVuvo);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].slot, SeaLoopSound);
    EXPECT_EQ(sounds[0].tag, SeaLoopTag);
    EXPECT_EQ(sounds[0].looped, 1);
    EXPECT_FLOAT_EQ(sounds[0].x, 0);
    EXPECT_EQ(game.play.zoom, 0);
    EXPECT_EQ(game.play.scoreState.modeCounter, 10);
}

// The update lists its targets once and the hit test visits only them; a scan of the whole pool
// must find the same hits in the same order. Dense random scenes (fixed seeds) of gems,
// power-ups, every kind of shot and some targets fading out, a few frames each: the pool, the
// score, the armed power-up and the sounds must come out the same both ways. Bursts land in the
// first free entries with fresh random headings, so any change of order shows in the pool.
bool sawListed = false;
void ListedHit(int32_t i) {
    sawListed = sawListed || game.particles.targetsListed;
    ProjectileHit(i);
}
void ScanHit(int32_t i) {
    game.particles.targetsListed = false; // as if nothing had been listed: the whole pool
    ProjectileHit(i);
}

TEST_F(ShipFixture, ListedTargetsHitLikeAScanOfThePool) {
    struct Case {
        int32_t capacity, targets, shots;
        uint32_t seed;
    };
    const Case cases[] = {
        {2000, 30, 200, 1},  {2000, 120, 60, 2}, {300, 60, 150, 3},
        {5000, 400, 400, 4}, {40, 25, 10, 5}, // full pool: bursts give up or displace the sparks
    };
    const ParticleKind shotKinds[] = {CannonBall, GrapePellet, FreeCannonBall, BombShellShot};
    const ParticleKind targetKinds[] = {ShipBlue,        ShipRed,          ShipYellow,
                                        ShipGreen,       GrapeShotPowerUp, BroadSidePowerUp,
                                        BombShellPowerUp};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Build(c.capacity);
        SetFakeClock(true, kT);
        SeedRandom(c.seed);
        // Everything in a box about two targets wide, so most shots touch something.
        auto in = [](float lo, float hi) { return lo + RandomUpTo(hi - lo); };
        for (int i = 0; i < c.targets; ++i)
            EmitParticleFor(targetKinds[Random() % 7], in(-2, 2), in(-1.5f, 0.5f), in(1, 4),
                            in(-3, 3), in(0, 3), in(-3, 3), in(0, 0.05f), 1 + Random() % 2 * 19, 1);
        for (int i = 0; i < c.shots; ++i)
            EmitParticleFor(shotKinds[Random() % 4], in(-2, 2), in(-1.5f, 0.5f), in(1, 4),
                            in(-0.1f, 0.1f), in(-0.1f, 0.1f), 0, 0.1f, 5, 1);
        for (int i = 0; i < 20; ++i) // sparks that bursts may displace in a full pool
            EmitParticle(Spark, 0, 0, 0, 0, 0, 0, 0.01f, 10);
        const std::vector<Particle> scene(game.particles.particles,
                                          game.particles.particles + c.capacity);

        struct Outcome {
            std::vector<Particle> pool;
            int32_t score;
            PowerUp powerUp;
            std::vector<SoundRequest> sounds;
        };
        auto run = [&](ParticleRule hit) {
            std::copy(scene.begin(), scene.end(), game.particles.particles);
            game.play.scoreState.score = 1000;
            game.play.powerUp = NoPowerUp;
            sounds.clear();
            SeedRandom(99);
            SetFakeClock(true, kT + 1990); // the short-lived targets fade out during these frames
            for (int f = 0; f < 3; ++f) {
                AdvanceFakeClock(16);
                UpdateAndDrawParticles(hit, ParticleExpired);
            }
            return Outcome{std::vector<Particle>(game.particles.particles,
                                                 game.particles.particles + c.capacity),
                           game.play.scoreState.score, game.play.powerUp, sounds};
        };
        sawListed = false;
        const Outcome listed = run(ListedHit);
        EXPECT_TRUE(sawListed);
        const Outcome scanned = run(ScanHit);

        EXPECT_FALSE(listed.sounds.empty()); // not vacuous: things were hit
        EXPECT_EQ(listed.score, scanned.score);
        EXPECT_EQ(listed.powerUp, scanned.powerUp);
        ASSERT_EQ(listed.sounds.size(), scanned.sounds.size());
        for (size_t i = 0; i < listed.sounds.size(); ++i) {
            EXPECT_EQ(listed.sounds[i].slot, scanned.sounds[i].slot) << i;
            EXPECT_EQ(listed.sounds[i].x, scanned.sounds[i].x) << i;
        }
        for (int i = 0; i < c.capacity; ++i) {
            const Particle &a = listed.pool[i], &b = scanned.pool[i];
            ASSERT_EQ(a.active, b.active) << i;
            if (!a.active) continue;
            EXPECT_EQ(a.kind, b.kind) << i;
            EXPECT_EQ(a.position.x, b.position.x) << i;
            EXPECT_EQ(a.position.y, b.position.y) << i;
            EXPECT_EQ(a.position.z, b.position.z) << i;
            EXPECT_EQ(a.heading[0], b.heading[0]) << i;
            EXPECT_EQ(a.expiry, b.expiry) << i;
        }
    }
}

} // namespace
