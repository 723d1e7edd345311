// Particles in a real game frame: a destroyed gem at the cube's centre bursts into shards of its
// colour that show around it, and three seconds later the picture is the board alone again.
#include <gtest/gtest.h>

#include "game/board.h"
#include "state/game_state.h"
#include "platform/clock.h"
#include "shell/app.h"
#include "tests/test_support.h"

namespace {

struct Box {
    int x0, y0, x1, y1;
};
const Box kAroundCentre = {250, 150, 550, 450};

std::vector<uint32_t> Picture(const RunningGame& g, Box b) {
    std::vector<uint32_t> out;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            out.push_back(g.Pixel(x, y) & 0xFFFFFF);
    return out;
}

bool Reddish(uint32_t rgb) {
    int r = (rgb >> 16) & 0xFF, gr = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r > 60 && r > 2 * gr && r > 2 * b;
}

using ParticlesFrame = ProcessTest;

} // namespace

TEST_F(ParticlesFrame, BurstOfADestroyedGemShowsAndIsGoneAfterThreeSeconds) {
    FakeClock clock(200000);
    {
        RunningGame g("particles_frame");
        ASSERT_TRUE(g.started);
        StartGame(FreeVuvo);
        for (int i = 0; i < CellCount; ++i)
            game.play.cellColour[i] = GemEmpty;
        // One gem keeps the game going (an emptied board ends it); the near corner (4, 4, 4) is
        // drawn left of and below the box looked at.
        game.play.cellColour[CellIndex(4, 4, 4)] = GemBlue;
        ResetSources();
        RunLoopFrames(40); // the frame rate settles at about 60
        ASSERT_GT(game.process.engine->framesPerSecond, 50);
        const std::vector<uint32_t> boardAlone = Picture(g, kAroundCentre);

        // The centre cell (2, 2, 2) sits at the origin of the board.
        game.play.cellDestroyed[CellIndex(2, 2, 2)] = GemRed + 1;
        RunLoopFrames(12); // about 0.2 s: the shards have spread
        const std::vector<uint32_t> burst = Picture(g, kAroundCentre);
        int newRed = 0;
        for (size_t i = 0; i < burst.size(); ++i)
            newRed += Reddish(burst[i]) && !Reddish(boardAlone[i]);
        EXPECT_GT(newRed, 40) << "red shards around the centre";
        EXPECT_EQ(game.play.cellDestroyed[CellIndex(2, 2, 2)], 0);
        g.Screenshot("particles_burst");

        AdvanceFakeClock(3000); // two seconds opaque, one fading: all freed now
        RunLoopFrames(2);
        EXPECT_TRUE(Picture(g, kAroundCentre) == boardAlone) << "shards left after 3 s";
        int live = 0;
        for (int i = 0; i < game.particles.particleCapacity; ++i)
            live += game.particles.particles[i].active;
        EXPECT_EQ(live, 0);
    }
}
