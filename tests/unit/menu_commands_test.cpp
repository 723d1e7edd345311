// The menu commands: every (screen, button) pair against what it must change, load, save, open,
// start or play; the initials stored by "Continue"; the upload through the score service.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/sound_requests.h"
#include "frontend/menu.h"
#include "game/daily_game.h"
#include "state/game_state.h"
#include "frontend/screen_texts.h"
#include "online/score_client.h"
#include "persist/user_name.h"
#include "particles/particles.h"
#include "persist/score_table.h"
#include "shell/wnd_proc.h"
#include "tests/test_support.h"
#include "world/world.h"

namespace {

std::vector<SoundRequest> sounds;
std::vector<std::string> pages;

// A table file whose best entry has the given score, so a load shows which file it was.
std::string TableFile(const char* name, int32_t score) {
    std::string bytes(80, '\0');
    memcpy(&bytes[0], name, strlen(name));
    for (int b = 0; b < 4; ++b)
        bytes[40 + b] = (char)((uint32_t)score >> (8 * b));
    return bytes;
}

// 2026-12-13 12:00 UTC: the daily game's today in these tests.
const int64_t dailyMoment = 1797163200;

const char* const optionsFile = "800\n600\n2000\n1\n0\nEOF\n";

struct MenuCommands : ProcessTest {
    ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    BoxRecorder boxes;

    // Also called by a test between its cases, to start each case afresh.
    void SetUp() override {
        game = GameState();
        ResetMessageQueue();
        std::filesystem::create_directories("data/Scores");
        std::filesystem::create_directories("demo_data");
        const char* files[5] = {"CG", "FG", "TG", "SG", "PG"};
        for (int i = 0; i < 5; ++i)
            WriteFile(std::string("data/Scores/") + files[i] + ".VXS",
                      TableFile(files[i], 100 * (i + 1)));
        WriteFile("demo_data/Options.dat", optionsFile);
        // Worlds that only name their map: 3 from the catalogue, 4 the ship's deck.
        std::filesystem::create_directories("demo_data/Worlds/Ship");
        WriteFile("demo_data/Worlds/Worlds.dat", "1 demo_data\\Worlds\\w.VXW");
        WriteFile("demo_data/Worlds/w.VXW", "MAPID: 3");
        WriteFile("demo_data/Worlds/Ship/Ship.VXW", "MAPID: 4");
        sounds.clear();
        pages.clear();
        SetSoundRecorder([](const SoundRequest& r) { sounds.push_back(r); });
        SetOpenUrlRecorder([](const char* url) { pages.push_back(url); });
    }
    void TearDown() override {
        DestroyParticleSystem(); // the options save builds one
        SetDailyClock(0);
    }

    static int ScreenSounds() {
        int n = 0;
        for (const SoundRequest& r : sounds) {
            if (r.slot == SeaLoopSound) continue; // Zozo Zara's own sound, started with it
            EXPECT_EQ(r.slot, MenuScreenSound);
            EXPECT_EQ(r.tag, 1);
            EXPECT_EQ(r.looped, 0);
            EXPECT_EQ(r.x, 0.0f);
            n += r.slot == MenuScreenSound;
        }
        return n;
    }
    static bool QuitPosted() {
        MSG msg;
        return PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT &&
               msg.wParam == 0;
    }
};

} // namespace

