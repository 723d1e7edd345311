// The screens' texts: version, help, credits, introductions and upload messages.
#include "frontend/screen_texts.h"

#include "online/score_protocol.h"

#include "state/game_state.h"

const char* const gameVersion = "1.00.01.06";

const char* const makerNotice = "Made by the Vexalith team";

const char* const helpTexts[3] = {
    "Welcome to Vexalith! The goal of this game is to get the highest score\npossible by "
    "destroying gems. The more gems you destroy in one turn, the higher your score\nwill be.\n\n",
    "Mouse Left Button: Select cubes, then destroy them\nMouse Right Button: Hold it down and move "
    "the mouse to rotate the gems.\nMouse Wheel: Zoom in or out.\nESC: Pause game/show in-game "
    "menu.\n\n",
    "When you left click a gem once, that gem and all gems touching it of the same color will\nbe "
    "selected.  Clicking the same gem again will destroy all of them in one shot!",
};

const char* const creditsText =
    "Made by the Vexalith team.\n"
    "Gems, buttons, worlds and sounds: made with our own asset generator.\n"
    "Text: Liberation Sans (SIL Open Font License).\n"
    "Built with SDL2, OpenGL, OpenAL Soft, freealut, FreeType, stb_image and libcurl.";

static const IntroTexts introClassic = {
    "In Dadover Ovod, your goal is to destroy all of the gems given to you my clicking them "
    "TWICE.\nYou can earn more points by destroying gems of the same color that are next to each "
    "other.\n\n",
    "HINT: Notice that when you destroy gems, the others will sometimes come together.\nA good "
    "trick then is to destroy certain gems to group up similar colored gems and then\ntake them "
    "out with one click for a large score!",
};

// Free, Timed and Puzzle Vuvo say only what their rules do: Free Vuvo counts turns and gives one
// back per 500 points, Timed Vuvo ends when the cube is empty, Puzzle Vuvo names a colour to keep.
static const IntroTexts introFree = {
    "In Free Vuvo, you start with 10 turns. Every group of gems you destroy uses up\n"
    "one turn, however many gems it holds, and every 500 points you score give you\n"
    "one more turn. The turns you have left are shown at the top of the screen.\n\n",
    "HINT: A group of ten gems is worth 51 points, but ten single gems only 10.\n"
    "So spend your turns on big groups: let the gems come together before you strike!",
};

static const IntroTexts introTimed = {
    "In Timed Vuvo, the whole cube of 125 gems is yours to destroy, and the game is\n"
    "over when the last gem is gone. Click a gem once to select it with every gem of\n"
    "its color that touches it, and click it again to destroy them all.\n\n",
    "HINT: After every destruction the other gems step in towards the center of the cube.\n"
    "Destroy the right gems first, and the colors will join up into big groups!",
};

static const IntroTexts introPuzzle = {
    "In Puzzle Vuvo, one of the four colors is picked for you when the game starts,\n"
    "and the top of the screen names it. Your goal is to destroy gems while you keep\n"
    "4 gems of that color.\n\n",
    "HINT: Click once to see a whole group before you destroy it with the second click.\n"
    "Gems step in towards the center after every destruction: plan a few moves ahead!",
};

static const IntroTexts introShip = {
    "In Zozo Zara, you are the gun captain for one of your ship's cannons. Your goal is to "
    "destroy\nas many gems as possible without letting too many get away.\n\nLEFT CLICK: Fire "
    "cannon\nRIGHT CLICK: Use power-up\n\n",
    "HINT: You will lose 5% of your score for every shot that misses a gem.\nAlso be on the "
    "lookout for power ups. Shooting them will allow you to use them.",
};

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
