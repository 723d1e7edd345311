#include "frontend/menu.h"

#include <cstdarg>
#include <cstdio>

#include "frontend/menu_draw.h"
#include "state/game_state.h"
#include "game/picking.h"

static const float noWorldFogStart = 8.0f, noWorldFogEnd = 28.0f;

// Worked out once per frame, before the screen is drawn.
static D3DCOLOR screenTextColour = 0xFFFFFFFF;

D3DCOLOR MenuTextColour(bool worldDrawn, int32_t mapId) {
    return worldDrawn && mapId != 1001 ? 0xFF000000 : 0xFFFFFFFF;
}

static bool CursorOnButton(float x, float y, PickKind pick, float hitOffset) {
    const D3DXVECTOR3 none = {0, 0, 0};
    if (pick == QuadPick) return PickQuad(game.media.buttonQuad, none, none).hit != 0;
    TriangleRecord* halves[2] = {&game.media.buttonHitTriangleA, &game.media.buttonHitTriangleB};
    for (TriangleRecord* t : halves) {
        t->position = D3DXVECTOR3{x, y + hitOffset, 0};
        for (int i = 0; i < 3; ++i)
            t->rotation[i] = game.media.buttonQuad.rotation[i];
    }
    return PickTriangle(game.media.buttonHitTriangleA, none, none).hit ||
           PickTriangle(game.media.buttonHitTriangleB, none, none).hit;
}

void DrawButton(uint8_t index, float x, float y, PickKind pick, float hitOffset, bool lit,
                bool yieldToEarlier) {
    game.media.buttonQuad.position = D3DXVECTOR3{x, y, 0};
    game.media.buttonLitQuad.position = D3DXVECTOR3{x, y, 0};
    bool hovered = CursorOnButton(x, y, pick, hitOffset);
    if (hovered && yieldToEarlier && game.menu.hoverButton != NoButton) hovered = false;
    if (hovered) game.menu.hoverButton = index;
    game.process.engine->DrawQuad(hovered || lit ? game.media.buttonLitQuad
                                                 : game.media.buttonQuad);
}

void DrawCaption(float x, float y, const char* text) {
    game.process.engine->PrintText(game.media.smallFont, 0xFFFFFFFF, x, y, "%s", text);
}

void DrawGemIcon(float x, float y) {
    game.media.gemIconQuad.position = D3DXVECTOR3{x, y, 0};
    game.process.engine->DrawQuad(game.media.gemIconQuad);
}

void DrawScreenText(const FontRecord& font, float x, float y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    game.process.engine->PrintTextV(font, screenTextColour, x, y, format, args);
    va_end(args);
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
    screenTextColour = MenuTextColour(worldDrawn, mapId);
    game.menu.hoverButton = NoButton;
    DrawScreen(game.menu.menuScreen);
    engine->SetRenderState(D3DRS_ZENABLE, 1);
    engine->SetRenderState(D3DRS_LIGHTING, 1);
    engine->EndFrame();
}
