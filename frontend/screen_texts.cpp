// The screens' texts: version, help, credits, introductions and upload messages.
#include "frontend/screen_texts.h"

#include "online/score_protocol.h"

#include "state/game_state.h"

const char* const gameVersion = "1.00.01.06";

const char* const makerNotice = "Made by the Vexalith team";

// DrawHelpAbout joins the three with "%s%s%s" into one block at the top of the screen. The first
// two end in a blank line to part the paragraphs; the last has none because the about block is
// drawn at a place of its own.
const char* const helpTexts[3] = {
    "Welcome to Vexalith! The goal of this game is to get the highest score\npossible by "
    "destroying gems. The more gems you destroy in one turn, the higher your score\nwill be.\n\n",
    "Mouse Left Button: Select cubes, then destroy them\nMouse Right Button: Hold it down and move "
    "the mouse to rotate the gems.\nMouse Wheel: Zoom in or out.\nESC: Pause game/show in-game "
    "menu.\n\n",
    "When you left click a gem once, that gem and all gems touching it of the same color will\nbe "
    "selected.  Clicking the same gem again will destroy all of them in one shot!",
};

// Drawn in the small font under the about block, with the keys' columns starting below it; each
// "\n" starts a new line on screen.
const char* const creditsText =
    "Made by the Vexalith team.\n"
    "Gems, buttons, worlds and sounds: made with our own asset generator.\n"
    "Text: Liberation Sans (SIL Open Font License).\n"
    "Built with SDL2, OpenGL, OpenAL Soft, freealut, FreeType, stb_image and libcurl.";

// Each column is drawn from its own string, side by side at the same height, so a line added to
// one does not shift the other.
const char* const keysHelpTexts[2] = {
    "Keyboard and game controller:\n"
    "Arrows, d-pad: light a button or a gem\n"
    "Tab, Shift+Tab: the next or previous button\n"
    "Return, Space, A: press what is lit\n"
    "Escape, B: the way back; in a game, pause\n"
    "Shift+arrows, right stick: turn the gems\n"
    "+ and -, shoulder buttons: zoom in or out",
    "In Zozo Zara:\n"
    "Arrows, d-pad: aim the cannon\n"
    "Return, Space, A: fire the cannon\n"
    "Shift, Control, X: fire the power-up\n"
    "Escape, Start: pause the game\n"
    "M, Back: sound off or on\n"
    "F11, Alt+Return: full screen or window",
};

// DrawIntro prints rules and hint as "%s%s" with nothing between them, so every rules text ends in
// "\n\n" to leave a blank line before its hint.
static const IntroTexts introClassic = {
    "In Dadover Ovod, your goal is to destroy all of the gems given to you my clicking them "
    "TWICE.\nYou can earn more points by destroying gems of the same color that are next to each "
    "other.\n\n",
    "HINT: Notice that when you destroy gems, the others will sometimes come together.\nA good "
    "trick then is to destroy certain gems to group up similar colored gems and then\ntake them "
    "out with one click for a large score!",
};

// Free, Timed and Puzzle Vuvo state their rules as the game applies them (game/mode_end.h).
static const IntroTexts introFree = {
    "In Free Vuvo, you have 10 turns. Every group of gems you destroy uses up one\n"
    "turn, however many gems it holds, and every 500 points you score give you one\n"
    "more turn. The turns you have left are shown at the top of the screen. The game\n"
    "is over when no turn is left after a destruction, or when every gem is gone.\n\n",
    "HINT: A group of ten gems is worth 51 points, but ten single gems only 10.\n"
    "So spend your turns on big groups: let the gems come together before you strike!",
};

static const IntroTexts introTimed = {
    "In Timed Vuvo, you have five seconds for every move. Each group of gems you\n"
    "destroy puts the clock back to five seconds. The time and the gems you have\n"
    "left are shown at the top of the screen, and the clock stops while the game is\n"
    "paused. The game is over when the time runs out, or when every gem is gone.\n\n",
    "HINT: Do not wait too long for the perfect group: a small one keeps the clock\n"
    "going. After every destruction the other gems step in towards the center.",
};

