// Cell access, dealing, starting a game, selection and destruction on the gem board.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "game/board.h"
#include "game/collapse.h"
#include "platform/random.h"
#include "game/selection.h"
#include "platform/clock.h"
#include "tests/test_support.h"

namespace {

// An ordered tuple, so selections can be compared as sets regardless of visiting order.
typedef std::tuple<int, int, int> Cell;

struct BoardTest : ProcessTest {

    static void Fill(GemColour c) {
        for (int i = 0; i < CellCount; ++i)
            game.play.cellColour[i] = c;
        // Sources are reset after the colours change, so every cell's source is itself again.
        ResetSources();
    }
    static void Put(const Cell& cell, GemColour c) {
        auto [x, y, z] = cell;
        game.play.cellColour[CellIndex(x, y, z)] = c;
    }
    static std::set<Cell> Selected() {
        std::set<Cell> s;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                for (int z = 0; z < 5; ++z)
                    if (game.play.cellSelected[CellIndex(x, y, z)]) s.insert({x, y, z});
        return s;
    }
    static void Hover(int x, int y, int z) {
        game.input.hoverCell[0] = x;
        game.input.hoverCell[1] = y;
        game.input.hoverCell[2] = z;
    }
};

TEST_F(BoardTest, OffBoardCoordinatesReadEmptyAndChangeNothing) {
    Fill(GemRed);
    // Clearing the selection first means any cell SelectCell might mark would show up in
    // Selected().
    std::memset(game.play.cellSelected, 0, sizeof game.play.cellSelected);
    const int off[][3] = {{-1, 0, 0}, {5, 0, 0}, {0, 0, 7},       {0, -1, 0},
                          {0, 0, -1}, {0, 5, 4}, {INT_MIN, 0, 0}, {0, 0, INT_MAX}};
    for (const auto& c : off) {
        SCOPED_TRACE(::testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        EXPECT_EQ(CellColour(c[0], c[1], c[2]), GemEmpty);
        EXPECT_EQ(IsCellSelected(c[0], c[1], c[2]), 0);
        SelectCell(c[0], c[1], c[2]);
        EXPECT_TRUE(Selected().empty());
    }
}

TEST_F(BoardTest, CellIndexIsTwentyFiveXPlusFiveYPlusZ) {
    Fill(GemEmpty);
    // (1, 2, 3) is 25 + 10 + 3 = 38; the reversed (3, 2, 1) is 75 + 10 + 1 = 86, which stays
    // empty.
    game.play.cellColour[25 * 1 + 5 * 2 + 3] = GemGreen;
    EXPECT_EQ(CellColour(1, 2, 3), GemGreen);
    EXPECT_EQ(CellColour(3, 2, 1), GemEmpty);
    // (4, 0, 1) is 100 + 0 + 1 = 101.
    SelectCell(4, 0, 1);
    EXPECT_EQ(game.play.cellSelected[101], 1);
}

TEST_F(BoardTest, DealFillsEveryCellAndClearsTheRest) {
    Fill(GemEmpty);
    // Every side array is filled with junk, so the deal has to clear each cell itself.
    for (int i = 0; i < CellCount; ++i) {
        game.play.cellSelected[i] = 1;
        game.play.cellDestroyed[i] = 3;
        game.play.cellSource[i] = CellCoord{0, 0, 0};
    }
    SeedRandom(1234);
    DealBoard();
    std::set<int> colours;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 5; ++z) {
                int i = CellIndex(x, y, z);
                // No dealt colour lies above GemGreen, and every cell gets one; ASSERT stops at
                // the first cell that breaks this.
                ASSERT_LE(game.play.cellColour[i], GemGreen);
                colours.insert(game.play.cellColour[i]);
                EXPECT_EQ(game.play.cellSelected[i], 0);
                EXPECT_EQ(game.play.cellDestroyed[i], 0);
                EXPECT_EQ(game.play.cellSource[i].x, x);
                EXPECT_EQ(game.play.cellSource[i].y, y);
                EXPECT_EQ(game.play.cellSource[i].z, z);
            }
    // With seed 1234 all four colours show up among the 125 cells.
    EXPECT_EQ(colours.size(), 4u);
}

TEST_F(BoardTest, TheSameSeedDealsTheSameBoardAndAnotherSeedAnotherOne) {
    SeedRandom(77);
    DealBoard();
    std::vector<GemColour> first(game.play.cellColour, game.play.cellColour + CellCount);
    SeedRandom(77);
    DealBoard();
    EXPECT_EQ(std::vector<GemColour>(game.play.cellColour, game.play.cellColour + CellCount),
              first);
    SeedRandom(78);
    DealBoard();
    EXPECT_NE(std::vector<GemColour>(game.play.cellColour, game.play.cellColour + CellCount),
              first);
}

TEST_F(BoardTest, StartGameSetsUpEachType) {
    struct Case {
        int32_t type;
        float zoom;
        int8_t modeCounter;
    };
    const Case cases[] = {{ClassicVuvo, 5.39f, 10},
                          {FreeVuvo, 5.39f, 10},
                          {TimedVuvo, 5.39f, 125},
                          {ShipVuvo, 0.0f, 10},
                          {PuzzleVuvo, 5.39f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case starts from a default state and is then dirtied with leftovers that StartGame
        // must clear, or, for the puzzle colour, leave alone.
        game = GameState();
        game.menu.menuScreen = IntroClassic;
        game.play.scoreState = ScoreState{700, 650, 3, 1500};
        game.play.powerUp = BombShell;
        game.play.powerUpShots = 4;
        game.play.shipTopScore = 90;
        // 200 names no colour; it shows that only Puzzle Vuvo picks a new puzzle colour.
        game.play.puzzleColour = (GemColour)200;
        D3DXMatrixRotationY(&game.play.boardMatrix, 1.0f);
        Fill(GemEmpty);
        game.play.cellDestroyed[7] = 2;
        game.play.cellSelected[7] = 1;
        // With the clock at 40000, the timed deadline expected below is 40000 + 5000 = 45000.
        SetFakeClock(true, 40000);

        StartGame((GameType)c.type);

        EXPECT_EQ(game.play.gameType, c.type);
        EXPECT_EQ(game.menu.menuScreen, None);
        EXPECT_FLOAT_EQ(game.play.zoom, c.zoom);
        EXPECT_EQ(game.play.scoreState.score, 0);
        EXPECT_EQ(game.play.scoreState.shownScore, 0);
        EXPECT_EQ(game.play.scoreState.modeCounter, c.modeCounter);
        EXPECT_EQ(game.play.scoreState.nextBonusScore, 500);
        EXPECT_EQ(game.play.shipTopScore, 0);
        // The rotation set above must be replaced by the identity matrix.
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(game.play.boardMatrix.m[r][col], r == col ? 1.0f : 0.0f);
        for (int i = 0; i < CellCount; ++i) {
            EXPECT_NE(game.play.cellColour[i], GemEmpty);
            EXPECT_EQ(game.play.cellSelected[i] | game.play.cellDestroyed[i], 0);
        }
        EXPECT_EQ(game.play.powerUp, c.type == ShipVuvo ? 0 : 12);
        EXPECT_EQ(game.play.powerUpShots, c.type == ShipVuvo ? 0 : 4);
        if (c.type == PuzzleVuvo) {
            EXPECT_LE(game.play.puzzleColour, GemGreen);
        } else {
            EXPECT_EQ(game.play.puzzleColour, 200);
        }
        if (c.type == TimedVuvo) {
            EXPECT_EQ(game.play.timedDeadline, 45000u);
        }
    }
}

// --- selection ---

// A blue snake through the layers z = 0, 1 and 2 that turns along every axis.
const std::vector<Cell> snake = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1},
                                 {0, 1, 1}, {0, 1, 2}, {0, 0, 2}, {1, 0, 2}};
