// The running game's gems and selection as the rules take them (rules/board_rules.h), and back:
// the game's cube modes run every rule on this copy.
#pragma once

#include "state/game_state.h"

RulesBoard PlayBoard();
void StorePlayBoard(const RulesBoard& b);