static const IntroTexts introPuzzle = {
    "In Puzzle Vuvo, one of the four colors is picked for you, and the top of the\n"
    "screen names it. To win, destroy every gem of the other three colors while\n"
    "you keep at least 4 gems of that color. A solved puzzle is worth 1000 extra\n"
    "points. If fewer than 4 gems of your color are left, the puzzle is lost.\n"
    "Either way, the game is over.\n\n",
    "HINT: Any single gem can be destroyed, so you can never get stuck.\n"
    "Gems of your color may go too, as long as 4 of them stay on the board!",
};

static const IntroTexts introShip = {
    "In Zozo Zara, you are the gun captain for one of your ship's cannons. Your goal is to "
    "destroy\nas many gems as possible without letting too many get away.\n\nLEFT CLICK: Fire "
    "cannon\nRIGHT CLICK: Use power-up\n\n",
    "HINT: You will lose 5% of your score for every shot that misses a gem.\nAlso be on the "
    "lookout for power ups. Shooting them will allow you to use them.",
};

// Builds the daily introduction as one string, rules and hint together, because the day is spliced
// into its first line; DrawDailyIntro passes FormatDay's text for today.
std::string DailyIntroText(const std::string& day, int32_t best) {
    std::string text =
        "In Daily Vuvo, everyone plays the same board today, " + day +
        " (UTC), and a new one\n"
        "tomorrow. It is played like Free Vuvo: you have 10 turns. Every group of gems you\n"
        "destroy uses up one turn, and every 500 points you score give you one more turn.\n"
        "The game is over when no turn is left after a destruction, or when every gem is gone.\n\n"
        "HINT: Upload your game to enter today's table. The score service plays your moves\n"
        "again before it takes your score. Play as often as you like: the table keeps your best.";
    // A negative best means none is kept for the day: DrawDailyIntro passes -1 when the stored
    // best is from another day, and the text then ends at the hint. A best of 0 is still shown.
    if (best >= 0) text += "\n\nYour best today: " + std::to_string(best);
    return text;
}

// The best shown is the larger of the kept best and this score, so the line counts the run just
// played: score 420 with best 300 shows 420, and with best -1 (none kept) also 420.
std::string DailyResultText(const std::string& day, int32_t score, int32_t best) {
    return "Daily Vuvo " + day + "\n\nYour score: " + std::to_string(score) +
           "\nYour best today: " + std::to_string(best < score ? score : best);
}

// DrawUploadScore shows this only for a daily run whose reply is ScoreReplyNotReplayed;
// UploadMessageFor has no case of its own for that reply.
const char* const notReplayedText =
    "The score service played your moves again and got another score, so it was not\n"
    "stored. Make sure you have the latest version of Vexalith.";

// Returns the address of a static table, valid for the whole run. Any screen value without a case
// gives null, and DrawIntro then draws only its buttons and captions.
const IntroTexts* IntroTextsFor(int screen) {
    switch (screen) {
    case IntroClassic: return &introClassic;
    case IntroFree: return &introFree;
    case IntroPuzzle: return &introPuzzle;
    case IntroTimed: return &introTimed;
    case IntroShip: return &introShip;
    default: return nullptr;
    }
}

// DrawUploadScore draws this whenever an upload is pending, ahead of any status message or the
// upload question.
const char* const uploadingText = "Uploading\x85"; // an ellipsis in the fonts' code page

// Status 0 never reaches here from DrawUploadScore, which shows its question first. Any reply
// without a case gives null, and the message line stays empty.
const char* UploadMessageFor(int uploadStatus) {
    switch (uploadStatus) {
    case ScoreReplyFailed:
        return "Unknown error, make sure you are connected to the Internet and have the "
               "latest\nversion of Vexalith";
    case ScoreReplyStored: return "Upload successful!";
    case ScoreReplyUnknownUser:
        return "Unknown user name, make sure you typed it in correctly or create a new one.";
    default: return nullptr;
    }
}
