// Copying the running game's board to the rules' board record and back.
#include "game/play_board.h"

#include <cstring>

RulesBoard PlayBoard() {
    RulesBoard b;
    std::memcpy(b.colour, game.play.cellColour, sizeof b.colour);
    std::memcpy(b.selected, game.play.cellSelected, sizeof b.selected);
    return b;
}

void StorePlayBoard(const RulesBoard& b) {
    std::memcpy(game.play.cellColour, b.colour, sizeof b.colour);
    std::memcpy(game.play.cellSelected, b.selected, sizeof b.selected);
}
