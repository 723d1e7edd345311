#include "shell/run_frame.h"

#include "game/game_state.h"

void RunFrame() {
    D3DEngine* engine = game.engine;
    if (!engine) return;
    engine->BeginFrame(game.camera, game.screenWidth, game.screenHeight);
    engine->EndFrame();
}
