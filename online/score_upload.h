// A score submission run beside the main loop: the window keeps drawing while the service is
// asked, and the loop collects the answer when it has come. One request at a time.
#pragma once
#include <cstdint>
#include <string>

enum UploadState : uint8_t {
    UploadIdle,     // nothing asked, or the last answer already taken
    UploadWaiting,  // the request is on its way
    UploadAnswered, // the service answered: its status byte is ready
    UploadFailed,   // the service could not be reached or its reply not read
};

// Sends the request on a thread of its own; does nothing while one is still on its way.
void StartScoreUpload(const std::string& url);
// The same for a form POST of `body` to `url` (a daily run); polled and cancelled alike.
void StartScorePost(const std::string& url, const std::string& body);
// Where the request stands. Answered and Failed are given once (with the status byte for an
// answer); the upload is then idle again.
UploadState PollScoreUpload(uint8_t* status);
// Stops a request on its way within a moment and waits for its thread: at shutdown.
void CancelScoreUpload();
