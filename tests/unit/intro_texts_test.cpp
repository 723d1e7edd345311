// The introductions of Free, Timed and Puzzle Vuvo, measured with the screens' large font: every
// line fits the window's width, and the text ends above the buttons.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "d3dutil/d3dx_font.h"
#include "frontend/screen_texts.h"
#include "platform/win32.h"
#include "state/game_types.h"

namespace {

// The pen's travel over one line, as DrawText lays it out.
int LineWidth(const FontRaster& font, const std::string& line) {
    int width = 0;
    for (unsigned char c : line)
        width += font.glyphs[c].advance;
    return width;
}

TEST(IntroTexts, FitTheWindowAboveTheButtons) {
    FontRaster font;
    ASSERT_TRUE(RasteriseFont("Arial", 20, 600, &font)); // largeFont
    // The 800 × 600 window's client area; the bottom buttons' tops lie 502 pixels down.
    const int width = 800 - WindowFrameWidth, buttonsTop = 502;
    const uint8_t screens[] = {IntroFree, IntroTimed, IntroPuzzle};
    for (uint8_t screen : screens) {
        const IntroTexts* intro = IntroTextsFor(screen);
        ASSERT_NE(intro, nullptr);
        std::istringstream text(std::string(intro->rules) + intro->hint);
        std::string line;
        int lines = 0;
        bool hint = false;
        while (std::getline(text, line)) {
            ++lines;
            EXPECT_LE(LineWidth(font, line), width - 8) << (int)screen << ": " << line;
            hint = hint || line.rfind("HINT: ", 0) == 0;
        }
        EXPECT_TRUE(hint) << (int)screen;
        EXPECT_LE(lines * font.metrics.lineHeight, buttonsTop) << (int)screen;
    }
}

// Daily Vuvo's introduction holds the day and the best of the day: with the widest of both it
// still fits, states the rules and the date, and leaves the best out when none is kept.
TEST(IntroTexts, TheDailyIntroductionFitsAndStatesTheDay) {
    FontRaster font;
    ASSERT_TRUE(RasteriseFont("Arial", 20, 600, &font));
    const int width = 800 - WindowFrameWidth, buttonsTop = 502;
    const std::string text = DailyIntroText("2088-08-28", 2147483647);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LE(LineWidth(font, line), width - 8) << line;
    }
    EXPECT_LE(count * font.metrics.lineHeight, buttonsTop);
    for (const char* part : {"2088-08-28 (UTC)", "10 turns", "every 500 points", "one more turn",
                             "no turn is left", "every gem is gone", "Your best today: 2147483647"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(DailyIntroText("2088-08-28", -1).find("Your best"), std::string::npos);
    // The upload screen shows this game's score as the best when it is better than the kept one.
    EXPECT_EQ(DailyResultText("2026-12-13", 700, 500),
              "Daily Vuvo 2026-12-13\n\nYour score: 700\nYour best today: 700");
    EXPECT_EQ(DailyResultText("2026-12-13", 300, 500),
              "Daily Vuvo 2026-12-13\n\nYour score: 300\nYour best today: 500");
}

} // namespace
