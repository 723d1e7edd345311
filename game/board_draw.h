// Drawing the cube of gems every game frame, and finding the gem under the cursor on the way.
#pragma once
#include <cstdint>

#include "d3dutil/d3dx_math.h"
#include "render/drawable_records.h"

// Where cell (x, y, z) sits before the board is turned and pushed away.
D3DXVECTOR3 CellWorldPosition(int x, int y, int z);
void DrawBoard();
// The glow of the gem the keyboard has lit at clock time now: a pulse once a second, always
// between none and a selected gem's when it is not selected, and around the selection's when it
// is.
float KeyLitGlow(bool selected, uint32_t now);
// The cell of the gem the cursor picks with the board as the last frame placed it (the nearest
// hit, as the frame finds it), or -1: what the mouse would hover there.
int PickCellUnderCursor();
