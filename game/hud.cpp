// The heads-up display: the bar, the markers, score, best score, mode line and frame rate.
#include "game/hud.h"

#include <cstdio>

#include "game/daily_game.h"
#include "game/mode_end.h"
#include "game/score.h"
#include "platform/clock.h"
#include "state/game_state.h"
#include "world/world.h"

static const uint32_t white = 0xFFFFFFFF;

// The frame rate follows the menus' rule: black over a drawn world, white over map 1001 or
// over the black of no world. Zozo Zara draws its deck even with backgrounds off.
static uint32_t FpsTextColour() {
    const bool worldDrawn =
        (game.options.renderBackground || game.play.gameType == ShipVuvo) && game.world.objects;
    return WorldTextColour(worldDrawn, game.world.mapId);
}

std::string ModeLineText() {
    if (IsOutcomeDecided()) return OutcomeText(game.play.outcome);
    const ScoreState& s = game.play.scoreState;
    char text[64];
    switch (game.play.gameType) {
    case FreeVuvo:
    case DailyVuvo: snprintf(text, sizeof text, "Turns: %i", s.modeCounter); break;
    case TimedVuvo: snprintf(text, sizeof text, "Free Vuvo Left: %i", s.modeCounter); break;
    case ShipVuvo: snprintf(text, sizeof text, "Vuvo Missed: %i/%i", 10 - s.modeCounter, 10); break;
    case PuzzleVuvo: {
        static const char* const colours[4] = {"Blue", "Red", "Yellow", "Green"};
        snprintf(text, sizeof text, "To win, keep %i %s gems!", puzzleKeep,
                 colours[game.play.puzzleColour & 3]);
        break;
    }
    default: return ""; // Dadover Ovod has no mode line
    }
    return text;
}

std::string SecondLineText() {
    char text[64];
    switch (game.play.gameType) {
    case TimedVuvo: {
        if (IsOutcomeDecided()) return "";
        // Rounded up to the tenth, so "Time: 0.0" never shows while time is left.
        uint32_t tenths = (TimedMillisecondsLeft() + 99) / 100;
        snprintf(text, sizeof text, "Time: %i.%i", (int)(tenths / 10), (int)(tenths % 10));
        return text;
    }
    case ShipVuvo:
        if (IsOutcomeDecided()) return ""; // "Ten gems got away!" needs the room
        snprintf(text, sizeof text, "Power Up: %s(%i)", PowerUpName(game.play.powerUp),
                 game.play.powerUpShots);
        return text;
    case DailyVuvo: return FormatDay(game.daily.day); // whose board this is
    default: return "";
    }
}

// The best score the bar shows: the table's best, or in the daily game the best of the day.
static int32_t TopScore() {
    if (game.play.gameType != DailyVuvo) return game.menu.scoreTable.scores[0];
    return game.daily.best < 0 ? 0 : game.daily.best;
}

static void DrawModeLine(D3DEngine* engine) {
    std::string line = ModeLineText();
    if (!line.empty())
        engine->PrintText(game.media.largeFont, white, 0.41f, 0.02f, "%s", line.c_str());
    // Timed Vuvo's clock stands clear of its longer gem count.
    float x = game.play.gameType == TimedVuvo ? 0.7f : 0.63f;
    std::string second = SecondLineText();
    if (!second.empty())
        engine->PrintText(game.media.largeFont, white, x, 0.02f, "%s", second.c_str());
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
    engine->PrintText(game.media.largeFont, white, 0.2149f, 0.02f, "Top: %i", TopScore());
    DrawModeLine(engine);
    engine->PrintText(game.media.smallFont, FpsTextColour(), 0.015f, 0.9f, "FPS: %i",
                      MotionFramesPerSecond());
    DrawSettingsNotice();
    engine->SetRenderState(D3DRS_LIGHTING, 1);
    engine->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}

void DrawSettingsNotice() {
    const GameState& g = game;
    if (!g.settings.noticeShown || !g.process.engine) return;
    if (ClockReached(timeGetTime(), g.settings.noticeUntil)) {
        game.settings.noticeShown = 0;
        return;
    }
    // The corner opposite the frame rate's, clear of the bar at the top.
    g.process.engine->PrintText(g.media.smallFont, FpsTextColour(), 0.86f, 0.9f, "%s",
                                g.settings.soundOn ? "Sound on" : "Sound off");
}
