// The game's own frame, as the idle loop runs it while no menu is shown. Depends on the board,
// the collapse, the score rules, the HUD, the score tables and the background world.
#include "game/frame.h"

#include <cmath>

#include "game/board_draw.h"
#include "game/collapse.h"
#include "game/daily_game.h"
#include "game/hud.h"
#include "game/mode_end.h"
#include "game/score.h"
#include "game/ship_mode.h"
#include "audio/sound_requests.h"
#include "particles/particles.h"
#include "persist/score_table.h"
#include "platform/clock.h"
#include "state/game_state.h"
#include "world/world.h"

// The end of a board game: the menus take over. True when nothing more is drawn this turn.
static bool EndGame() {
    // Nothing of the finished game stays on screen, and the menus get a new background world.
    ResetAllParticles();
    if (game.play.gameType == ShipVuvo) StopSound(SeaLoopSound, SeaLoopTag); // the sea falls quiet
    ChooseRandomWorld();
    // The daily game keeps its own best of the day and never enters the high-score tables.
    if (game.play.gameType == DailyVuvo) {
        FinishDailyRun();
    } else if (Qualifies(game.play.scoreState.score)) {
        game.menu.scoreInitials[0] = '_';
        game.menu.scoreInitials[1] = 0;
        game.menu.scoreInitialsLength = 0;
        game.menu.menuScreen = EnterInitials;
        return true;
    }
    // This last frame is still drawn, so the final bursts play once.
    game.menu.menuScreen = UploadScore;
    game.menu.uploadStatus = 0;
    return false;
}

void RunGameFrame() {
    D3DEngine* engine = game.process.engine;
    DecideOutcome(); // the Timed Vuvo clock runs out between clicks
    if (IsGameOver() && EndGame()) return;

    UpdateShownScore();
    AdvanceCollapse();
    engine->BeginFrame(game.process.camera, game.options.screenWidth, game.options.screenHeight);
    engine->SetRenderState(D3DRS_FOGSTART, FloatBits(game.world.fogStart));
    engine->SetRenderState(D3DRS_FOGEND, FloatBits(game.world.fogEnd));
    engine->SetRenderState(D3DRS_AMBIENT, 0x007F7F7F);
    if (game.play.gameType != ShipVuvo) {
        engine->DisableLight(0);
        engine->DisableLight(1);
    }
    // Zozo Zara always shows its deck; the board games only with backgrounds on. The world
    // leaves its last object's fog switch and colour set for the gems.
    if (game.options.renderBackground || game.play.gameType == ShipVuvo)
        DrawWorld(0, -3.89f, 0, 0, 0, 0, engine);

    engine->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    engine->SetRenderState(D3DRS_FOGSTART, FloatBits(9.0f));
    engine->SetRenderState(D3DRS_FOGEND, FloatBits(19.0f));
    engine->SetDirectionalLight(0, 1, 1, 1, 0, 1, 0);
    engine->SetDirectionalLight(1, 1, 1, 1, 1, 0, 0);
    engine->SetDirectionalLight(2, 1, 1, 1, -1, 0, 0);

    if (game.play.gameType == ShipVuvo) {
        // The light circles the scene about every 7.2 s.
        float s = std::sin((float)timeGetTime() / 1150.0f);
        float c = std::cos((float)timeGetTime() / 1150.0f);
        engine->SetDirectionalLight(1, 1, 1, 1, c, s, 0);
        engine->SetRenderState(D3DRS_FOGENABLE, 0);
        game.input.hoverCell[0] = game.input.hoverCell[1] = game.input.hoverCell[2] = -1;
        for (uint8_t& drawn : game.keys.gemDrawn)
            drawn = 0;
    } else {
        DrawBoard();
    }
    // Everything that flies moves and is drawn here, with the cannon mode's hit and expiry rules.
    UpdateAndDrawParticles(ProjectileHit, ParticleExpired);
    DrawHud();
    engine->EndFrame();
    // The keyboard pointer takes its next step against what this frame showed.
    game.keys.drawnScreen = None;
    game.keys.drawnSinceStep = 1;
}
