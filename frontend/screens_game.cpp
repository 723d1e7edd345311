// The screens during and after a game: pause, new high score, upload, and the high-score tables.
#include <cstring>
#include <string>

#include "frontend/menu_draw.h"
#include "frontend/screen_texts.h"
#include "online/score_protocol.h"
#include "state/game_state.h"

void DrawPause() {
    DrawButton(0, -0.75f, 0.9f, TrianglePick);
    DrawButton(1, -0.75f, 0.5f, TrianglePick);
    DrawCaption(0.4449f, 0.209f, "Keep playing!");
    DrawCaption(0.48f, 0.299f, "Quit");
}

// A fixed-size text field as a string, whatever its terminator.
template <size_t N> static std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

void DrawEnterInitials() {
    DrawButton(0, -0.85f, 0.65f, TrianglePick);
    DrawScreenText(game.media.largeFont, 0.274f, 0.1f,
                   "Congratulations, you got a high score (%i)!", game.play.scoreState.score);
    DrawScreenText(game.media.largeFont, 0.321f, 0.174f, "Please enter your name: %s",
                   FieldText(game.menu.scoreInitials).c_str());
    DrawCaption(0.4449f, 0.264f, "Continue");
}

void DrawUploadScore() {
    // After a successful upload the "Create new User Name" button is gone.
    bool uploaded = game.menu.uploadStatus == '1';
    // A daily run also shows its day, score and best of the day, and leads to the day's table.
    const bool daily = game.play.gameType == DailyVuvo;
    for (uint8_t i = 0; i < (uploaded ? 2 : 3); ++i)
        DrawButton(i, -2.59f, 0.65f - 0.45f * i, TrianglePick);
    if (game.menu.uploadPending)
        DrawScreenText(game.media.largeFont, 0.04f, 0.1f, "%s", uploadingText);
    else if (game.menu.uploadStatus == 0)
        DrawScreenText(game.media.largeFont, 0.04f, 0.1f,
                       "Would you like to upload your score (%i) to the Internet?",
                       game.play.scoreState.score);
    else if (daily && game.menu.uploadStatus == ScoreReplyNotReplayed)
        DrawScreenText(game.media.largeFont, 0.04f, 0.1f, "%s", notReplayedText);
    else if (const char* message = UploadMessageFor(game.menu.uploadStatus))
        DrawScreenText(game.media.largeFont, 0.04f, 0.1f, "%s", message);
    if (daily)
        DrawScreenText(
            game.media.largeFont, 0.45f, 0.264f, "%s",
            DailyResultText(FormatDay(game.daily.day), game.play.scoreState.score, game.daily.best)
                .c_str());
    if (uploaded) {
        DrawCaption(0.085f, 0.264f, daily ? "View today's table" : "View Online Scores");
        DrawCaption(0.09f, 0.365f, "Back to the game!");
    } else {
        DrawScreenText(game.media.largeFont, 0.04f, 0.174f, "User name: %s_",
                       FieldText(game.menu.userName).c_str());
        DrawCaption(0.134f, 0.264f, "Upload!");
        DrawCaption(0.115f, 0.365f, "Don't upload");
        DrawCaption(0.072f, 0.469f, "Create new User Name");
    }
}

void DrawHighScores() {
    // The rows overlap by 0.1, and so do "Internet High Score" and the first tab: the button
    // drawn later covers the other there, and takes the click too.
    static const ButtonPlace buttons[7] = {
        {0, -2.649f, -1.749f}, {1, -0.759f, -1.749f}, {2, 1.131f, -1.749f}, {3, -2.649f, -2.049f},
        {4, -0.759f, -2.049f}, {5, 1.131f, -2.049f},  {6, -2.649f, -1.449f}};
    DrawOverlappingButtons(buttons, 7, TrianglePick);

    DrawCaption(0.09f, 0.81f, "Dadover Ovod");
    DrawCaption(0.4449f, 0.81f, "Free Vuvo");
    DrawCaption(0.78f, 0.81f, "Timed Vuvo");
    DrawCaption(0.105f, 0.88f, "Zozo Zara");
    DrawCaption(0.439f, 0.88f, "Puzzle Vuvo");
    DrawCaption(0.815f, 0.88f, "Back");
    DrawCaption(0.078f, 0.743f, "Internet High Score");

    // Entries without a name are left out of both columns, so names and scores stay in line.
    std::string names, scores;
    for (int i = 0; i < 10; ++i) {
        std::string name = FieldText(game.menu.scoreTable.initials[i]);
        if (name.empty()) continue;
        names += name + "\n\n";
        scores += std::to_string(game.menu.scoreTable.scores[i]) + "\n\n";
    }
    DrawScreenText(game.media.largeFont, 0.369f, 0.025f, "%s", names.c_str());
    DrawScreenText(game.media.largeFont, 0.57f, 0.025f, "%s", scores.c_str());
}
