// The front end: every menu is one screen of a single full-window menu, drawn in 3-D frame by
// frame. The screen is game.menu.menuScreen; the button under the cursor, found while drawing, is
// game.menu.hoverButton, and a click acts on it.
#pragma once
#include <cstdint>

#include "frontend/button_numbers.h"
#include "platform/d3d9.h"

// One frame of the current screen: world, buttons, texts; records the hovered button.
void DrawMenu();
// A left click on a menu screen: carries out the command of the hovered button.
void OnMenuClick();

// "Upload!": sends game.play.scoreState.score for game.play.gameType under game.menu.userName
// beside the main loop, and remembers the name for later runs. With no name typed nothing is
// sent. game.menu.uploadPending is 1 until the answer is collected.
void SubmitScore();
// Once per main-loop turn: takes the answer of a sent score when it has come. The first reply
// byte becomes game.menu.uploadStatus; a service that cannot be reached or read gives "0", the
// error message.
void CollectScoreUpload();
