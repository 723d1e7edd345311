// The routes of the score service, its flags, and how it starts and stops. Submissions are
// checked with the same score protocol the game uses to build them, and daily runs replayed with
// the game's own rules.
#include "service/score_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "online/score_protocol.h"
#include "rules/daily.h"
#include "service/score_pages.h"
#include "service/score_request.h"
#include "service/service_log.h"

const char* const ServiceUsage =
    "usage: vexlo-scores [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
    "                    [--threads N] [--rate-limit N] [--trust-forwarded-for] [--quiet]\n"
    "                    [--max-connections N] [--per-address-connections N]\n"
    "                    [--idle-timeout SECONDS]\n"
    "  --listen HOST:PORT     address to serve on (default 127.0.0.1:8765; port 0: any free)\n"
    "  --db ADDRESS           store: sqlite:PATH (default sqlite:vexlo-scores.db) or a\n"
    "                         PostgreSQL URI, postgresql://user@host/dbname\n"
    "  --threads N            store workers, and PostgreSQL connections (default 8)\n"
    "  --rate-limit N         creates, submits and daily runs per client address and minute\n"
    "                         (default 30; 0 turns the limit off)\n"
    "  --trust-forwarded-for  behind a load balancer: the client address is the last one in\n"
    "                         X-Forwarded-For\n"
    "  --quiet                no log line per request\n"
    "  --max-connections N    open connections at once, idle ones included (default 1000);\n"
    "                         each holds at most 16 KiB\n"
    "  --per-address-connections N\n"
    "                         open connections from one address (default 64; 0: no limit,\n"
    "                         for a service that only a reverse proxy connects to)\n"
    "  --idle-timeout SECONDS a connection silent this long is closed (default 10)\n";

static bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high) return false;
    value = (int)v;
    return true;
}

bool ParseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error) {
    // The flags that take a whole number, with their range.
    const struct {
        const char* flag;
        int ServiceOptions::*field;
        int low, high;
        const char* wants;
    } numbers[] = {
        {"--threads", &ServiceOptions::threads, 1, 256, "--threads wants 1 to 256"},
        {"--rate-limit", &ServiceOptions::rateLimit, 0, 1000000,
         "--rate-limit wants a number, 0 for none"},
        {"--max-connections", &ServiceOptions::maxConnections, 1, 1000000,
         "--max-connections wants 1 to 1000000"},
        {"--per-address-connections", &ServiceOptions::perAddressConnections, 0, 1000000,
         "--per-address-connections wants a number, 0 for none"},
        {"--idle-timeout", &ServiceOptions::idleTimeout, 1, 3600,
         "--idle-timeout wants 1 to 3600 seconds"},
    };
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool takesValue = flag == "--listen" || flag == "--db";
        for (auto& n : numbers)
            takesValue = takesValue || flag == n.flag;
        if (takesValue && !value) {
            error = flag + " needs a value";
            return false;
        }
        bool known = false;
        for (auto& n : numbers) {
            if (flag != n.flag) continue;
            known = true;
            if (!ParseInt(value, n.low, n.high, options.*n.field)) {
                error = n.wants;
                return false;
            }
        }
        if (known) {
        } else if (flag == "--listen") {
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
    std::string key = address.substr(0, RateKeyLength);
    std::lock_guard<std::mutex> hold(limit.lock);
    // Forget the windows that are over, and the oldest ones when the table is full. A queue entry
    // whose window was restarted since no longer matches it and is simply dropped.
    auto dropOldest = [&] {
        auto& [startMs, oldKey] = limit.opened.front();
        auto w = limit.windows.find(oldKey);
        if (w != limit.windows.end() && w->second.startMs == startMs) limit.windows.erase(w);
        limit.opened.pop_front();
    };
    while (!limit.opened.empty() && nowMs - limit.opened.front().first >= 60000)
        dropOldest();
    auto w = limit.windows.find(key);
    if (w == limit.windows.end()) {
        while (limit.windows.size() >= (size_t)MaxRateWindows && !limit.opened.empty())
            dropOldest();
        w = limit.windows.emplace(key, RateLimit::Window{nowMs, 0}).first;
        limit.opened.emplace_back(nowMs, key);
    } else if (nowMs - w->second.startMs >= 60000) {
        w->second = RateLimit::Window{nowMs, 0};
        limit.opened.emplace_back(nowMs, key);
    }
    return ++w->second.count <= limit.perMinute;
}

std::string RateKey(const std::string& address) {
    in6_addr v6;
    if (address.find(':') != std::string::npos && inet_pton(AF_INET6, address.c_str(), &v6) == 1 &&
        !IN6_IS_ADDR_V4MAPPED(&v6)) {
        memset(v6.s6_addr + 8, 0, 8);
        char text[INET6_ADDRSTRLEN];
        inet_ntop(AF_INET6, &v6, text, sizeof text);
        return std::string(text) + "/64";
    }
    return address.substr(0, RateKeyLength);
}

static int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

using Clock = std::chrono::steady_clock;

enum class Route : uint8_t {
    Submit,
    CreateForm,
    CreatePost,
    List,
    DailyPage,
    DailyPost,
    Home,
    NotFound,
    WrongMethod
};

// The game's routes answer with a status byte, the others with a page.
static bool AnswersByte(Route route) {
    return route == Route::Submit || route == Route::DailyPost;
}

// Seconds since 1970 on the system clock: what "today" is.
static int64_t UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// How far a request has come. The event loop owns it until Waiting; a worker then owns it until
// Ready, and hands it back by resuming the connection.
enum class Phase : uint8_t { Started, Receiving, Waiting, Ready, Answered };

struct ServiceRequest {
    ScoreServer* server = nullptr;
    MHD_Connection* connection = nullptr;
    Clock::time_point start;
    Clock::time_point queued; // when handed to the workers
    Phase phase = Phase::Started;
    Route route = Route::NotFound;
    bool viaWorker = false;
    std::string target; // as sent, query included
    std::string method;
    std::string peer;   // the address of the other end of the connection
    std::string client; // whom the rate limit counts: the peer, or the balancer's entry
    std::vector<std::pair<std::string, std::string>> fields; // query or form
    std::string body;
    Day day{}; // the day of a daily table page

    int status = 200;
    std::string reply;
    const char* contentType = "text/html; charset=utf-8";
    std::string location;
    std::string note; // why a request was refused, for the log
};

static std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (!address) return text;
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &((const sockaddr_in*)address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &((const sockaddr_in6*)address)->sin6_addr, text, sizeof text);
    return text;
}

