// The client side of the score service: one blocking GET or form POST through libcurl that yields
// the first bytes of the reply. Depends on the score protocol for its errors and on libcurl,
// opened at the first exchange.
#include "online/score_client.h"

#include <algorithm>
#include <cstring>

#include "online/curl_library.h"

ScoreServiceTimeouts scoreServiceTimeouts = {DefaultConnectTimeoutMs, DefaultTotalTimeoutMs};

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

// Asked by libcurl several times a second during the exchange: non-zero stops it.
static int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return cancel && ((const std::atomic<bool>*)cancel)->load() ? 1 : 0;
}

// One exchange: a GET, or a form POST of `body` when it is given.
static std::string ExchangeScoreReply(const std::string& url, const std::string* body,
                                      const std::atomic<bool>* cancel) {
    // Without libcurl the exchange cannot start, as when the connection cannot be set up.
    const CurlLibrary* lib = OpenCurlLibrary();
    if (!lib) throw ScoreServiceError{"InternetOpen() error."};
    CURL* curl = lib->easyInit();
    curl_slist* headers = lib->slistAppend(nullptr, "Cache-Control: no-cache");
    if (headers) {
        curl_slist* more = lib->slistAppend(headers, "Pragma: no-cache");
        if (!more) lib->slistFreeAll(headers);
        headers = more;
    }
    if (!curl || !headers) {
        if (curl) lib->easyCleanup(curl);
        if (headers) lib->slistFreeAll(headers);
        throw ScoreServiceError{"InternetOpen() error."};
    }

    ReplyBuffer reply = {};
    bool ready =
        lib->easySetopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        (body ? lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE, (long)body->size()) == CURLE_OK &&
                    lib->easySetopt(curl, CURLOPT_POSTFIELDS, body->c_str()) == CURLE_OK
              : lib->easySetopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK) &&
        lib->easySetopt(curl, CURLOPT_USERAGENT, "Vexlo") == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_PROXY, "") == CURLE_OK && // direct, as the game always did
        lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, scoreServiceTimeouts.connectMs) ==
            CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, scoreServiceTimeouts.totalMs) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, TakeReplyBytes) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_WRITEDATA, &reply) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled) == CURLE_OK &&
        lib->easySetopt(curl, CURLOPT_XFERINFODATA, (void*)cancel) == CURLE_OK;

    CURLcode result = ready ? lib->easyPerform(curl) : CURLE_FAILED_INIT;
    long status = 0;
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib->easyCleanup(curl);
    lib->slistFreeAll(headers);
    if (result == CURLE_ABORTED_BY_CALLBACK) throw ScoreServiceError{"Cancelled."};

    // Stopping a long body on purpose is no failure, and neither is a body that broke off after
    // its first bytes: one read would have returned those, and the first is all that counts.
    bool full = reply.length == sizeof reply.bytes;
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && full) && reply.length == 0) {
        // No reply at all is a failure to open the URL; a reply that broke off, one to read it.
        throw ScoreServiceError{status == 0 ? "InternetOpenUrl() error."
                                            : "InternetReadFile() error."};
    }
    // An empty body has no status byte to give.
    if (reply.length == 0) throw ScoreServiceError{"InternetReadFile() error."};
    return std::string(reply.bytes, reply.length);
}

std::string RequestScoreReply(const std::string& url, const std::atomic<bool>* cancel) {
    return ExchangeScoreReply(url, nullptr, cancel);
}

std::string PostScoreReply(const std::string& url, const std::string& body,
                           const std::atomic<bool>* cancel) {
    return ExchangeScoreReply(url, &body, cancel);
}

uint8_t RequestScoreService(const std::string& url) {
    return (uint8_t)RequestScoreReply(url)[0];
}