const Cell edgeNeighbour = {2, 2, 0}; // touches (1, 1, 0) along an edge only
const Cell farAway = {4, 4, 4};

TEST_F(BoardTest, EdgeOrCornerContactIsNotAGroup) {
    // Only face contact joins a group: (2, 2, 1) differs from (1, 1, 1) on two axes and (0, 0, 0)
    // on three, so each of them selects alone.
    Fill(GemRed);
    Put({1, 1, 1}, GemBlue);
    Put({2, 2, 1}, GemBlue); // edge
    Put({0, 0, 0}, GemBlue); // corner
    SelectGroup(1, 1, 1);
    EXPECT_EQ(Selected(), std::set<Cell>({{1, 1, 1}}));
    SelectGroup(2, 2, 1);
    EXPECT_EQ(Selected(), std::set<Cell>({{2, 2, 1}}));
}

TEST_F(BoardTest, AWindingGroupIsSelectedWholeFromAnyMember) {
    Fill(GemRed);
    for (const Cell& c : snake)
        Put(c, GemBlue);
    Put(edgeNeighbour, GemBlue);
    Put(farAway, GemBlue);
    std::set<Cell> group(snake.begin(), snake.end());
    // Starting from any snake cell must give exactly the snake, never the edge neighbour or the
    // far gem.
    for (const Cell& start : snake) {
        auto [x, y, z] = start;
        SCOPED_TRACE(::testing::Message() << x << "," << y << "," << z);
        SelectGroup(x, y, z);
        EXPECT_EQ(Selected(), group);
    }
}