static std::string PeerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return AddressText(info ? info->client_addr : nullptr);
}

// Every value of one header, in the order the lines came.
static std::vector<std::string> HeaderLines(MHD_Connection* connection, const char* name) {
    struct Search {
        const char* name;
        std::vector<std::string> found;
    } search{name, {}};
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
            Search& s = *(Search*)cls;
            if (key && strcasecmp(key, s.name) == 0) s.found.push_back(value ? value : "");
            return MHD_YES;
        },
        &search);
    return search.found;
}

static std::string ClientAddress(const ScoreServer& server, ServiceRequest& r) {
    if (server.options.trustForwardedFor) {
        // A client may send lines of its own, so the entry is the last of all the lines together.
        std::string forwarded = LastForwardedAddress(HeaderLines(r.connection, "X-Forwarded-For"));
        if (!forwarded.empty()) return forwarded;
    }
    return r.peer;
}

static void SetPage(ServiceRequest& r, int status, const std::string& html) {
    r.status = status;
    r.reply = html;
    r.contentType = "text/html; charset=utf-8";
}

static void SetReplyByte(ServiceRequest& r, int status, char reply) {
    r.status = status;
    r.reply = std::string(1, reply);
    r.contentType = "text/plain; charset=utf-8";
}

// Counts the request against its client's limit: in this process's table, or on PostgreSQL in
// the database, so that all the processes of a deployment count a client together.
enum class Allowance : uint8_t { Allowed, OverLimit, StoreFailed };
static Allowance TakeAllowance(ScoreServer& server, const ServiceRequest& r) {
    if (server.options.rateLimit <= 0) return Allowance::Allowed;
    std::string key = RateKey(r.client);
    if (server.store.kind == StoreKind::Postgres) {
        bool allowed = false;
        if (!TakeSharedRequest(server.store, key, server.options.rateLimit, allowed))
            return Allowance::StoreFailed;
        return allowed ? Allowance::Allowed : Allowance::OverLimit;
    }
    return TakeRequest(server.limit, key, NowMs()) ? Allowance::Allowed : Allowance::OverLimit;
}

