// The commands behind the menu buttons: a two-level dispatch on the screen and the hovered button.
#include <cstring>
#include <string>

#include "audio/sound_requests.h"
#include "frontend/menu.h"
#include "game/board.h"
#include "game/daily_game.h"
#include "game/mode_end.h"
#include "state/game_state.h"
#include "online/score_client.h"
#include "online/score_upload.h"
#include "particles/particles.h"
#include "persist/daily_best.h"
#include "persist/options.h"
#include "persist/score_table.h"
#include "persist/user_name.h"
#include "platform/win32.h"
#include "world/world.h"

void SubmitScore() {
    if (game.menu.uploadPending) return;
    std::string url, body;
    const bool daily = game.play.gameType == DailyVuvo;
    try {
        std::string name(game.menu.userName,
                         strnlen(game.menu.userName, sizeof game.menu.userName));
        // A daily game sends its whole run, which the service plays again before it stores it.
        if (daily)
            body = DailyRunBody(name, CurrentDailyRun());
        else
            url = SubmitScoreUrl(name, game.play.scoreState.score, game.play.gameType);
    } catch (const ScoreServiceError&) {
        // No user name typed: nothing is sent, nothing new is shown.
        return;
    }
    // The request runs beside the loop: the window keeps drawing "Uploading..." meanwhile.
    if (daily)
        StartScorePost(DailySubmitUrl(), body);
    else
        StartScoreUpload(url);
    game.menu.uploadPending = 1;
    SaveUserName(); // offered again next time; a name that cannot be kept still uploads
}

void CollectScoreUpload() {
    if (!game.menu.uploadPending) return;
    uint8_t status = 0;
    switch (PollScoreUpload(&status)) {
    case UploadAnswered:
        game.menu.uploadStatus = status;
        game.menu.uploadPending = 0;
        break;
    case UploadFailed:
        // The service could not be reached or its answer not read: the message of an error.
        game.menu.uploadStatus = ScoreReplyFailed;
        game.menu.uploadPending = 0;
        break;
    default: break;
    }
}

static void OpenPage(const std::string& url) {
    ShellExecute(game.process.hWnd, "open",
                 url.c_str()); // what the browser does is not ours to check
}

static void ShowWithTable(GameType type, MenuScreen screen) {
    LoadScoreTable(ScoreFileFor(type));
    game.menu.menuScreen = screen;
}

// The game type behind each introduction screen.
static GameType IntroGameType(MenuScreen screen) {
    switch (screen) {
    case IntroClassic: return ClassicVuvo;
    case IntroFree: return FreeVuvo;
    case IntroPuzzle: return PuzzleVuvo;
    case IntroTimed: return TimedVuvo;
    default: return ShipVuvo;
    }
}

// The daily game keeps no high-score table: its introduction shows the best of the day instead.
static void ShowDailyIntro() {
    game.daily.day = TodayUtc();
    game.daily.best = LoadDailyBest(FormatDay(game.daily.day));
    game.menu.menuScreen = IntroDaily;
}

// The day's table of the daily game in the browser.
static void OpenDailyTable(const Day& day) {
    OpenPage(DailyPageUrl(FormatDay(day)));
}

static void TitleClick(uint8_t button) {
    switch (button) {
    case 0: ShowWithTable(ClassicVuvo, IntroClassic); break;
    case 1: ShowWithTable(FreeVuvo, IntroFree); break;
    case 2: ShowWithTable(TimedVuvo, IntroTimed); break;
    case 3: game.menu.menuScreen = TitleMore; break;
    case 4: PostQuitMessage(0); break;
    default: break;
    }
}

static void TitleMoreClick(uint8_t button) {
    switch (button) {
    case 0: ShowWithTable(ShipVuvo, IntroShip); break;
    case 1: ShowWithTable(PuzzleVuvo, IntroPuzzle); break;
    case 2: game.menu.menuScreen = HelpAbout; break;
    case 3: ShowWithTable(ClassicVuvo, HighScores); break;
    case 4: game.menu.menuScreen = Title; break;
    case 5: ShowDailyIntro(); break;
    default: break;
    }
}

static void HighScoresClick(uint8_t button) {
    static const GameType tabs[5] = {ClassicVuvo, FreeVuvo, TimedVuvo, ShipVuvo, PuzzleVuvo};
    if (button < 5) {
        LoadScoreTable(ScoreFileFor(tabs[button]));
    } else if (button == 5) {
        game.menu.menuScreen = TitleMore;
    } else if (button == 6) {
        OpenPage(ScoreListPageUrl());
    }
}

