// Points for a destruction and the count-up of the score on screen.
#include <gtest/gtest.h>

#include <string>

#include "state/game_state.h"
#include "game/score.h"
#include "tests/test_support.h"

namespace {

// Each test starts from the process-level state that ProcessTest sets up.
struct ScoreTest : ProcessTest {};

// Points are n*n/2+1 in integer arithmetic: n=3 gives 9/2+1=5, and n=125 gives 15625/2+1=7813.
// Zero and negative counts score nothing.
TEST_F(ScoreTest, DestroyingNGemsScoresHalfNSquaredPlusOne) {
    const int points[][2] = {{1, 1},  {2, 3},  {3, 5},   {4, 9},    {5, 13},     {6, 19}, {7, 25},
                             {8, 33}, {9, 41}, {10, 51}, {20, 201}, {125, 7813}, {0, 0},  {-4, 0}};
    const int32_t types[] = {ClassicVuvo, TimedVuvo, PuzzleVuvo, FreeVuvo};
    for (int32_t type : types)
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " n " << p[0]);
            ResetScore((GameType)type);
            game.play.gameType = (GameType)type;
            // Set well above any score these points reach, so no bonus threshold is crossed.
            game.play.scoreState.nextBonusScore = 100000; // keep the bonus out of it
            ScoreDestruction(p[0]);
            EXPECT_EQ(game.play.scoreState.score, p[1]);
        }
}

TEST_F(ScoreTest, OnlyFreeVuvoEarnsBonusTurns) {
    const int32_t types[] = {ClassicVuvo, TimedVuvo, PuzzleVuvo, ShipVuvo};
    for (int32_t type : types) {
        game.play.gameType = (GameType)type;
        // The fields are score, shownScore, modeCounter and nextBonusScore. One point takes 499 to
        // 500, exactly on the threshold.
        game.play.scoreState = ScoreState{499, 0, 4, 500};
        ScoreDestruction(1);
        EXPECT_EQ(game.play.scoreState.modeCounter, 4) << type;
        EXPECT_EQ(game.play.scoreState.nextBonusScore, 500) << type;
    }
    game.play.gameType = FreeVuvo;
    game.play.scoreState = ScoreState{499, 0, 4, 500};
    ScoreDestruction(1); // exactly on the threshold counts
    EXPECT_EQ(game.play.scoreState.modeCounter, 5);
    EXPECT_EQ(game.play.scoreState.nextBonusScore, 1000);
    // At 1601 both 1000 and 1500 are passed, but each destruction awards one turn and moves the
    // threshold up by 500 (1000 to 1500, then to 2000), so the counter goes from 5 to 7.
    game.play.scoreState.score = 1600;
    ScoreDestruction(1); // past two thresholds: one turn now ...
    ScoreDestruction(1); // ... and the next one with the next destruction
    EXPECT_EQ(game.play.scoreState.modeCounter, 7);
    EXPECT_EQ(game.play.scoreState.nextBonusScore, 2000);
}

// Whatever the previous state, ResetScore zeroes both scores, resets the threshold to 500 and sets
// the counter to 125 for TimedVuvo or 10 otherwise.
TEST_F(ScoreTest, ResetGivesTimedVuvoItsGemCount) {
    const std::pair<int32_t, int> cases[] = {
        {ClassicVuvo, 10}, {FreeVuvo, 10}, {TimedVuvo, 125}, {ShipVuvo, 10}, {PuzzleVuvo, 10}};
    for (auto [type, counter] : cases) {
        game.play.scoreState = ScoreState{5, 6, 7, 8};
        ResetScore((GameType)type);
        EXPECT_EQ(game.play.scoreState.score, 0);
        EXPECT_EQ(game.play.scoreState.shownScore, 0);
        EXPECT_EQ(game.play.scoreState.modeCounter, counter) << type;
        EXPECT_EQ(game.play.scoreState.nextBonusScore, 500);
    }
}

// Supplies an engine, because UpdateShownScore reads framesPerSecond through game.process.engine.
struct ShownScoreTest : ScoreTest {
    // The engine traces its clean-up here; one folder per test, as ctest runs them side by side.
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    D3DEngine engine;
    void SetUp() override { game.process.engine = &engine; }
    // Clears the pointer before the member engine is destroyed, so no later test sees a dangling
    // engine.
    void TearDown() override { game.process.engine = nullptr; }
};

TEST_F(ShownScoreTest, CountsUpAHundredthOfTheGapPlusOneAndStopsOnTheScore) {
    engine.framesPerSecond = 60;
    game.play.scoreState.score = 1000;
    game.play.scoreState.shownScore = 0;
    // At 60 fps the gap stays above 900 for these frames, so each step is 10.
    const int first[] = {10, 20, 30};
    for (int expected : first) {
        UpdateShownScore();
        EXPECT_EQ(game.play.scoreState.shownScore, expected);
    }
    int previous = game.play.scoreState.shownScore, frames = 3;
    // The frame cap ends the loop if the count never reaches the score. Each step must still gain
    // ground without passing 1000.
    while (game.play.scoreState.shownScore != 1000 && frames < 10000) {
        UpdateShownScore();
        ++frames;
        ASSERT_GT(game.play.scoreState.shownScore, previous);
        ASSERT_LE(game.play.scoreState.shownScore, 1000);
        previous = game.play.scoreState.shownScore;
    }
    EXPECT_EQ(game.play.scoreState.shownScore, 1000);
    UpdateShownScore();
    EXPECT_EQ(game.play.scoreState.shownScore, 1000);
}

TEST_F(ShownScoreTest, OneFrameAtEachRate) {
    struct Case {
        int32_t fps, shown, score, after;
    };
    // In the 1 fps case the step from 990 would be larger than the gap of 10, so the shown score
    // stops at 1000.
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
        game.play.scoreState.shownScore = c.shown;
        game.play.scoreState.score = c.score;
        UpdateShownScore();
        EXPECT_EQ(game.play.scoreState.shownScore, c.after);
    }
}

// Only kinds 10, 11 and 12 have names; every other value, including negative ones, reads "None".
TEST(PowerUpNameTest, NamesTheThreePowerUps) {
    const std::pair<int, std::string> names[] = {{0, "None"},       {10, "Grapeshot"},
                                                 {11, "Broadside"}, {12, "Bombshell"},
                                                 {13, "None"},      {-1, "None"}};
    for (const auto& [kind, name] : names)
        EXPECT_EQ(PowerUpName((PowerUp)kind), name) << kind;
}

} // namespace