TEST_F(BoardTest, TheFillNeverCrossesEmptyCellsOrStartsOnOne) {
    Fill(GemEmpty);
    Put({0, 0, 0}, GemBlue);
    Put({2, 0, 0}, GemBlue); // separated by the empty (1, 0, 0)
    Put({4, 0, 0}, GemYellow);
    SelectGroup(0, 0, 0);
    EXPECT_EQ(Selected(), std::set<Cell>({{0, 0, 0}}));

    // One empty start and three off the board; each SelectGroup first clears the (0,0,0) selection
    // made just before it.
    const int starts[][3] = {{1, 0, 0}, {-1, -1, -1}, {5, 0, 0}, {-1, 0, 0}};
    for (const auto& s : starts) {
        SCOPED_TRACE(::testing::Message() << s[0] << "," << s[1] << "," << s[2]);
        SelectGroup(0, 0, 0);
        SelectGroup(s[0], s[1], s[2]); // also clears the selection before
        EXPECT_TRUE(Selected().empty());
    }
}

TEST_F(BoardTest, AOneColourBoardIsOneGroup) {
    Fill(GemYellow);
    SelectGroup(4, 4, 4);
    EXPECT_EQ(Selected().size(), 125u);
}

TEST_F(BoardTest, ClicksSelectReplaceDestroyAndClear) {
    Fill(GemRed);
    for (const Cell& c : snake)
        Put(c, GemBlue);

    Hover(1, 1, 1);
    // No selection yet, so the click selects the group under the cursor.
    ClickBoard(); // select the blue group
    EXPECT_EQ(Selected().size(), snake.size());

    Hover(3, 3, 3);
    ClickBoard(); // a red gem: replaces the selection, destroys nothing
    EXPECT_EQ(Selected().size(), 125u - snake.size());
    EXPECT_EQ(game.play.scoreState.score, 0);

    Hover(-1, -1, -1);
    ClickBoard(); // empty space
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(game.play.scoreState.score, 0);

    Hover(0, 0, 0);
    ClickBoard();
    Hover(1, 0, 2); // any member of the selection destroys the whole group
    ClickBoard();
    // A group of n scores n × n / 2 + 1 with integer division: 8 gems give 64 / 2 + 1 = 33.
    EXPECT_EQ(game.play.scoreState.score, 8 * 8 / 2 + 1);
    int destroyed = 0;
    for (int i = 0; i < CellCount; ++i)
        destroyed += game.play.cellDestroyed[i] == GemBlue + 1;
    EXPECT_EQ(destroyed, 8);
}

TEST_F(BoardTest, DestroyingMarksEachCellWithItsColourAndClearsTheSelection) {
    Fill(GemEmpty);
    const Cell cells[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                          {4, 0, 0}, {4, 1, 0}, {4, 2, 0}};
    for (const Cell& c : cells)
        Put(c, GemYellow);
    Put({0, 4, 4}, GemGreen);
    SelectGroup(2, 0, 0);
    ASSERT_EQ(Selected().size(), 7u);
    DestroySelection();
    for (const Cell& c : cells) {
        auto [x, y, z] = c;
        EXPECT_EQ(game.play.cellDestroyed[CellIndex(x, y, z)], GemYellow + 1);
    }
    int markers = 0, gems = 0;
    for (int i = 0; i < CellCount; ++i) {
        markers += game.play.cellDestroyed[i] != 0;
        gems += game.play.cellColour[i] != GemEmpty;
    }
    EXPECT_EQ(markers, 7);
    EXPECT_EQ(gems, 1); // the green gem, moved in by the collapse
    EXPECT_TRUE(Selected().empty());
    // Seven gems score 49 / 2 + 1 = 24 + 1 = 25.
    EXPECT_EQ(game.play.scoreState.score, 25);
    EXPECT_EQ(game.play.collapseSlide, 1.0f);
}

