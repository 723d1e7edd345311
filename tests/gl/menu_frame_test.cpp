// Menu frames on a real offscreen context: the button under the cursor is the hovered one and is
// drawn lit, the high-score buttons take clicks where they are seen, option buttons show the
// current values, and texts stay readable with no world behind them. Also a screenshot of every
// screen.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "frontend/menu.h"
#include "game/daily_game.h"
#include "state/game_state.h"
#include "shell/startup_resources.h"
#include "tests/resource_fixtures.h"
#include "tests/test_support.h"
#include "world/world.h"

namespace {

const int screenW = 800, screenH = 600;
// The back buffer drawn into: the options' size, or the client area of a window of that outer
// size, as in the game.
int drawnW = screenW, drawnH = screenH;

// Where a point of the z = 0 plane lands in the window: camera at (0, 0, -5) looking at the
// origin, 45-degree vertical field of view, the options' 800 × 600 aspect.
struct Pixel {
    int x, y;
};
Pixel Project(float x, float y) {
    const float ys = 1.0f / std::tan(0.7853982f / 2), xs = ys * screenH / screenW;
    return {(int)std::lround((1 + x * xs / 5) * drawnW / 2),
            (int)std::lround((1 - y * ys / 5) * drawnH / 2)};
}

// The cursor that makes the pick ray (10 pixels below the cursor) pass through (x, y).
Pixel CursorFor(float x, float y) {
    Pixel p = Project(x, y);
    return {p.x, p.y - 10};
}

struct Button {
    float x, y;
};

struct MenuFrame : ProcessTest {
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    GlWindow* gl = nullptr;

    // Our own pictures make lit and normal easy to tell apart: blue normal, orange lit.
    void UseFixturePictures() {
        std::filesystem::create_directories("demo_data/3");
        WriteFile("demo_data/3/Button1.bmp", fixtures::ButtonBitmap(64, 16, 0x3060C0));
        WriteFile("demo_data/3/Button2.bmp", fixtures::ButtonBitmap(64, 16, 0xE0A020));
        WriteFile("demo_data/3/Gem1.bmp", fixtures::ButtonBitmap(16, 16, 0x20C040));
    }
    // The game's own pictures, for screenshots.
    void UseGamePictures() {
        std::filesystem::create_directories("demo_data");
        std::filesystem::copy(GameDir() + "/demo_data/3", "demo_data/3");
    }

    // A fresh game record on a new window. gameWindow: the window takes the options as its outer
    // size, as the game's does.
    void Start(bool gameWindow = false) {
        game = GameState();
        drawnW = gameWindow ? screenW - WindowFrameWidth : screenW;
        drawnH = gameWindow ? screenH - WindowFrameHeight : screenH;
        gl = new GlWindow(drawnW, drawnH);
        ASSERT_TRUE(gl->Ready());
        game.process.engine = &gl->engine;
        game.process.hWnd = gl->hwnd;
        game.media.smallFont = gl->engine.D3D_LoadFont(15, 600, screenW, screenH, "Arial");
        game.media.largeFont = gl->engine.D3D_LoadFont(20, 600, screenW, screenH, "Arial");
        CreateQuads();
        ASSERT_NE(game.media.buttonQuad.g_pVB, nullptr);
        // Fog is on from start-up, as in the game: the menu must set a range that spares it.
        gl->engine.SetRenderState(D3DRS_FOGENABLE, 1);
        gl->engine.SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        gl->engine.SetRenderState(D3DRS_FOGCOLOR, 0x007FFFFF);
    }
    void TearDown() override {
        SetTestCursor(false);
        if (!gl) return;
        DeleteQuads();
        game.media.smallFont = D3D_DestroyFont(game.media.smallFont);
        game.media.largeFont = D3D_DestroyFont(game.media.largeFont);
        game.process.engine = nullptr;
        DestroyWindow(gl->hwnd);
        delete gl;
    }