// The work of the routes that use the store, run on a worker.
static void Submit(ScoreServer& server, ServiceRequest& r) {
    switch (TakeAllowance(server, r)) {
    case Allowance::Allowed: break;
    case Allowance::OverLimit: return r.note = "over the rate limit", SetReplyByte(r, 429, '0');
    case Allowance::StoreFailed:
        return r.note = "the store failed (see above)", SetReplyByte(r, 503, '0');
    }
    Submission submission;
    switch (ParseSubmission(r.fields, submission)) {
    case SubmissionCheck::Valid: break;
    case SubmissionCheck::Malformed:
        return r.note = "malformed", SetReplyByte(r, 200, (char)ScoreReplyFailed);
    case SubmissionCheck::WrongCode:
        return r.note = "wrong check code", SetReplyByte(r, 200, (char)ScoreReplyFailed);
    }
    // The check code is public by nature; what no game can score is refused all the same.
    if (!IsReachableScore(submission.type, submission.score))
        return r.note = "no game of that type reaches that score",
               SetReplyByte(r, 200, (char)ScoreReplyFailed);
    switch (StoreScore(server.store, submission.userName, submission.type, submission.score)) {
    case SubmitResult::Stored: return SetReplyByte(r, 200, (char)ScoreReplyStored);
    case SubmitResult::UnknownUser:
        return r.note = "unknown user name", SetReplyByte(r, 200, (char)ScoreReplyUnknownUser);
    case SubmitResult::Failed:
        return r.note = "the store failed (see above)",
               SetReplyByte(r, 503, (char)ScoreReplyFailed);
    }
}

// Whether a form post comes from our own page. A browser names the page's origin in Origin (and
// Sec-Fetch-Site), or at least in Referer; a post whose page was on another site is refused, so
// no other site can register names in its visitors' browsers. A client that sends none of these
// (curl, a script) is no browser and is let through.
static bool FromOwnPage(ServiceRequest& r) {
    std::vector<std::string> host = HeaderLines(r.connection, "Host");
    std::string own = host.size() == 1 ? host[0] : "";
    for (char& c : own)
        c = (char)tolower((unsigned char)c);
    // The host and port of an origin or a page address, lower case.
    auto authority = [](const std::string& address) {
        size_t start = address.find("://");
        if (start == std::string::npos) return std::string();
        start += 3;
        size_t end = address.find_first_of("/?#", start);
        std::string a = address.substr(start, end == std::string::npos ? end : end - start);
        for (char& c : a)
            c = (char)tolower((unsigned char)c);
        return a;
    };
    for (const std::string& site : HeaderLines(r.connection, "Sec-Fetch-Site"))
        if (site != "same-origin" && site != "none") return false;
    std::vector<std::string> origin = HeaderLines(r.connection, "Origin");
    if (!origin.empty()) return origin.size() == 1 && !own.empty() && authority(origin[0]) == own;
    std::vector<std::string> referer = HeaderLines(r.connection, "Referer");
    if (!referer.empty())
        return referer.size() == 1 && !own.empty() && authority(referer[0]) == own;
    return true;
}

static void CreatePost(ScoreServer& server, ServiceRequest& r) {
    switch (TakeAllowance(server, r)) {
    case Allowance::Allowed: break;
    case Allowance::StoreFailed:
        return r.note = "the store failed (see above)",
               SetPage(r, 503, ErrorPage("Error", "The service cannot count requests just now."));
    case Allowance::OverLimit:
        return r.note = "over the rate limit",
               SetPage(r, 429,
                       ErrorPage("Too many requests", "Please wait a minute and try again."));
    }
    const std::string* name = OnlyValue(r.fields, "userid");
    if (!name || !IsPlainUserName(*name))
        return r.note = "not a valid user name",
               SetPage(r, 400, CreateAnswerPage(CreatePageKind::Invalid, ""));
    switch (CreateUser(server.store, *name)) {
    case CreateResult::Created:
        return SetPage(r, 200, CreateAnswerPage(CreatePageKind::Created, *name));
    case CreateResult::Taken:
        return SetPage(r, 409, CreateAnswerPage(CreatePageKind::Taken, *name));
    case CreateResult::Failed:
        return r.note = "the store failed (see above)",
               SetPage(r, 503,
                       ErrorPage("Error", "The name could not be stored. Please try again."));
    }
}

