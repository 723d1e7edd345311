// How every game is decided: an emptied board, turns running out, the five-second clock, the
// puzzle's colour, the tenth gem that got away; the outcome shown over the game before the end
// screens, and the clock held by the pause screen. Depends on the board in the game
// state and the particle pool.
#pragma once
#include <cstdint>

#include "state/game_types.h"

constexpr uint32_t timedMoveMs = 5000;    // Timed Vuvo: time for each move
constexpr uint32_t outcomeShownMs = 2000; // a decided game stays this long after the count-up
constexpr int puzzleKeep = 4;             // Puzzle Vuvo: gems of the named colour to keep
constexpr int32_t puzzleBonus = 1000;     // Puzzle Vuvo: points for a solved puzzle

// Gems of one colour on the board; all gems for GemEmpty.
int CountGems(uint8_t colour);

// Timed Vuvo after a destruction of n gems: n fewer left, and five seconds again on the clock.
void TimedDestruction(int n);
// Milliseconds left on the Timed Vuvo clock, 0 once it has run out.
uint32_t TimedMillisecondsLeft();

// Decides a running game when its rule says so, and starts showing the outcome: an emptied board
// in every board game, the turns, clock or puzzle rule of Free, Timed and Puzzle Vuvo, the tenth
// miss in Zozo Zara. Called every game frame: while the shown score still counts up, the outcome
// stays for the full time after it. A decided game stays decided until the next one starts.
void DecideOutcome();
// True once the game is decided: the board and the cannon take no more clicks.
bool IsOutcomeDecided();
// True once a decided game has shown its outcome for long enough.
bool IsOutcomeShown();
// The HUD line of an outcome: "Out of turns!", "Time is up!", "Puzzle solved! +1000",
// "Puzzle lost!", "Board cleared!", "Ten gems got away!"; empty for none.
const char* OutcomeText(GameOutcome outcome);

// The pause screen holds the game's clock: the time left when it opens is what is left when
// play goes on, for the Timed Vuvo clock, the outcome on show, the next Zozo Zara launch and
// every particle's life. Resuming without a pause changes nothing.
void PauseGameClock();
void ResumeGameClock();
