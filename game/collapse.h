// After a destruction the remaining gems step in towards the centre cell; the display then
// slides them home over about 1.2 s.
#pragma once

// Moves every gem that can step towards the centre, one cell along one axis at a time, until
// nothing moves; restarts the slide.
void CollapseBoard();
// Once per game frame: lets the slide run out, independent of the frame rate.
void AdvanceCollapse();
// The end test of the running game type.
bool IsGameOver();
