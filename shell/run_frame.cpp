// The frame driver of the idle loop: a menu screen draws the whole frame, otherwise the running
// game does. Depends on the front end and the game frame.
#include "shell/run_frame.h"

#include "frontend/menu.h"
#include "game/frame.h"
#include "state/game_state.h"

void RunFrame() {
    if (!game.process.engine) return;
    if (game.play.gameType == ShipVuvo) game.play.zoom = 0;
    if (game.menu.menuScreen != None) {
        DrawMenu(); // the menu screen draws the whole frame itself
        return;
    }
    RunGameFrame();
}
