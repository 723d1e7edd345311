// Daily Vuvo's rules: the board of the day, the calendar, the move text, the replay of a run, and
// the same run clicked through the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board.h"
#include "game/daily_game.h"
#include "game/mode_end.h"
#include "game/selection.h"
#include "online/score_protocol.h"
#include "platform/random.h"
#include "rules/daily.h"
#include "tests/service/daily_player.h"
#include "tests/test_support.h"

namespace {

Day D(const char* text) {
    Day d{};
    EXPECT_TRUE(ParseDay(text, d)) << text;
    return d;
}

// An honest player: the largest group each turn, to the end of the game.
DailyRun GreedyRun(const Day& day) {
    return daily_player::GreedyDailyRun(day);
}

// The board of a day must never change once players have played it: the seed and the first
// cells of fixed days are pinned here, so a change of the mapping or of the deal shows.
TEST(DailyRules, FixedDaysDealFixedBoards) {
    const struct {
        const char* day;
        uint32_t seed;
        const char* firstRow; // cells (0..4, 0, 0) then (0..4, 1, 0): the first ten drawn
    } days[] = {
        {"2000-01-01", 952614573U, "RYYYRBYRYR"},  {"2024-02-29", 2288763763U, "BGYRRBRYYY"},
        {"2026-12-13", 1565930869U, "GGGRYRYRBB"}, {"2026-12-14", 1021190449U, "GBGRYYGRYR"},
        {"9999-12-31", 3870687673U, "GRGGYGRBRB"},
    };
    for (const auto& c : days) {
        SCOPED_TRACE(c.day);
        Day day = D(c.day);
        EXPECT_EQ(DailySeed(day), c.seed);
        RulesBoard b;
        DealDailyBoard(day, b);
        std::string first;
        for (int k = 0; k < 10; ++k)
            first += "BRYG"[b.colour[CellIndex(k % 5, k / 5, 0)]];
        EXPECT_EQ(first, c.firstRow);
        EXPECT_EQ(CountGems(b, GemEmpty), CellCount);
        for (int i = 0; i < CellCount; ++i)
            EXPECT_EQ(b.selected[i], 0);
    }
}

// The core's generator is the game's: the same seed draws the same numbers, as they drew before
// the generator moved (the start-up trace and the replays of old games depend on it).
struct DailyGenerator : ProcessTest {};

TEST_F(DailyGenerator, IsTheGamesGenerator) {
    RulesRandom r = SeededRandom(12345);
    const uint32_t seeded[] = {1411482639U, 3165192603U, 3360792183U};
    for (uint32_t v : seeded)
        EXPECT_EQ(NextRandom(r), v);
    SeedRandom(12345);
    for (uint32_t v : seeded)
        EXPECT_EQ(Random(), v);
    SeedRandom(99);
    RulesRandom same = SeededRandom(99);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Random(), NextRandom(same));
    // Dealing through the game's generator draws from Random().
    SeedRandom(7);
    RulesBoard b;
    DealCells(b, ProcessRandom());
    RulesRandom seven = SeededRandom(7);
    for (int i = 0; i < CellCount; ++i)
        NextRandom(seven);
    EXPECT_EQ(Random(), NextRandom(seven));
}

TEST(DailyRules, ParseDayTakesOnlyRealDates) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2026-12-13", true},  {"2000-01-01", true},   {"9999-12-31", true},
        {"2024-02-29", true},  {"2000-02-29", true},   {"2023-02-29", false},
        {"2100-02-29", false}, {"2026-04-30", true},   {"2026-04-31", false},
        {"2026-13-01", false}, {"2026-00-10", false},  {"2026-01-00", false},
        {"2026-01-32", false}, {"1999-12-31", false},  {"2026-1-01", false},
        {"2026-01-1", false},  {"2026-01-01x", false}, {" 2026-01-01", false},
        {"2026/01/01", false}, {"abcd-ef-gh", false},  {"", false},
        {"2026-01-0a", false}, {"+026-01-01", false},  {"2026-01-01\n", false},
        {"20260101", false},   {"2026--1-01", false},
    };
    for (const auto& c : cases) {
        Day d{1, 1, 1};
        EXPECT_EQ(ParseDay(c.text, d), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_EQ(FormatDay(d), c.text);
        else
            EXPECT_EQ(d.year, 1) << "a refused day is left alone: " << c.text;
    }
    std::string withNul("2026-01-1", 9);
    withNul += '\0';
    Day d;
    EXPECT_FALSE(ParseDay(withNul, d));
}

