// Selecting a same-coloured group by flood fill and destroying it.
#include "game/selection.h"

#include "game/board.h"
#include "game/collapse.h"
#include "game/daily_game.h"
#include "game/mode_end.h"
#include "game/score.h"

void ClickBoard() {
    // The clock may have run out since the last frame; a decided board only waits to be seen.
    DecideOutcome();
    if (IsOutcomeDecided()) return;
    const int32_t* c = game.input.hoverCell;
    if (IsCellSelected(c[0], c[1], c[2])) {
        // The daily run is the cells clicked to destroy: the service replays exactly these.
        if (game.play.gameType == DailyVuvo) RecordDailyMove(c[0], c[1], c[2]);
        DestroySelection();
    } else {
        SelectGroup(c[0], c[1], c[2]);
    }
}

void SelectGroup(int x, int y, int z) {
    for (int i = 0; i < CellCount; ++i)
        game.play.cellSelected[i] = 0;
    // A click can arrive before the next frame has picked again, so the cell under the cursor
    // may have been emptied by the last destruction: an empty cell is never selected.
    if (CellColour(x, y, z) == GemEmpty) return;
    SelectCell(x, y, z);
    FloodSelect(x, y, z);
}

void FloodSelect(int x, int y, int z) {
    GemColour c = CellColour(x, y, z);
    if (c == GemEmpty) return;
    static const int step[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                   {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const int* d : step) {
        int nx = x + d[0], ny = y + d[1], nz = z + d[2];
        if (CellColour(nx, ny, nz) == c && !IsCellSelected(nx, ny, nz)) {
            SelectCell(nx, ny, nz);
            FloodSelect(nx, ny, nz);
        }
    }
}

void DestroySelection() {
    int n = 0;
    for (int i = 0; i < CellCount; ++i) {
        if (game.play.cellSelected[i] && game.play.cellColour[i] != GemEmpty) {
            game.play.cellDestroyed[i] = (uint8_t)(game.play.cellColour[i] + 1);
            game.play.cellColour[i] = GemEmpty;
            ++n;
        }
        game.play.cellSelected[i] = 0;
    }
    if (n >= 1) {
        if (PlaysFreeRules(game.play.gameType))
            --game.play.scoreState.modeCounter; // one turn per destruction
        ScoreDestruction(n);
        if (game.play.gameType == TimedVuvo) TimedDestruction(n);
    }
    CollapseBoard();
    DecideOutcome(); // after the turn, its bonus and the collapse
}
