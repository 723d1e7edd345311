// The PostgreSQL store, for a deployment of several service processes behind a load balancer:
// all state lives in the database, each process keeps a small pool of connections, and the
// database's own clock stamps the scores so that processes on different machines agree on which
// of two equal scores came first.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>

#include "service/service_log.h"
#include "service/store_backends.h"

namespace {

const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    created_us BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS scores (
    id BIGSERIAL PRIMARY KEY,
    user_id BIGINT NOT NULL REFERENCES users(id),
    type INTEGER NOT NULL CHECK (type BETWEEN 1 AND 5),
    score INTEGER NOT NULL,
    time_us BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS scores_best ON scores(type, score DESC, time_us, id);
-- Each player's best replayed run of each day, the moves beside the score.
CREATE TABLE IF NOT EXISTS daily_runs (
    id BIGSERIAL PRIMARY KEY,
    user_id BIGINT NOT NULL REFERENCES users(id),
    day TEXT NOT NULL CHECK (length(day) = 10),
    score INTEGER NOT NULL,
    moves TEXT NOT NULL,
    time_us BIGINT NOT NULL,
    UNIQUE (day, user_id)
);
CREATE INDEX IF NOT EXISTS daily_best ON daily_runs(day, score DESC, time_us, id);
-- The rate limit's one-minute windows, shared by every process of a deployment. Only the last
-- minute matters, so the table needs no durability.
CREATE UNLOGGED TABLE IF NOT EXISTS rate_windows (
    client TEXT PRIMARY KEY,
    start_ms BIGINT NOT NULL,
    count INTEGER NOT NULL
);
)sql";

// Microseconds since 1970 on the database server's clock.
const char* const nowUs = "(EXTRACT(EPOCH FROM clock_timestamp()) * 1000000)::BIGINT";

// How long one statement may run, and wait for a lock, before the request is answered 503: a
// lock held elsewhere (a migration, an operator's transaction) must not freeze the service.
const int statementTimeoutMs = 2500;
const int lockTimeoutMs = 1500;
// How long a request waits for a pooled connection when all are busy.
const int poolWaitMs = 1500;
// How long opening a connection may take (libpq's connect_timeout, in whole seconds).
const char* const connectTimeoutSeconds = "3";

} // namespace

struct PostgresStore {
    std::string uri;
    std::atomic<int64_t> lastPurgeMs{0}; // when this process last dropped old rate windows
    std::mutex lock;
    std::condition_variable returned;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
};

// A connection with the service's time-outs set for its whole life.
static std::unique_ptr<pqxx::connection> Connect(const std::string& uri) {
    auto c = std::make_unique<pqxx::connection>(uri);
    pqxx::nontransaction(*c).exec("SET statement_timeout = " + std::to_string(statementTimeoutMs) +
                                  "; SET lock_timeout = " + std::to_string(lockTimeoutMs) +
                                  "; SET idle_in_transaction_session_timeout = 10000");
    return c;
}

// The URI with a connect time-out added, unless it names one itself.
static std::string WithConnectTimeout(const std::string& uri) {
    if (uri.find("connect_timeout=") != std::string::npos) return uri;
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") +
           "connect_timeout=" + connectTimeoutSeconds;
}

