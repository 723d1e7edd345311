// The score protocol shared by the game and the score service: addresses, the check code, the
// submit request and what the reply byte means. Pure text rules: no network, no game state.
#include "online/score_protocol.h"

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
