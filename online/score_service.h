// The client of the online score service: one blocking GET that submits a score and yields the
// service's one status byte, and the addresses of the two pages the menus open in the browser.
#pragma once
#include <cstdint>
#include <string>

// An error of the score code or of the exchange. The upload command swallows it; the text is
// never shown to the player.
struct ScoreServiceError {
    std::string text;
};

// The service's base address: http://127.0.0.1:8765, or the environment variable
// VEXLO_SCORE_SERVICE when it is set, without a trailing "/".
std::string ScoreServiceBase();
std::string ScoreListPageUrl();  // the public score list
std::string CreateUserPageUrl(); // the page for registering a user name

// The ten-digit check code of a submission. Throws when either text is empty.
std::string ScoreCode(const std::string& userName, const std::string& scoreText);

// The number the service knows a game type by: 1 for Dadover Ovod, else the type itself.
int32_t OnlineTypeNumber(int32_t gameType);

// The full submit request. Throws when the user name is empty, or holds anything but 1 to 20
// letters and digits (it goes into the query unescaped).
std::string SubmitScoreUrl(const std::string& userName, int32_t score, int32_t gameType);

enum : int { ScoreReplyMax = 98 };

// GETs the URL fresh from the server (no proxy, no cache) and returns the first byte of the reply
// body. Throws on any failure, an empty body included.
uint8_t RequestScoreService(const std::string& url);
// The same exchange, giving the first ScoreReplyMax bytes of the body (never more).
std::string RequestScoreReply(const std::string& url);

// "Upload!": sends game.scoreState.score for game.gameType under game.userName and stores the
// first reply byte in game.uploadStatus. Any error leaves the status as it was.
void SubmitScore();

// How long the exchange may take, in milliseconds. The game waits inside the click, so a silent
// server must not hold it for long; tests shorten these.
struct ScoreServiceTimeouts {
    long connectMs;
    long totalMs;
};
extern ScoreServiceTimeouts scoreServiceTimeouts;
enum : long { DefaultConnectTimeoutMs = 5000, DefaultTotalTimeoutMs = 20000 };
