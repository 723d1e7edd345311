// The one game-state record of the process.
#include "state/game_state.h"

GameState game;