static const char* ReplayText(ReplayVerdict verdict) {
    switch (verdict) {
    case ReplayOk: return "it replays";
    case ReplayEmptyCell: return "a move on an empty cell";
    case ReplayAfterEnd: return "a move after the end of the game";
    case ReplayNotOver: return "the moves end before the game does";
    case ReplayWrongScore: return "it scores otherwise";
    }
    return "it does not replay";
}

// A Daily Vuvo run: stored only once it replays, on the day's board with the game's own rules, to
// the score it claims. The note says why a run was refused; every part of it was checked first.
static void DailyPost(ScoreServer& server, ServiceRequest& r) {
    switch (TakeAllowance(server, r)) {
    case Allowance::Allowed: break;
    case Allowance::OverLimit:
        return r.note = "over the rate limit", SetReplyByte(r, 429, (char)ScoreReplyFailed);
    case Allowance::StoreFailed:
        return r.note = "the store failed (see above)",
               SetReplyByte(r, 503, (char)ScoreReplyFailed);
    }
    DailySubmission daily;
    switch (ParseDailySubmission(r.fields, daily)) {
    case DailyCheck::Valid: break;
    case DailyCheck::Malformed:
        return r.note = "daily run malformed", SetReplyByte(r, 200, (char)ScoreReplyFailed);
    case DailyCheck::TooManyMoves:
        return r.note = "daily run with more than " + std::to_string(MaxDailyMoves) + " moves",
               SetReplyByte(r, 200, (char)ScoreReplyFailed);
    case DailyCheck::WrongCode:
        return r.note = "daily run with a wrong check code",
               SetReplyByte(r, 200, (char)ScoreReplyFailed);
    }
    std::string day = FormatDay(daily.run.day);
    std::string which = "daily run of " + daily.userName + " for " + day;
    if (!IsCurrentSomewhere(daily.run.day, UnixSeconds()))
        return r.note = which + ": that day is not today anywhere on Earth",
               SetReplyByte(r, 200, (char)ScoreReplyFailed);
    int32_t replayed = 0;
    ReplayVerdict verdict = ReplayDailyRun(daily.run, &replayed);
    if (verdict != ReplayOk)
        return r.note = which + " does not replay: " + ReplayText(verdict) + " (" +
                        std::to_string(daily.run.moves.size()) + " moves claim " +
                        std::to_string(daily.run.score) + ", replayed " + std::to_string(replayed) +
                        ")",
               SetReplyByte(r, 200, (char)ScoreReplyNotReplayed);
    switch (StoreDailyRun(server.store, daily.userName, day, daily.run.score, daily.movesText)) {
    case DailyResult::Stored: return SetReplyByte(r, 200, (char)ScoreReplyStored);
    case DailyResult::NotBetter:
        r.note = which + " replayed; the player's run of the day that scored as much or more stays";
        return SetReplyByte(r, 200, (char)ScoreReplyStored);
    case DailyResult::UnknownUser:
        return r.note = "unknown user name", SetReplyByte(r, 200, (char)ScoreReplyUnknownUser);
    case DailyResult::Failed:
        return r.note = "the store failed (see above)",
               SetReplyByte(r, 503, (char)ScoreReplyFailed);
    }
}

// The day a table page asks for, ?day=YYYY-MM-DD, or today (UTC) when it names none.
static bool TableDay(ServiceRequest& r) {
    bool named = false;
    for (auto& f : r.fields)
        named = named || (f.first == "day" && !f.second.empty());
    if (!named) return r.day = UtcDayAt(UnixSeconds()), true;
    const std::string* text = OnlyValue(r.fields, "day");
    return text && ParseDay(*text, r.day);
}

