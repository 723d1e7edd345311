// The heads-up display over every game frame: the dark bar with score, best score and the mode
// line, and the frame rate in the lower left corner.
#pragma once

void DrawHud();
