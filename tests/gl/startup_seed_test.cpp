// Start-up seeds the one random generator from the boot-time clock: two starts a few
// milliseconds apart deal different first boards, and the first board is the one the clock's
// value (cut to 32 bits) deals.
#include <gtest/gtest.h>

#include <cstring>

#include "game/board.h"
#include "platform/random.h"
#include "platform/clock.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

uint64_t bootMilliseconds;
uint64_t FakeBoot() {
    return bootMilliseconds;
}

struct FirstBoard {
    uint8_t colours[CellCount];
    bool operator==(const FirstBoard& o) const {
        return memcmp(colours, o.colours, sizeof colours) == 0;
    }
};

// The board InitGame dealt, with the boot clock standing at ms.
FirstBoard StartAt(uint64_t ms, const char* name) {
    bootMilliseconds = ms;
    SetClockSource(FakeBoot);
    FirstBoard board = {};
    {
        RunningGame g(name);
        EXPECT_TRUE(g.started);
        for (int i = 0; i < CellCount; ++i)
            board.colours[i] = (uint8_t)game.play.cellColour[i];
    }
    SetClockSource(nullptr);
    return board;
}

using StartupSeed = ProcessTest;

TEST_F(StartupSeed, StartsAFewMillisecondsApartDealDifferentBoards) {
    // Three hours and a bit after boot, and past the 32-bit wrap.
    const uint64_t boot = 3ull * 3600 * 1000 + 171, wrapped = 0x100000000ull + 171;
    FirstBoard a = StartAt(boot, "seed_a");
    FirstBoard b = StartAt(boot + 4, "seed_b");
    FirstBoard c = StartAt(wrapped, "seed_c");
    EXPECT_FALSE(a == b);

    // The seed is the clock's value: dealing from it by hand gives the same board, once the
    // draw of the background world, which comes first, is taken.
    SeedRandom((uint32_t)boot);
    Random();
    DealBoard();
    FirstBoard byHand = {};
    for (int i = 0; i < CellCount; ++i)
        byHand.colours[i] = (uint8_t)game.play.cellColour[i];
    EXPECT_TRUE(a == byHand);
    // Past the wrap only the low 32 bits count: 171 ms.
    SeedRandom(171);
    Random();
    DealBoard();
    for (int i = 0; i < CellCount; ++i)
        byHand.colours[i] = (uint8_t)game.play.cellColour[i];
    EXPECT_TRUE(c == byHand);
}

} // namespace
