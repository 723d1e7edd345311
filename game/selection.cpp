// Selecting a same-coloured group by flood fill and destroying it.
#include "game/selection.h"

#include "game/board.h"
#include "game/collapse.h"
#include "game/daily_game.h"
#include "game/mode_end.h"
#include "game/play_board.h"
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
    // A click can arrive before the next frame has picked again, so the cell under the cursor
    // may have been emptied by the last destruction: the rules select nothing there.
    RulesBoard b = PlayBoard();
    SelectGroupAt(b, x, y, z);
    StorePlayBoard(b);
}

void FloodSelect(int x, int y, int z) {
    RulesBoard b = PlayBoard();
    GrowSelection(b, x, y, z);
    StorePlayBoard(b);
}

void DestroySelection() {
    RulesBoard b = PlayBoard();
    // The bursts play where the gems were.
    int n = DestroySelected(b, game.play.cellDestroyed);
    StorePlayBoard(b);
    if (n >= 1) {
        ScoreTurn(n);
        if (game.play.gameType == TimedVuvo) TimedDestruction(n);
    }
    CollapseBoard();
    DecideOutcome(); // after the turn, its bonus and the collapse
}
