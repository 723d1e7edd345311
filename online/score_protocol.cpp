// The score protocol shared by the game and the score service: addresses, the check code, the
// submit request and what the reply byte means. Pure text rules: no network, no game state.
#include "online/score_protocol.h"

#include <cstdio>
#include <cstdlib>

#include "state/game_types.h"

static const char* const defaultServiceBase = "http://127.0.0.1:8765";
static const char scoreCodeKey[] = "kqwmzrtpxv";

std::string ScoreServiceBase() {
    const char* override = getenv("VEXLO_SCORE_SERVICE");
    std::string base = override && *override ? override : defaultServiceBase;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::string ScoreListPageUrl() {
    return ScoreServiceBase() + "/Vexlo/vexlo.php?score=show";
}
std::string CreateUserPageUrl() {
    return ScoreServiceBase() + "/Vexlo/create.php";
}

std::string ScoreCode(const std::string& userName, const std::string& scoreText) {
    if (userName.empty() || scoreText.empty())
        throw ScoreServiceError{"Error: UserID or Score is too small (<= 0 characters)"};
    std::string code(10, '0');
    size_t p = 0, q = 0;
    for (int i = 0; i < 10; ++i) {
        // Names of letters and digits keep the sum positive; any other byte still gets the
        // ordinary remainder instead of a character below '0'.
        int sum = (uint8_t)userName[p] - (uint8_t)scoreText[q] + (uint8_t)scoreCodeKey[i];
        code[i] = (char)('0' + (sum % 10 + 10) % 10);
        if (++p == userName.size()) p = 0;
        if (++q == scoreText.size()) q = 0;
    }
    return code;
}

int32_t OnlineTypeNumber(int32_t gameType) {
    return gameType == ClassicVuvo ? 1 : gameType;
}

// The highest score a game on the board can reach. A board game is played on one deal of 125
// gems and never dealt again; every destruction of n gems scores floor(n * n / 2) + 1, and the
// destructions of one game take at most 125 gems between them. That score grows faster than the
// gems: for a, b >= 1, floor(a * a / 2) + 1 + floor(b * b / 2) + 1 <= floor((a + b)^2 / 2) + 1,
// since (a + b)^2 / 2 exceeds a^2 / 2 + b^2 / 2 by a * b >= 1, which covers the extra 1 and the
// halves the floors drop. So the most a board game scores is one destruction of all 125 gems:
// floor(15625 / 2) + 1 = 7813. Nothing on a board takes points away, so the least is 0.
static const int32_t boardScoreMost = 7813;
// Puzzle Vuvo adds a bonus for a solved puzzle; it is counted here in full on top of a whole
// board, although a solved puzzle keeps some gems (a bound may be loose, never too tight).
static const int32_t puzzleBonusMost = 1000;

bool IsReachableScore(int32_t onlineType, int32_t score) {
    switch (onlineType) {
    case 1: // Dadover Ovod
    case 2: // Free Vuvo: the bonus turns add turns, not gems
    case 3: // Timed Vuvo
        return score >= 0 && score <= boardScoreMost;
    case 5: // Puzzle Vuvo
        return score >= 0 && score <= boardScoreMost + puzzleBonusMost;
    case 4:
        // Zozo Zara: 5 points a gem shot, and a wasted ball takes score / 20, which never goes
        // below 0. The game has no end but ten misses, so any score up to 32 bits can be played.
        return score >= 0;
    default: return false;
    }
}

bool IsPlainUserName(const std::string& name) {
    if (name.empty() || name.size() > 20) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string SubmitScoreUrl(const std::string& userName, int32_t score, int32_t gameType) {
    std::string scoreText = std::to_string(score);
    std::string code = ScoreCode(userName, scoreText);
    // The name goes into the query as typed; anything but letters and digits could forge
    // parameters, so such a name is refused rather than sent.
    if (!IsPlainUserName(userName))
        throw ScoreServiceError{"Error: UserID may hold only 1 to 20 letters and digits"};
    return ScoreServiceBase() + "/Vexlo/submit.php?userid=" + userName + "&score=" + scoreText +
           "&type=" + std::to_string(OnlineTypeNumber(gameType)) + "&code=" + code;
}

std::string DailySubmitUrl() {
    return ScoreServiceBase() + "/Vexlo/daily.php";
}

std::string DailyPageUrl(const std::string& day) {
    return day.empty() ? DailySubmitUrl() : DailySubmitUrl() + "?day=" + day;
}

std::string DailyRunCode(const std::string& user, const std::string& day, const std::string& moves,
                         const std::string& scoreText) {
    if (scoreText.empty())
        throw ScoreServiceError{"Error: UserID or Score is too small (<= 0 characters)"};
    // The check code reads ten characters of its text, which of "day:moves:score" would be the
    // day alone. So it is given a ten-digit FNV-1a digest of the whole run instead: a run altered
    // or cut on its way changes its code.
    const std::string run = day + ":" + moves + ":" + scoreText;
    uint32_t hash = 2166136261u;
    for (unsigned char c : run)
        hash = (hash ^ c) * 16777619u;
    char digest[11];
    snprintf(digest, sizeof digest, "%010u", (unsigned)hash);
    return ScoreCode(user, digest);
}

std::string DailyRunBody(const std::string& user, const DailyRun& run) {
    // Day, moves and score are digits, '-' and '.', which a form body carries as they are; the
    // name is held to the same letters and digits as in the submit query.
    if (!IsPlainUserName(user))
        throw ScoreServiceError{"Error: UserID may hold only 1 to 20 letters and digits"};
    std::string day = FormatDay(run.day);
    std::string moves = FormatMoves(run.moves);
    std::string scoreText = std::to_string(run.score);
    return "user=" + user + "&day=" + day + "&moves=" + moves + "&score=" + scoreText +
           "&code=" + DailyRunCode(user, day, moves, scoreText);
}