    void Frame(Pixel cursor) {
        SetTestCursor(true, cursor.x, cursor.y);
        DrawMenu();
    }
    // A button is lit when a point of its body, left of any caption, shows the orange picture.
    bool Lit(Button b, float up = 0.2f) {
        Pixel p = Project(b.x + 0.1f, b.y + up);
        uint32_t c = gl->Pixel(p.x, p.y);
        int r = (c >> 16) & 0xFF, blue = c & 0xFF;
        EXPECT_TRUE(r > 40 || blue > 40) << "no button at " << p.x << "," << p.y;
        return r > blue;
    }
    std::set<int> LitButtons(const Button* buttons, int count) {
        std::set<int> lit;
        for (int i = 0; i < count; ++i)
            if (Lit(buttons[i])) lit.insert(i);
        return lit;
    }
};

const Button titleButtons[6] = {{-0.75f, 0.9f},  {-0.75f, 0.5f},  {-0.75f, 0.1f},
                                {-0.75f, -0.3f}, {-0.75f, -0.7f}, {-0.75f, -1.1f}};
const Pixel away = {700, 40};

TEST_F(MenuFrame, TheButtonUnderTheCursorIsHoveredAndLit) {
    UseFixturePictures();
    Start();
    for (uint8_t screen : {Title, TitleMore}) {
        game.menu.menuScreen = (MenuScreen)screen;
        // The second page has a sixth button below the five, for the daily game.
        const int count = screen == TitleMore ? 6 : 5;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(testing::Message() << "screen " << (int)screen << " button " << i);
            // The cursor on the middle of the picture.
            Frame(Project(titleButtons[i].x + 0.75f, titleButtons[i].y + 0.2f));
            EXPECT_EQ(game.menu.hoverButton, i);
            EXPECT_EQ(LitButtons(titleButtons, count), std::set<int>{i});
        }
        Frame(away);
        EXPECT_EQ(game.menu.hoverButton, NoButton);
        EXPECT_EQ(LitButtons(titleButtons, count), std::set<int>{});
    }
    game.menu.menuScreen = Title; // the first page keeps its five
    Frame(Project(titleButtons[5].x + 0.75f, titleButtons[5].y + 0.2f));
    EXPECT_EQ(game.menu.hoverButton, NoButton);
    // The daily introduction's third button, between "Back" and "Play!": the day's table.
    game.menu.menuScreen = IntroDaily;
    Frame(Project(0, -1.84f));
    EXPECT_EQ(game.menu.hoverButton, 2);
    EXPECT_TRUE(Lit({-0.75f, -2.04f}));
    EXPECT_FALSE(Lit({1.141f, -2.04f}));
    // Screens with the triangle pick: the pause menu and an introduction's "Play!".
    game.menu.menuScreen = Pause;
    Frame(Project(0, 0.7f));
    EXPECT_EQ(game.menu.hoverButton, 1);
    EXPECT_TRUE(Lit({-0.75f, 0.5f}));
    EXPECT_FALSE(Lit({-0.75f, 0.9f}));
    game.menu.menuScreen = IntroPuzzle;
    Frame(Project(1.141f + 0.75f, -1.84f));
    EXPECT_EQ(game.menu.hoverButton, 1);
    EXPECT_TRUE(Lit({1.141f, -2.04f}));
    Frame(Project(0, -1.84f)); // between the two
    EXPECT_EQ(game.menu.hoverButton, NoButton);
}

