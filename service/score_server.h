// The score service's HTTP side: the paths the game and the players know, a per-client rate limit
// and a log line per request, over one store. Connections are held by libmicrohttpd's event loop,
// so an idle or slow client costs a socket and a few kilobytes, never a thread; the requests that
// wait on the store are handed to a small pool of workers and answered when their write is on disk.
// Depends on libmicrohttpd, the store, the score protocol and the rules (to replay daily runs).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "service/score_store.h"

struct MHD_Daemon;

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8765; // 0: any free port
    std::string db = "sqlite:vexlo-scores.db";
    int threads = 8;                // store workers, and PostgreSQL connections
    int rateLimit = 30;             // creates, submits, daily runs per client and minute; 0: none
    bool trustForwardedFor = false; // behind a load balancer: the client is X-Forwarded-For's last
    bool logRequests = true;
    int maxConnections = 1000;      // open connections at once, idle ones included
    int perAddressConnections = 64; // open connections from one address; 0: no limit
    int idleTimeout = 10;           // seconds a connection may stay silent
};

// Each connection may hold this much memory for its request line, headers and read buffer; a
// request whose headers do not fit is refused. The game's request is well under a kilobyte and a
// browser's a few, so this bounds the whole service to about maxConnections * 16 KiB.
enum : int { ConnectionMemoryBytes = 16 * 1024 };
// The form's body is a few bytes.
enum : int { MaxBodyBytes = 4096 };
// Requests waiting for a store worker; beyond this they are answered 503 at once. One that has
// waited longer than MaxQueueWaitMs (the store is stuck: a lock held elsewhere) is answered 503
// by the worker that takes it, so that with the store's own time-outs every request is answered
// within a few seconds.
enum : int { MaxQueuedRequests = 1024, MaxQueueWaitMs = 2000 };

// Reads the command line (the flags are listed in ServiceUsage). False with a reason in `error`.
bool ParseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error);
extern const char* const ServiceUsage;

// A fixed one-minute window per client. The table is bounded: a window is forgotten a minute
// after it opened (oldest first, from a queue, so no request scans the table), keys are cut to
// RateKeyLength bytes, and beyond MaxRateWindows clients the oldest window makes room.
enum : int { RateKeyLength = 64, MaxRateWindows = 65536 };
struct RateLimit {
    struct Window {
        int64_t startMs;
        int count;
    };
    int perMinute = 30;
    std::mutex lock;
    std::unordered_map<std::string, Window> windows;
    std::deque<std::pair<int64_t, std::string>> opened; // window starts, oldest first
};

// Counts one request of `address` at `nowMs`; false when the address is over its limit.
bool TakeRequest(RateLimit& limit, const std::string& address, int64_t nowMs);

// What the rate limit counts a client address as: an IPv6 address by its /64 (what one line or
// one household is given), anything else as it is, at most RateKeyLength bytes.
std::string RateKey(const std::string& address);

struct ServiceRequest; // one request in flight, see score_server.cpp

struct ScoreServer {
    ServiceOptions options;
    ScoreStore store;
    RateLimit limit;
    MHD_Daemon* daemon = nullptr;
    int listenSocket = -1;
    int port = 0; // the port bound

    // The store workers and their queue.
    std::mutex queueLock;
    std::condition_variable queued;
    std::deque<ServiceRequest*> queue;
    std::vector<std::thread> workers;
    int suspended = 0; // requests handed to a worker and not yet handed back
    int inFlight = 0;  // requests handed to a worker whose answer is not yet written out
    std::condition_variable answered;
    bool stopping = false;
    bool workersQuit = false;

    // RunScoreServer waits here until StopScoreServer is called.
    std::mutex runLock;
    std::condition_variable stopRequested;
    bool stopAsked = false;
};

// Opens the store and binds the listening socket. False with a reason in `error`.
bool StartScoreServer(ScoreServer& server, const ServiceOptions& options, std::string& error);
// Serves until StopScoreServer is called (from any thread); then stops taking connections, lets
// the requests in flight be answered, closes the rest and returns.
void RunScoreServer(ScoreServer& server);
void StopScoreServer(ScoreServer& server);
void CloseScoreServer(ScoreServer& server);
