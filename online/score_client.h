// The client of the online score service: one blocking GET that submits a score (or a POST that
// submits a daily run) and yields the service's one status byte. Throws ScoreServiceError on any
// failure.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "online/score_protocol.h"

enum : int { ScoreReplyMax = 98 };

// GETs the URL fresh from the server (no proxy, no cache) and returns the first byte of the reply
// body. Throws on any failure, an empty body included.
uint8_t RequestScoreService(const std::string& url);
// The same exchange, giving the first ScoreReplyMax bytes of the body (never more). When `cancel`
// turns true the exchange stops within a moment and throws.
std::string RequestScoreReply(const std::string& url, const std::atomic<bool>* cancel = nullptr);
// The same exchange as a POST of the form-encoded `body` (a daily run): same timeouts, same
// errors, the same first bytes of the reply.
std::string PostScoreReply(const std::string& url, const std::string& body,
                           const std::atomic<bool>* cancel = nullptr);

// How long the exchange may take, in milliseconds; the upload screen waits for it. Tests shorten
// these.
struct ScoreServiceTimeouts {
    long connectMs;
    long totalMs;
};
extern ScoreServiceTimeouts scoreServiceTimeouts;
enum : long { DefaultConnectTimeoutMs = 5000, DefaultTotalTimeoutMs = 20000 };
