// The menu frame: fog, lights and camera for the screens, then the current screen's drawing.
#include "frontend/menu.h"

#include "frontend/menu_draw.h"
#include "game/hud.h"
#include "state/game_state.h"
#include "world/world.h"

static void DrawScreen(MenuScreen screen) {
    switch (screen) {
    case Title: DrawTitle(false); break;
    case TitleMore: DrawTitle(true); break;
    case HighScores: DrawHighScores(); break;
    case EnterInitials: DrawEnterInitials(); break;
    case Pause: DrawPause(); break;
    case HelpAbout: DrawHelpAbout(); break;
    case IntroClassic:
    case IntroFree:
    case IntroPuzzle:
    case IntroTimed:
    case IntroShip: DrawIntro(screen); break;
    case IntroDaily: DrawDailyIntro(); break;
    case UploadScore: DrawUploadScore(); break;
    case Options: DrawOptions(); break;
    default: break; // a number that names no screen draws nothing
    }
}

void DrawMenu() {
    D3DEngine* engine = game.process.engine;
    if (!engine) return;
    engine->DisableLight(0);
    engine->DisableLight(1);
    engine->BeginFrame(game.process.camera, game.options.screenWidth, game.options.screenHeight);
    // The world's fog range is set before its objects set their own; without objects it holds
    // for the buttons (8 to 28 with backgrounds off leaves them clear at distance 5).
    engine->SetRenderState(D3DRS_FOGSTART, FloatBits(game.world.fogStart));
    engine->SetRenderState(D3DRS_FOGEND, FloatBits(game.world.fogEnd));
    engine->SetRenderState(D3DRS_AMBIENT, 0x7F7F7F);
    if (game.options.renderBackground) DrawWorld(0, -3.89f, 0, 0, 0, 0, engine);
    // Headings and messages are black over a world; with no objects nothing stands behind them.
    const bool worldDrawn = game.options.renderBackground && game.world.objects;

    // No depth from here on: what is drawn later covers what was drawn earlier.
    engine->SetRenderState(D3DRS_ZENABLE, 0);
    engine->SetRenderState(D3DRS_LIGHTING, 0);
    SetScreenTextColour(WorldTextColour(worldDrawn, game.world.mapId));
    game.menu.hoverButton = NoButton;
    game.keys.buttonCount = 0;
    DrawScreen(game.menu.menuScreen);
    DrawSettingsNotice();
    game.keys.drawnScreen = game.menu.menuScreen;
    game.keys.drawnSinceStep = 1;
    engine->SetRenderState(D3DRS_ZENABLE, 1);
    engine->SetRenderState(D3DRS_LIGHTING, 1);
    engine->EndFrame();
}