// The high-score screen's buttons take the clicks on their pictures. Where two pictures overlap
// (the two rows, and "Internet High Score" over the first tab) the one drawn later covers the
// other, and it alone is hovered and lit. In a window of the options' size and in the smaller
// client area of the game's window.
TEST_F(MenuFrame, HighScoreButtonsTakeTheClicksWhereTheyAreSeen) {
    UseFixturePictures();
    const Button tabs[7] = {{-2.649f, -1.749f}, {-0.759f, -1.749f}, {1.131f, -1.749f},
                            {-2.649f, -2.049f}, {-0.759f, -2.049f}, {1.131f, -2.049f},
                            {-2.649f, -1.449f}};
    const struct {
        float x, y; // where the pick ray meets the plane
        int hover;
    } cases[] = {
        {-1.9f, -1.55f, 0},        {0.0f, -1.55f, 1},         {1.9f, -1.55f, 2},
        {-1.9f, -1.48f, 0}, // just below "Internet High Score"
        {-1.9f, -1.70f, 3}, // the rows overlap: the second is on top
        {0.0f, -1.70f, 4},         {1.9f, -1.85f, 5},         {-1.9f, -2.02f, 3},
        {-1.9f, -1.42f, 6}, // overlaps the first tab, on top
        {-1.9f, -1.08f, 6}, // the top of its picture
        {-1.9f, -1.02f, NoButton}, {-1.9f, -2.08f, NoButton}, {-1.9f, 0.5f, NoButton},
    };
    for (bool gameWindow : {false, true}) {
        Start(gameWindow);
        game.menu.menuScreen = HighScores;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (gameWindow ? " game" : ""));
            Frame(CursorFor(c.x, c.y));
            EXPECT_EQ(game.menu.hoverButton, c.hover);
            // 0.2 up each picture is covered by no later button.
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(Lit(tabs[i]), i == c.hover) << "button " << i;
        }
        TearDown();
        gl = nullptr;
    }
}