static void DailyTableOf(ScoreServer& server, ServiceRequest& r) {
    std::vector<DailyRow> rows;
    int64_t players = 0;
    if (!DailyTable(server.store, FormatDay(r.day), DailyTableLength, rows, players))
        return r.note = "the store failed (see above)",
               SetPage(r, 503, ErrorPage("Error", "The table cannot be read just now."));
    // Links to the day before (while it is a day the service knows) and the day after (while it
    // has begun somewhere: the date line's east side is fourteen hours ahead of UTC).
    int64_t n = DayNumber(r.day);
    std::string previous = FormatDay(DayFromNumber(n - 1)), next = FormatDay(DayFromNumber(n + 1));
    Day check;
    if (!ParseDay(previous, check)) previous.clear();
    if (n + 1 > DayNumber(UtcDayAt(UnixSeconds() + 14 * 3600))) next.clear();
    SetPage(r, 200, DailyTablePage(FormatDay(r.day), rows, players, previous, next));
}

static void ListScores(ScoreServer& server, ServiceRequest& r) {
    std::vector<ScoreRow> best[OnlineTypeCount];
    for (int t = 0; t < OnlineTypeCount; ++t) {
        if (!BestScores(server.store, t + 1, ScoreListLength, best[t]))
            return r.note = "the store failed (see above)",
                   SetPage(r, 503, ErrorPage("Error", "The scores cannot be read just now."));
    }
    SetPage(r, 200, ScoreListPage(best));
}

static void RunOnWorker(ScoreServer& server, ServiceRequest& r) {
    switch (r.route) {
    case Route::Submit: return Submit(server, r);
    case Route::CreatePost: return CreatePost(server, r);
    case Route::List: return ListScores(server, r);
    case Route::DailyPage: return DailyTableOf(server, r);
    case Route::DailyPost: return DailyPost(server, r);
    default: return SetPage(r, 500, ErrorPage("Error", "Something went wrong."));
    }
}

static Route RouteOf(const std::string& method, const std::string& path) {
    bool get = method == "GET" || method == "HEAD";
    if (path == "/Vexlo/submit.php") return get ? Route::Submit : Route::WrongMethod;
    if (path == "/Vexlo/create.php") {
        if (get) return Route::CreateForm;
        return method == "POST" ? Route::CreatePost : Route::WrongMethod;
    }
    if (path == "/Vexlo/vexlo.php") return get ? Route::List : Route::WrongMethod;
    if (path == "/Vexlo/daily.php") {
        if (get) return Route::DailyPage;
        return method == "POST" ? Route::DailyPost : Route::WrongMethod;
    }
    if (path == "/") return get ? Route::Home : Route::WrongMethod;
    return Route::NotFound;
}

