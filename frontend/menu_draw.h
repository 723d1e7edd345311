// The pieces every menu screen is drawn from (menu_draw.cpp), and the screens themselves, for
// DrawMenu.
#pragma once
#include <cstdint>

#include "state/game_types.h"

#include "platform/d3d9.h"
#include "render/font.h"

enum PickKind : uint8_t { QuadPick, TrianglePick };

// Every button is 1.5 × 0.4 world units, its lower-left corner at its place.
constexpr float ButtonWidth = 1.5f, ButtonHeight = 0.4f;

// Places button `index` with its lower-left corner at (x, y), takes it as hovered when the cursor
// is on it and draws it lit when hovered or when `lit` (an option's current value). The hit area
// is the picture itself; where two pictures overlap, the one drawn later covers the other, and
// it takes the hover too, so the button the player sees is the button the click lands on.
void DrawButton(uint8_t index, float x, float y, PickKind pick, bool lit = false);
// Buttons whose pictures overlap, drawn in this order. The topmost picture under the cursor (the
// one drawn last) is the one hovered and the only one drawn lit.
struct ButtonPlace {
    uint8_t index;
    float x, y;
};
void DrawOverlappingButtons(const ButtonPlace* places, int count, PickKind pick);
// Button captions: small font, always white.
void DrawCaption(float x, float y, const char* text);
void DrawGemIcon(float x, float y);
// The colour of this frame's screen texts; DrawMenu sets it before the screen is drawn.
void SetScreenTextColour(D3DCOLOR colour);
// Headings, messages and long texts, in this frame's screen text colour.
void DrawScreenText(const FontRecord& font, float x, float y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// screens_title.cpp
void DrawTitle(bool morePage);
void DrawHelpAbout();
void DrawIntro(MenuScreen screen);
void DrawDailyIntro();
void DrawOptions();
// screens_game.cpp
void DrawPause();
void DrawEnterInitials();
void DrawUploadScore();
void DrawHighScores();
