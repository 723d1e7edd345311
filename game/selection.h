// Selecting a group of same-coloured gems and destroying it.
#pragma once

// A left click on the board: destroys the selection when the gem under the cursor belongs to
// it, otherwise selects that gem's group (or nothing, off the gems).
void ClickBoard();
// Replaces the selection by the group holding cell (x, y, z); an empty or outside cell leaves
// nothing selected.
void SelectGroup(int x, int y, int z);
// Depth-first fill over the six face neighbours of the same colour.
void FloodSelect(int x, int y, int z);
// Destroys every selected gem, scores it and lets the rest of the cube collapse.
void DestroySelection();