static MHD_Result Answer(ServiceRequest& r) {
    MHD_Response* response = MHD_create_response_from_buffer(r.reply.size(), (void*)r.reply.data(),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    // Nothing here may be cached: a cached "1" or an old score list misleads the player.
    MHD_add_response_header(response, "Cache-Control", "no-store");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, "Content-Security-Policy",
                            "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                            "frame-ancestors 'none'");
    MHD_add_response_header(response, "Content-Type", r.contentType);
    if (!r.location.empty()) MHD_add_response_header(response, "Location", r.location.c_str());
    if (r.route == Route::WrongMethod)
        MHD_add_response_header(response, "Allow", "GET, HEAD, POST");
    if (r.server->stopping) MHD_add_response_header(response, "Connection", "close");
    MHD_Result queued = MHD_queue_response(r.connection, (unsigned)r.status, response);
    MHD_destroy_response(response);
    r.phase = Phase::Answered;
    return queued;
}

// Hands the request to a worker, or answers at once when the service is stopping or too many
// requests already wait.
static MHD_Result Dispatch(ScoreServer& server, ServiceRequest& r) {
    r.client = ClientAddress(server, r);
    switch (r.route) {
    case Route::Submit:
        // A HEAD (a link checker, a prefetch) must not store anything.
        if (r.method == "HEAD") return SetReplyByte(r, 200, ' '), r.reply.clear(), Answer(r);
        break;
    case Route::List: {
        const std::string* what = OnlyValue(r.fields, "score");
        if (!what || *what != "show")
            return SetPage(r, 404, ErrorPage("Not found", "There is no such page.")), Answer(r);
        break;
    }
    case Route::CreatePost:
        if (!FromOwnPage(r)) {
            r.note = "form sent from another site";
            return SetPage(r, 403,
                           ErrorPage("Not allowed", "User names are created on this site's own "
                                                    "form only.")),
                   Answer(r);
        }
        break;
    case Route::DailyPage:
        if (!TableDay(r))
            return SetPage(r, 400,
                           ErrorPage("Not a day", "The day is written YYYY-MM-DD, for example "
                                                  "2026-12-13, from the year 2000 on.")),
                   Answer(r);
        break;
    case Route::DailyPost: break;
    case Route::CreateForm: return SetPage(r, 200, CreateFormPage()), Answer(r);
    case Route::Home:
        SetPage(r, 302, ErrorPage("Moved", "The scores are on another page."));
        r.location = "/Vexlo/vexlo.php?score=show";
        return Answer(r);
    case Route::NotFound:
        return SetPage(r, 404, ErrorPage("Error 404", "There is no such page.")), Answer(r);
    case Route::WrongMethod:
        return SetPage(r, 405, ErrorPage("Error 405", "The request was not understood.")),
               Answer(r);
    }
    std::unique_lock<std::mutex> hold(server.queueLock);
    if (server.stopping || server.queue.size() >= (size_t)MaxQueuedRequests) {
        hold.unlock();
        r.note = server.stopping ? "stopping" : "too many requests waiting for the store";
        if (AnswersByte(r.route)) return SetReplyByte(r, 503, (char)ScoreReplyFailed), Answer(r);
        return SetPage(r, 503, ErrorPage("Error", "The service is busy. Please try again.")),
               Answer(r);
    }
    // Suspended before a worker can see it: the worker's resume must find it suspended.
    r.viaWorker = true;
    r.phase = Phase::Waiting;
    ++server.inFlight;
    ++server.suspended;
    r.queued = Clock::now();
    MHD_suspend_connection(r.connection);
    server.queue.push_back(&r);
    hold.unlock();
    server.queued.notify_one();
    return MHD_YES;
}

static void Worker(ScoreServer& server) {
    std::unique_lock<std::mutex> hold(server.queueLock);
    for (;;) {
        server.queued.wait(hold, [&] { return !server.queue.empty() || server.workersQuit; });
        if (server.queue.empty()) return;
        ServiceRequest* r = server.queue.front();
        server.queue.pop_front();
        bool stopping = server.stopping;
        bool refuse =
            stopping || Clock::now() - r->queued > std::chrono::milliseconds(MaxQueueWaitMs);
        hold.unlock();
        if (refuse) {
            // Stopping: what has not started yet is refused, so the stop does not wait for it.
            r->note = stopping ? "stopping" : "waited too long for the store";
            if (AnswersByte(r->route))
                SetReplyByte(*r, 503, (char)ScoreReplyFailed);
            else
                SetPage(*r, 503, ErrorPage("Error", "The service is stopping. Please try again."));
        } else {
            try {
                RunOnWorker(server, *r);
            } catch (const std::exception&) {
                if (AnswersByte(r->route))
                    SetReplyByte(*r, 500, (char)ScoreReplyFailed);
                else
                    SetPage(*r, 500, ErrorPage("Error", "Something went wrong."));
            }
        }
        r->phase = Phase::Ready;
        MHD_Connection* connection = r->connection;
        hold.lock();
        --server.suspended;
        server.answered.notify_all();
        hold.unlock();
        MHD_resume_connection(connection);
        hold.lock();
    }
}

// A body larger than any form: the game's routes get their status byte, a browser a page.
static MHD_Result RefuseTooLarge(ServiceRequest& r) {
    r.note = "body larger than " + std::to_string(MaxBodyBytes) + " bytes";
    if (AnswersByte(r.route)) return SetReplyByte(r, 413, (char)ScoreReplyFailed), Answer(r);
    return SetPage(r, 413, ErrorPage("Error 413", "The request was too large.")), Answer(r);
}

// The request line has arrived: the request's clock starts here.
static void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection) {
    ServiceRequest* r = new ServiceRequest;
    r->server = (ScoreServer*)cls;
    r->connection = connection;
    r->start = Clock::now();
    r->target = uri ? uri : "";
    r->peer = PeerAddress(connection);
    return r;
}

