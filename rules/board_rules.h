// The rules of the gem cube as plain functions over a small board record: the deal, group
// selection, destruction, the collapse towards the centre, the score and Free Vuvo's turns and
// end. No GL, sound, window or clock: the game and the score service call the same code.
#pragma once
#include <cstdint>

// A gem's colour; the same numbers pick the gem meshes and the debris particles.
enum GemColour : uint8_t {
    GemBlue = 0,
    GemRed = 1,
    GemYellow = 2,
    GemGreen = 3,
    GemEmpty = 0xFF,
};

// The board is a 5 × 5 × 5 cube; cell (x, y, z) lives at index 25·x + 5·y + z.
enum : int { BoardSize = 5, CellCount = 125, BoardCentre = 2 };

struct CellCoord {
    uint8_t x, y, z;
};

// Any coordinate outside 0..4, negative ones included, is off the board.
inline bool IsOnBoard(int x, int y, int z) {
    return (unsigned)x < BoardSize && (unsigned)y < BoardSize && (unsigned)z < BoardSize;
}
inline int CellIndex(int x, int y, int z) {
    return 25 * x + 5 * y + z;
}

// PCG32 (XSH RR): small, fast and much better spread in its low bits than a plain LCG, which
// matters because every caller takes the draw modulo a small number. The game's own generator
// (platform/random.h) steps one of these.
struct RulesRandom {
    uint64_t state;
};
// A generator started from a 32-bit seed: the same seed always gives the same draws.
RulesRandom SeededRandom(uint32_t seed);
// A fresh 32-bit draw; callers reduce it with % n.
uint32_t NextRandom(RulesRandom& r);

struct RulesBoard {
    GemColour colour[CellCount]; // the gem in each cell, GemEmpty for none
    uint8_t selected[CellCount]; // 1 for the cells of the current selection
};

// A random gem in every cell (drawn in z, y, x order, one draw each), nothing selected.
void DealCells(RulesBoard& b, RulesRandom& r);

// Replaces the selection by the group of same-coloured gems, joined by their faces, that holds
// cell (x, y, z); returns its size, 0 (nothing selected) on an empty or outside cell.
int SelectGroupAt(RulesBoard& b, int x, int y, int z);
// Grows the selection from (x, y, z) over the face neighbours of its colour that are not yet
// selected. The cell itself is selected only when the fill comes back to it.
void GrowSelection(RulesBoard& b, int x, int y, int z);
// Empties every selected cell and clears the selection; returns the gems destroyed. When
// `destroyed` is given, each emptied cell there gets its gem's colour + 1 (the rest is left).
int DestroySelected(RulesBoard& b, uint8_t* destroyed = nullptr);

// Every cell its own source: nothing has moved.
void ResetCellSources(CellCoord* source);
// After a destruction the gems step in towards the centre cell, one cell along one axis at a
// time (axes x, y, z in turn), the first movable gem in scan order (z, y, x) first, until
// nothing moves. `source` (when given) starts with every cell as its own source, and each step
// writes into the cell it fills the cell the gem came from, so the game can slide it.
void CollapseCells(RulesBoard& b, CellCoord* source = nullptr);

// Destroying n gems at once scores n²/2 + 1 (rounded down); 0 for n below 1.
int32_t DestructionScore(int n);

// Free Vuvo's turns: each destruction takes a turn, and the score reaching the next multiple
// of 500 gives one back.
enum : int32_t { FreeStartTurns = 10, FreeBonusStep = 500 };
struct FreeTurns {
    int32_t score;
    int32_t turns;          // turns left
    int32_t nextBonusScore; // the score that earns the next extra turn
};
constexpr FreeTurns StartingFreeTurns = {0, FreeStartTurns, FreeBonusStep};
// The bonus alone: one extra turn when the score has reached the threshold. Tested once per
// destruction, so passing two thresholds at once earns a single turn now and the next one with
// the next destruction.
void EarnBonusTurn(FreeTurns& t);
// One destruction of `destroyed` gems: a turn spent, its score, the bonus. Nothing for < 1.
void TakeFreeTurn(FreeTurns& t, int destroyed);
// True once no turn is left.
bool IsOutOfTurns(const FreeTurns& t);
// True once the last gem is gone: the end of every board game.
bool IsBoardCleared(const RulesBoard& b);
// Free Vuvo is over when no turn is left or the board is empty.
bool IsFreeGameOver(const RulesBoard& b, const FreeTurns& t);

// Gems of one colour on the board; all gems for GemEmpty.
int CountGems(const RulesBoard& b, GemColour colour);
