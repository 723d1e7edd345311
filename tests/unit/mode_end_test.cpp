// How Free, Timed and Puzzle Vuvo end: turns, the five-second clock and its pause, the puzzle's
// colour, and the outcome held on the HUD before the end of the game. Time is the fake clock.
#include <gtest/gtest.h>

#include <string>

#include "frontend/menu.h"
#include "game/board.h"
#include "game/collapse.h"
#include "game/hud.h"
#include "game/mode_end.h"
#include "platform/random.h"
#include "game/score.h"
#include "game/selection.h"
#include "platform/clock.h"
#include "shell/wnd_proc.h"
#include "tests/test_support.h"

namespace {

const uint32_t start = 100000;

struct ModeEndTest : ProcessTest {
    void SetUp() override {
        SetFakeClock(true, start);
        SeedRandom(5);
    }

    static void Fill(GemColour c) {
        for (int i = 0; i < CellCount; ++i)
            game.play.cellColour[i] = c;
        ResetSources();
    }
    static void Put(int x, int y, int z, GemColour c) {
        game.play.cellColour[CellIndex(x, y, z)] = c;
    }
    // Two clicks on a gem, as the player gives them.
    static void ClickTwice(int x, int y, int z) {
        game.input.hoverCell[0] = x;
        game.input.hoverCell[1] = y;
        game.input.hoverCell[2] = z;
        ClickBoard();
        ClickBoard();
    }
};

// --- Free Vuvo ---

TEST_F(ModeEndTest, FreeVuvoEndsWhenTheLastTurnIsSpent) {
    StartGame(FreeVuvo);
    Fill(GemRed);
    for (int turn = 1; turn <= 10; ++turn) {
        EXPECT_FALSE(IsOutcomeDecided()) << turn;
        Put(0, 0, 0, GemBlue); // a single gem in the corner, where the collapse leaves a hole
        ClickTwice(0, 0, 0);
        EXPECT_EQ(game.play.scoreState.score, turn);
    }
    EXPECT_EQ(game.play.scoreState.modeCounter, 0);
    EXPECT_EQ(game.play.outcome, OutOfTurns);
    EXPECT_EQ(ModeLineText(), "Out of turns!");
}

TEST_F(ModeEndTest, FreeVuvoLastTurnAgainstTheBonus) {
    struct Case {
        int8_t turns;
        int32_t score;
        int group; // blue gems in a row, destroyed at once
        int8_t turnsAfter;
        uint8_t outcome;
    };
    const Case cases[] = {
        {1, 0, 1, 0, OutOfTurns},
        {1, 490, 4, 0, OutOfTurns},  // 499: one point short of the bonus
        {1, 490, 5, 1, OutcomeNone}, // 503: the bonus turn arrives in time
        {1, 499, 1, 1, OutcomeNone}, // exactly on the mark counts
        {2, 0, 1, 1, OutcomeNone},
        {0, 0, 1, 0, OutOfTurns}, // no turn at all: not even the first click counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (int)c.turns << " " << c.score << " " << c.group);
        StartGame(FreeVuvo);
        game.play.scoreState = ScoreState{c.score, c.score, c.turns, 500};
        Fill(GemRed);
        for (int z = 0; z < c.group; ++z)
            Put(0, 0, z, GemBlue);
        ClickTwice(0, 0, 0);
        EXPECT_EQ(game.play.scoreState.modeCounter, c.turnsAfter);
        EXPECT_EQ(game.play.outcome, c.outcome);
        // A decided board takes no more clicks.
        int before = game.play.scoreState.score;
        ClickTwice(4, 4, 4);
        EXPECT_EQ(game.play.scoreState.score == before, c.outcome != OutcomeNone);
    }
}

// The last gems gone, with the last turn too: "Board cleared!" is shown, not the turns' rule.
TEST_F(ModeEndTest, AnEmptiedBoardShowsBoardCleared) {
    const int32_t types[] = {ClassicVuvo, FreeVuvo, TimedVuvo};
    for (int32_t type : types) {
        SCOPED_TRACE(type);
        StartGame((GameType)type);
        game.play.scoreState.modeCounter = 1;
        Fill(GemEmpty);
        Put(2, 2, 2, GemGreen);
        ClickTwice(2, 2, 2);
        EXPECT_EQ(game.play.outcome, BoardCleared);
        EXPECT_EQ(ModeLineText(), "Board cleared!");
        EXPECT_FALSE(IsGameOver());
    }
}

// --- Timed Vuvo ---

TEST_F(ModeEndTest, TimedVuvoClockRunsOutAfterFiveSeconds) {
    StartGame(TimedVuvo);
    struct Step {
        uint32_t at; // ms after the start
        const char* clock;
        bool decided;
    };
    const Step steps[] = {
        {0, "Time: 5.0", false},    {99, "Time: 5.0", false},   {100, "Time: 4.9", false},
        {4899, "Time: 0.2", false}, {4999, "Time: 0.1", false}, {5000, "", true},
    };
    for (const Step& s : steps) {
        SetFakeClock(true, start + s.at);
        DecideOutcome(); // as every frame does before the HUD is drawn
        EXPECT_EQ(SecondLineText(), std::string(s.clock)) << s.at;
        EXPECT_EQ(IsOutcomeDecided(), s.decided) << s.at;
    }
    EXPECT_EQ(game.play.outcome, TimeUp);
    EXPECT_EQ(ModeLineText(), "Time is up!");
}

TEST_F(ModeEndTest, TimedVuvoEachDestructionCountsItsGemsAndRefillsTheClock) {
    StartGame(TimedVuvo);
    Fill(GemRed);
    const struct {
        int group;
        uint32_t after; // ms since the last destruction
        int8_t left;
    } moves[] = {{1, 4999, 124}, {3, 4000, 121}, {5, 4999, 116}, {2, 100, 114}};
    for (const auto& m : moves) {
        AdvanceFakeClock(m.after);
        for (int z = 0; z < m.group; ++z)
            Put(4, 4, z, GemBlue);
        ClickTwice(4, 4, 0);
        EXPECT_EQ(game.play.scoreState.modeCounter, m.left);
        EXPECT_EQ(TimedMillisecondsLeft(), 5000u);
        EXPECT_EQ(ModeLineText(), "Free Vuvo Left: " + std::to_string(m.left));
        for (int z = 0; z < 5; ++z)
            Put(4, 4, z, GemRed); // the blue gems' place filled again for the next move
    }
    AdvanceFakeClock(4999);
    DecideOutcome();
    EXPECT_FALSE(IsOutcomeDecided());
    // The clock ran out since the last frame: a click on the selection destroys nothing.
    Put(4, 4, 0, GemBlue);
    game.input.hoverCell[0] = game.input.hoverCell[1] = 4;
    game.input.hoverCell[2] = 0;
    ClickBoard();
    AdvanceFakeClock(1);
    ClickBoard();
    EXPECT_EQ(game.play.outcome, TimeUp);
    EXPECT_EQ(game.play.cellColour[CellIndex(4, 4, 0)], GemBlue);
    EXPECT_EQ(game.play.scoreState.modeCounter, 114);
}

// Escape holds the clock; "Keep playing!" gives back exactly the time left when it was pressed.
TEST_F(ModeEndTest, ThePauseScreenStopsTheClock) {
    StartGame(TimedVuvo);
    AdvanceFakeClock(1500);
    WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_EQ(game.menu.menuScreen, Pause);
    AdvanceFakeClock(60000);
    EXPECT_EQ(TimedMillisecondsLeft(), 3500u);
    game.menu.hoverButton = 0; // "Keep playing!"
    OnMenuClick();
    ASSERT_EQ(game.menu.menuScreen, None);
    EXPECT_EQ(TimedMillisecondsLeft(), 3500u);
    AdvanceFakeClock(3499);
    DecideOutcome();
    EXPECT_FALSE(IsOutcomeDecided());
    AdvanceFakeClock(1);
    DecideOutcome();
    EXPECT_EQ(game.play.outcome, TimeUp);

    // A pause during the outcome holds it too; a resume with no pause changes nothing.
    AdvanceFakeClock(1000);
    PauseGameClock();
    AdvanceFakeClock(30000);
    ResumeGameClock();
    ResumeGameClock();
    AdvanceFakeClock(999);
    EXPECT_FALSE(IsOutcomeShown());
    AdvanceFakeClock(1);
    EXPECT_TRUE(IsOutcomeShown());
}

TEST_F(ModeEndTest, TimedVuvoClockSurvivesTheClockWrapping) {
    SetFakeClock(true, 0xFFFFF000u);
    StartGame(TimedVuvo); // the deadline lies past the wrap
    AdvanceFakeClock(4999);
    DecideOutcome();
    EXPECT_FALSE(IsOutcomeDecided());
    EXPECT_EQ(TimedMillisecondsLeft(), 1u);
    AdvanceFakeClock(1);
    DecideOutcome();
    EXPECT_EQ(game.play.outcome, TimeUp);
}

// --- Puzzle Vuvo ---

TEST_F(ModeEndTest, PuzzleVuvoKeepsFourOfItsColour) {
    // Keep red. Single red gems apart on the x = 0 face, a row of blue gems on the x = 4 face,
    // single yellow gems in between. Each row destroys one red gem or the blue row.
    const struct {
        int reds, blues, yellows;
        bool destroyRed;
        uint8_t outcome;
        int points; // for the destruction, before any bonus
    } rows[] = {
        {5, 2, 3, true, OutcomeNone, 1},   {4, 2, 3, true, PuzzleLost, 1},
        {3, 2, 3, false, PuzzleLost, 0}, // lost already: the click is ignored
        {4, 2, 3, false, OutcomeNone, 3},  {4, 2, 0, false, PuzzleSolved, 3},
        {9, 1, 0, false, PuzzleSolved, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.reds << " red, " << r.blues << " blue, " << r.yellows << " yellow, "
                     << (r.destroyRed ? "one red goes" : "blue goes"));
        StartGame(PuzzleVuvo);
        game.play.puzzleColour = GemRed;
        Fill(GemEmpty);
        for (int i = 0; i < r.reds; ++i)
            Put(0, (i % 3) * 2, (i / 3) * 2, GemRed);
        for (int z = 0; z < r.blues; ++z)
            Put(4, 4, z, GemBlue);
        for (int i = 0; i < r.yellows; ++i)
            Put(2, 4, i * 2, GemYellow);
        if (r.destroyRed)
            ClickTwice(0, 0, 0);
        else
            ClickTwice(4, 4, 0);
        EXPECT_EQ(game.play.outcome, r.outcome);
        EXPECT_EQ(game.play.scoreState.score,
                  r.points + (r.outcome == PuzzleSolved ? puzzleBonus : 0));
    }
}

// The one destruction that empties the other colours comes while the display is still counting
// up: the bonus goes on the score once, and the display reaches it.
TEST_F(ModeEndTest, PuzzleSolvedWhileTheScoreCountsUp) {
    StartGame(PuzzleVuvo);
    game.play.puzzleColour = GemGreen;
    game.play.scoreState.score = 300;
    game.play.scoreState.shownScore = 120;
    Fill(GemGreen);
    Put(0, 0, 0, GemYellow);
    Put(0, 0, 1, GemYellow);
    ClickTwice(0, 0, 1);
    EXPECT_EQ(game.play.outcome, PuzzleSolved);
    const int32_t final = 300 + 3 + puzzleBonus;
    EXPECT_EQ(game.play.scoreState.score, final);
    EXPECT_EQ(game.play.scoreState.shownScore, 120);
    for (int frame = 0; frame < 1000 && game.play.scoreState.shownScore < final; ++frame) {
        DecideOutcome();
        UpdateShownScore();
    }
    EXPECT_EQ(game.play.scoreState.shownScore, final);
    EXPECT_EQ(game.play.scoreState.score, final);
    EXPECT_EQ(ModeLineText(), "Puzzle solved! +1000");
}

TEST_F(ModeEndTest, ADealWithTooFewOfTheColourIsLostAtOnce) {
    StartGame(PuzzleVuvo);
    game.play.puzzleColour = GemBlue;
    Fill(GemRed);
    Put(0, 0, 0, GemBlue);
    Put(4, 4, 4, GemBlue);
    Put(2, 0, 4, GemBlue);
    DecideOutcome();
    EXPECT_EQ(game.play.outcome, PuzzleLost);
}

// --- The outcome on screen ---

// Each outcome stays on the mode line for two seconds after the score has counted up; only then
// is the game over, and clicks meanwhile change nothing. A new game starts undecided.
TEST_F(ModeEndTest, EachOutcomeIsShownForTwoSecondsAfterTheCountThenTheGameIsOver) {
    struct Case {
        int32_t type;
        void (*decide)();
        const char* line;
    };
    const Case cases[] = {
        {FreeVuvo, [] { game.play.scoreState.modeCounter = 0; }, "Out of turns!"},
        {TimedVuvo, [] { AdvanceFakeClock(5000); }, "Time is up!"},
        {PuzzleVuvo,
         [] {
             game.play.puzzleColour = GemRed;
             for (int i = 0; i < CellCount; ++i)
                 game.play.cellColour[i] = GemRed;
         },
         "Puzzle solved! +1000"},
        {PuzzleVuvo,
         [] {
             game.play.puzzleColour = GemRed;
             for (int i = 0; i < CellCount; ++i)
                 game.play.cellColour[i] = GemBlue;
         },
         "Puzzle lost!"},
        {ClassicVuvo,
         [] {
             for (int i = 0; i < CellCount; ++i)
                 game.play.cellColour[i] = GemEmpty;
         },
         "Board cleared!"},
        {ShipVuvo, [] { game.play.scoreState.modeCounter = 0; }, "Ten gems got away!"},
    };
    for (int32_t gain : {0, 614}) { // no points to count, and points still counting up
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.line << " " << gain);
            StartGame((GameType)c.type);
            game.play.scoreState.score += gain;
            c.decide();
            DecideOutcome();
            ASSERT_TRUE(IsOutcomeDecided());
            // The frames count the score up (one point plus a hundredth of the gap each, at one
            // frame a second as no engine runs), and the line stays all the while.
            int frames = 0;
            while (game.play.scoreState.shownScore != game.play.scoreState.score) {
                ASSERT_LT(++frames, 1000);
                AdvanceFakeClock(250);
                EXPECT_FALSE(IsGameOver());
                DecideOutcome();
                UpdateShownScore();
                EXPECT_EQ(ModeLineText(), c.line);
            }
            EXPECT_EQ(frames > 0, game.play.scoreState.score > 0);
            // Two seconds from the frame that finished the count.
            const int32_t score = game.play.scoreState.score;
            for (uint32_t t = 0; t < outcomeShownMs; t += 250) {
                EXPECT_EQ(ModeLineText(), c.line) << t;
                EXPECT_EQ(SecondLineText(), "") << t; // the outcome has the bar to itself
                EXPECT_FALSE(IsGameOver()) << t;
                game.input.hoverCell[0] = game.input.hoverCell[1] = game.input.hoverCell[2] = 0;
                ClickBoard();
                ClickBoard();
                EXPECT_EQ(game.play.scoreState.score, score);
                AdvanceFakeClock(250);
                DecideOutcome();
            }
            EXPECT_TRUE(IsGameOver());
            AdvanceFakeClock(1);
            EXPECT_TRUE(IsGameOver());
            StartGame((GameType)c.type);
            EXPECT_FALSE(IsOutcomeDecided());
            EXPECT_FALSE(IsGameOver());
        }
    }
}

TEST_F(ModeEndTest, ModeLinesBeforeTheEnd) {
    struct Case {
        int32_t type;
        int8_t counter;
        uint8_t colour;
        const char* line;
    };
    const Case cases[] = {
        {ClassicVuvo, 10, 0, ""},
        {FreeVuvo, 7, 0, "Turns: 7"},
        {TimedVuvo, 125, 0, "Free Vuvo Left: 125"},
        {ShipVuvo, 8, 0, "Vuvo Missed: 2/10"},
        {PuzzleVuvo, 10, GemBlue, "To win, keep 4 Blue gems!"},
        {PuzzleVuvo, 10, GemGreen, "To win, keep 4 Green gems!"},
    };
    for (const Case& c : cases) {
        game.play.gameType = (GameType)c.type;
        game.play.scoreState.modeCounter = c.counter;
        game.play.puzzleColour = (GemColour)c.colour;
        EXPECT_EQ(ModeLineText(), c.line);
    }
}

} // namespace