static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url,
                            const char* method, const char*, const char* upload, size_t* uploadSize,
                            void** context) {
    ScoreServer& server = *(ScoreServer*)cls;
    ServiceRequest* r = (ServiceRequest*)*context;
    if (!r) *context = r = (ServiceRequest*)OnRequestLine(cls, url, connection);
    switch (r->phase) {
    case Phase::Started: {
        r->connection = connection;
        r->method = method;
        r->route = RouteOf(r->method, url);
        if (r->route != Route::CreatePost && r->route != Route::DailyPost) {
            MHD_get_connection_values(
                connection, MHD_GET_ARGUMENT_KIND,
                [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
                    ((ServiceRequest*)cls)->fields.emplace_back(key ? key : "", value ? value : "");
                    return MHD_YES;
                },
                r);
            return Dispatch(server, *r);
        }
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                         MHD_HTTP_HEADER_CONTENT_LENGTH);
        // Refused on its announced length, before a byte of it is read.
        if (length && strtoull(length, nullptr, 10) > (unsigned long long)MaxBodyBytes)
            return RefuseTooLarge(*r);
        r->phase = Phase::Receiving;
        return MHD_YES;
    }
    case Phase::Receiving:
        if (*uploadSize) {
            if (r->body.size() + *uploadSize > (size_t)MaxBodyBytes) {
                *uploadSize = 0;
                return RefuseTooLarge(*r);
            }
            r->body.append(upload, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        ParseForm(r->body, r->fields);
        return Dispatch(server, *r);
    case Phase::Waiting: return MHD_YES; // not reached: the connection is suspended
    case Phase::Ready: return Answer(*r);
    case Phase::Answered:
        if (uploadSize) *uploadSize = 0; // the rest of a body answered early
        return MHD_YES;
    }
    return MHD_NO;
}

static const char* TerminationText(MHD_RequestTerminationCode code) {
    switch (code) {
    case MHD_REQUEST_TERMINATED_COMPLETED_OK: return "";
    case MHD_REQUEST_TERMINATED_WITH_ERROR: return " (ended by an error)";
    case MHD_REQUEST_TERMINATED_TIMEOUT_REACHED: return " (timed out)";
    case MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN: return " (closed at shutdown)";
    case MHD_REQUEST_TERMINATED_READ_ERROR: return " (client read error)";
    case MHD_REQUEST_TERMINATED_CLIENT_ABORT: return " (client went away)";
    }
    return " (ended)";
}

// The request is over: answered, or refused before it reached a route (headers too large, a
// malformed request, a time-out), which is logged the same way with what is known of it.
static void OnRequestDone(void* cls, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode code) {
    ScoreServer& server = *(ScoreServer*)cls;
    ServiceRequest* r = (ServiceRequest*)*context;
    *context = nullptr;
    if (!r) return;
    if (server.options.logRequests) {
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - r->start).count();
        int status = r->status;
        if (r->phase != Phase::Answered) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS);
            status = info ? (int)info->http_status : 0;
        }
        std::string who = LogEscape(r->peer, 64);
        if (!r->client.empty() && r->client != r->peer) who += " for " + LogEscape(r->client, 64);
        char tail[96];
        snprintf(tail, sizeof tail, " %d %zu %.1fms%s", status,
                 r->phase == Phase::Answered ? r->reply.size() : (size_t)0, ms,
                 TerminationText(code));
        LogLine(who + " " + (r->method.empty() ? "-" : LogEscape(r->method, 16)) + " " +
                LogEscape(r->target) + tail + (r->note.empty() ? "" : ": " + r->note));
    }
    if (r->viaWorker) {
        std::lock_guard<std::mutex> hold(server.queueLock);
        --server.inFlight;
        server.answered.notify_all();
    }
    delete r;
}

// libmicrohttpd's own reports: refused connections, malformed requests. Kept on one line each.
static void OnLibraryMessage(void*, const char* format, va_list args) {
    char text[512];
    int n = vsnprintf(text, sizeof text, format, args);
    for (n = n < 0                   ? 0
             : n >= (int)sizeof text ? (int)sizeof text - 1
                                     : n;
         n > 0 && text[n - 1] == '\n';)
        text[--n] = 0;
    LogLine("libmicrohttpd: " + LogEscape(text));
}

