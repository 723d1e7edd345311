// The screens that lead into a game: the two title pages, help and about, the introductions and
// the options.
#include "frontend/menu_draw.h"
#include "frontend/screen_texts.h"
#include "game/daily_game.h"
#include "persist/options.h"
#include "state/game_state.h"

struct Caption {
    float x, y;
    const char* text;
};

// The title pages: five buttons in a column, captions per page in button order.
static const Caption titleCaptions[5] = {
    {0.444f, 0.209f, "Dadover Ovod"}, {0.459f, 0.299f, "Free Vuvo"}, {0.452f, 0.391f, "Timed Vuvo"},
    {0.475f, 0.48f, "More..."},       {0.459f, 0.572f, "Quit Game"},
};
static const Caption titleMoreCaptions[5] = {
    {0.449f, 0.209f, "Zozo Zara"},
    {0.444f, 0.299f, "Puzzle Vuvo"},
    {0.409f, 0.391f, "Help / About / Options"},
    {0.449f, 0.48f, "High Score"},
    {0.475f, 0.572f, "...Back"},
};
// The second page has room below its five buttons for a sixth, the daily game.
static const Caption dailyCaption = {0.452f, 0.664f, "Daily Vuvo"};

void DrawTitle(bool morePage) {
    for (int i = 0; i < 4; ++i) {
        DrawGemIcon(-0.75f, 0.77f - 0.399f * i);
        DrawGemIcon(0.4549f, 0.77f - 0.399f * i);
    }
    DrawScreenText(game.media.largeFont, 0.005f, 0.845f, "Vexalith");
    DrawScreenText(game.media.smallFont, 0.005f, 0.88f, "v.%s\n%s", gameVersion, makerNotice);
    for (uint8_t i = 0; i < 5; ++i)
        DrawButton(i, -0.75f, 0.9f - 0.4f * i, QuadPick);
    const Caption* captions = morePage ? titleMoreCaptions : titleCaptions;
    for (int i = 0; i < 5; ++i)
        DrawCaption(captions[i].x, captions[i].y, captions[i].text);
    if (morePage) {
        DrawGemIcon(-0.75f, 0.77f - 0.399f * 4);
        DrawGemIcon(0.4549f, 0.77f - 0.399f * 4);
        DrawButton(5, -0.75f, 0.9f - 0.4f * 5, QuadPick);
        DrawCaption(dailyCaption.x, dailyCaption.y, dailyCaption.text);
    }
}

// HelpAbout, the introductions and Options share their two bottom buttons.
static void DrawBottomButtons() {
    DrawButton(0, -2.64f, -2.04f, TrianglePick);
    DrawButton(1, 1.141f, -2.04f, TrianglePick);
}

void DrawHelpAbout() {
    DrawBottomButtons();
    DrawCaption(0.132f, 0.875f, "Back");
    DrawCaption(0.805f, 0.875f, "Options");
    DrawScreenText(game.media.largeFont, 0, 0, "%s%s%s", helpTexts[0], helpTexts[1], helpTexts[2]);
    DrawScreenText(game.media.largeFont, 0.005f, 0.434f, "About:\nVexalith\nVersion: %s",
                   gameVersion);
    DrawScreenText(game.media.smallFont, 0.005f, 0.53f, "%s", creditsText);
    // Below the credits and above the buttons there is room for the keys.
    DrawScreenText(game.media.smallFont, 0.005f, 0.66f, "%s", keysHelpTexts[0]);
    DrawScreenText(game.media.smallFont, 0.52f, 0.66f, "%s", keysHelpTexts[1]);
}

void DrawIntro(MenuScreen screen) {
    DrawBottomButtons();
    DrawCaption(0.81f, 0.875f, "Play!");
    DrawCaption(0.132f, 0.875f, "Back");
    if (const IntroTexts* intro = IntroTextsFor(screen))
        DrawScreenText(game.media.largeFont, 0, 0, "%s%s", intro->rules, intro->hint);
}

void DrawDailyIntro() {
    DrawBottomButtons();
    // Between "Back" and "Play!": the day's table in the browser.
    DrawButton(2, -0.75f, -2.04f, TrianglePick);
    DrawCaption(0.81f, 0.875f, "Play!");
    DrawCaption(0.132f, 0.875f, "Back");
    DrawCaption(0.437f, 0.875f, "Today's table");
    // The date is today's in every frame, so the screen never shows a day "Play!" would not deal;
    // the best was read when the screen was entered, and belongs to that day only.
    const Day today = TodayUtc();
    const bool bestOfToday = DayNumber(today) == DayNumber(game.daily.day);
    DrawScreenText(game.media.largeFont, 0, 0, "%s",
                   DailyIntroText(FormatDay(today), bestOfToday ? game.daily.best : -1).c_str());
}

static const Caption optionCaptions[5] = {
    {0.135f, 0.08f, "High"}, {0.125f, 0.169f, "Medium"}, {0.14f, 0.264f, "Low"},
    {0.145f, 0.444f, "On"},  {0.145f, 0.535f, "Off"},
};

void DrawOptions() {
    DrawBottomButtons();
    static const float icons[6][2] = {{-2.64f, 1.31f},    {-2.64f, 0.911f}, {-1.4351f, 1.31f},
                                      {-1.4351f, 0.911f}, {-2.64f, -0.29f}, {-1.4351f, -0.29f}};
    for (const auto& icon : icons)
        DrawGemIcon(icon[0], icon[1]);
    // The buttons of the current values stay lit, so the screen shows the settings.
    for (uint8_t i = 0; i < 3; ++i)
        DrawButton(2 + i, -2.64f, 1.45f - 0.4f * i, QuadPick,
                   game.options.particleLevel == OfferedParticleLevels[i]);
    DrawButton(5, -2.64f, -0.15f, QuadPick, game.options.renderBackground != 0);
    DrawButton(6, -2.64f, -0.55f, QuadPick, game.options.renderBackground == 0);

    DrawCaption(0.135f, 0.875f, "Save");
    DrawCaption(0.805f, 0.875f, "Cancel");
    DrawScreenText(game.media.largeFont, 0.085f, 0.025f, "Particle Level");
    DrawScreenText(game.media.largeFont, 0.054f, 0.389f, "Render Background");
    for (const Caption& c : optionCaptions)
        DrawCaption(c.x, c.y, c.text);
}
