// An honest Daily Vuvo player for the service's tests and load runs, playing with the rules
// core's own functions: each turn it destroys the largest group on the board (the first such
// cell in index order), until the game is over. Also the cells that forged runs are made of.
#pragma once
#include <vector>

#include "rules/daily.h"

namespace daily_player {

// The cell of the largest (or, with `smallest`, the smallest) group on the board; its size in
// `size`, 0 on an empty board.
inline CellCoord GroupCell(const RulesBoard& board, bool smallest, int& size) {
    CellCoord found{0, 0, 0};
    size = 0;
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            for (int z = 0; z < BoardSize; ++z) {
                RulesBoard probe = board;
                int n = SelectGroupAt(probe, x, y, z);
                if (n > 0 && (size == 0 || (smallest ? n < size : n > size))) {
                    size = n;
                    found = CellCoord{(uint8_t)x, (uint8_t)y, (uint8_t)z};
                }
            }
    return found;
}

// One move as the game makes it: the group destroyed, the turn taken, the gems collapsed.
inline void PlayMove(RulesBoard& board, FreeTurns& turns, const CellCoord& move) {
    SelectGroupAt(board, move.x, move.y, move.z);
    TakeFreeTurn(turns, DestroySelected(board));
    CollapseCells(board);
}

// With `timid`, the player takes the smallest group instead: an honest run that scores little.
inline DailyRun GreedyDailyRun(const Day& day, bool timid = false) {
    RulesBoard board;
    DealDailyBoard(day, board);
    FreeTurns turns = StartingFreeTurns;
    DailyRun run{day, {}, 0};
    while (!IsFreeGameOver(board, turns)) {
        int size = 0;
        CellCoord move = GroupCell(board, timid, size);
        run.moves.push_back(move);
        PlayMove(board, turns, move);
    }
    run.score = turns.score;
    return run;
}

// A cell that is empty once `first` has been played on the day's board.
inline CellCoord EmptyCellAfter(const Day& day, const CellCoord& first) {
    RulesBoard board;
    DealDailyBoard(day, board);
    FreeTurns turns = StartingFreeTurns;
    PlayMove(board, turns, first);
    for (int i = 0; i < CellCount; ++i)
        if (board.colour[i] == GemEmpty)
            return CellCoord{(uint8_t)(i / 25), (uint8_t)(i / 5 % 5), (uint8_t)(i % 5)};
    return first;
}

// A cell of the smallest group on the day's board as dealt.
inline CellCoord SmallestGroupCell(const Day& day) {
    RulesBoard board;
    DealDailyBoard(day, board);
    int size = 0;
    return GroupCell(board, true, size);
}

} // namespace daily_player
