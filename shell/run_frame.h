// One frame of the idle loop: the menus or the running game.
#pragma once

void RunFrame();
