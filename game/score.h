// The score rules of the board modes and the count-up of the score on screen.
#pragma once
#include <cstdint>

#include "state/particle_pool.h"

// The score state at the start of a game of the given type.
void ResetScore(GameType type);
// Destroying n gems at once scores n²/2 + 1 (rounded down); in Free Vuvo it can also earn an
// extra turn. Nothing happens for n below 1.
void ScoreDestruction(int n);
// A destruction of n gems in the running game: its points, and in Free Vuvo the turn it takes
// and the extra turn it may earn. Nothing happens for n below 1.
void ScoreTurn(int n);
// The running game's score and turns as Free Vuvo's rules take them, and back into the game.
FreeTurns PlayFreeTurns();
void StorePlayFreeTurns(const FreeTurns& t);
// Once per game frame: moves the shown score towards the score, never past it.
void UpdateShownScore();
// "None", "Grapeshot", "Broadside" or "Bombshell"; an unknown kind reads as "None".
const char* PowerUpName(PowerUp kind);