TEST(DailyRules, DayNumbersCountFrom1970) {
    const struct {
        const char* day;
        int64_t n;
    } known[] = {{"2000-01-01", 10957},
                 {"2000-03-01", 11017},
                 {"2024-02-29", 19782},
                 {"2026-12-13", 20800},
                 {"9999-12-31", 2932896}};
    for (const auto& k : known) {
        EXPECT_EQ(DayNumber(D(k.day)), k.n) << k.day;
        EXPECT_EQ(FormatDay(DayFromNumber(k.n)), k.day);
    }
    EXPECT_EQ(FormatDay(DayFromNumber(0)), "1970-01-01");
    EXPECT_EQ(FormatDay(DayFromNumber(-1)), "1969-12-31");
    // Every day the game can name, in a row: each number is the day after the one before.
    Day previous = DayFromNumber(10957 - 1);
    for (int64_t n = 10957; n <= 2932896; ++n) {
        Day d = DayFromNumber(n);
        bool next =
            (d.year == previous.year && d.month == previous.month && d.day == previous.day + 1) ||
            (d.day == 1 && ((d.year == previous.year && d.month == previous.month + 1) ||
                            (d.year == previous.year + 1 && d.month == 1)));
        ASSERT_TRUE(next) << FormatDay(previous) << " then " << FormatDay(d);
        ASSERT_EQ(DayNumber(d), n);
        previous = d;
    }
    EXPECT_EQ(FormatDay(previous), "9999-12-31");
}

