// The routes of the score service and how it starts and stops. Submissions are checked with the
// same score protocol the game uses to build them.
#include "service/score_server.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>

#include "online/score_protocol.h"
#include "service/score_pages.h"

const char* const ServiceUsage =
    "usage: vexlo-scores [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
    "                    [--threads N] [--rate-limit N] [--trust-forwarded-for] [--quiet]\n"
    "  --listen HOST:PORT     address to serve on (default 127.0.0.1:8765; port 0: any free)\n"
    "  --db ADDRESS           store: sqlite:PATH (default sqlite:vexlo-scores.db) or a\n"
    "                         PostgreSQL URI, postgresql://user@host/dbname\n"
    "  --threads N            requests served at once, and PostgreSQL connections (default 8)\n"
    "  --rate-limit N         creates and submits per client address and minute (default 30;\n"
    "                         0 turns the limit off)\n"
    "  --trust-forwarded-for  behind a load balancer: the client address is the last one in\n"
    "                         X-Forwarded-For\n"
    "  --quiet                no log line per request\n";

static bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high) return false;
    value = (int)v;
    return true;
}

bool ParseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool takesValue =
            flag == "--listen" || flag == "--db" || flag == "--threads" || flag == "--rate-limit";
        if (takesValue && !value) {
            error = flag + " needs a value";
            return false;
        }
        if (flag == "--listen") {
            std::string v = value;
            size_t colon = v.rfind(':');
            std::string host = colon == std::string::npos ? "" : v.substr(0, colon);
            if (host.size() > 2 && host.front() == '[' && host.back() == ']')
                host = host.substr(1, host.size() - 2); // [::1]:8765
            if (host.empty() || !ParseInt(v.c_str() + colon + 1, 0, 65535, options.port)) {
                error = "--listen wants HOST:PORT, got " + v;
                return false;
            }
            options.host = host;
        } else if (flag == "--db") {
            options.db = value;
        } else if (flag == "--threads") {
            if (!ParseInt(value, 1, 256, options.threads)) {
                error = "--threads wants 1 to 256";
                return false;
            }
        } else if (flag == "--rate-limit") {
            if (!ParseInt(value, 0, 1000000, options.rateLimit)) {
                error = "--rate-limit wants a number, 0 for none";
                return false;
            }
        } else if (flag == "--trust-forwarded-for") {
            options.trustForwardedFor = true;
        } else if (flag == "--quiet") {
            options.logRequests = false;
        } else {
            error = "unknown argument " + flag;
            return false;
        }
        if (takesValue) ++i;
    }
    return true;
}

bool TakeRequest(RateLimit& limit, const std::string& address, int64_t nowMs) {
    if (limit.perMinute <= 0) return true;
    std::lock_guard<std::mutex> hold(limit.lock);
    // Forget finished windows now and then, so a flood of addresses cannot grow the table forever.
    if (limit.windows.size() > 10000) {
        for (auto i = limit.windows.begin(); i != limit.windows.end();)
            i = nowMs - i->second.startMs >= 60000 ? limit.windows.erase(i) : std::next(i);
    }
    RateLimit::Window& w =
        limit.windows.try_emplace(address, RateLimit::Window{nowMs, 0}).first->second;
    if (nowMs - w.startMs >= 60000) w = RateLimit::Window{nowMs, 0};
    return ++w.count <= limit.perMinute;
}

static int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static std::string ClientAddress(const ScoreServer& server, const httplib::Request& req) {
    if (server.options.trustForwardedFor && req.has_header("X-Forwarded-For")) {
        // Each proxy appends; only the last entry was written by our own balancer.
        std::string chain = req.get_header_value("X-Forwarded-For");
        size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
        if (a != std::string::npos) return last.substr(a, b - a + 1);
    }
    return req.remote_addr;
}

// The value of a query key that must occur exactly once, or nullptr.
static const std::string* OnlyValue(const httplib::Request& req, const char* key) {
    auto range = req.params.equal_range(key);
    if (range.first == range.second || std::next(range.first) != range.second) return nullptr;
    return &range.first->second;
}

