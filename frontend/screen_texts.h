// What the screens say, apart from the button captions, which stand with their buttons.
#pragma once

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

// UploadScore: the message for a reply byte of the score service, null for none. Before any
// upload (status 0) the screen asks its question, which shows the score.
const char* UploadMessageFor(int uploadStatus);
// Shown in the message's place while a sent score waits for the service's answer.
extern const char* const uploadingText;
// The keys and game controller buttons, in two columns under the credits of the help screen.
extern const char* const keysHelpTexts[2];
