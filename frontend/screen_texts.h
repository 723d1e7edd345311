// What the screens say, apart from the button captions, which stand with their buttons.
#pragma once
#include <cstdint>
#include <string>

// The game's version, under the title pages and in the about block and the trace.
extern const char* const gameVersion;

// Title pages: the line under the version.
extern const char* const makerNotice;

// HelpAbout: the three help paragraphs, the about block and the credits.
extern const char* const helpTexts[3];
extern const char* const creditsText;

// An introduction screen's two texts, drawn together; null for a screen that is no introduction.
struct IntroTexts {
    const char* rules;
    const char* hint;
};
const IntroTexts* IntroTextsFor(int screen);
// Daily Vuvo's introduction for the UTC day `day` ("YYYY-MM-DD"), with the player's best of that
// day when one is kept (best >= 0).
std::string DailyIntroText(const std::string& day, int32_t best);
// The daily game's lines beside the upload screen's buttons: the day, the score and the best of
// the day.
std::string DailyResultText(const std::string& day, int32_t score, int32_t best);
// UploadScore after a daily run: the message for the reply "the run does not replay to that
// score".
extern const char* const notReplayedText;

// UploadScore: the message for a reply byte of the score service, null for none. Before any
// upload (status 0) the screen asks its question, which shows the score.
const char* UploadMessageFor(int uploadStatus);
// Shown in the message's place while a sent score waits for the service's answer.
extern const char* const uploadingText;
// The keys and game controller buttons, in two columns under the credits of the help screen.
extern const char* const keysHelpTexts[2];