// A score as the game writes it: decimal, "-" for a negative one, no leading zeros or "+", within
// 32 bits. The check code is computed over this very text, so only one spelling is accepted.
static bool ParseScoreText(const std::string& text, int32_t& score) {
    size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
    if (digits == 0 || digits > 10) return false;
    const char* first = text.c_str() + (text.size() - digits);
    if (first[0] == '0' && (digits > 1 || first != text.c_str())) return false; // "00", "-0"
    int64_t value = 0;
    for (const char* c = first; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    if (first != text.c_str()) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    score = (int32_t)value;
    return true;
}

static char SubmitReply(ScoreServer& server, const httplib::Request& req, int& status) {
    if (!TakeRequest(server.limit, ClientAddress(server, req), NowMs())) {
        status = 429;
        return (char)ScoreReplyFailed;
    }
    const std::string* name = OnlyValue(req, "userid");
    const std::string* scoreText = OnlyValue(req, "score");
    const std::string* type = OnlyValue(req, "type");
    const std::string* code = OnlyValue(req, "code");
    int32_t score = 0;
    if (!name || !scoreText || !type || !code || !IsPlainUserName(*name) ||
        !ParseScoreText(*scoreText, score) || type->size() != 1 || (*type)[0] < '1' ||
        (*type)[0] > '5' || code->size() != 10)
        return (char)ScoreReplyFailed;
    try {
        if (ScoreCode(*name, *scoreText) != *code) return (char)ScoreReplyFailed;
    } catch (const ScoreServiceError&) {
        return (char)ScoreReplyFailed;
    }
    switch (StoreScore(server.store, *name, (*type)[0] - '0', score)) {
    case SubmitResult::Stored: return (char)ScoreReplyStored;
    case SubmitResult::UnknownUser: return (char)ScoreReplyUnknownUser;
    case SubmitResult::Failed: status = 503; return (char)ScoreReplyFailed;
    }
    return (char)ScoreReplyFailed;
}

static void SetPage(httplib::Response& res, int status, const std::string& html) {
    res.status = status;
    res.set_content(html, "text/html; charset=utf-8");
}

// One line per request on stderr; the target is the player's text, so anything unprintable is
// written as an escape.
static void LogRequest(const httplib::Request& req, const httplib::Response& res, double ms) {
    std::string target;
    for (unsigned char c : req.target.substr(0, 300)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            target += (char)c;
        } else {
            char esc[8];
            snprintf(esc, sizeof esc, "\\x%02x", c);
            target += esc;
        }
    }
    time_t now = time(nullptr);
    tm utc;
    gmtime_r(&now, &utc);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    fprintf(stderr, "%s %s %s %s %d %zu %.1fms\n", stamp, req.remote_addr.c_str(),
            req.method.c_str(), target.c_str(), res.status, res.body.size(), ms);
}

static thread_local std::chrono::steady_clock::time_point requestStart;