static std::string OneLine(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

PostgresStore* OpenPostgresStore(const std::string& address, int connections, std::string& error) {
    PostgresStore* store = new PostgresStore;
    std::string uri = WithConnectTimeout(address);
    store->uri = uri;
    try {
        for (int i = 0; i < connections; ++i)
            store->idle.push_back(Connect(uri));
        pqxx::work w(*store->idle[0]);
        // Processes starting together must not race to create the same tables.
        w.exec("SELECT pg_advisory_xact_lock(8765)");
        w.exec(schema);
        w.commit();
    } catch (const std::exception& e) {
        error = "PostgreSQL: " + OneLine(e.what());
        delete store;
        return nullptr;
    }
    return store;
}

void ClosePostgresStore(PostgresStore* store) {
    delete store;
}

// Borrows a connection for one request and gives it back; a connection that broke is replaced
// the next time it is lent.
struct Borrowed {
    PostgresStore& store;
    std::unique_ptr<pqxx::connection> connection;

    bool lent = false; // false: every connection stayed busy for the whole wait

    explicit Borrowed(PostgresStore& s) : store(s) {
        std::unique_lock<std::mutex> hold(store.lock);
        lent = store.returned.wait_for(hold, std::chrono::milliseconds(poolWaitMs),
                                       [&] { return !store.idle.empty(); });
        if (!lent) return;
        connection = std::move(store.idle.back());
        store.idle.pop_back();
    }
    ~Borrowed() {
        if (!lent) return;
        std::lock_guard<std::mutex> hold(store.lock);
        store.idle.push_back(std::move(connection));
        store.returned.notify_one();
    }
    pqxx::connection& Get() {
        if (!connection || !connection->is_open()) {
            connection.reset();
            connection = Connect(store.uri);
        }
        return *connection;
    }
};

// Runs `body` in a transaction, once more on a fresh connection when the first one had broken
// (the database restarted, say). Any other error fails the request.
template <typename Body> static bool Transact(PostgresStore& store, Body body) {
    Borrowed borrowed(store);
    if (!borrowed.lent) {
        LogLine("store: PostgreSQL: no pooled connection came free within " +
                std::to_string(poolWaitMs) + " ms");
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            pqxx::work w(borrowed.Get());
            body(w);
            w.commit();
            return true;
        } catch (const pqxx::broken_connection& e) {
            LogLine("store: PostgreSQL: connection lost" +
                    std::string(attempt == 0 ? ", trying a new one: " : ": ") +
                    LogEscape(OneLine(e.what())));
            borrowed.connection.reset();
        } catch (const pqxx::in_doubt_error& e) {
            // The commit may or may not have happened: do not run it twice.
            LogLine("store: PostgreSQL: commit in doubt: " + LogEscape(OneLine(e.what())));
            return false;
        } catch (const std::exception& e) {
            LogLine("store: PostgreSQL: " + LogEscape(OneLine(e.what())));
            return false;
        }
    }
    return false;
}

CreateResult PostgresCreateUser(PostgresStore& store, const std::string& name) {
    bool created = false;
    bool ok = Transact(store, [&](pqxx::work& w) {
        pqxx::result r = w.exec_params(std::string("INSERT INTO users(name, name_key, created_us) "
                                                   "VALUES ($1, $2, ") +
                                           nowUs + ") ON CONFLICT (name_key) DO NOTHING",
                                       name, UserNameKey(name));
        created = r.affected_rows() == 1;
    });
    if (!ok) return CreateResult::Failed;
    return created ? CreateResult::Created : CreateResult::Taken;
}

SubmitResult PostgresStoreScore(PostgresStore& store, const std::string& name, int32_t type,
                                int32_t score) {
    bool stored = false;
    bool ok = Transact(store, [&](pqxx::work& w) {
        pqxx::result r = w.exec_params(std::string("INSERT INTO scores(user_id, type, score, "
                                                   "time_us) SELECT id, $1, $2, ") +
                                           nowUs + " FROM users WHERE name_key = $3",
                                       type, score, UserNameKey(name));
        stored = r.affected_rows() == 1;
    });
    if (!ok) return SubmitResult::Failed;
    return stored ? SubmitResult::Stored : SubmitResult::UnknownUser;
}

static void TakeRows(const pqxx::result& r, std::vector<ScoreRow>& rows) {
    for (const auto& row : r)
        rows.push_back(ScoreRow{row[0].as<std::string>(), row[1].as<int32_t>(),
                                row[2].as<int32_t>(), row[3].as<int64_t>()});
}

bool PostgresBestScores(PostgresStore& store, int32_t type, int limit,
                        std::vector<ScoreRow>& rows) {
    return Transact(store, [&](pqxx::work& w) {
        rows.clear();
        TakeRows(w.exec_params("SELECT u.name, s.type, s.score, s.time_us FROM scores s "
                               "JOIN users u ON u.id = s.user_id WHERE s.type = $1 "
                               "ORDER BY s.score DESC, s.time_us, s.id LIMIT $2",
                               type, limit),
                 rows);
    });
}

bool PostgresAllScores(PostgresStore& store, std::vector<ScoreRow>& rows) {
    return Transact(store, [&](pqxx::work& w) {
        rows.clear();
        TakeRows(w.exec("SELECT u.name, s.type, s.score, s.time_us FROM scores s "
                        "JOIN users u ON u.id = s.user_id ORDER BY s.id"),
                 rows);
    });
}

