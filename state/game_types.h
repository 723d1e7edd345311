// The small numbers and plain records the whole game shares: game types, menu screens, the
// score state and the high-score table (the gem colours and board constants come from the
// rules). No engine types here.
#pragma once
#include <cstdint>

#include "rules/board_rules.h" // the gem colours, the board's size and its cells

// The game types as the menus start them; 1 is never used.
enum GameType : int32_t {
    ClassicVuvo = 0, // "Dadover Ovod"
    FreeVuvo = 2,
    TimedVuvo = 3,
    ShipVuvo = 4, // "Zozo Zara": no board
    PuzzleVuvo = 5,
    DailyVuvo = 6, // the day's board, the same for everyone, on Free Vuvo's rules
};

// Free Vuvo's turns, extra turns and end also rule the daily game.
inline bool PlaysFreeRules(int32_t gameType) {
    return gameType == FreeVuvo || gameType == DailyVuvo;
}

// Every menu screen there is; the numbers in between name nothing.
enum MenuScreen : uint8_t {
    Title = 0,
    TitleMore = 1,
    HighScores = 2,
    EnterInitials = 46,
    Pause = 48,
    HelpAbout = 49,
    IntroClassic = 50,
    IntroFree = 51,
    IntroPuzzle = 52,
    IntroTimed = 53,
    IntroShip = 54,
    UploadScore = 55,
    Options = 56,
    IntroDaily = 57, // Daily Vuvo's introduction, from the second title page
    None = 255,      // no menu: a game is running
};

// How a game was decided; the HUD shows it before the end screens.
enum GameOutcome : uint8_t {
    OutcomeNone = 0, // still being played
    OutOfTurns,      // Free Vuvo: no turn left after a destruction and its bonus
    TimeUp,          // Timed Vuvo: the clock ran out with gems left
    PuzzleSolved,    // Puzzle Vuvo: only the named colour is left, at least four of it
    PuzzleLost,      // Puzzle Vuvo: fewer than four of the named colour are left
    BoardCleared,    // a board game: the last gem is gone
    GemsGotAway,     // Zozo Zara: the tenth gem got away
};

struct ScoreState {
    int32_t score;
    int32_t shownScore;     // counts up towards score on screen
    int8_t modeCounter;     // Free Vuvo: turns left; Timed Vuvo: gems left; Zozo Zara: misses left
    int32_t nextBonusScore; // Free Vuvo: score that earns the next extra turn
};

// Where every game's score starts: nothing scored, ten turns, the first extra turn at 500.
constexpr ScoreState StartingScoreState = {0, 0, 10, 500};

// The loaded high-score table: ten entries, best first. Its bytes are the file's bytes (see
// persist/score_table.h), so the layout is fixed.
struct ScoreTable {
    char initials[10][4]; // up to 3 characters and a zero
    int32_t scores[10];
};
static_assert(sizeof(ScoreTable) == 80, "a score table is the 80 bytes of its file");
