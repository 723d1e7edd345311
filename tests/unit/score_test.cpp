// Points for a destruction and the count-up of the score on screen.
#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "game/score.h"
#include "tests/test_support.h"

namespace {

struct ScoreTest : ::testing::Test {
    void SetUp() override { game = GameState(); }
};

TEST_F(ScoreTest, DestroyingNGemsScoresHalfNSquaredPlusOne) {
    const int points[][2] = {{1, 1},  {2, 3},  {3, 5},   {4, 9},    {5, 13},     {6, 19}, {7, 25},
                             {8, 33}, {9, 41}, {10, 51}, {20, 201}, {125, 7813}, {0, 0},  {-4, 0}};
    const int32_t types[] = {ClassicVuvo, TimedVuvo, PuzzleVuvo, FreeVuvo};
    for (int32_t type : types)
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " n " << p[0]);
            ResetScore(type);
            game.gameType = type;
            game.scoreState.nextBonusScore = 100000; // keep the bonus out of it
            ScoreDestruction(p[0]);
            EXPECT_EQ(game.scoreState.score, p[1]);
        }
}

TEST_F(ScoreTest, OnlyFreeVuvoEarnsBonusTurns) {
    const int32_t types[] = {ClassicVuvo, TimedVuvo, PuzzleVuvo, ShipVuvo};
    for (int32_t type : types) {
        game.gameType = type;
        game.scoreState = ScoreState{499, 0, 4, 500};
        ScoreDestruction(1);
        EXPECT_EQ(game.scoreState.modeCounter, 4) << type;
        EXPECT_EQ(game.scoreState.nextBonusScore, 500) << type;
    }
    game.gameType = FreeVuvo;
    game.scoreState = ScoreState{499, 0, 4, 500};
    ScoreDestruction(1); // exactly on the threshold counts
    EXPECT_EQ(game.scoreState.modeCounter, 5);
    EXPECT_EQ(game.scoreState.nextBonusScore, 1000);
    game.scoreState.score = 1600;
    ScoreDestruction(1); // past two thresholds: one turn now ...
    ScoreDestruction(1); // ... and the next one with the next destruction
    EXPECT_EQ(game.scoreState.modeCounter, 7);
    EXPECT_EQ(game.scoreState.nextBonusScore, 2000);
}

TEST_F(ScoreTest, ResetGivesTimedVuvoItsGemCount) {
    const std::pair<int32_t, int> cases[] = {
        {ClassicVuvo, 10}, {FreeVuvo, 10}, {TimedVuvo, 125}, {ShipVuvo, 10}, {PuzzleVuvo, 10}};
    for (auto [type, counter] : cases) {
        game.scoreState = ScoreState{5, 6, 7, 8};
        ResetScore(type);
        EXPECT_EQ(game.scoreState.score, 0);
        EXPECT_EQ(game.scoreState.shownScore, 0);
        EXPECT_EQ(game.scoreState.modeCounter, counter) << type;
        EXPECT_EQ(game.scoreState.nextBonusScore, 500);
    }
}

struct ShownScoreTest : ScoreTest {
    // The engine traces its clean-up here; one folder per test, as ctest runs them side by side.
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    D3DEngine engine;
    void SetUp() override {
        ScoreTest::SetUp();
        game.engine = &engine;
    }
    void TearDown() override { game.engine = nullptr; }
};

TEST_F(ShownScoreTest, CountsUpAHundredthOfTheGapPlusOneAndStopsOnTheScore) {
    engine.framesPerSecond = 60;
    game.scoreState.score = 1000;
    game.scoreState.shownScore = 0;
    const int first[] = {10, 20, 30};
    for (int expected : first) {
        UpdateShownScore();
        EXPECT_EQ(game.scoreState.shownScore, expected);
    }
    int previous = game.scoreState.shownScore, frames = 3;
    while (game.scoreState.shownScore != 1000 && frames < 10000) {
        UpdateShownScore();
        ++frames;
        ASSERT_GT(game.scoreState.shownScore, previous);
        ASSERT_LE(game.scoreState.shownScore, 1000);
        previous = game.scoreState.shownScore;
    }
    EXPECT_EQ(game.scoreState.shownScore, 1000);
    UpdateShownScore();
    EXPECT_EQ(game.scoreState.shownScore, 1000);
}

TEST_F(ShownScoreTest, OneFrameAtEachRate) {
    struct Case {
        int32_t fps, shown, score, after;
    };
    const Case cases[] = {
        {60, 0, 1000, 10},    // 1 + 999 / 100
        {30, 0, 1000, 11},    // plus 40 / 30
        {0, 0, 1000, 50},     // a rate of 0 counts as 1: plus 40
        {1, 990, 1000, 1000}, // never past the score
        {200, 0, 5, 1},       // fast machines still gain a point a frame
        {60, 100, 50, 50},    // a loss shows at once
        {60, 0, -5, -5},      {60, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " " << c.shown << " " << c.score);
        engine.framesPerSecond = c.fps;
        game.scoreState.shownScore = c.shown;
        game.scoreState.score = c.score;
        UpdateShownScore();
        EXPECT_EQ(game.scoreState.shownScore, c.after);
    }
}

TEST(PowerUpNameTest, NamesTheThreePowerUps) {
    const std::pair<int, std::string> names[] = {{0, "None"},       {10, "Grapeshot"},
                                                 {11, "Broadside"}, {12, "Bombshell"},
                                                 {13, "None"},      {-1, "None"}};
    for (const auto& [kind, name] : names)
        EXPECT_EQ(PowerUpName(kind), name) << kind;
}

} // namespace
