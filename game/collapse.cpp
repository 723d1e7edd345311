// The collapse towards the centre after a destruction, its slide, and the end test.
#include "game/collapse.h"

#include "game/board.h"
#include "game/mode_end.h"

// The step a gem at coordinate c takes on one axis: towards the centre, none at the centre.
static int StepTowardsCentre(int c) {
    return c < BoardCentre ? 1 : c > BoardCentre ? -1 : 0;
}

// One move of the gem in (x, y, z), trying the axes x, y, z in turn; false if it is stuck.
static bool MoveGem(int x, int y, int z) {
    int from[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        int step = StepTowardsCentre(from[axis]);
        if (!step) continue;
        int to[3] = {x, y, z};
        to[axis] += step;
        int destination = CellIndex(to[0], to[1], to[2]);
        if (game.play.cellColour[destination] != GemEmpty) continue;
        int source = CellIndex(x, y, z);
        game.play.cellColour[destination] = game.play.cellColour[source];
        game.play.cellSource[destination] = CellCoord{(uint8_t)x, (uint8_t)y, (uint8_t)z};
        game.play.cellColour[source] = GemEmpty;
        return true;
    }
    return false;
}

// The first gem in scan order (z, then y, then x) that can move, moves.
static bool MoveFirstGem() {
    for (int z = 0; z < BoardSize; ++z)
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x)
                if (game.play.cellColour[CellIndex(x, y, z)] != GemEmpty && MoveGem(x, y, z))
                    return true;
    return false;
}

void CollapseBoard() {
    game.play.collapseSlide = 1.0f;
    ResetSources();
    // Every move brings a gem one step nearer the centre, so this ends.
    while (MoveFirstGem()) {
    }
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
