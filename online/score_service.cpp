#include "online/score_service.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>

#include "game/game_state.h"

ScoreServiceTimeouts scoreServiceTimeouts = {DefaultConnectTimeoutMs, DefaultTotalTimeoutMs};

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

static bool IsPlainName(const std::string& name) {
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
    if (!IsPlainName(userName))
        throw ScoreServiceError{"Error: UserID may hold only 1 to 20 letters and digits"};
    return ScoreServiceBase() + "/Vexlo/submit.php?userid=" + userName + "&score=" + scoreText +
           "&type=" + std::to_string(OnlineTypeNumber(gameType)) + "&code=" + code;
}

struct ReplyBuffer {
    char bytes[ScoreReplyMax];
    size_t length;
};

// Keeps the first bytes of the body and stops the transfer once more arrive than fit.
static size_t TakeReplyBytes(char* data, size_t size, size_t count, void* user) {
    ReplyBuffer* reply = (ReplyBuffer*)user;
    size_t n = size * count;
    size_t take = std::min(n, sizeof reply->bytes - reply->length);
    memcpy(reply->bytes + reply->length, data, take);
    reply->length += take;
    return take < n ? 0 : n;
}

std::string RequestScoreReply(const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (headers) {
        curl_slist* more = curl_slist_append(headers, "Pragma: no-cache");
        if (!more) curl_slist_free_all(headers);
        headers = more;
    }
    if (!curl || !headers) {
        if (curl) curl_easy_cleanup(curl);
        if (headers) curl_slist_free_all(headers);
        throw ScoreServiceError{"InternetOpen() error."};
    }

    ReplyBuffer reply = {};
    bool ready =
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vexlo") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_PROXY, "") == CURLE_OK && // direct, as the game always did
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, scoreServiceTimeouts.connectMs) ==
            CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, scoreServiceTimeouts.totalMs) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeReplyBytes) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply) == CURLE_OK;

    CURLcode result = ready ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    // Stopping a long body on purpose is no failure.
    bool full = reply.length == sizeof reply.bytes;
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && full)) {
        // No reply at all is a failure to open the URL; a reply that broke off, one to read it.
        throw ScoreServiceError{status == 0 ? "InternetOpenUrl() error."
                                            : "InternetReadFile() error."};
    }
    // An empty body has no status byte to give.
    if (reply.length == 0) throw ScoreServiceError{"InternetReadFile() error."};
    return std::string(reply.bytes, reply.length);
}

uint8_t RequestScoreService(const std::string& url) {
    return (uint8_t)RequestScoreReply(url)[0];
}

void SubmitScore() {
    try {
        std::string name(game.userName, strnlen(game.userName, sizeof game.userName));
        game.uploadStatus =
            RequestScoreService(SubmitScoreUrl(name, game.scoreState.score, game.gameType));
    } catch (const ScoreServiceError&) {
        // Nothing is shown and the status stays; the player may simply click again.
    }
}
