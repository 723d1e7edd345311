// The collapse towards the centre after a destruction, its slide, and the end test.
#include "game/collapse.h"

#include "game/board.h"
#include "game/mode_end.h"
#include "game/play_board.h"

void CollapseBoard() {
    game.play.collapseSlide = 1.0f;
    // The rules move the gems and say where each came from; the slide shows it.
    RulesBoard b = PlayBoard();
    CollapseCells(b, game.play.cellSource);
    StorePlayBoard(b);
}

void AdvanceCollapse() {
    if (game.play.collapseSlide <= 0) return;
    int32_t fps = MotionFramesPerSecond();
    game.play.collapseSlide -= 0.85f / (float)fps;
    if (game.play.collapseSlide < 0) game.play.collapseSlide = 0;
}

bool IsGameOver() {
    // Every game ends once its outcome (an emptied board, the mode's own rule, the tenth miss)
    // has been seen: the player reads how it ended before the end screens.
    return IsOutcomeShown();
}
