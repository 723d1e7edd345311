// The heads-up display: the bar, the markers, score, best score, mode line and frame rate.
#include "game/hud.h"

#include "state/game_state.h"
#include "game/score.h"

static const uint32_t white = 0xFFFFFFFF;

// The frame rate is black over the bright worlds and white over the night world (map 1001). With
// no world drawn behind it the frame is black, so it is white too.
static uint32_t FpsTextColour() {
    return white;
}

static void DrawModeLine(D3DEngine* engine) {
    const ScoreState& s = game.play.scoreState;
    switch (game.play.gameType) {
    case FreeVuvo:
        engine->PrintText(game.media.largeFont, white, 0.41f, 0.02f, "Turns: %i", s.modeCounter);
        break;
    case TimedVuvo:
        engine->PrintText(game.media.largeFont, white, 0.41f, 0.02f, "Free Vuvo Left: %i",
                          s.modeCounter);
        break;
    case ShipVuvo:
        engine->PrintText(game.media.largeFont, white, 0.41f, 0.02f, "Vuvo Missed: %i/%i",
                          10 - s.modeCounter, 10);
        engine->PrintText(game.media.largeFont, white, 0.63f, 0.02f, "Power Up: %s(%i)",
                          PowerUpName(game.play.powerUp), game.play.powerUpShots);
        break;
    case PuzzleVuvo: {
        static const char* const goals[4] = {
            "To win, keep 4 Blue gems!", "To win, keep 4 Red gems!", "To win, keep 4 Yellow gems!",
            "To win, keep 4 Green gems!"};
        engine->PrintText(game.media.largeFont, white, 0.41f, 0.02f, "%s",
                          goals[game.play.puzzleColour & 3]);
        break;
    }
    default: break; // Dadover Ovod has no mode line
    }
}

void DrawHud() {
    D3DEngine* engine = game.process.engine;
    engine->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    engine->DrawQuad(game.media.hudBarQuad);

    int bars = game.play.gameType == ShipVuvo ? 3 : 2;
    float x = -2.749f;
    for (int i = 0; i < bars; ++i) {
        x += 1.096f;
        if (i == 2) x += 0.14f;
        game.media.hudMarkerQuad.position = D3DXVECTOR3{x, 1.79f, 0};
        engine->DrawQuad(game.media.hudMarkerQuad);
    }

    engine->SetRenderState(D3DRS_LIGHTING, 0);
    const ScoreState& s = game.play.scoreState;
    if (s.shownScore == s.score)
        engine->PrintText(game.media.largeFont, white, 0.01f, 0.02f, "Score: %i", s.score);
    else
        engine->PrintText(game.media.largeFont, white, 0.01f, 0.02f, "Score: %i+%i", s.shownScore,
                          s.score - s.shownScore);
    engine->PrintText(game.media.largeFont, white, 0.2149f, 0.02f, "Top: %i",
                      game.menu.scoreTable.scores[0]);
    DrawModeLine(engine);
    engine->PrintText(game.media.smallFont, FpsTextColour(), 0.015f, 0.9f, "FPS: %i",
                      MotionFramesPerSecond());
    engine->SetRenderState(D3DRS_LIGHTING, 1);
    engine->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}