TEST_F(MenuCommands, EveryButton) {
    enum { Stays = 254 };
    const std::string list = ScoreListPageUrl(), create = CreateUserPageUrl();
    SetDailyClock(dailyMoment);
    const std::string dailyTable = DailyPageUrl("2026-12-13");
    const struct Case {
        uint8_t screen, button;
        uint8_t next;          // Stays: the screen does not change
        int32_t top;           // best score of the table in memory afterwards; -1 none loaded
        int32_t particleLevel; // the options in memory afterwards
        uint8_t renderBackground;
        std::string page; // opened in the browser
        int32_t started;  // game type started, -1 none
        bool quit;        // the quit message was posted
        uint8_t uploadBefore;
        const char* file; // a file written by the click, with its expected start
        std::string written;
    } cases[] = {
        // In memory before every click: particle level 777, background 7 (the file: 2000, 0).
        {Title, 0, IntroClassic, 100, 777, 7, "", -1, false, 0, nullptr, ""},
        {Title, 1, IntroFree, 200, 777, 7, "", -1, false, 0, nullptr, ""},
        {Title, 2, IntroTimed, 300, 777, 7, "", -1, false, 0, nullptr, ""},
        {Title, 3, TitleMore, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {Title, 4, Stays, -1, 777, 7, "", -1, true, 0, nullptr, ""},
        {Title, 5, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {TitleMore, 0, IntroShip, 400, 777, 7, "", -1, false, 0, nullptr, ""},
        {TitleMore, 1, IntroPuzzle, 500, 777, 7, "", -1, false, 0, nullptr, ""},
        {TitleMore, 2, HelpAbout, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {TitleMore, 3, HighScores, 100, 777, 7, "", -1, false, 0, nullptr, ""},
        {TitleMore, 4, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        // The daily game has no high-score table: none is loaded on the way to it.
        {TitleMore, 5, IntroDaily, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {TitleMore, 6, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 0, Stays, 100, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 1, Stays, 200, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 2, Stays, 300, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 3, Stays, 400, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 4, Stays, 500, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 5, TitleMore, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {HighScores, 6, Stays, -1, 777, 7, list, -1, false, 0, nullptr, ""},
        {HelpAbout, 0, TitleMore, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {HelpAbout, 1, Options, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {HelpAbout, 2, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {Options, 0, HelpAbout, -1, 777, 7, "", -1, false, 0, "demo_data/Options.dat",
         "800\n600\n777\n1\n1\nEOF\n"},
        {Options, 1, HelpAbout, -1, 2000, 0, "", -1, false, 0, nullptr, ""},
        {Options, 2, Stays, -1, 2000, 7, "", -1, false, 0, nullptr, ""},
        {Options, 3, Stays, -1, 1000, 7, "", -1, false, 0, nullptr, ""},
        {Options, 4, Stays, -1, 500, 7, "", -1, false, 0, nullptr, ""},
        {Options, 5, Stays, -1, 777, 1, "", -1, false, 0, nullptr, ""},
        {Options, 6, Stays, -1, 777, 0, "", -1, false, 0, nullptr, ""},
        {IntroClassic, 0, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroClassic, 1, None, -1, 777, 7, "", ClassicVuvo, false, 0, nullptr, ""},
        {IntroFree, 0, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroFree, 1, None, -1, 777, 7, "", FreeVuvo, false, 0, nullptr, ""},
        {IntroPuzzle, 0, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroPuzzle, 1, None, -1, 777, 7, "", PuzzleVuvo, false, 0, nullptr, ""},
        {IntroTimed, 0, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroTimed, 1, None, -1, 777, 7, "", TimedVuvo, false, 0, nullptr, ""},
        {IntroShip, 0, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroShip, 1, None, -1, 777, 7, "", ShipVuvo, false, 0, nullptr, ""},
        {IntroShip, 2, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroDaily, 0, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {IntroDaily, 1, None, -1, 777, 7, "", DailyVuvo, false, 0, nullptr, ""},
        {IntroDaily, 2, Stays, -1, 777, 7, dailyTable, -1, false, 0, nullptr, ""},
        {IntroDaily, 3, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {Pause, 0, None, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {Pause, 1, Title, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        // Before "Continue": game type Timed Vuvo, score 250, initials "ab_".
        {EnterInitials, 0, UploadScore, 250, 777, 7, "", -1, false, '2', "data/Scores/TG.VXS",
         std::string("ab_\0", 4)},
        {EnterInitials, 1, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        // No user name: the upload fails inside the click and nothing changes.
        {UploadScore, 0, Stays, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {UploadScore, 0, Stays, -1, 777, 7, list, -1, false, '1', nullptr, ""},
        {UploadScore, 1, HighScores, -1, 777, 7, "", -1, false, 0, nullptr, ""},
        {UploadScore, 2, Stays, -1, 777, 7, create, -1, false, 0, nullptr, ""},
        {UploadScore, 2, Stays, -1, 777, 7, "", -1, false, '1', nullptr, ""}, // two buttons only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << (int)c.screen << " button " << (int)c.button
                                        << " status " << (int)c.uploadBefore);
        SetUp();
        game.menu.menuScreen = (MenuScreen)c.screen;
        game.menu.hoverButton = c.button;
        game.options.particleLevel = 777;
        game.options.renderBackground = 7;
        game.play.gameType = TimedVuvo;
        game.play.scoreState.score = 250;
        strcpy(game.menu.scoreInitials, "ab_");
        game.menu.scoreInitialsLength = 2;
        game.menu.uploadStatus = c.uploadBefore;
        game.menu.scoreTable.scores[0] = -1; // no table loaded yet
        game.world.mapId = 9;

        OnMenuClick();

        uint8_t next = c.next == Stays ? c.screen : c.next;
        EXPECT_EQ(game.menu.menuScreen, next);
        EXPECT_EQ(ScreenSounds(), next != c.screen ? 1 : 0);
        EXPECT_EQ(game.menu.scoreTable.scores[0], c.top);
        EXPECT_EQ(game.options.particleLevel, c.particleLevel);
        EXPECT_EQ(game.options.renderBackground, c.renderBackground);
        EXPECT_EQ(pages, c.page.empty() ? std::vector<std::string>{} : std::vector{c.page});
        EXPECT_EQ(game.play.gameType, c.started < 0 ? TimedVuvo : c.started);
        EXPECT_EQ(QuitPosted(), c.quit);
        EXPECT_TRUE(boxes.boxes.empty());
        // A board game and leaving one from the pause screen draw a new world; Zozo Zara loads
        // its deck.
        const bool newWorld =
            (c.started >= 0 && c.started != ShipVuvo) || (c.screen == Pause && c.button == 1);
        EXPECT_EQ(game.world.mapId, c.started == ShipVuvo ? 4 : newWorld ? 3 : 9);
        bool stored = c.screen == EnterInitials && c.button == 0;
        EXPECT_EQ(game.menu.uploadStatus, stored ? 0 : c.uploadBefore); // the upload question anew
        if (c.file) {
            EXPECT_EQ(ReadFile(c.file).substr(0, c.written.size()), c.written);
        } else {
            EXPECT_EQ(ReadFile("demo_data/Options.dat"), optionsFile);
            EXPECT_EQ(ReadFile("data/Scores/TG.VXS"), TableFile("TG", 300));
        }
        if (next != c.screen) {
            // A second click before the new screen is drawn has no button to act on.
            EXPECT_EQ(game.menu.hoverButton, NoButton);
            game.menu.menuScreen = (MenuScreen)next;
            OnMenuClick();
            EXPECT_EQ(game.menu.menuScreen, next);
            EXPECT_EQ(ScreenSounds(), 1);
        }
    }
}

TEST_F(MenuCommands, NoButtonDoesNothingAnywhere) {
    const uint8_t screens[] = {Title,     TitleMore,    HighScores, EnterInitials, Pause,
                               HelpAbout, IntroClassic, IntroFree,  IntroPuzzle,   IntroTimed,
                               IntroShip, UploadScore,  Options,    IntroDaily,    3,
                               47,        200};
    for (uint8_t screen : screens) {
        SCOPED_TRACE((int)screen);
        SetUp();
        game.menu.menuScreen = (MenuScreen)screen;
        game.menu.hoverButton = NoButton;
        GameState before = game;
        OnMenuClick();
        EXPECT_EQ(game.menu.menuScreen, screen);
        EXPECT_EQ(
            memcmp(&before.menu.scoreTable, &game.menu.scoreTable, sizeof game.menu.scoreTable), 0);
        EXPECT_EQ(game.options.particleLevel, before.options.particleLevel);
        EXPECT_EQ(game.options.renderBackground, before.options.renderBackground);
        EXPECT_EQ(game.menu.uploadStatus, before.menu.uploadStatus);
        EXPECT_EQ(ReadFile("demo_data/Options.dat"), optionsFile);
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(pages.empty());
        EXPECT_FALSE(QuitPosted());
    }
}

// Escape pauses the game and the pause screen's "Quit" leads back to the title.
TEST_F(MenuCommands, PauseAndQuitThroughTheWindowProcedure) {
    game.menu.menuScreen = None;
    game.play.gameType = ShipVuvo;
    game.menu.hoverButton = 1; // left over from "Play!"
    WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(game.menu.menuScreen, Pause);
    WndProc(nullptr, WM_LBUTTONDOWN, 0, 0); // before the pause screen was ever drawn
    EXPECT_EQ(game.menu.menuScreen, Pause);
    game.menu.hoverButton = 1;
    WndProc(nullptr, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(game.menu.menuScreen, Title);
    // An abandoned Zozo Zara game silences its slot-2 sound.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].slot, 2);
    EXPECT_EQ(sounds[0].tag, 100);
    EXPECT_LT(sounds[0].looped, 0);
    EXPECT_EQ(sounds[1].slot, MenuScreenSound);
}

// "Continue" stores the initials as shown, the cursor "_" included while fewer than three.
TEST_F(MenuCommands, ContinueStoresTheTypedInitials) {
    const struct {
        std::vector<WPARAM> keys;
        std::string stored; // the 4-byte slot in the file
    } cases[] = {
        {{}, std::string("_\0\0\0", 4)},
        {{'A', 'B'}, std::string("ab_\0", 4)},
        {{'A', 'B', 'C', 'D'}, std::string("abc\0", 4)},
        {{'X', VK_BACK, VK_BACK}, std::string("_\0\0\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.c_str());
        SetUp();
        game.play.gameType = FreeVuvo;
        LoadScoreTable(ScoreFileFor(FreeVuvo)); // FG: one entry of 200
        game.play.scoreState.score = 250;
        // The frame driver opens the screen like this at the end of a game.
        strcpy(game.menu.scoreInitials, "_");
        game.menu.scoreInitialsLength = 0;
        game.menu.menuScreen = EnterInitials;
        for (WPARAM k : c.keys)
            WndProc(nullptr, WM_KEYDOWN, k, 0);
        game.menu.hoverButton = 0;
        WndProc(nullptr, WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ(game.menu.menuScreen, UploadScore);
        std::string file = ReadFile("data/Scores/FG.VXS");
        ASSERT_EQ(file.size(), 80u);
        EXPECT_EQ(file.substr(0, 4), c.stored);
        EXPECT_EQ(file.substr(4, 4), std::string("FG\0\0", 4));
        EXPECT_EQ(file.substr(40, 8), std::string("\xfa\0\0\0\xc8\0\0\0", 8)); // 250, 200
    }
}

TEST_F(MenuCommands, FailedSaveAndLoadShowTheirBoxesAndMoveOn) {
    game.menu.menuScreen = Options;
    game.menu.hoverButton = 1;
    std::filesystem::remove("demo_data/Options.dat");
    game.options.particleLevel = 500;
    OnMenuClick();
    EXPECT_EQ(game.menu.menuScreen, HelpAbout);
    EXPECT_EQ(game.options.particleLevel, 500); // nothing was read
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Error loading options!");
    EXPECT_EQ(boxes.boxes[0].caption, "Error");

    // A directory where the file should be cannot be written.
    std::filesystem::create_directories("demo_data/Options.dat");
    game.menu.menuScreen = Options;
    game.menu.hoverButton = 0;
    OnMenuClick();
    EXPECT_EQ(game.menu.menuScreen, HelpAbout);
    EXPECT_EQ(game.options.particleLevel, 500);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "Error saving options!");
    EXPECT_EQ(boxes.boxes[1].caption, "Error");

    // The high-score file of the game cannot be written: the upload question follows anyway.
    std::filesystem::remove_all("data/Scores");
    game.menu.menuScreen = EnterInitials;
    game.menu.hoverButton = 0;
    game.menu.uploadStatus = '2';
    OnMenuClick();
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
    EXPECT_EQ(game.menu.uploadStatus, 0);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[2].text, "Error: Cannot open score data!");
    EXPECT_EQ(sounds.size(), 3u);
}

// "Low" only changes the level in memory; "Save" rebuilds the pool with it at once, and a save
// that fails leaves the pool as it was.
TEST_F(MenuCommands, SavingTheOptionsRebuildsTheParticlePool) {
    InitParticleSystem(2000);
    EmitParticle(Spark, 0, 0, 0, 0, 0, 0, 0, 1);
    game.menu.menuScreen = Options;
    game.menu.hoverButton = 4; // "Low"
    OnMenuClick();
    EXPECT_EQ(game.options.particleLevel, 500);
    EXPECT_EQ(game.particles.particleCapacity, 2000);
    EXPECT_EQ(game.particles.particles[0].active, 1);

    game.menu.hoverButton = 0; // "Save"
    OnMenuClick();
    EXPECT_EQ(game.menu.menuScreen, HelpAbout);
    EXPECT_EQ(game.particles.particleCapacity, 500);
    EXPECT_EQ(game.particles.particles[0].active, 0);

    std::filesystem::remove("demo_data/Options.dat");
    std::filesystem::create_directories("demo_data/Options.dat"); // cannot be written
    const Particle* pool = game.particles.particles;
    game.options.particleLevel = 1000;
    game.menu.menuScreen = Options;
    game.menu.hoverButton = 0;
    OnMenuClick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(game.particles.particleCapacity, 500);
    EXPECT_EQ(game.particles.particles, pool);
}

// The main loop's turns collect the upload's answer; true when it came within ten seconds.
bool CollectUploadAnswer() {
    for (int i = 0; i < 1000 && game.menu.uploadPending; ++i) {
        CollectScoreUpload();
        if (game.menu.uploadPending) usleep(10000);
    }
    return !game.menu.uploadPending;
}

namespace {

// A loopback service that answers one request with `replyBody` and keeps the request, body and
// all (read up to its Content-Length).
struct OneShotService {
    int listener = -1;
    int port = 0;
    std::string request;
    std::thread thread;
    explicit OneShotService(std::string replyBody) {
        listener = LoopbackSocket(&port);
        listen(listener, 1);
        thread = std::thread([this, replyBody] {
            // Gives up after a few seconds, so a click that sends nothing fails instead of
            // hanging.
            pollfd waiting = {listener, POLLIN, 0};
            if (poll(&waiting, 1, 5000) <= 0) return;
            int fd = accept(listener, nullptr, nullptr);
            timeval limit = {5, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            char chunk[1024];
            size_t want = std::string::npos;
            while (want == std::string::npos || request.size() < want) {
                ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, (size_t)n);
                size_t end = request.find("\r\n\r\n");
                size_t length = request.find("Content-Length: ");
                if (end != std::string::npos)
                    want =
                        end + 4 + (length < end ? (size_t)atol(request.c_str() + length + 16) : 0);
            }
            std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(replyBody.size()) +
                "\r\nConnection: close\r\n\r\n" + replyBody;
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(fd);
        });
        setenv("VEXLO_SCORE_SERVICE", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    }
    // Waits for the exchange to be over (or given up), so the request can be read.
    void Finish() {
        if (thread.joinable()) thread.join();
    }
    ~OneShotService() {
        Finish();
        close(listener);
        unsetenv("VEXLO_SCORE_SERVICE");
    }
    std::string Body() const { return request.substr(request.find("\r\n\r\n") + 4); }
};

} // namespace

// "Upload!" sends the score beside the loop and shows the service's answer when it comes; the
// screen stays, its buttons wait meanwhile, and the name is remembered for the next run.
TEST_F(MenuCommands, UploadSendsTheScoreAndKeepsTheAnswer) {
    OneShotService service("1ok");
    ASSERT_GT(service.port, 0);
    game.menu.menuScreen = UploadScore;
    game.play.gameType = ClassicVuvo;
    game.play.scoreState.score = 250;
    strcpy(game.menu.userName, "Bob7");
    game.menu.userNameLength = 4;
    game.menu.hoverButton = 0;
    OnMenuClick();
    EXPECT_EQ(game.menu.uploadPending, 1);
    OnMenuClick(); // a second "Upload!" while the first waits sends nothing
    game.menu.hoverButton = 1;
    OnMenuClick(); // and "Don't upload" waits too
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
    EXPECT_TRUE(CollectUploadAnswer());
    service.Finish();
    EXPECT_EQ(ReadFile("data/Scores/User.dat"), "Bob7\n");
    game.menu.userName[0] = 0;
    LoadUserName();
    EXPECT_STREQ(game.menu.userName, "Bob7");
    EXPECT_EQ(game.menu.userNameLength, 4);

    EXPECT_EQ(service.request.rfind("GET /Vexlo/submit.php?userid=Bob7&score=250&type=1&code=", 0),
              0u)
        << service.request;
    EXPECT_EQ(game.menu.uploadStatus, '1');
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(pages.empty());
}

// A service that refuses the connection gives the error message ("0"); with no user name typed
// nothing is sent and nothing new is shown.
TEST_F(MenuCommands, UploadFailuresAnswer) {
    setenv("VEXLO_SCORE_SERVICE", ("http://127.0.0.1:" + std::to_string(ClosedPort())).c_str(), 1);
    game.menu.menuScreen = UploadScore;
    game.play.scoreState.score = 40;
    game.menu.hoverButton = 0;

    OnMenuClick(); // no user name
    EXPECT_EQ(game.menu.uploadPending, 0);
    EXPECT_EQ(game.menu.uploadStatus, 0);

    strcpy(game.menu.userName, "amy");
    game.menu.userNameLength = 3;
    OnMenuClick();
    EXPECT_TRUE(CollectUploadAnswer());
    unsetenv("VEXLO_SCORE_SERVICE");
    EXPECT_EQ(game.menu.uploadStatus, '0');
    EXPECT_STREQ(UploadMessageFor(game.menu.uploadStatus),
                 "Unknown error, make sure you are connected to the Internet and have the latest\n"
                 "version of Vexalith");
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
}

// A remembered name that is not one the entry could have typed is forgotten.
TEST_F(MenuCommands, OnlyAPlainRememberedNameIsTaken) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"Bob7\n", "Bob7"},
                 {"abcdefghijklmnopqrstuvwxyz\n", "abcdefghijklmnopqrst"},
                 {"bad name\n", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        WriteFile("data/Scores/User.dat", c.file);
        strcpy(game.menu.userName, "old");
        LoadUserName();
        EXPECT_STREQ(game.menu.userName, c.name) << c.file;
        EXPECT_EQ(game.menu.userNameLength, (int8_t)strlen(c.name));
    }
}

// With backgrounds off no world is loaded; "On", or "Cancel" back to a file that has them on,
// bring one at once, not at the next game.
TEST_F(MenuCommands, BackgroundOnShowsAWorldAtOnce) {
    WriteFile("demo_data/Options.dat", "800\n600\n2000\n1\n1\nEOF\n"); // "Cancel" reads it
    for (uint8_t button : {5, 1}) {
        SCOPED_TRACE((int)button);
        game.options.renderBackground = 0;
        ChooseRandomWorld();
        ASSERT_EQ(game.world.mapId, NoWorldMapId);
        game.menu.menuScreen = Options;
        game.menu.hoverButton = button;
        OnMenuClick();
        EXPECT_EQ(game.options.renderBackground, 1);
        EXPECT_EQ(game.world.mapId, 3); // the catalogue's one world
    }
}

namespace {

// A finished daily game on the upload screen: the day, three moves and the final score.
void FinishedDailyGame() {
    game.menu.menuScreen = UploadScore;
    game.play.gameType = DailyVuvo;
    game.play.scoreState.score = 812;
    game.daily.day = Day{2026, 12, 13};
    game.daily.moves[0] = CellCoord{2, 2, 2};
    game.daily.moves[1] = CellCoord{0, 1, 4};
    game.daily.moves[2] = CellCoord{3, 4, 0};
    game.daily.moveCount = 3;
    strcpy(game.menu.userName, "Bob7");
    game.menu.userNameLength = 4;
}

} // namespace

// "Upload!" after a daily game POSTs the whole run to the daily path; each answer shows, and
// after a success the buttons lead to the day's table and back to the daily game's title page.
TEST_F(MenuCommands, DailyUploadPostsTheRun) {
    const struct {
        const char* reply;
        uint8_t status;
    } cases[] = {{"3", '3'}, {"2", '2'}, {"0", '0'}, {"1", '1'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        SetUp();
        FinishedDailyGame();
        std::string body = DailyRunBody(
            "Bob7", DailyRun{Day{2026, 12, 13}, {{2, 2, 2}, {0, 1, 4}, {3, 4, 0}}, 812});
        {
            OneShotService service(c.reply);
            game.menu.hoverButton = 0;
            OnMenuClick();
            EXPECT_EQ(game.menu.uploadPending, 1);
            EXPECT_TRUE(CollectUploadAnswer());
            service.Finish();
            EXPECT_EQ(service.request.rfind("POST /Vexlo/daily.php HTTP/1.1\r\n", 0), 0u)
                << service.request;
            EXPECT_NE(
                service.request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
                std::string::npos);
            EXPECT_EQ(service.Body(), body);
        }
        EXPECT_EQ(game.menu.uploadStatus, c.status);
        EXPECT_EQ(game.menu.menuScreen, UploadScore);
        EXPECT_TRUE(pages.empty());
    }
    // After "Upload successful!": the day's table, then back to the page with the daily game.
    OnMenuClick();
    EXPECT_EQ(pages, std::vector<std::string>{DailyPageUrl("2026-12-13")});
    game.menu.hoverButton = 2; // no third button after a success
    OnMenuClick();
    EXPECT_EQ(pages.size(), 1u);
    game.menu.hoverButton = 1;
    OnMenuClick();
    EXPECT_EQ(game.menu.menuScreen, TitleMore);
    EXPECT_EQ(ScreenSounds(), 1);
    // No high-score table was written on the way.
    EXPECT_EQ(ReadFile("data/Scores/FG.VXS"), TableFile("FG", 200));
    EXPECT_EQ(ReadFile("data/Scores/TG.VXS"), TableFile("TG", 300));
}

// Offline the daily upload fails with the usual message, and the best of the day stays.
TEST_F(MenuCommands, DailyUploadOfflineKeepsTheBest) {
    setenv("VEXLO_SCORE_SERVICE", ("http://127.0.0.1:" + std::to_string(ClosedPort())).c_str(), 1);
    WriteFile("data/Scores/Daily.dat", "2026-12-13 812\n");
    FinishedDailyGame();
    game.menu.hoverButton = 0;
    OnMenuClick();
    EXPECT_TRUE(CollectUploadAnswer());
    unsetenv("VEXLO_SCORE_SERVICE");
    EXPECT_EQ(game.menu.uploadStatus, '0');
    EXPECT_EQ(ReadFile("data/Scores/Daily.dat"), "2026-12-13 812\n");
    // "Don't upload" goes back to the title page with the daily game.
    game.menu.hoverButton = 1;
    OnMenuClick();
    EXPECT_EQ(game.menu.menuScreen, TitleMore);
}

// The daily game's introduction shows the best kept for today, and only today's.
TEST_F(MenuCommands, TheDailyIntroductionReadsTodaysBest) {
    SetDailyClock(dailyMoment);
    const struct {
        const char* file;
        int32_t best;
    } cases[] = {{nullptr, -1}, {"2026-12-13 640\n", 640}, {"2026-12-12 9999\n", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove("data/Scores/Daily.dat");
        if (c.file) WriteFile("data/Scores/Daily.dat", c.file);
        game.menu.menuScreen = TitleMore;
        game.menu.hoverButton = 5;
        OnMenuClick();
        EXPECT_EQ(game.menu.menuScreen, IntroDaily);
        EXPECT_EQ(FormatDay(game.daily.day), "2026-12-13");
        EXPECT_EQ(game.daily.best, c.best);
    }
}
