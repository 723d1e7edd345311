// The gem cube's rules: deal, selection, destruction, collapse, score, Free Vuvo's turns.
#include "rules/board_rules.h"

static const uint64_t multiplier = 6364136223846793005ULL;
static const uint64_t increment = 1442695040888963407ULL;

// The output is taken from the old state after the state has already stepped: an xorshift, then a
// rotation by the top five bits. The & 31 turns a rotation of 0 into a shift by 0 rather than by
// 32, which C++ leaves undefined.
uint32_t NextRandom(RulesRandom& r) {
    uint64_t old = r.state;
    r.state = old * multiplier + increment;
    uint32_t shifted = (uint32_t)(((old >> 18) ^ old) >> 27);
    uint32_t rotate = (uint32_t)(old >> 59);
    return (shifted >> rotate) | (shifted << ((32 - rotate) & 31));
}

// The state starts at zero and is stepped, offset by the seed, and stepped again. Equal seeds
// therefore give equal sequences, which the daily boards and their replays depend on.
RulesRandom SeededRandom(uint32_t seed) {
    RulesRandom r{0};
    NextRandom(r);
    r.state += seed;
    NextRandom(r);
    return r;
}

void DealCells(RulesBoard& b, RulesRandom& r) {
    for (int z = 0; z < BoardSize; ++z)
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x) {
                int i = CellIndex(x, y, z);
                // Taking the draw % 4 gives colours 0 to 3, blue to green, so a deal never leaves
                // a cell empty. The loop order decides which draw lands in which cell, so changing
                // it changes every daily board and fails the replay of recorded runs.
                b.colour[i] = (GemColour)(NextRandom(r) % 4);
                b.selected[i] = 0;
            }
}

