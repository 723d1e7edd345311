// Daily Vuvo played through the real main loop on a real context, clicked like a player: the
// day's board is dealt, the moves recorded are the ones the rules core replays to the same board
// and score, and the end leads to the upload screen with the best of the day kept, no high-score
// table entered or written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/menu.h"
#include "game/daily_game.h"
#include "game/hud.h"
#include "platform/clock.h"
#include "rules/daily.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

// 2026-12-13 12:00 UTC.
const int64_t moment = 1797163200;
const int frameMs = 50;

// A Free Vuvo table any finished game would enter, were the daily game to enter tables.
std::string LowTable() {
    std::string bytes(80, '\0');
    memcpy(&bytes[0], "low", 3);
    bytes[40] = 1;
    return bytes;
}

struct DailyGameFrame : ProcessTest {
    ~DailyGameFrame() override { SetDailyClock(0); }
};

TEST_F(DailyGameFrame, TheDayIsPlayedRecordedReplayedAndKept) {
    FakeClock clock;
    SetDailyClock(moment);
    RunningGame g("daily_game");
    ASSERT_TRUE(g.started);
    WriteFile("data/Scores/FG.VXS", LowTable());

    // From the second title page to the board.
    game.menu.menuScreen = TitleMore;
    game.menu.hoverButton = 5;
    OnMenuClick();
    ASSERT_EQ(game.menu.menuScreen, IntroDaily);
    game.menu.hoverButton = 1;
    OnMenuClick();
    ASSERT_EQ(game.menu.menuScreen, None);
    ASSERT_EQ(game.play.gameType, DailyVuvo);
    RulesBoard day;
    DealDailyBoard(Day{2026, 12, 13}, day);
    for (int i = 0; i < CellCount; ++i)
        ASSERT_EQ(game.play.cellColour[i], day.colour[i]) << i;
    EXPECT_EQ(game.play.scoreState.modeCounter, 10);
    EXPECT_EQ(game.daily.moveCount, 0);

    // The middle of the window holds a gem until the board is empty (gems step in towards the
    // centre): a click there selects its group, the next destroys it. Frames run between the
    // clicks, so the gem under the cursor is picked afresh each time, slides and all.
    SetTestCursor(true, 400 - WindowFrameWidth / 2, 300 - WindowFrameHeight / 2 - 10);
    RunLoopFrames(2, frameMs);
    for (int i = 0; i < 2000 && game.menu.menuScreen == None; ++i) {
        PostMessage(game.process.hWnd, WM_LBUTTONDOWN, 0, 0);
        PostMessage(game.process.hWnd, WM_LBUTTONUP, 0, 0);
        RunLoopFrames(3, frameMs);
        if (i == 6) {
            EXPECT_TRUE(g.Screenshot("daily_game.png"));
        }
    }
    ASSERT_EQ(game.menu.menuScreen, UploadScore); // never the initials of a high score
    EXPECT_EQ(game.menu.uploadStatus, 0);
    const int32_t score = game.play.scoreState.score;
    EXPECT_GT(score, 0);
    EXPECT_GE(game.daily.moveCount, 10); // ten turns at least, one per destruction

    // The recorded run replays in the rules core to the same score, and to the same board.
    const DailyRun run = CurrentDailyRun();
    EXPECT_EQ(FormatDay(run.day), "2026-12-13");
    int32_t replayed = -1;
    EXPECT_EQ(ReplayDailyRun(run, &replayed), ReplayOk) << FormatMoves(run.moves);
    EXPECT_EQ(replayed, score);
    RulesBoard board;
    DealDailyBoard(run.day, board);
    for (const CellCoord& m : run.moves) {
        SelectGroupAt(board, m.x, m.y, m.z);
        DestroySelected(board);
        CollapseCells(board);
    }
    for (int i = 0; i < CellCount; ++i)
        EXPECT_EQ(game.play.cellColour[i], board.colour[i]) << i;
    // One move more is refused: the game was over.
    DailyRun longer = run;
    longer.moves.push_back(longer.moves.back());
    EXPECT_NE(ReplayDailyRun(longer, nullptr), ReplayOk);

    // The best of the day is kept in its own file; the tables are as they were.
    EXPECT_EQ(ReadFile("data/Scores/Daily.dat"), "2026-12-13 " + std::to_string(score) + "\n");
    EXPECT_EQ(game.daily.best, score);
    EXPECT_EQ(ReadFile("data/Scores/FG.VXS"), LowTable());
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator("data/Scores"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Daily.dat", "FG.VXS"}));
    RunLoopFrames(1, frameMs);
    EXPECT_TRUE(g.Screenshot("daily_upload.png"));

    // A second, worse game of the same day leaves the best; the HUD shows it as the top score.
    game.menu.menuScreen = IntroDaily;
    game.menu.hoverButton = 1;
    OnMenuClick();
    EXPECT_EQ(game.daily.best, score);
    EXPECT_EQ(game.daily.moveCount, 0);
    EXPECT_EQ(SecondLineText(), "2026-12-13");
    EXPECT_EQ(ModeLineText(), "Turns: 10");
}

} // namespace
