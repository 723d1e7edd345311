// The score service's HTTP side: the three paths the game knows, a per-address rate limit and a
// log line per request, over one store. Depends on cpp-httplib, the store and the score protocol.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include <httplib.h>

#include "service/score_store.h"

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8765; // 0: any free port
    std::string db = "sqlite:vexlo-scores.db";
    int threads = 8;                // requests served at once
    int rateLimit = 30;             // creates and submits per address and minute; 0: no limit
    bool trustForwardedFor = false; // behind a load balancer: the client is X-Forwarded-For's last
    bool logRequests = true;
};

// Reads the command line (the flags are listed in ServiceUsage). False with a reason in `error`.
bool ParseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error);
extern const char* const ServiceUsage;

// A fixed one-minute window per client address.
struct RateLimit {
    struct Window {
        int64_t startMs;
        int count;
    };
    int perMinute = 30;
    std::mutex lock;
    std::unordered_map<std::string, Window> windows;
};

// Counts one request of `address` at `nowMs`; false when the address is over its limit.
bool TakeRequest(RateLimit& limit, const std::string& address, int64_t nowMs);

struct ScoreServer {
    ServiceOptions options;
    ScoreStore store;
    RateLimit limit;
    httplib::Server http;
    int port = 0; // the port bound
};

// Opens the store and binds the listening socket. False with a reason in `error`.
bool StartScoreServer(ScoreServer& server, const ServiceOptions& options, std::string& error);
// Serves until StopScoreServer is called (from any thread); then requests in flight finish.
void RunScoreServer(ScoreServer& server);
void StopScoreServer(ScoreServer& server);
void CloseScoreServer(ScoreServer& server);