// The burst belongs to the place where the gem was destroyed, even when the collapse has already
// moved another gem into that cell.
TEST_F(BoardTest, AMarkerStaysWhenTheCollapseRefillsItsCell) {
    // The green centre gem is destroyed and the yellow at (2, 2, 1) steps in behind it; the red
    // cells each shift inward, so the single hole travels out to the corner (0, 0, 0).
    Fill(GemRed);
    Put({2, 2, 2}, GemGreen);
    Put({2, 2, 1}, GemYellow);
    SelectGroup(2, 2, 2);
    DestroySelection();
    EXPECT_EQ(game.play.cellDestroyed[CellIndex(2, 2, 2)], GemGreen + 1);
    EXPECT_EQ(CellColour(2, 2, 2), GemYellow);
    EXPECT_EQ(CellColour(0, 0, 0), GemEmpty);
}

TEST_F(BoardTest, DestroyingNothingScoresNothingButStillCollapses) {
    Fill(GemRed);
    game.play.gameType = FreeVuvo;
    // No selection: Free Vuvo spends no turn, the score stays 0, and the slide still restarts.
    DestroySelection();
    EXPECT_EQ(game.play.scoreState.score, 0);
    EXPECT_EQ(game.play.scoreState.modeCounter, 10);
    EXPECT_EQ(game.play.collapseSlide, 1.0f);

    // A click can land on a cell the last destruction emptied before the next frame has
    // picked again: that cell must not become a selection worth a point.
    Fill(GemRed);
    Put({0, 0, 0}, GemEmpty);
    Hover(0, 0, 0);
    // The hovered cell is empty, so the first click selects nothing and the second has nothing to
    // destroy.
    ClickBoard();
    EXPECT_TRUE(Selected().empty());
    ClickBoard();
    EXPECT_EQ(game.play.scoreState.score, 0);
    EXPECT_EQ(game.play.cellDestroyed[0], 0);
}

TEST_F(BoardTest, FreeVuvoDestructionCostsOneTurnAndCanEarnOne) {
    struct Case {
        int score, turns, groupSize;
        int wantScore, wantTurns, wantNextBonus;
    };
    // Traces: 5 gems score 13, so 490 becomes 503, crossing 500; the turn is spent and regained,
    // and the threshold moves to 1000. 20 gems score 201, below 500, so 3 turns become 2. 32 gems
    // score 513, so 490 becomes 1003, past both 500 and 1000, yet only one turn is granted and the
    // next bonus stays 1000.
    const Case cases[] = {
        {490, 3, 5, 503, 3, 1000},  // one spent, one granted
        {0, 3, 20, 201, 2, 500},    // big group, still one turn
        {0, 0, 1, 1, -1, 500},      // counts on below zero
        {490, 3, 32, 1003, 3, 1000} // two thresholds passed: one turn now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.score << " " << c.groupSize);
        game.play.gameType = FreeVuvo;
        game.play.scoreState = ScoreState{c.score, c.score, (int8_t)c.turns, 500};
        Fill(GemRed);
        for (int i = 0; i < c.groupSize; ++i)
            game.play.cellColour[i] = GemBlue; // x = 0 slab, in a row
        SelectGroup(0, 0, 0);
        ASSERT_EQ((int)Selected().size(), c.groupSize);
        DestroySelection();
        EXPECT_EQ(game.play.scoreState.score, c.wantScore);
        EXPECT_EQ(game.play.scoreState.modeCounter, c.wantTurns);
        EXPECT_EQ(game.play.scoreState.nextBonusScore, c.wantNextBonus);
    }
}

// Timed Vuvo counts gems instead (tests/unit/mode_end_test.cpp).
TEST_F(BoardTest, OtherModesSpendNoTurns) {
    const int32_t types[] = {ClassicVuvo, PuzzleVuvo};
    for (int32_t type : types) {
        game.play.gameType = (GameType)type;
        // A single gem scores 1, so 490 becomes 491 and passes no bonus threshold; the counter of
        // 7 must stay unchanged.
        game.play.scoreState = ScoreState{490, 0, 7, 500};
        Fill(GemRed);
        Put({0, 0, 0}, GemBlue);
        SelectGroup(0, 0, 0);
        DestroySelection();
        EXPECT_EQ(game.play.scoreState.modeCounter, 7) << type;
        EXPECT_EQ(game.play.scoreState.nextBonusScore, 500) << type;
    }
}

} // namespace
