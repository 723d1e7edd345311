// The commands behind the menu buttons: a two-level dispatch on the screen and the hovered button.
#include <string>

#include "audio/sound_requests.h"
#include "frontend/menu.h"
#include "game/board.h"
#include "game/game_state.h"
#include "online/score_service.h"
#include "persist/options.h"
#include "persist/score_table.h"
#include "platform/win32.h"

static void OpenPage(const std::string& url) {
    ShellExecute(game.hWnd, "open", url.c_str()); // what the browser does is not ours to check
}

static void ShowWithTable(int32_t type, uint8_t screen) {
    LoadScoreTable(ScoreFileFor(type));
    game.menuScreen = screen;
}

// The game type behind each introduction screen.
static int32_t IntroGameType(uint8_t screen) {
    switch (screen) {
    case IntroClassic: return ClassicVuvo;
    case IntroFree: return FreeVuvo;
    case IntroPuzzle: return PuzzleVuvo;
    case IntroTimed: return TimedVuvo;
    default: return ShipVuvo;
    }
}

static void TitleClick(uint8_t button) {
    switch (button) {
    case 0: ShowWithTable(ClassicVuvo, IntroClassic); break;
    case 1: ShowWithTable(FreeVuvo, IntroFree); break;
    case 2: ShowWithTable(TimedVuvo, IntroTimed); break;
    case 3: game.menuScreen = TitleMore; break;
    case 4: PostQuitMessage(0); break;
    default: break;
    }
}

static void TitleMoreClick(uint8_t button) {
    switch (button) {
    case 0: ShowWithTable(ShipVuvo, IntroShip); break;
    case 1: ShowWithTable(PuzzleVuvo, IntroPuzzle); break;
    case 2: game.menuScreen = HelpAbout; break;
    case 3: ShowWithTable(ClassicVuvo, HighScores); break;
    case 4: game.menuScreen = Title; break;
    default: break;
    }
}

static void HighScoresClick(uint8_t button) {
    static const int32_t tabs[5] = {ClassicVuvo, FreeVuvo, TimedVuvo, ShipVuvo, PuzzleVuvo};
    if (button < 5) {
        LoadScoreTable(ScoreFileFor(tabs[button]));
    } else if (button == 5) {
        game.menuScreen = TitleMore;
    } else if (button == 6) {
        OpenPage(ScoreListPageUrl());
    }
}

static void OptionsClick(uint8_t button) {
    switch (button) {
    case 0:
        if (!SaveOptions()) MessageBox(nullptr, "Error saving options!", "Error", MB_OK);
        game.menuScreen = HelpAbout;
        break;
    case 1:
        // Reading the file back is what throws the unsaved changes away.
        if (!LoadOptions()) MessageBox(nullptr, "Error loading options!", "Error", MB_OK);
        game.menuScreen = HelpAbout;
        break;
    case 2: game.particleLevel = 2000; break;
    case 3: game.particleLevel = 1000; break;
    case 4: game.particleLevel = 500; break;
    case 5: game.renderBackground = 1; break;
    case 6: game.renderBackground = 0; break;
    default: break;
    }
}

static void PauseClick(uint8_t button) {
    if (button == 0) {
        game.menuScreen = None;
    } else if (button == 1) {
        // Abandoned: the game fields stay as they are until the next game starts.
        game.menuScreen = Title;
        if (game.gameType == ShipVuvo) StopSound(2, 100);
        // A fresh random world for the menu background is chosen here (ChooseRandomWorld).
    }
}

static void StoreHighScore() {
    // The initials go in as shown, a trailing "_" included while fewer than three were typed.
    InsertScore(game.scoreInitials, game.scoreState.score);
    SaveScoreTable(ScoreFileFor(game.gameType)); // a failed save has shown its box
    game.menuScreen = UploadScore;
    game.uploadStatus = 0;
}

static void UploadScoreClick(uint8_t button) {
    bool uploaded = game.uploadStatus == '1';
    switch (button) {
    case 0:
        if (uploaded)
            OpenPage(ScoreListPageUrl());
        else
            SubmitScore(); // blocks inside the click; a failure leaves everything as it was
        break;
    case 1: game.menuScreen = HighScores; break;
    case 2:
        if (!uploaded) OpenPage(CreateUserPageUrl()); // no third button after a success
        break;
    default: break;
    }
}

void OnMenuClick() {
    uint8_t before = game.menuScreen;
    uint8_t button = game.hoverButton;
    switch (before) {
    case Title: TitleClick(button); break;
    case TitleMore: TitleMoreClick(button); break;
    case HighScores: HighScoresClick(button); break;
    case HelpAbout:
        if (button == 0) game.menuScreen = TitleMore;
        if (button == 1) game.menuScreen = Options;
        break;
    case Options: OptionsClick(button); break;
    case IntroClassic:
    case IntroFree:
    case IntroPuzzle:
    case IntroTimed:
    case IntroShip:
        if (button == 0) game.menuScreen = Title;
        if (button == 1) StartGame(IntroGameType(before));
        break;
    case Pause: PauseClick(button); break;
    case EnterInitials:
        if (button == 0) StoreHighScore();
        break;
    case UploadScore: UploadScoreClick(button); break;
    default: break;
    }
    if (game.menuScreen != before) {
        PlaySound(MenuScreenSound, 1, 0, 0, 0, 0);
        // The hovered button belonged to the old screen: a second click that arrives before the
        // new screen is drawn must not act on it.
        game.hoverButton = NoButton;
    }
}