void GrowSelection(RulesBoard& b, int x, int y, int z) {
    if (!IsOnBoard(x, y, z)) return;
    const GemColour c = b.colour[CellIndex(x, y, z)];
    if (c == GemEmpty) return;
    static const int step[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                   {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Every cell is pushed at most once (it is selected when pushed), plus the start.
    CellCoord stack[CellCount + 1];
    int top = 0;
    stack[top++] = CellCoord{(uint8_t)x, (uint8_t)y, (uint8_t)z};
    while (top > 0) {
        const CellCoord p = stack[--top];
        for (const int* d : step) {
            int nx = p.x + d[0], ny = p.y + d[1], nz = p.z + d[2];
            if (!IsOnBoard(nx, ny, nz)) continue;
            int i = CellIndex(nx, ny, nz);
            if (b.colour[i] != c || b.selected[i]) continue;
            b.selected[i] = 1;
            stack[top++] = CellCoord{(uint8_t)nx, (uint8_t)ny, (uint8_t)nz};
        }
    }
}

int SelectGroupAt(RulesBoard& b, int x, int y, int z) {
    for (int i = 0; i < CellCount; ++i)
        b.selected[i] = 0;
    if (!IsOnBoard(x, y, z) || b.colour[CellIndex(x, y, z)] == GemEmpty) return 0;
    // The start is marked before the fill, so a lone gem counts 1 and the fill never pushes its
    // start cell a second time.
    b.selected[CellIndex(x, y, z)] = 1;
    GrowSelection(b, x, y, z);
    int n = 0;
    for (int i = 0; i < CellCount; ++i)
        n += b.selected[i];
    return n;
}

int DestroySelected(RulesBoard& b, uint8_t* destroyed) {
    int n = 0;
    for (int i = 0; i < CellCount; ++i) {
        if (b.selected[i] && b.colour[i] != GemEmpty) {
            // Colours are stored plus one, so red (1) is written as 2. A zero-filled array then
            // tells untouched cells from a destroyed blue gem (1).
            if (destroyed) destroyed[i] = (uint8_t)(b.colour[i] + 1);
            b.colour[i] = GemEmpty;
            ++n;
        }
        // The selection is cleared on every cell, empty ones included.
        b.selected[i] = 0;
    }
    return n;
}

// The step a gem at coordinate c takes on one axis: towards the centre, none at the centre.
static int StepTowardsCentre(int c) {
    // With centre 2, coordinates 0 and 1 step +1, 3 and 4 step -1, and 2 does not move.
    return c < BoardCentre ? 1 : c > BoardCentre ? -1 : 0;
}

// One move of the gem in (x, y, z), trying the axes x, y, z in turn; false if it is stuck.
static bool MoveGem(RulesBoard& b, CellCoord* source, int x, int y, int z) {
    const int from[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        int step = StepTowardsCentre(from[axis]);
        if (!step) continue;
        int to[3] = {x, y, z};
        to[axis] += step;
        int destination = CellIndex(to[0], to[1], to[2]);
        // Stepping towards the centre keeps the destination on the board. For a gem at (0, 2, 4)
        // with (1, 2, 4) filled, the x axis is passed over, y has no step, and the gem moves to
        // (0, 2, 3).
        if (b.colour[destination] != GemEmpty) continue;
        int origin = CellIndex(x, y, z);
        b.colour[destination] = b.colour[origin];
        // This records only the cell the gem left on this step. A gem moving twice ends up with
        // its previous cell, not its first one.
        if (source) source[destination] = CellCoord{(uint8_t)x, (uint8_t)y, (uint8_t)z};
        b.colour[origin] = GemEmpty;
        return true;
    }
    return false;
}

// The first gem in scan order (z, then y, then x) that can move, moves.
static bool MoveFirstGem(RulesBoard& b, CellCoord* source) {
    // After every single move the scan starts again from (0, 0, 0). The resulting board depends on
    // this order, so the daily replays do too.
    for (int z = 0; z < BoardSize; ++z)
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x)
                if (b.colour[CellIndex(x, y, z)] != GemEmpty && MoveGem(b, source, x, y, z))
                    return true;
    return false;
}

void ResetCellSources(CellCoord* source) {
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            for (int z = 0; z < BoardSize; ++z)
                source[CellIndex(x, y, z)] = CellCoord{(uint8_t)x, (uint8_t)y, (uint8_t)z};
}

void CollapseCells(RulesBoard& b, CellCoord* source) {
    if (source) ResetCellSources(source);
    // Every move brings a gem one step nearer the centre, so this ends.
    while (MoveFirstGem(b, source)) {
    }
}

int32_t DestructionScore(int n) {
    if (n < 1) return 0;
    // Worked values: 1 gem scores 1, 2 score 3, 5 score 12 + 1 = 13.
    return n * n / 2 + 1;
}

void EarnBonusTurn(FreeTurns& t) {
    // With score 1020 and a threshold of 500, one turn is earned and the threshold becomes 1000.
    // The next call earns another turn and moves it to 1500.
    if (t.score < t.nextBonusScore) return;
    ++t.turns;
    t.nextBonusScore += FreeBonusStep;
}

void TakeFreeTurn(FreeTurns& t, int destroyed) {
    // A destruction of nothing spends no turn and scores nothing.
    if (destroyed < 1) return;
    --t.turns;
    t.score += DestructionScore(destroyed);
    EarnBonusTurn(t);
}

bool IsOutOfTurns(const FreeTurns& t) {
    return t.turns <= 0;
}

bool IsBoardCleared(const RulesBoard& b) {
    // GemEmpty counts every gem, so this is true only when no cell holds one.
    return CountGems(b, GemEmpty) == 0;
}

bool IsFreeGameOver(const RulesBoard& b, const FreeTurns& t) {
    return IsOutOfTurns(t) || IsBoardCleared(b);
}

int CountGems(const RulesBoard& b, GemColour colour) {
    int n = 0;
    for (int i = 0; i < CellCount; ++i) {
        GemColour c = b.colour[i];
        if (c != GemEmpty && (colour == GemEmpty || c == colour)) ++n;
    }
    return n;
}
