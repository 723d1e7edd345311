// The heads-up display over every game frame: the dark bar with score, best score and the mode
// line, and the frame rate in the lower left corner.
#pragma once
#include <string>

// The line after the best score: the game's outcome once it is decided, otherwise the mode's
// turns, gems left, misses or puzzle goal; empty for Dadover Ovod.
std::string ModeLineText();
// The line in the free part of the bar: Timed Vuvo's clock until the game is decided, Zozo
// Zara's power-up; empty for the other modes.
std::string SecondLineText();

void DrawHud();
