// The daily game's part of the game rules: "Play!" deals the board of the UTC day, the run keeps
// only the cells clicked to destroy (not those that select), in order, and only in the daily
// game; Free Vuvo's turns rule it.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/board.h"
#include "game/daily_game.h"
#include "game/mode_end.h"
#include "game/selection.h"
#include "particles/particles.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

// 2026-12-13 23:59:59 UTC, the last second of that day.
const int64_t lastSecond = 1797206399;

struct DailyGame : ProcessTest {
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    void SetUp() override {
        game = GameState();
        std::filesystem::create_directories("data/Scores");
        std::filesystem::create_directories("demo_data/Worlds");
        WriteFile("demo_data/Worlds/Worlds.dat", "1 demo_data\\Worlds\\w.VXW");
        WriteFile("demo_data/Worlds/w.VXW", "MAPID: 3");
    }
    void TearDown() override {
        SetDailyClock(0);
        DestroyParticleSystem();
    }
    static void Click(int x, int y, int z) {
        game.input.hoverCell[0] = x;
        game.input.hoverCell[1] = y;
        game.input.hoverCell[2] = z;
        ClickBoard();
    }
    static bool BoardIs(const Day& day) {
        RulesBoard b;
        DealDailyBoard(day, b);
        for (int i = 0; i < CellCount; ++i)
            if (game.play.cellColour[i] != b.colour[i]) return false;
        return true;
    }
};

} // namespace

TEST_F(DailyGame, PlayDealsTheBoardOfTheUtcDay) {
    WriteFile("data/Scores/Daily.dat", "2026-12-13 321\n");
    SetDailyClock(lastSecond);
    StartGame(DailyVuvo);
    EXPECT_EQ(FormatDay(game.daily.day), "2026-12-13");
    EXPECT_TRUE(BoardIs(Day{2026, 12, 13}));
    EXPECT_EQ(game.daily.best, 321);
    EXPECT_EQ(game.play.scoreState.modeCounter, 10);
    // A second later it is the next day, with another board and no best yet.
    SetDailyClock(lastSecond + 1);
    StartGame(DailyVuvo);
    EXPECT_EQ(FormatDay(game.daily.day), "2026-12-14");
    EXPECT_TRUE(BoardIs(Day{2026, 12, 14}));
    EXPECT_FALSE(BoardIs(Day{2026, 12, 13}));
    EXPECT_EQ(game.daily.best, -1);
    // The same day always deals the same board, whatever the game's own generator did between.
    SetDailyClock(lastSecond);
    StartGame(FreeVuvo);
    StartGame(DailyVuvo);
    EXPECT_TRUE(BoardIs(Day{2026, 12, 13}));
}

TEST_F(DailyGame, OnlyTheClicksThatDestroyAreRecorded) {
    SetDailyClock(lastSecond);
    StartGame(DailyVuvo);
    // A board of two groups: red everywhere but a blue pair at (0,0,0) and (0,0,1).
    for (int i = 0; i < CellCount; ++i)
        game.play.cellColour[i] = GemRed;
    game.play.cellColour[CellIndex(0, 0, 0)] = GemBlue;
    game.play.cellColour[CellIndex(0, 0, 1)] = GemBlue;
    Click(0, 0, 0); // selects the pair
    EXPECT_EQ(game.daily.moveCount, 0);
    Click(0, 0, 1); // destroys it, from the other gem of the pair
    ASSERT_EQ(game.daily.moveCount, 1);
    EXPECT_EQ(game.daily.moves[0].x, 0);
    EXPECT_EQ(game.daily.moves[0].y, 0);
    EXPECT_EQ(game.daily.moves[0].z, 1);
    EXPECT_EQ(game.play.scoreState.score, 3);
    EXPECT_EQ(game.play.scoreState.modeCounter, 9); // Free Vuvo's turn spent
    Click(4, 4, 4);
    Click(-1, -1, -1); // off the gems: the selection goes, nothing is recorded
    Click(4, 4, 4);
    EXPECT_EQ(game.daily.moveCount, 1);
    Click(4, 4, 4); // the red rest in one go
    ASSERT_EQ(game.daily.moveCount, 2);
    EXPECT_EQ(game.daily.moves[1].x, 4);
    EXPECT_EQ(FormatMoves(CurrentDailyRun().moves), "001.444");
    EXPECT_EQ(CurrentDailyRun().score, game.play.scoreState.score);
    DecideOutcome();
    EXPECT_EQ(game.play.outcome, BoardCleared);

    // Other games record nothing.
    StartGame(FreeVuvo);
    game.daily.moveCount = 0;
    Click(2, 2, 2);
    Click(2, 2, 2);
    EXPECT_EQ(game.daily.moveCount, 0);
}

TEST_F(DailyGame, TheDailyGameEndsOnFreeVuvosTurns) {
    SetDailyClock(lastSecond);
    StartGame(DailyVuvo);
    // A chequered board: small groups, far from the 500 points of an extra turn.
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            for (int z = 0; z < BoardSize; ++z)
                game.play.cellColour[CellIndex(x, y, z)] = (x + y + z) % 2 ? GemRed : GemBlue;
    int turns = 0;
    for (int x = 0; x < BoardSize && !IsOutcomeDecided(); ++x)
        for (int y = 0; y < BoardSize && !IsOutcomeDecided(); ++y)
            for (int z = 0; z < BoardSize && !IsOutcomeDecided(); ++z) {
                if (CellColour(x, y, z) == GemEmpty) continue;
                Click(x, y, z);
                Click(x, y, z);
                ++turns;
            }
    EXPECT_EQ(game.play.outcome, OutOfTurns);
    EXPECT_LT(game.play.scoreState.score, 500);
    EXPECT_EQ(turns, 10);
    EXPECT_EQ(game.daily.moveCount, 10);
}

TEST_F(DailyGame, NoMoreMovesAreKeptThanTheBoardHasGems) {
    game.daily.moveCount = 0;
    for (int i = 0; i < MaxDailyMoves + 5; ++i)
        RecordDailyMove(i % 5, 0, 0);
    EXPECT_EQ(game.daily.moveCount, MaxDailyMoves);
    EXPECT_EQ(CurrentDailyRun().moves.size(), (size_t)MaxDailyMoves);
}
