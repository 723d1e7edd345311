// The heads-up display over every game frame: the dark bar with score, best score and the mode
// line, and the frame rate in the lower left corner; the sound switch's note in the lower right.
#pragma once
#include <string>

// The line after the best score: the game's outcome once it is decided, otherwise the mode's
// turns, gems left, misses or puzzle goal; empty for Dadover Ovod.
std::string ModeLineText();
// The line in the free part of the bar: Timed Vuvo's clock until the game is decided, Zozo
// Zara's power-up; empty for the other modes.
std::string SecondLineText();

void DrawHud();
// "Sound off" or "Sound on" in the lower right corner for a second after the switch, over
// menus and games alike.
void DrawSettingsNotice();