static int OpenListenSocket(const ServiceOptions& options, int& port, std::string& error) {
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(options.port);
    if (int rc = getaddrinfo(options.host.c_str(), service.c_str(), &hints, &found)) {
        error = "cannot listen on " + options.host + ": " + gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    std::string reason = "no address";
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Every upload is a new connection: a burst of players needs a long accept queue.
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
            reason = strerror(errno);
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        error =
            "cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " + reason;
        return -1;
    }
    sockaddr_storage bound = {};
    socklen_t length = sizeof bound;
    getsockname(fd, (sockaddr*)&bound, &length);
    port = bound.ss_family == AF_INET6 ? ntohs(((sockaddr_in6*)&bound)->sin6_port)
                                       : ntohs(((sockaddr_in*)&bound)->sin_port);
    return fd;
}

bool StartScoreServer(ScoreServer& server, const ServiceOptions& options, std::string& error) {
    server.options = options;
    server.limit.perMinute = options.rateLimit;
    if (!OpenScoreStore(options.db, options.threads, server.store, error)) return false;
    server.listenSocket = OpenListenSocket(options, server.port, error);
    if (server.listenSocket < 0) {
        CloseScoreStore(server.store);
        return false;
    }
    for (int i = 0; i < options.threads; ++i)
        server.workers.emplace_back(Worker, std::ref(server));

    // One event thread holds every connection; epoll keeps idle ones free of cost.
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    server.daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &OnRequest, &server, MHD_OPTION_EXTERNAL_LOGGER,
        &OnLibraryMessage, nullptr, MHD_OPTION_LISTEN_SOCKET, server.listenSocket,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, (size_t)ConnectionMemoryBytes,
        MHD_OPTION_CONNECTION_LIMIT, (unsigned)options.maxConnections,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, (unsigned)options.perAddressConnections,
        MHD_OPTION_CONNECTION_TIMEOUT, (unsigned)options.idleTimeout, MHD_OPTION_URI_LOG_CALLBACK,
        &OnRequestLine, &server, MHD_OPTION_NOTIFY_COMPLETED, &OnRequestDone, &server,
        MHD_OPTION_END);
    if (!server.daemon) {
        error = "the HTTP server did not start (see the lines above)";
        {
            std::lock_guard<std::mutex> hold(server.queueLock);
            server.workersQuit = true;
        }
        server.queued.notify_all();
        for (auto& w : server.workers)
            w.join();
        server.workers.clear();
        close(server.listenSocket);
        server.listenSocket = -1;
        CloseScoreStore(server.store);
        return false;
    }
    return true;
}

void RunScoreServer(ScoreServer& server) {
    {
        std::unique_lock<std::mutex> hold(server.runLock);
        server.stopRequested.wait(hold, [&] { return server.stopAsked; });
    }
    // No new connections; the listening socket is ours to close.
    int listening = MHD_quiesce_daemon(server.daemon);
    if (listening >= 0) close(listening);
    server.listenSocket = -1;
    {
        // Requests already with a worker are answered; the queued rest is refused at once.
        // libmicrohttpd must not be stopped while a connection is suspended, so this waits for
        // every worker to hand its request back; the stores' own time-outs bound that.
        std::unique_lock<std::mutex> hold(server.queueLock);
        server.stopping = true;
        server.queued.notify_all();
        server.answered.wait(hold, [&] { return server.suspended == 0; });
        // Then a moment for the answers to be written out.
        server.answered.wait_for(hold, std::chrono::seconds(2),
                                 [&] { return server.inFlight == 0; });
        server.workersQuit = true;
    }
    server.queued.notify_all();
    MHD_stop_daemon(server.daemon);
    server.daemon = nullptr;
    for (auto& w : server.workers)
        w.join();
    server.workers.clear();
}

void StopScoreServer(ScoreServer& server) {
    std::lock_guard<std::mutex> hold(server.runLock);
    server.stopAsked = true;
    server.stopRequested.notify_all();
}

void CloseScoreServer(ScoreServer& server) {
    CloseScoreStore(server.store);
}
