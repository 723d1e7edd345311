// Every game type played to its end through the main loop on a real context: the outcome stands
// on the HUD over the game while the score counts up and two seconds more, then the initials
// screen opens and "Continue" writes the mode's own table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/menu.h"
#include "game/board.h"
#include "game/hud.h"
#include "game/mode_end.h"
#include "game/selection.h"
#include "persist/score_table.h"
#include "platform/clock.h"
#include "shell/app.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

const int frameMs = 50; // the exact edges are the unit tests' business

// White text pixels in a box of the last presented frame.
int WhiteIn(const RunningGame& g, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            n += (g.Pixel(i, j) & 0xFFFFFF) == 0xFFFFFF;
    return n;
}

void DestroyGroupAt(int x, int y, int z) {
    SelectGroup(x, y, z);
    DestroySelection();
}

using ModeEndFrame = ProcessTest;

TEST_F(ModeEndFrame, EachModeShowsItsOutcomeThenAsksForInitialsAndFillsItsTable) {
    struct Case {
        int32_t type;
        void (*play)(); // the moves that decide the game
        const char* line;
        const char* table;
        int32_t score;
    };
    const Case cases[] = {
        {FreeVuvo,
         [] {
             game.play.scoreState.modeCounter = 1;
             DestroyGroupAt(0, 0, 0); // the last turn: one blue gem
         },
         "Out of turns!", "data/Scores/FG.VXS", 1},
        {TimedVuvo,
         [] {
             DestroyGroupAt(0, 0, 0);
             RunLoopFrames(timedMoveMs / frameMs + 1, frameMs); // nobody moves again
         },
         "Time is up!", "data/Scores/TG.VXS", 1},
        {PuzzleVuvo,
         [] {
             DestroyGroupAt(0, 0, 0); // the only gem that is not red
         },
         "Puzzle solved! +1000", "data/Scores/PG.VXS", 1001},
        {ClassicVuvo,
         [] {
             for (int i = 1; i < CellCount; ++i)
                 game.play.cellColour[i] = GemEmpty;
             DestroyGroupAt(0, 0, 0); // the last gem
         },
         "Board cleared!", "data/Scores/CG.VXS", 1},
        {ShipVuvo,
         [] {
             game.play.scoreState.score = 5;
             game.play.scoreState.shownScore = 5;
             game.play.scoreState.modeCounter = 0; // the tenth gem got away
             RunLoopFrames(1, frameMs);
         },
         "Ten gems got away!", "data/Scores/SG.VXS", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FakeClock clock;
        RunningGame g((std::string("mode_end_") + std::to_string(c.type)).c_str());
        ASSERT_TRUE(g.started);
        StartGame((GameType)c.type);
        for (int i = 0; i < CellCount; ++i)
            game.play.cellColour[i] = GemRed;
        game.play.cellColour[CellIndex(0, 0, 0)] = GemBlue;
        game.play.puzzleColour = GemRed;
        memset(&game.menu.scoreTable, 0, sizeof game.menu.scoreTable); // any score qualifies

        RunLoopFrames(1, frameMs);
        int clockBefore = WhiteIn(g, 530, 8, 150, 22); // Timed Vuvo's clock, right of the line
        if (c.type == TimedVuvo) {
            EXPECT_TRUE(g.Screenshot("mode_timed_clock.png"));
        }
        c.play();
        ASSERT_TRUE(IsOutcomeDecided());
        EXPECT_EQ(game.play.scoreState.score, c.score);

        // The outcome over the game while the score counts up, then two seconds more.
        RunLoopFrames(1, frameMs);
        EXPECT_EQ(ModeLineText(), c.line);
        EXPECT_GT(WhiteIn(g, 320, 8, 160, 22), 100); // the line is drawn
        if (c.type == TimedVuvo) {
            EXPECT_GT(clockBefore, 50);
            EXPECT_EQ(WhiteIn(g, 530, 8, 150, 22), 0); // the clock has gone from the bar
        }
        std::string shot = std::string("mode_end_") + std::to_string(c.type) + ".png";
        EXPECT_TRUE(g.Screenshot(shot.c_str()));
        for (int i = 0; i < 1000 && game.play.scoreState.shownScore != c.score; ++i) {
            RunLoopFrames(1, frameMs);
            ASSERT_EQ(game.menu.menuScreen, None);
            ASSERT_EQ(ModeLineText(), c.line);
        }
        RunLoopFrames(outcomeShownMs / frameMs - 3, frameMs);
        EXPECT_EQ(ModeLineText(), c.line);
        EXPECT_EQ(game.menu.menuScreen, None);
        RunLoopFrames(3, frameMs);
        ASSERT_EQ(game.menu.menuScreen, EnterInitials);

        // "Continue" stores the score in the table of the mode just played.
        game.menu.hoverButton = 0;
        OnMenuClick();
        EXPECT_EQ(game.menu.menuScreen, UploadScore);
        memset(&game.menu.scoreTable, 0, sizeof game.menu.scoreTable);
        LoadScoreTable(ScoreFileFor((GameType)c.type));
        EXPECT_STREQ(game.menu.scoreTable.initials[0], "_");
        EXPECT_EQ(game.menu.scoreTable.scores[0], c.score);
        EXPECT_EQ(ReadFile(c.table).size(), 80u);
    }
}

} // namespace
