// What the score service reads from a request, apart from the HTTP library: the fields of a form
// body, the one value a field may have, the score's spelling, a whole submission or daily run,
// and the client's address from a load balancer's X-Forwarded-For lines. Pure functions on strings,
// so they can be tested and fuzzed without a connection.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rules/daily.h"

using RequestFields = std::vector<std::pair<std::string, std::string>>; // in request order

// Appends the fields of an application/x-www-form-urlencoded body: "+" is a space, %HH a byte,
// a "%" without two hex digits itself; empty pairs are skipped, a pair without "=" has an
// empty value.
void ParseForm(const std::string& body, RequestFields& fields);

// The value of a field that must occur exactly once, or nullptr.
const std::string* OnlyValue(const RequestFields& fields, const char* key);

// A score as the game writes it: decimal, "-" for a negative one, no leading zeros or "+", within
// 32 bits. The check code is computed over this very text, so only one spelling is accepted.
bool ParseScoreText(const std::string& text, int32_t& score);

// A submission the service stores: every field once, a plain user name, a game type 1..5, the
// score in the game's spelling and the check code that belongs to them.
struct Submission {
    std::string userName;
    int type = 0;
    int32_t score = 0;
};
enum class SubmissionCheck : uint8_t { Valid, Malformed, WrongCode };
SubmissionCheck ParseSubmission(const RequestFields& fields, Submission& out);

// A daily run as the game uploads it: every field once, a plain user name, the day and the moves
// in their one spelling, the score in the game's spelling, and the check code over all of them.
// Whether the run replays is for the caller to find out.
struct DailySubmission {
    std::string userName;
    DailyRun run;
    std::string movesText; // as sent, which is as FormatMoves writes them
};
enum class DailyCheck : uint8_t { Valid, Malformed, TooManyMoves, WrongCode };
DailyCheck ParseDailySubmission(const RequestFields& fields, DailySubmission& out);

// The client a load balancer names: the last entry of all the X-Forwarded-For lines together
// (each proxy appends; only the last one is our own balancer's), without its blanks. Empty when
// the lines name nobody.
std::string LastForwardedAddress(const std::vector<std::string>& lines);