bool PostgresTakeRequest(PostgresStore& store, const std::string& key, int perMinute,
                         bool& allowed) {
    using namespace std::chrono;
    int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Once a minute, each process drops the windows that are over, so the table holds about a
    // minute's worth of clients.
    int64_t last = store.lastPurgeMs.load();
    bool purge = now - last >= 60000 && store.lastPurgeMs.compare_exchange_strong(last, now);
    return Transact(store, [&](pqxx::work& w) {
        const std::string nowMs = "(EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT";
        if (purge) w.exec("DELETE FROM rate_windows WHERE start_ms <= " + nowMs + " - 60000");
        pqxx::result r = w.exec_params(
            "INSERT INTO rate_windows AS w (client, start_ms, count) VALUES ($1, " + nowMs +
                ", 1) ON CONFLICT (client) DO UPDATE SET "
                "count = CASE WHEN w.start_ms <= EXCLUDED.start_ms - 60000 THEN 1 "
                "ELSE w.count + 1 END, "
                "start_ms = CASE WHEN w.start_ms <= EXCLUDED.start_ms - 60000 "
                "THEN EXCLUDED.start_ms ELSE w.start_ms END "
                "RETURNING count",
            key);
        allowed = r[0][0].as<int>() <= perMinute;
    });
}

DailyResult PostgresStoreDailyRun(PostgresStore& store, const std::string& name,
                                  const std::string& day, int32_t score, const std::string& moves) {
    bool known = false, stored = false;
    bool ok = Transact(store, [&](pqxx::work& w) {
        pqxx::result user =
            w.exec_params("SELECT id FROM users WHERE name_key = $1", UserNameKey(name));
        known = !user.empty();
        if (!known) return;
        // A better run replaces the player's run of the day; an equal one does not, so the
        // earlier upload keeps its place among equal scores. Two uploads of one player at once
        // meet in the unique key, and the better one stays.
        pqxx::result r = w.exec_params(
            std::string("INSERT INTO daily_runs AS d (user_id, day, score, moves, time_us) "
                        "VALUES ($1, $2, $3, $4, ") +
                nowUs +
                ") ON CONFLICT (day, user_id) DO UPDATE SET score = EXCLUDED.score, "
                "moves = EXCLUDED.moves, time_us = EXCLUDED.time_us "
                "WHERE EXCLUDED.score > d.score",
            user[0][0].as<int64_t>(), day, score, moves);
        stored = r.affected_rows() == 1;
    });
    if (!ok) return DailyResult::Failed;
    if (!known) return DailyResult::UnknownUser;
    return stored ? DailyResult::Stored : DailyResult::NotBetter;
}

static void TakeDailyRows(const pqxx::result& r, std::vector<DailyRow>& rows) {
    for (const auto& row : r)
        rows.push_back(DailyRow{row[0].as<std::string>(), row[1].as<std::string>(),
                                row[2].as<int32_t>(), row[3].as<std::string>(),
                                row[4].as<int64_t>()});
}

bool PostgresDailyTable(PostgresStore& store, const std::string& day, int limit,
                        std::vector<DailyRow>& rows, int64_t& players) {
    return Transact(store, [&](pqxx::work& w) {
        rows.clear();
        // One snapshot for the rows and the count.
        w.exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY");
        TakeDailyRows(w.exec_params("SELECT u.name, d.day, d.score, d.moves, d.time_us "
                                    "FROM daily_runs d JOIN users u ON u.id = d.user_id "
                                    "WHERE d.day = $1 ORDER BY d.score DESC, d.time_us, d.id "
                                    "LIMIT $2",
                                    day, limit),
                      rows);
        players = w.exec_params("SELECT COUNT(*) FROM daily_runs WHERE day = $1", day)[0][0]
                      .as<int64_t>();
    });
}

bool PostgresAllDailyRuns(PostgresStore& store, std::vector<DailyRow>& rows) {
    return Transact(store, [&](pqxx::work& w) {
        rows.clear();
        TakeDailyRows(w.exec("SELECT u.name, d.day, d.score, d.moves, d.time_us FROM daily_runs d "
                             "JOIN users u ON u.id = d.user_id ORDER BY d.id"),
                      rows);
    });
}