TEST(DailyRules, CurrentDaysSpanUtcMinus12ToPlus14) {
    const int64_t midnight = 1797120000; // 2026-12-13 00:00:00 UTC
    const int64_t h = 3600;
    const struct {
        int64_t at;
        const char* day;
        bool current;
    } cases[] = {
        {midnight, "2026-12-13", true},
        {midnight, "2026-12-12", true},  // 12:00 at UTC-12
        {midnight, "2026-12-14", false}, // 14:00 at UTC+14
        {midnight, "2026-12-11", false},
        {midnight + 10 * h - 1, "2026-12-14", false}, // 23:59:59 at UTC+14
        {midnight + 10 * h, "2026-12-14", true},      // midnight at UTC+14
        {midnight + 12 * h - 1, "2026-12-12", true},  // the last second at UTC-12
        {midnight + 12 * h, "2026-12-12", false},
        {midnight + 12 * h, "2026-12-13", true},
        {midnight - 1, "2026-12-12", true},
        {midnight - 1, "2026-12-13", true},      // already 13:59:59 at UTC+14
        {midnight - 14 * h, "2026-12-13", true}, // midnight at UTC+14
        {midnight - 14 * h - 1, "2026-12-13", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCurrentSomewhere(D(c.day), c.at), c.current)
            << c.day << " at " << c.at - midnight << " s";
    EXPECT_EQ(FormatDay(UtcDayAt(midnight)), "2026-12-13");
    EXPECT_EQ(FormatDay(UtcDayAt(midnight - 1)), "2026-12-12");
    EXPECT_EQ(FormatDay(UtcDayAt(-1)), "1969-12-31");
}

TEST(DailyRules, MovesTravelAsDigitTriples) {
    const struct {
        std::string text;
        int moves; // -1: refused
    } cases[] = {
        {"", 0},       {"222", 1},       {"222.014.340", 3}, {"444.000", 2},   {"222.", -1},
        {".222", -1},  {"222..014", -1}, {"22", -1},         {"2222", -1},     {"225", -1},
        {"922", -1},   {"259", -1},      {"222,014", -1},    {"22a", -1},      {" 222", -1},
        {"222\n", -1}, {"222.01", -1},   {"-22", -1},        {"222.014.", -1}, {".", -1},
    };
    for (const auto& c : cases) {
        std::vector<CellCoord> moves;
        bool ok = ParseMoves(c.text, moves);
        EXPECT_EQ(ok, c.moves >= 0) << '"' << c.text << '"';
        if (ok) {
            EXPECT_EQ((int)moves.size(), c.moves);
            EXPECT_EQ(FormatMoves(moves), c.text);
        }
    }
    std::vector<CellCoord> moves;
    ASSERT_TRUE(ParseMoves("014.340", moves));
    EXPECT_EQ(moves[0].x, 0);
    EXPECT_EQ(moves[0].y, 1);
    EXPECT_EQ(moves[0].z, 4);
    EXPECT_EQ(moves[1].x, 3);
    // As many moves as the board has gems, and not one more.
    std::string most = "000";
    for (int i = 1; i < MaxDailyMoves; ++i)
        most += ".123";
    EXPECT_TRUE(ParseMoves(most, moves));
    EXPECT_EQ((int)moves.size(), MaxDailyMoves);
    EXPECT_FALSE(ParseMoves(most + ".000", moves));
}

TEST(DailyRules, HonestRunReplaysAndForgedOnesDoNot) {
    const Day day = D("2026-12-13");
    const DailyRun honest = GreedyRun(day);
    ASSERT_GE(honest.moves.size(), 10u);
    ASSERT_GT(honest.score, 0);
    int32_t replayed = -1;
    EXPECT_EQ(ReplayDailyRun(honest, &replayed), ReplayOk);
    EXPECT_EQ(replayed, honest.score);
    EXPECT_EQ(ReplayDailyRun(honest, nullptr), ReplayOk);

    DailyRun raised = honest;
    ++raised.score;
    EXPECT_EQ(ReplayDailyRun(raised, &replayed), ReplayWrongScore);
    EXPECT_EQ(replayed, honest.score);

    // The day after has another board: the same moves do not replay there.
    DailyRun otherDay = honest;
    otherDay.day = D("2026-12-14");
    EXPECT_NE(ReplayDailyRun(otherDay, nullptr), ReplayOk);

    // After the first destruction the collapse has emptied some outer cell.
    RulesBoard b;
    DealDailyBoard(day, b);
    SelectGroupAt(b, honest.moves[0].x, honest.moves[0].y, honest.moves[0].z);
    DestroySelected(b);
    CollapseCells(b);
    int empty = -1;
    for (int i = 0; i < CellCount && empty < 0; ++i)
        if (b.colour[i] == GemEmpty) empty = i;
    ASSERT_GE(empty, 0);
    DailyRun onEmpty = honest;
    onEmpty.moves[1] =
        CellCoord{(uint8_t)(empty / 25), (uint8_t)(empty / 5 % 5), (uint8_t)(empty % 5)};
    EXPECT_EQ(ReplayDailyRun(onEmpty, nullptr), ReplayEmptyCell);
    DailyRun offBoard = honest;
    offBoard.moves[0] = CellCoord{5, 0, 0};
    EXPECT_EQ(ReplayDailyRun(offBoard, nullptr), ReplayEmptyCell);

    // One move more than the game allowed, on a cell that still holds a gem when there is one.
    DailyRun tooLong = honest;
    tooLong.moves.push_back(CellCoord{2, 2, 2});
    EXPECT_EQ(ReplayDailyRun(tooLong, nullptr), ReplayAfterEnd);

    DailyRun cutShort = honest;
    cutShort.moves.pop_back();
    EXPECT_EQ(ReplayDailyRun(cutShort, &replayed), ReplayNotOver);
    EXPECT_LT(replayed, honest.score);
    DailyRun none{day, {}, 0};
    EXPECT_EQ(ReplayDailyRun(none, nullptr), ReplayNotOver);
}

// Ten single gems use up the ten turns: a run of the smallest score still ends the game.
TEST(DailyRules, TenSingleGemsEndTheGame) {
    DailyRun run = daily_player::GreedyDailyRun(D("2024-02-29"), true);
    EXPECT_EQ(run.moves.size(), 10u);
    EXPECT_EQ(run.score, 10);
    EXPECT_EQ(ReplayDailyRun(run, nullptr), ReplayOk);
}

TEST(DailyRules, FreeTurnsSpendEarnAndEnd) {
    FreeTurns t = StartingFreeTurns;
    TakeFreeTurn(t, 0); // nothing destroyed costs nothing
    EXPECT_EQ(t.turns, 10);
    TakeFreeTurn(t, 31); // 481 points
    EXPECT_EQ(t.score, 481);
    EXPECT_EQ(t.turns, 9);
    TakeFreeTurn(t, 6); // 19 more: 500 exactly earns a turn back
    EXPECT_EQ(t.score, 500);
    EXPECT_EQ(t.turns, 9);
    EXPECT_EQ(t.nextBonusScore, 1000);
    TakeFreeTurn(t, 60); // 2301, past 1000, 1500 and 2000: one turn now
    EXPECT_EQ(t.turns, 9);
    EXPECT_EQ(t.nextBonusScore, 1500);
    RulesBoard b;
    RulesRandom r = SeededRandom(1);
    DealCells(b, r);
    t.turns = 1;
    EXPECT_FALSE(IsFreeGameOver(b, t));
    t.turns = 0;
    EXPECT_TRUE(IsFreeGameOver(b, t));
    t.turns = 3;
    for (int i = 0; i < CellCount; ++i)
        b.colour[i] = GemEmpty;
    EXPECT_TRUE(IsFreeGameOver(b, t));
}

struct DailyInTheGame : ProcessTest {
    FakeClock clock;
    static void Click(const CellCoord& m) {
        game.input.hoverCell[0] = m.x;
        game.input.hoverCell[1] = m.y;
        game.input.hoverCell[2] = m.z;
        ClickBoard();
    }
};

// The game and the service run the same rules: the day's moves clicked in a daily game end on
// the board, score and turns of the replay, and the run the game records replays.
TEST_F(DailyInTheGame, ClickedRunEndsWhereTheReplayEnds) {
    ScratchDir dir("daily_clicked_run"); // the best of the day is kept on disk
    const struct {
        const char* day;
        int64_t at; // a moment of that day, UTC
    } days[] = {{"2026-12-13", 1797120000 + 3600}, {"2000-01-01", 946684800 + 86399}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.day);
        const Day day = D(d.day);
        const DailyRun run = GreedyRun(day);
        SetDailyClock(d.at);
        StartGame(DailyVuvo);
        RulesBoard dealt;
        DealDailyBoard(day, dealt);
        ASSERT_EQ(std::string((const char*)game.play.cellColour, CellCount),
                  std::string((const char*)dealt.colour, CellCount));
        for (const CellCoord& m : run.moves) {
            ASSERT_FALSE(IsOutcomeDecided());
            Click(m); // selects the group
            ASSERT_TRUE(IsCellSelected(m.x, m.y, m.z));
            Click(m); // destroys it
        }
        ASSERT_TRUE(IsOutcomeDecided());

        RulesBoard b;
        FreeTurns t;
        ASSERT_EQ(ReplayDailyRun(run, b, t), ReplayOk);
        EXPECT_EQ(std::string((const char*)game.play.cellColour, CellCount),
                  std::string((const char*)b.colour, CellCount));
        EXPECT_EQ(game.play.scoreState.score, t.score);
        EXPECT_EQ(game.play.scoreState.score, run.score);
        EXPECT_EQ(game.play.scoreState.modeCounter, t.turns);
        EXPECT_EQ(game.play.outcome, IsBoardCleared(b) ? BoardCleared : OutOfTurns);
        const DailyRun recorded = CurrentDailyRun();
        EXPECT_EQ(FormatDay(recorded.day), d.day);
        EXPECT_EQ(FormatMoves(recorded.moves), FormatMoves(run.moves));
        EXPECT_EQ(ReplayDailyRun(recorded, nullptr), ReplayOk);

        // A decided game takes no more clicks.
        for (int i = 0; i < CellCount; ++i)
            if (b.colour[i] != GemEmpty) {
                Click(CellCoord{(uint8_t)(i / 25), (uint8_t)(i / 5 % 5), (uint8_t)(i % 5)});
                Click(CellCoord{(uint8_t)(i / 25), (uint8_t)(i / 5 % 5), (uint8_t)(i % 5)});
                break;
            }
        EXPECT_EQ(std::string((const char*)game.play.cellColour, CellCount),
                  std::string((const char*)b.colour, CellCount));
        EXPECT_EQ(CurrentDailyRun().moves.size(), run.moves.size());
    }
    SetDailyClock(0);
}