static void InstallRoutes(ScoreServer& server) {
    httplib::Server& http = server.http;
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        // Nothing here may be cached: a cached "1" or an old score list misleads the player.
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                       "frame-ancestors 'none'");
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.Get("/Vexlo/submit.php", [&server](const httplib::Request& req, httplib::Response& res) {
        // A HEAD (a link checker, a prefetch) must not store anything.
        if (req.method == "HEAD") return;
        int status = 200;
        char reply = SubmitReply(server, req, status);
        res.status = status;
        res.set_content(std::string(1, reply), "text/plain; charset=utf-8");
    });

    http.Get("/Vexlo/create.php", [](const httplib::Request&, httplib::Response& res) {
        SetPage(res, 200, CreateFormPage());
    });

    http.Post("/Vexlo/create.php", [&server](const httplib::Request& req, httplib::Response& res) {
        if (!TakeRequest(server.limit, ClientAddress(server, req), NowMs())) {
            SetPage(res, 429,
                    ErrorPage("Too many requests", "Please wait a minute and try again."));
            return;
        }
        const std::string* name = OnlyValue(req, "userid");
        if (!name || !IsPlainUserName(*name)) {
            SetPage(res, 400, CreateAnswerPage(CreatePageKind::Invalid, ""));
            return;
        }
        switch (CreateUser(server.store, *name)) {
        case CreateResult::Created:
            SetPage(res, 200, CreateAnswerPage(CreatePageKind::Created, *name));
            break;
        case CreateResult::Taken:
            SetPage(res, 409, CreateAnswerPage(CreatePageKind::Taken, *name));
            break;
        case CreateResult::Failed:
            SetPage(res, 503,
                    ErrorPage("Error", "The name could not be stored. Please try again."));
            break;
        }
    });

    http.Get("/Vexlo/vexlo.php", [&server](const httplib::Request& req, httplib::Response& res) {
        const std::string* what = OnlyValue(req, "score");
        if (!what || *what != "show") {
            SetPage(res, 404, ErrorPage("Not found", "There is no such page."));
            return;
        }
        std::vector<ScoreRow> best[OnlineTypeCount];
        for (int t = 0; t < OnlineTypeCount; ++t) {
            if (!BestScores(server.store, t + 1, ScoreListLength, best[t])) {
                SetPage(res, 503, ErrorPage("Error", "The scores cannot be read just now."));
                return;
            }
        }
        SetPage(res, 200, ScoreListPage(best));
    });

    http.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/Vexlo/vexlo.php?score=show");
    });

    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return; // a handler's own page
        SetPage(res, res.status,
                ErrorPage("Error " + std::to_string(res.status),
                          res.status == 404 ? "There is no such page."
                                            : "The request was not understood."));
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            SetPage(res, 500, ErrorPage("Error", "Something went wrong."));
        });

    if (server.options.logRequests) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  requestStart)
                            .count();
            LogRequest(req, res, ms);
        });
    }
}

// The HTTP library listens with a backlog of 5, fixed when it was built. Every upload is a new
// connection, so a burst of players overflows that queue and the kernel drops their connection
// attempts, which the clients retry only after a second. Listening again on the same socket
// widens the queue; the socket is the one listening on our port.
static void WidenListenBacklog(int port) {
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
            continue;
        sockaddr_storage address = {};
        socklen_t length = sizeof address;
        if (getsockname(fd, (sockaddr*)&address, &length) != 0) continue;
        int bound = address.ss_family == AF_INET    ? ntohs(((sockaddr_in*)&address)->sin_port)
                    : address.ss_family == AF_INET6 ? ntohs(((sockaddr_in6*)&address)->sin6_port)
                                                    : -1;
        if (bound == port) listen(fd, SOMAXCONN);
    }
}

bool StartScoreServer(ScoreServer& server, const ServiceOptions& options, std::string& error) {
    server.options = options;
    server.limit.perMinute = options.rateLimit;
    if (!OpenScoreStore(options.db, options.threads, server.store, error)) return false;

    httplib::Server& http = server.http;
    size_t threads = (size_t)options.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The game's query is well under a kilobyte, the form's body a few bytes.
    http.set_payload_max_length(4096);
    http.set_read_timeout(5);
    http.set_write_timeout(5);
    http.set_keep_alive_max_count(100);
    http.set_tcp_nodelay(true);
    InstallRoutes(server);

    bool bound = options.port == 0 ? (server.port = http.bind_to_any_port(options.host)) > 0
                                   : http.bind_to_port(options.host, options.port);
    if (!bound) {
        error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        CloseScoreStore(server.store);
        return false;
    }
    if (options.port != 0) server.port = options.port;
    WidenListenBacklog(server.port);
    return true;
}

void RunScoreServer(ScoreServer& server) {
    server.http.listen_after_bind();
}

void StopScoreServer(ScoreServer& server) {
    server.http.stop();
}

void CloseScoreServer(ScoreServer& server) {
    CloseScoreStore(server.store);
}
