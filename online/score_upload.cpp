// The score submission beside the main loop: one worker thread per request, which hands its
// result back through atomics; the loop polls, and nothing else is shared.
#include "online/score_upload.h"

#include <atomic>
#include <thread>

#include "online/score_client.h"

static std::thread worker;
static std::atomic<uint8_t> state{UploadIdle};
static std::atomic<uint8_t> answer{0};
static std::atomic<bool> cancelled{false};

static void Finish() {
    if (worker.joinable()) worker.join();
}

// The request on its thread: a GET of the URL, or a POST of `body` when `post` is set.
static void StartExchange(const std::string& url, bool post, const std::string& body) {
    if (state.load() == UploadWaiting) return;
    Finish();
    cancelled = false;
    state = UploadWaiting;
    worker = std::thread([url, post, body] {
        uint8_t result = UploadFailed;
        try {
            answer = (uint8_t)(post ? PostScoreReply(url, body, &cancelled)
                                    : RequestScoreReply(url, &cancelled))[0];
            result = UploadAnswered;
        } catch (const ScoreServiceError&) {
        }
        state = result; // after the answer, so the loop that sees it reads the byte
    });
}

void StartScoreUpload(const std::string& url) {
    StartExchange(url, false, std::string());
}

void StartScorePost(const std::string& url, const std::string& body) {
    StartExchange(url, true, body);
}

UploadState PollScoreUpload(uint8_t* status) {
    const uint8_t now = state.load();
    if (now == UploadWaiting || now == UploadIdle) return (UploadState)now;
    Finish();
    if (status) *status = answer.load();
    state = UploadIdle;
    return (UploadState)now;
}

void CancelScoreUpload() {
    cancelled = true;
    Finish();
    state = UploadIdle;
}
