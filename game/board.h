// The 5 × 5 × 5 gem board: safe cell access, dealing a board and starting a game.
#pragma once
#include <cstdint>

#include "state/game_state.h"

// GemEmpty off the board.
GemColour CellColour(int x, int y, int z);
// 0 off the board.
uint8_t IsCellSelected(int x, int y, int z);
// Does nothing off the board.
void SelectCell(int x, int y, int z);
// Every cell's source becomes the cell itself: nothing is sliding.
void ResetSources();
// A random gem in every cell; nothing selected, destroyed or moving.
void DealBoard();
// Sets up a new game of the given type and closes the menus.
void StartGame(GameType type);

// How far one press of a zoom key (or a wheel notch) pushes the cube away or brings it near.
const float ZoomStep = 0.2f;
// Turns the cube as a right-drag of (dx, dy) pixels does: about the view's fixed axes, not its
// own, so multiplying on the right.
void TurnBoardByDrag(float dx, float dy);