TEST_F(MenuFrame, OptionButtonsShowTheCurrentValues) {
    UseFixturePictures();
    Start();
    game.menu.menuScreen = Options;
    const Button options[7] = {{-2.64f, -2.04f}, {1.141f, -2.04f}, {-2.64f, 1.45f}, {-2.64f, 1.05f},
                               {-2.64f, 0.65f},  {-2.64f, -0.15f}, {-2.64f, -0.55f}};
    const struct {
        int32_t particleLevel;
        uint8_t renderBackground;
        Pixel cursor;
        int hover;
        std::set<int> lit;
    } cases[] = {
        {1000, 0, away, NoButton, {3, 6}},
        {2000, 1, away, NoButton, {2, 5}},
        {500, 1, away, NoButton, {4, 5}},
        {777, 1, away, NoButton, {5}}, // an edited file's value lights no level
        {1000, 0, Project(-2.64f + 0.75f, 1.65f), 2, {2, 3, 6}},
        {1000, 0, Project(-2.64f + 0.75f, -0.35f), 6, {3, 6}},
        {1000, 0, Project(-2.64f + 0.75f, -1.84f), 0, {0, 3, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.particleLevel << " " << (int)c.renderBackground << " hover " << c.hover);
        game.options.particleLevel = c.particleLevel;
        game.options.renderBackground = c.renderBackground;
        Frame(c.cursor);
        EXPECT_EQ(game.menu.hoverButton, c.hover);
        EXPECT_EQ(LitButtons(options, 7), c.lit);
    }
}

// With no world behind the menu, headings are white on the black background.
TEST_F(MenuFrame, TextsAreWhiteWithoutAWorld) {
    UseFixturePictures();
    Start();
    for (uint8_t background : {0, 1}) {
        game.options.renderBackground = background;
        game.menu.menuScreen = Title;
        Frame(away);
        // "Vexalith" at (0.005, 0.845): 4 .. 90 across, 507 .. 527 down.
        uint32_t brightest = 0;
        for (int y = 507; y < 527; ++y)
            for (int x = 4; x < 90; ++x)
                brightest = std::max(brightest, gl->Pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(brightest, 0xFFFFFFu);
    }
    EXPECT_EQ(WorldTextColour(false, 7), 0xFFFFFFFFu);
    EXPECT_EQ(WorldTextColour(false, 1001), 0xFFFFFFFFu);
    EXPECT_EQ(WorldTextColour(true, 7), 0xFF000000u);
    EXPECT_EQ(WorldTextColour(true, 1001), 0xFFFFFFFFu);
}

// Every screen draws a picture of its own: something where its buttons and texts stand, and not
// the same picture as any other screen (a screen that fell through to another's drawing, or drew
// nothing, shows here). Drawn as the game shows it at the default options (a 784 × 561 client
// area), no text may run off the right or bottom edge, so the last column and the last row stay
// black with no world behind the menus. The pictures are kept under screenshots/ for a look.
TEST_F(MenuFrame, EveryScreenDrawsItsOwnPictureWithNoTextCutOff) {
    UseGamePictures();
    Start(true);
    const char* names[10] = {"AAA", "b_", "", "Zed", "", "xy_", "", "", "", "q"};
    for (int i = 0; i < 10; ++i) {
        strcpy(game.menu.scoreTable.initials[i], names[i]);
        game.menu.scoreTable.scores[i] = 900 - 90 * i;
    }
    game.play.scoreState.score = 1234;
    strcpy(game.menu.scoreInitials, "ab_");
    strcpy(game.menu.userName, "Player7");
    game.options.particleLevel = 1000;
    game.options.renderBackground = 0;
    // A daily game of 2026-12-13 whose best of the day came earlier.
    game.daily.day = Day{2026, 12, 13};
    game.daily.best = 1500;
    SetDailyClock(1797163200);
    const struct {
        uint8_t screen, uploadStatus;
        Pixel cursor;
        const char* file;
        int32_t gameType;
    } shots[] = {
        {Title, 0, Project(0, 1.1f), "menu_title.png", ClassicVuvo},
        {TitleMore, 0, away, "menu_title_more.png", ClassicVuvo},
        {HelpAbout, 0, away, "menu_help_about.png", ClassicVuvo},
        {IntroClassic, 0, away, "menu_intro_classic.png", ClassicVuvo},
        {IntroFree, 0, away, "menu_intro_free.png", ClassicVuvo},
        {IntroTimed, 0, away, "menu_intro_timed.png", ClassicVuvo},
        {IntroPuzzle, 0, away, "menu_intro_puzzle.png", ClassicVuvo},
        {IntroShip, 0, away, "menu_intro_ship.png", ClassicVuvo},
        {Options, 0, away, "menu_options.png", ClassicVuvo},
        {Pause, 0, away, "menu_pause.png", ClassicVuvo},
        {EnterInitials, 0, away, "menu_enter_initials.png", ClassicVuvo},
        {UploadScore, 0, away, "menu_upload.png", ClassicVuvo},
        {UploadScore, '1', away, "menu_upload_done.png", ClassicVuvo},
        {UploadScore, '2', away, "menu_upload_unknown_user.png", ClassicVuvo},
        {HighScores, 0, CursorFor(-1.9f, -1.55f), "menu_high_scores.png", ClassicVuvo},
        {IntroDaily, 0, away, "menu_intro_daily.png", DailyVuvo},
        {UploadScore, 0, away, "menu_upload_daily.png", DailyVuvo},
        {UploadScore, '1', away, "menu_upload_daily_done.png", DailyVuvo},
        {UploadScore, '3', away, "menu_upload_daily_not_replayed.png", DailyVuvo},
    };
    std::vector<std::vector<uint32_t>> pictures;
    for (const auto& s : shots) {
        SCOPED_TRACE(s.file);
        game.menu.menuScreen = (MenuScreen)s.screen;
        game.menu.uploadStatus = s.uploadStatus;
        game.play.gameType = (GameType)s.gameType;
        SetTestCursor(true, s.cursor.x, s.cursor.y);
        DrawMenu();
        std::vector<uint32_t> picture((size_t)drawnW * drawnH);
        gl->Device()->ReadBackBuffer(0, 0, drawnW, drawnH, picture.data());
        size_t drawn = 0;
        for (uint32_t p : picture)
            drawn += (p & 0xFFFFFF) != 0;
        EXPECT_GT(drawn, picture.size() / 50); // buttons and texts cover well over 2 %
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_NE(pictures[i], picture) << "same picture as " << shots[i].file;
        int inkRight = 0, inkBottom = 0;
        for (int y = 0; y < drawnH; ++y)
            inkRight += (picture[(size_t)y * drawnW + drawnW - 1] & 0xFFFFFF) != 0;
        for (int x = 0; x < drawnW; ++x)
            inkBottom += (picture[(size_t)(drawnH - 1) * drawnW + x] & 0xFFFFFF) != 0;
        EXPECT_EQ(inkRight, 0) << s.file << ": something runs off the right edge";
        EXPECT_EQ(inkBottom, 0) << s.file << ": something runs off the bottom edge";
        pictures.push_back(std::move(picture));
        SaveScreenshot(gl->Device(), s.file);
    }
    SetDailyClock(0);
}

} // namespace
