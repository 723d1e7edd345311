// The menu frame: fog, lights and camera for the screens, then the current screen's drawing.
#include "frontend/menu.h"

#include "frontend/menu_draw.h"
#include "state/game_state.h"

static const float noWorldFogStart = 8.0f, noWorldFogEnd = 28.0f;

D3DCOLOR MenuTextColour(bool worldDrawn, int32_t mapId) {
    return worldDrawn && mapId != 1001 ? 0xFF000000 : 0xFFFFFFFF;
}

static void DrawScreen(uint8_t screen) {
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
    // The world's fog range holds for the whole menu frame. Until worlds exist it is the range
    // of a background without a world, 8 to 28, which leaves the buttons at distance 5 clear.
    engine->SetRenderState(D3DRS_FOGSTART, FloatBits(noWorldFogStart));
    engine->SetRenderState(D3DRS_FOGEND, FloatBits(noWorldFogEnd));
    engine->SetRenderState(D3DRS_AMBIENT, 0x7F7F7F);
    // With "Render Background" on, the world is drawn here, moved down by 3.89 (DrawWorld).
    bool worldDrawn = false;
    int32_t mapId = 0;

    // No depth from here on: what is drawn later covers what was drawn earlier.
    engine->SetRenderState(D3DRS_ZENABLE, 0);
    engine->SetRenderState(D3DRS_LIGHTING, 0);
    SetScreenTextColour(MenuTextColour(worldDrawn, mapId));
    game.menu.hoverButton = NoButton;
    game.keys.buttonCount = 0;
    DrawScreen(game.menu.menuScreen);
    game.keys.drawnScreen = game.menu.menuScreen;
    game.keys.drawnSinceStep = 1;
    engine->SetRenderState(D3DRS_ZENABLE, 1);
    engine->SetRenderState(D3DRS_LIGHTING, 1);
    engine->EndFrame();
}
