// One frame of a running game: the end test, the score and collapse counters, the lights and
// fog, the board, the heads-up display.
#pragma once

// Draws one game frame, or hands over to the menus when the game has just ended.
void RunGameFrame();
