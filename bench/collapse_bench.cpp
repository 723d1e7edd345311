// CollapseBoard restarts its scan at cell (0, 0, 0) after every single move, so its cost is the
// number of moves times the length of the scan that finds each one. The worst board keeps the
// front layers (z = 0, 1) full, where every gem is stuck but is re-examined on every restart,
// and leaves the long walks to the gems of the back layers. The board below was found by a
// search over all occupancy patterns (colours do not matter to the collapse): 91 gems, 76 moves,
// about 14 800 cell and neighbour checks; a full board with its centre destroyed takes 6 moves.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/board.h"
#include "game/collapse.h"

namespace {

// One string per layer z = 0..4, rows y = 0..4, x from left to right; '#' is a gem.
const char* const worstLayers[5] = {
    "##### ##### ##### ##### #####", "##### ##### ##### ##### #####",
    "##### ##### ###.. ..... #...#", "##.## #...# ..... ..... #...#",
    "##### ##.## #...# #...# #####",
};

void Load(GemColour* cells, const char* const layers[5]) {
    for (int z = 0; z < 5; ++z)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                cells[CellIndex(x, y, z)] = layers[z][y * 6 + x] == '#' ? GemRed : GemEmpty;
}

void Run(benchmark::State& state, const GemColour* board) {
    for (auto _ : state) {
        std::memcpy(game.play.cellColour, board, sizeof game.play.cellColour);
        CollapseBoard();
        benchmark::DoNotOptimize(game.play.cellColour);
    }
}

void BM_CollapseWorstCase(benchmark::State& state) {
    GemColour board[CellCount];
    Load(board, worstLayers);
    Run(state, board);
}
BENCHMARK(BM_CollapseWorstCase);

void BM_CollapseCentreDestroyed(benchmark::State& state) {
    GemColour board[CellCount];
    for (GemColour& c : board)
        c = GemBlue;
    board[CellIndex(2, 2, 2)] = GemEmpty;
    Run(state, board);
}
BENCHMARK(BM_CollapseCentreDestroyed);

// Nothing moves: one full scan, the floor of every collapse.
void BM_CollapseStableBoard(benchmark::State& state) {
    GemColour board[CellCount];
    for (GemColour& c : board)
        c = GemBlue;
    Run(state, board);
}
BENCHMARK(BM_CollapseStableBoard);

} // namespace

BENCHMARK_MAIN();