static void OptionsClick(uint8_t button) {
    const bool backgroundBefore = game.options.renderBackground != 0;
    switch (button) {
    case 0:
        if (SaveOptions()) {
            // A new particle level takes effect at once: the pool is rebuilt with it.
            DestroyParticleSystem();
            InitParticleSystem(game.options.particleLevel);
        } else {
            MessageBox(nullptr, "Error saving options!", "Error", MB_OK);
        }
        game.menu.menuScreen = HelpAbout;
        break;
    case 1:
        // Reading the file back is what throws the unsaved changes away.
        if (!LoadOptions()) MessageBox(nullptr, "Error loading options!", "Error", MB_OK);
        game.menu.menuScreen = HelpAbout;
        break;
    case 2:
    case 3:
    case 4: game.options.particleLevel = OfferedParticleLevels[button - 2]; break;
    case 5: game.options.renderBackground = 1; break;
    case 6: game.options.renderBackground = 0; break;
    default: break;
    }
    // "On" shows a world at once, as "Off" takes it away at once: while backgrounds were off no
    // world was loaded, so one is chosen now rather than at the next game.
    if (!backgroundBefore && game.options.renderBackground) ChooseRandomWorld();
}

static void PauseClick(uint8_t button) {
    if (button == 0) {
        game.menu.menuScreen = None;
        ResumeGameClock();
    } else if (button == 1) {
        // Abandoned: the game fields stay as they are until the next game starts.
        game.menu.menuScreen = Title;
        if (game.play.gameType == ShipVuvo) StopSound(SeaLoopSound, SeaLoopTag);
        ChooseRandomWorld(); // a fresh background for the menus
    }
}

static void StoreHighScore() {
    // The initials go in as shown, a trailing "_" included while fewer than three were typed.
    InsertScore(game.menu.scoreInitials, game.play.scoreState.score);
    SaveScoreTable(ScoreFileFor(game.play.gameType)); // a failed save has shown its box
    game.menu.menuScreen = UploadScore;
    game.menu.uploadStatus = 0;
}

static void UploadScoreClick(uint8_t button) {
    if (game.menu.uploadPending) return; // the buttons wait for the answer
    bool uploaded = game.menu.uploadStatus == '1';
    // The daily game has its table online only: success leads there, and the way back is the
    // title page that holds the daily game, not a local table.
    const bool daily = game.play.gameType == DailyVuvo;
    switch (button) {
    case 0:
        if (uploaded && daily)
            OpenDailyTable(game.daily.day);
        else if (uploaded)
            OpenPage(ScoreListPageUrl());
        else
            SubmitScore(); // the answer arrives in a later frame
        break;
    case 1: game.menu.menuScreen = daily ? TitleMore : HighScores; break;
    case 2:
        if (!uploaded) OpenPage(CreateUserPageUrl()); // no third button after a success
        break;
    default: break;
    }
}

void OnMenuClick() {
    const MenuScreen before = game.menu.menuScreen;
    uint8_t button = game.menu.hoverButton;
    switch (before) {
    case Title: TitleClick(button); break;
    case TitleMore: TitleMoreClick(button); break;
    case HighScores: HighScoresClick(button); break;
    case HelpAbout:
        if (button == 0) game.menu.menuScreen = TitleMore;
        if (button == 1) game.menu.menuScreen = Options;
        break;
    case Options: OptionsClick(button); break;
    case IntroClassic:
    case IntroFree:
    case IntroPuzzle:
    case IntroTimed:
    case IntroShip:
        if (button == 0) game.menu.menuScreen = Title;
        if (button == 1) StartGame(IntroGameType(before));
        break;
    case IntroDaily:
        if (button == 0) game.menu.menuScreen = Title;
        if (button == 1) StartGame(DailyVuvo);
        if (button == 2) OpenDailyTable(TodayUtc());
        break;
    case Pause: PauseClick(button); break;
    case EnterInitials:
        if (button == 0) StoreHighScore();
        break;
    case UploadScore: UploadScoreClick(button); break;
    default: break;
    }
    if (game.menu.menuScreen != before) {
        PlaySound(MenuScreenSound, EffectTag, 0, 0, 0, 0);
        // The hovered button belonged to the old screen: a second click that arrives before the
        // new screen is drawn must not act on it.
        game.menu.hoverButton = NoButton;
    }
}
