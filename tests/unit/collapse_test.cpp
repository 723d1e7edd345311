// The collapse towards the centre, the slide that shows it, and the end of a game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "game/board.h"
#include "game/collapse.h"
#include "game/mode_end.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "tests/test_support.h"

namespace {

struct CollapseTest : ProcessTest {

    static void Fill(GemColour c) {
        for (int i = 0; i < CellCount; ++i)
            game.play.cellColour[i] = c;
        ResetSources();
    }
    static GemColour& At(int x, int y, int z) { return game.play.cellColour[CellIndex(x, y, z)]; }
    static std::tuple<int, int, int> Source(int x, int y, int z) {
        CellCoord s = game.play.cellSource[CellIndex(x, y, z)];
        return {s.x, s.y, s.z};
    }
};

TEST_F(CollapseTest, LosingTheCentreGemPullsAChainOutOfTheCorner) {
    // Colours along the chain differ from their neighbours, so the end state shows who went where.
    Fill(GemBlue);
    const int chain[][3] = {{2, 2, 1}, {2, 2, 0}, {2, 1, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    const GemColour colour[] = {GemRed, GemYellow, GemGreen, GemRed, GemYellow, GemGreen};
    for (int i = 0; i < 6; ++i)
        At(chain[i][0], chain[i][1], chain[i][2]) = colour[i];
    At(2, 2, 2) = GemEmpty;

    CollapseBoard();

    // Each chain gem took one step into the cell before it: (2,2,1) into the centre first.
    const int into[][3] = {{2, 2, 2}, {2, 2, 1}, {2, 2, 0}, {2, 1, 0}, {2, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(into[i][0], into[i][1], into[i][2]), colour[i]);
        EXPECT_EQ(Source(into[i][0], into[i][1], into[i][2]),
                  std::make_tuple(chain[i][0], chain[i][1], chain[i][2]));
    }
    EXPECT_EQ(At(0, 0, 0), GemEmpty);
    int moved = 0, empty = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 5; ++z) {
                moved += Source(x, y, z) != std::make_tuple(x, y, z);
                empty += At(x, y, z) == GemEmpty;
            }
    EXPECT_EQ(moved, 6);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(game.play.collapseSlide, 1.0f);
}

TEST_F(CollapseTest, ALoneGemWalksToTheCentreAndSlidesOnlyItsLastStep) {
    Fill(GemEmpty);
    At(0, 4, 0) = GemRed;
    CollapseBoard();
    EXPECT_EQ(At(2, 2, 2), GemRed);
    EXPECT_EQ(Source(2, 2, 2), std::make_tuple(2, 2, 1));
    int gems = 0;
    for (int i = 0; i < CellCount; ++i)
        gems += game.play.cellColour[i] != GemEmpty;
    EXPECT_EQ(gems, 1);
}

TEST_F(CollapseTest, AStableBoardDoesNotMoveButRestartsTheSlide) {
    Fill(GemGreen);
    game.play.collapseSlide = 0.3f;
    game.play.cellSource[5] = CellCoord{4, 4, 4};
    CollapseBoard();
    EXPECT_EQ(game.play.collapseSlide, 1.0f);
    for (int i = 0; i < CellCount; ++i)
        EXPECT_EQ(game.play.cellColour[i], GemGreen);
    EXPECT_EQ(Source(0, 1, 0), std::make_tuple(0, 1, 0)); // index 5: fresh sources
}

// On random boards with random holes: every gem keeps its colour count, nothing can move any
// more, and each source is the cell itself or the neighbour one step farther from the centre.
TEST_F(CollapseTest, RandomBoardsSettleIntoAStableState) {
    SeedRandom(2024);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        int holes = (int)(Random() % 126);
        for (int i = 0; i < CellCount; ++i)
            game.play.cellColour[i] =
                Random() % 125 < (uint32_t)holes ? GemEmpty : (GemColour)(Random() % 4);
        int before[4] = {};
        for (int i = 0; i < CellCount; ++i)
            if (game.play.cellColour[i] != GemEmpty) ++before[game.play.cellColour[i]];

        CollapseBoard();

        int after[4] = {};
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                for (int z = 0; z < 5; ++z) {
                    GemColour c = At(x, y, z);
                    auto [sx, sy, sz] = Source(x, y, z);
                    int d = std::abs(sx - x) + std::abs(sy - y) + std::abs(sz - z);
                    ASSERT_LE(d, 1);
                    if (d == 1) {
                        // Came from one step farther out on one axis.
                        int farther = std::abs(sx - 2) + std::abs(sy - 2) + std::abs(sz - 2);
                        int here = std::abs(x - 2) + std::abs(y - 2) + std::abs(z - 2);
                        EXPECT_EQ(farther, here + 1);
                    }
                    if (c == GemEmpty) continue;
                    ++after[c];
                    const int p[3] = {x, y, z};
                    for (int axis = 0; axis < 3; ++axis) {
                        if (p[axis] == 2) continue;
                        int q[3] = {x, y, z};
                        q[axis] += p[axis] < 2 ? 1 : -1;
                        ASSERT_NE(At(q[0], q[1], q[2]), GemEmpty)
                            << x << y << z << " can still move";
                    }
                }
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(after[c], before[c]);
    }
}

TEST_F(CollapseTest, TheSlideRunsOutInTheSameTimeAtAnyFrameRate) {
    // 0.85 per second, so about 1.18 s; a rate of 0 counts as 1.
    struct Case {
        int32_t fps;
        int frames;
    };
    const Case cases[] = {{0, 2}, {1, 2}, {2, 3}, {60, 71}, {1000, 1177}};
    ScratchDir dir("collapse_slide"); // the engine traces its clean-up
    D3DEngine engine;
    game.process.engine = &engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        engine.framesPerSecond = c.fps;
        game.play.collapseSlide = 1.0f;
        int frames = 0;
        while (game.play.collapseSlide > 0 && frames < 5000) {
            AdvanceCollapse();
            ++frames;
            ASSERT_GE(game.play.collapseSlide, 0.0f);
        }
        EXPECT_EQ(frames, c.frames);
    }
    engine.framesPerSecond = 0;
    game.play.collapseSlide = 1.0f;
    AdvanceCollapse();
    EXPECT_NEAR(game.play.collapseSlide, 0.15f, 1e-6);
    game.process.engine = nullptr;
}

