// A whole Zozo Zara game through the main loop on a real context: gems are launched, the cannon is
// aimed where a drifting gem will be and fired, the hit scores with its chime, then ten gems get
// away and the game ends into the end screens with the sea loop stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/sound_requests.h"
#include "game/board.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "shell/app.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

std::vector<SoundRequest> sounds;
void RecordSound(const SoundRequest& r) {
    sounds.push_back(r);
}

bool IsDriftingGem(const Particle& p) {
    return p.active && p.kind >= ShipBlue && p.kind <= ShipGreen;
}

// Where a ball fired now meets a drifting gem, counted in steps of 1/60 s: the ball climbs 0.1
// along z per step from the cannon's mouth while the gem drifts along x.
struct Meeting {
    float steps, x, y;
};
Meeting MeetingWith(const Particle& gem) {
    const float steps = (gem.position.z - 1.3f) / 0.1f;
    return {steps, gem.position.x + std::sin(gem.heading[0]) * gem.speed * steps, gem.position.y};
}

int LiveGems() {
    int n = 0;
    for (int i = 0; i < game.particles.particleCapacity; ++i)
        n += IsDriftingGem(game.particles.particles[i]);
    return n;
}
int LivePowerUps() {
    int n = 0;
    for (int i = 0; i < game.particles.particleCapacity; ++i)
        n += IsPowerUp(i);
    return n;
}

bool Has(int32_t slot, int32_t tag, int32_t looped) {
    for (const SoundRequest& r : sounds)
        if (r.slot == slot && r.tag == tag && r.looped == looped) return true;
    return false;
}

using ShipGame = ProcessTest;

} // namespace

TEST_F(ShipGame, AimFireHitThenTenEscapesEndTheGame) {
    FakeClock clock(300000);
    {
        RunningGame g("ship_game");
        ASSERT_TRUE(g.started);
        sounds.clear();
        SetSoundRecorder(RecordSound);
        StartGame(ShipVuvo);
        EXPECT_TRUE(Has(SeaLoopSound, SeaLoopTag, 1));
        RunLoopFrames(1);
        EXPECT_EQ(LiveGems() + LivePowerUps(), 1) << "a fresh process launches at once";
        EXPECT_EQ(game.play.nextShipSpawn, 300016u + 3000u);
        RunLoopFrames(40); // the frame rate settles at about 60 before the gun is aimed
        ASSERT_GT(game.process.engine->framesPerSecond, 50);

        // Wait for a gem whose meeting point lies well inside the view, then aim there.
        int target = -1;
        Meeting m = {};
        for (int frame = 0; frame < 900 && target < 0; ++frame) {
            RunLoopFrames(1);
            for (int i = 0; i < game.particles.particleCapacity; ++i) {
                const Particle& p = game.particles.particles[i];
                if (!IsDriftingGem(p)) continue;
                m = MeetingWith(p);
                if (std::fabs(m.x) < 2.5f) {
                    target = i;
                    break;
                }
            }
        }
        ASSERT_GE(target, 0) << "no gem drifted into range";
        EXPECT_EQ(game.input.hoverCell[0], -1); // no board in this mode
        EXPECT_EQ(game.play.zoom, 0);
        const uint8_t colour = game.particles.particles[target].kind - ShipBlue;
        // The aim per step, back to the cursor: 0.1 at the window's edge, y up the screen.
        const float ax = m.x / m.steps, ay = (m.y + 1.35f) / m.steps;
        const int w2 = game.options.screenWidth / 2, h2 = game.options.screenHeight / 2;
        SetTestCursor(true, w2 + (int)std::lround(ax / 0.1f * w2),
                      h2 - (int)std::lround(ay / 0.1f * h2));
        sounds.clear();
        PostMessage(game.process.hWnd, WM_LBUTTONDOWN, 0, 0);
        RunLoopFrames(3);
        ASSERT_TRUE(Has(CannonSound, 1, 0)) << "the boom of the shot";
        g.Screenshot("ship_muzzle_flash.png");

        int frames = 0;
        while (game.play.scoreState.score == 0 && frames < (int)m.steps + 20) {
            RunLoopFrames(1);
            ++frames;
        }
        EXPECT_EQ(game.play.scoreState.score, 5);
        EXPECT_NEAR(frames + 3, m.steps, 4) << "the hit comes where the two paths meet";
        bool chime = false;
        for (const SoundRequest& r : sounds)
            if (r.slot == GemShatterSound) {
                chime = true;
                EXPECT_NEAR(r.x, m.x / 10, 0.03f) << "heard at a tenth of the gem's x";
            }
        EXPECT_TRUE(chime);
        int shards = 0;
        for (int i = 0; i < game.particles.particleCapacity; ++i) {
            const Particle& p = game.particles.particles[i];
            shards += p.active && p.kind == colour;
        }
        EXPECT_EQ(shards, 20) << "shards of the gem's colour";
        RunLoopFrames(4);
        g.Screenshot("ship_hit.png");

        // Now hold fire: every launched gem gets away. Ten misses end the game.
        sounds.clear();
        int8_t lastLeft = game.play.scoreState.modeCounter;
        EXPECT_EQ(lastLeft, 10);
        for (int frame = 0; frame < 2000 && game.menu.menuScreen == None; ++frame) {
            RunLoopFrames(1, 100);
            const int8_t left = game.play.scoreState.modeCounter;
            EXPECT_LE(left, lastLeft);
            lastLeft = left;
            if (frame == 300) g.Screenshot("ship_drifting_gems.png");
        }
        EXPECT_TRUE(game.menu.menuScreen == EnterInitials || game.menu.menuScreen == UploadScore);
        EXPECT_LE(game.play.scoreState.modeCounter, 0);
        EXPECT_EQ(game.play.scoreState.score, 5) << "the ball that hit never cost anything";
        EXPECT_TRUE(Has(SeaLoopSound, SeaLoopTag, -1)) << "the sea stops with the game";
        EXPECT_EQ(LiveGems() + LivePowerUps(), 0) << "nothing of the game is left in the pool";
    }
}
