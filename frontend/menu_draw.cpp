// The pieces every menu screen is drawn from: buttons that find the cursor while they are drawn,
// captions, the gem icon and the screen texts in this frame's colour.
#include "frontend/menu_draw.h"

#include <cstdarg>

#include "frontend/button_numbers.h"
#include "game/picking.h"
#include "state/game_state.h"

// Worked out once per frame by DrawMenu, before the screen is drawn.
void SetScreenTextColour(D3DCOLOR colour) {
    // Every DrawScreenText call reads this value until the next frame stores a new one.
    game.menu.screenTextColour = colour;
}

// Moves the shared button quad to (x, y) and picks it. With TrianglePick, two hit triangles take
// the quad's place and rotation, and a hit on either one counts. The quad is left at (x, y).
static bool CursorOnButton(float x, float y, PickKind pick) {
    const D3DXVECTOR3 none = {0, 0, 0};
    game.media.buttonQuad.position = D3DXVECTOR3{x, y, 0};
    if (pick == QuadPick) return PickQuad(game.media.buttonQuad, none, none).hit != 0;
    TriangleRecord* halves[2] = {&game.media.buttonHitTriangleA, &game.media.buttonHitTriangleB};
    // Copying the quad's rotation keeps both halves over the same picture the quad covers.
    for (TriangleRecord* t : halves) {
        t->position = D3DXVECTOR3{x, y, 0};
        for (int i = 0; i < 3; ++i)
            t->rotation[i] = game.media.buttonQuad.rotation[i];
    }
    return PickTriangle(game.media.buttonHitTriangleA, none, none).hit ||
           PickTriangle(game.media.buttonHitTriangleB, none, none).hit;
}

// The button's hit area as the keyboard pointer aims at it: the picture's rectangle.
static void RecordButtonTarget(uint8_t index, float left, float bottom) {
    KeyPointerState& keys = game.keys;
    // A button past MaxButtonTargets is still drawn and can still be hovered, but the key pointer
    // cannot aim at it.
    if (keys.buttonCount >= MaxButtonTargets) return;
    keys.buttons[keys.buttonCount++] =
        ButtonTarget{index, left, bottom, left + ButtonWidth, bottom + ButtonHeight};
}

void DrawButton(uint8_t index, float x, float y, PickKind pick, bool lit) {
    game.media.buttonQuad.position = D3DXVECTOR3{x, y, 0};
    game.media.buttonLitQuad.position = D3DXVECTOR3{x, y, 0};
    bool hovered = CursorOnButton(x, y, pick);
    RecordButtonTarget(index, x, y);
    // DrawMenu resets the hover to NoButton before each screen, so the last hovered button drawn
    // this frame wins.
    if (hovered) game.menu.hoverButton = index;
    game.process.engine->DrawQuad(hovered || lit ? game.media.buttonLitQuad
                                                 : game.media.buttonQuad);
}

void DrawOverlappingButtons(const ButtonPlace* places, int count, PickKind pick) {
    // The first pass keeps the last listed place under the cursor, which is the picture drawn on
    // top. If none is hit, the hover is left as it was.
    uint8_t top = NoButton;
    for (int i = 0; i < count; ++i)
        if (CursorOnButton(places[i].x, places[i].y, pick)) top = places[i].index;
    for (int i = 0; i < count; ++i) {
        const ButtonPlace& b = places[i];
        game.media.buttonQuad.position = D3DXVECTOR3{b.x, b.y, 0};
        game.media.buttonLitQuad.position = D3DXVECTOR3{b.x, b.y, 0};
        RecordButtonTarget(b.index, b.x, b.y);
        if (b.index == top) game.menu.hoverButton = b.index;
        game.process.engine->DrawQuad(b.index == top ? game.media.buttonLitQuad
                                                     : game.media.buttonQuad);
    }
}

void DrawCaption(float x, float y, const char* text) {
    // Passing the text through "%s" keeps any percent signs in it from being read as a format.
    game.process.engine->PrintText(game.media.smallFont, 0xFFFFFFFF, x, y, "%s", text);
}

void DrawGemIcon(float x, float y) {
    game.media.gemIconQuad.position = D3DXVECTOR3{x, y, 0};
    game.process.engine->DrawQuad(game.media.gemIconQuad);
}

void DrawScreenText(const FontRecord& font, float x, float y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The caller's arguments go on as a va_list; the header's printf attribute checks them against
    // the format.
    game.process.engine->PrintTextV(font, game.menu.screenTextColour, x, y, format, args);
    va_end(args);
}