// Free Vuvo runs on the same rules: the day's board dealt by the game's own generator from the
// day's seed, clicked the same way, ends the same.
TEST_F(DailyInTheGame, FreeVuvoOnTheDaysSeedPlaysTheSame) {
    const Day day = D("2024-02-29");
    const DailyRun run = GreedyRun(day);
    StartGame(FreeVuvo);
    SeedRandom(DailySeed(day));
    DealBoard();
    for (const CellCoord& m : run.moves) {
        Click(m);
        Click(m);
    }
    RulesBoard b;
    FreeTurns t;
    ASSERT_EQ(ReplayDailyRun(run, b, t), ReplayOk);
    EXPECT_TRUE(IsOutcomeDecided());
    EXPECT_EQ(std::string((const char*)game.play.cellColour, CellCount),
              std::string((const char*)b.colour, CellCount));
    EXPECT_EQ(game.play.scoreState.score, t.score);
    EXPECT_EQ(CountGems(GemEmpty), CountGems(b, GemEmpty));
}

TEST(DailyProtocol, RunBodyCarriesDayMovesScoreAndCode) {
    DailyRun run{D("2026-12-13"), {}, 321};
    ASSERT_TRUE(ParseMoves("222.014", run.moves));
    std::string body = DailyRunBody("Ann7", run);
    EXPECT_EQ(body, "user=Ann7&day=2026-12-13&moves=222.014&score=321&code=" +
                        DailyRunCode("Ann7", "2026-12-13", "222.014", "321"));
    // Every part of the run counts in its code, the last move and the score's last digit too.
    const std::string honest = DailyRunCode("Ann7", "2026-12-13", "222.014", "321");
    EXPECT_EQ(honest.size(), 10u);
    const struct {
        const char *user, *day, *moves, *score;
    } altered[] = {
        {"Ann8", "2026-12-13", "222.014", "321"}, {"Ann7", "2026-12-14", "222.014", "321"},
        {"Ann7", "2026-12-13", "222.013", "321"}, {"Ann7", "2026-12-13", "222", "321"},
        {"Ann7", "2026-12-13", "222.014", "322"}, {"Ann7", "2026-12-13", "222.014", "3210"},
    };
    for (const auto& a : altered)
        EXPECT_NE(DailyRunCode(a.user, a.day, a.moves, a.score), honest)
            << a.user << " " << a.day << " " << a.moves << " " << a.score;
    for (const char* bad : {"", "Ann&score=9", "a b", "abcdefghijklmnopqrstu"})
        EXPECT_THROW(DailyRunBody(bad, run), ScoreServiceError) << bad;
    EXPECT_THROW(DailyRunCode("Ann7", "2026-12-13", "222", ""), ScoreServiceError);
}

TEST(DailyProtocol, Addresses) {
    const char* saved = getenv("VEXLO_SCORE_SERVICE");
    std::string keep = saved ? saved : "";
    setenv("VEXLO_SCORE_SERVICE", "http://scores.example:81/", 1);
    EXPECT_EQ(DailySubmitUrl(), "http://scores.example:81/Vexlo/daily.php");
    EXPECT_EQ(DailyPageUrl(""), "http://scores.example:81/Vexlo/daily.php");
    EXPECT_EQ(DailyPageUrl("2026-12-13"),
              "http://scores.example:81/Vexlo/daily.php?day=2026-12-13");
    if (saved)
        setenv("VEXLO_SCORE_SERVICE", keep.c_str(), 1);
    else
        unsetenv("VEXLO_SCORE_SERVICE");
    EXPECT_EQ(ScoreReplyNotReplayed, '3');
}

} // namespace