// An emptied board decides every board game, the tenth miss Zozo Zara; the game is over once
// that outcome has been on screen for its time. How Free, Timed and Puzzle Vuvo are decided
// otherwise is in tests/unit/mode_end_test.cpp.
TEST_F(CollapseTest, EachGameTypeEndsByItsOwnRule) {
    struct Case {
        int32_t type;
        bool emptyBoard;
        int8_t modeCounter;
        bool over;
    };
    const Case cases[] = {
        {ClassicVuvo, true, 10, true},
        {ClassicVuvo, false, 0, false},
        {TimedVuvo, true, 125, true},
        {TimedVuvo, false, 0, false}, // the clock still runs
        {FreeVuvo, true, 5, true},
        {FreeVuvo, false, 3, false},
        {PuzzleVuvo, true, 10, true},
        {PuzzleVuvo, false, 10, false},
        {ShipVuvo, false, 1, false},
        {ShipVuvo, false, 0, true},
        {ShipVuvo, true, 10, false},
        {ShipVuvo, false, -1, true}, // two gems got away in the last frame
    };
    const uint32_t t = 200000;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.type << " " << c.emptyBoard << " " << (int)c.modeCounter);
        SetFakeClock(true, t);
        game.play.gameType = (GameType)c.type;
        game.play.outcome = OutcomeNone;
        game.play.scoreState.modeCounter = c.modeCounter;
        game.play.timedDeadline = t + timedMoveMs;
        game.play.puzzleColour = GemRed;
        Fill(GemEmpty);
        if (!c.emptyBoard) {
            // Four red gems and one blue: a puzzle still to solve.
            for (int z = 0; z < 4; ++z)
                At(4, 4, z) = GemRed;
            At(0, 0, 0) = GemBlue;
        }
        DecideOutcome();
        EXPECT_EQ(IsOutcomeDecided(), c.over);
        EXPECT_FALSE(IsGameOver()); // the outcome is shown first
        AdvanceFakeClock(outcomeShownMs);
        EXPECT_EQ(IsGameOver(), c.over);
        SetFakeClock(false);
    }
}

} // namespace
