// The score protocol, shared by the game's client and our score service: the service's
// addresses, the ten-digit check code, the submit request and the meaning of its reply byte.
// No network and no game state here.
#pragma once
#include <cstdint>
#include <string>

#include "rules/daily.h"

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

// Whether a game of the online type (1..5) can end with `score`: the service refuses the others.
// The bounds and their derivation are at the definition.
bool IsReachableScore(int32_t onlineType, int32_t score);

// 1 to 20 letters and digits: the only user names that travel in a query unescaped.
bool IsPlainUserName(const std::string& name);

// The full submit request. Throws when the user name is empty, or holds anything but 1 to 20
// letters and digits (it goes into the query unescaped).
std::string SubmitScoreUrl(const std::string& userName, int32_t score, int32_t gameType);

// Daily Vuvo. A run is posted to DailySubmitUrl() as a form body,
// user=NAME&day=YYYY-MM-DD&moves=MOVES&score=N&code=CODE, where CODE is the check code of the
// user name and day + ":" + moves + ":" + score, the texts exactly as they travel.
std::string DailySubmitUrl();
// The table of a day ("YYYY-MM-DD"); today's (UTC) for an empty day.
std::string DailyPageUrl(const std::string& day);
// The check code of a daily run: the upload's ten-digit code of a digest of day, moves and score,
// so that every character of the run counts. Throws when either text is empty, like ScoreCode.
std::string DailyRunCode(const std::string& user, const std::string& day, const std::string& moves,
                         const std::string& scoreText);
// The form body of a run. Throws when the user name holds anything but 1 to 20 letters and
// digits, like SubmitScoreUrl.
std::string DailyRunBody(const std::string& user, const DailyRun& run);

// The first byte of the service's reply to a submission.
enum : uint8_t {
    ScoreReplyFailed = '0',      // anything wrong with the request
    ScoreReplyStored = '1',      // the score is stored
    ScoreReplyUnknownUser = '2', // no such user name
    ScoreReplyNotReplayed = '3', // Daily Vuvo: the run does not replay to that score
};
