// The SQLite store: one file in WAL mode, synchronous, so a score is on disk before the service
// answers "1". Writes from all request threads go through one connection in shared transactions
// (group commit): while one batch is being synced the next requests queue up and are committed
// together, so the disk's sync time is paid once per batch rather than once per score.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>

#include "service/service_log.h"
#include "service/store_backends.h"

namespace {

struct WriteOp {
    enum Kind : uint8_t { AddUser, AddScore, AddDailyRun } kind = AddScore;
    std::string name, key;
    int32_t type = 0, score = 0;
    std::string day, moves; // of a daily run
    int64_t timeUs = 0;
    bool done = false;      // set by whoever committed the batch holding it
    bool ok = false;        // the batch committed
    bool changed = false;   // the statement inserted (or, for a daily run, replaced) its row
    bool knownUser = false; // a daily run's user name is registered
};

const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    created_us INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    type INTEGER NOT NULL CHECK (type BETWEEN 1 AND 5),
    score INTEGER NOT NULL,
    time_us INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS scores_best ON scores(type, score DESC, time_us, id);
-- Each player's best replayed run of each day, the moves beside the score.
CREATE TABLE IF NOT EXISTS daily_runs (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    day TEXT NOT NULL CHECK (length(day) = 10),
    score INTEGER NOT NULL,
    moves TEXT NOT NULL,
    time_us INTEGER NOT NULL,
    UNIQUE (day, user_id)
);
CREATE INDEX IF NOT EXISTS daily_best ON daily_runs(day, score DESC, time_us, id);
CREATE TABLE IF NOT EXISTS service_starts (
    time_us INTEGER NOT NULL
);
)sql";

} // namespace

struct SqliteStore {
    // The file as it was opened. SQLite keeps writing into an open file that was deleted or
    // replaced, and such rows are lost with the process, so every batch first checks that the
    // path still names this very file.
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    int64_t lastComplaintMs = -1000000;

    sqlite3* writer = nullptr;
    sqlite3_stmt* insertUser = nullptr;
    sqlite3_stmt* insertScore = nullptr;
    sqlite3_stmt* findUser = nullptr;
    sqlite3_stmt* upsertDaily = nullptr;
    std::mutex queueLock;
    std::condition_variable committed;
    std::vector<WriteOp*> queue;
    bool committing = false;

    // Pages are read on a connection of their own: in WAL mode readers never wait for the writer.
    std::mutex readLock;
    sqlite3* reader = nullptr;
    sqlite3_stmt* best = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* dailyBest = nullptr;
    sqlite3_stmt* dailyPlayers = nullptr;
    sqlite3_stmt* dailyAll = nullptr;
};

static bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

static sqlite3* OpenConnection(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // FULL syncs the log at every commit: an answered score survives a crash of the machine,
    // not only of the process.
    if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;",
              &error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

static bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK)
        return true;
    error = sqlite3_errmsg(db);
    return false;
}

static int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Whether the path still names the file the store opened.
static bool SameFile(SqliteStore& store) {
    struct stat now;
    return stat(store.path.c_str(), &now) == 0 && now.st_dev == store.device &&
           now.st_ino == store.inode && now.st_nlink > 0;
}

SqliteStore* OpenSqliteStore(const std::string& path, std::string& error) {
    SqliteStore* store = new SqliteStore;
    store->path = path;
    bool ok = (store->writer = OpenConnection(path, error)) != nullptr;
    // A file SQLite could only open for reading would answer every write with an error: refuse
    // it now, with the reason, rather than serve 503 to every upload.
    if (ok && sqlite3_db_readonly(store->writer, "main") == 1) {
        error = "read-only";
        ok = false;
    }
    // One real write (a row noting this start, synced like a score) proves the file, its folder
    // (for the write-ahead log) and the disk take writes.
    ok = ok && Exec(store->writer, schema, &error) &&
         Exec(store->writer,
              ("BEGIN IMMEDIATE; INSERT INTO service_starts(time_us) VALUES (" +
               std::to_string(NowMicroseconds()) + "); COMMIT;")
                  .c_str(),
              &error);
    struct stat opened;
    if (ok && stat(path.c_str(), &opened) == 0) {
        store->device = opened.st_dev;
        store->inode = opened.st_ino;
    } else if (ok) {
        error = "the file vanished as it was opened";
        ok = false;
    }
    if (!ok) error = "the database " + path + " cannot be written: " + error;
    ok = ok &&
         Prepare(store->writer,
                 "INSERT INTO users(name, name_key, created_us) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(name_key) DO NOTHING",
                 &store->insertUser, error) &&
         Prepare(store->writer,
                 "INSERT INTO scores(user_id, type, score, time_us) "
                 "SELECT id, ?1, ?2, ?3 FROM users WHERE name_key = ?4",
                 &store->insertScore, error) &&
         Prepare(store->writer, "SELECT id FROM users WHERE name_key = ?1", &store->findUser,
                 error) &&
         // A better run replaces the player's run of the day; an equal one does not, so the
         // earlier upload keeps its place among equal scores.
         Prepare(store->writer,
                 "INSERT INTO daily_runs(user_id, day, score, moves, time_us) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(day, user_id) DO UPDATE SET "
                 "score = excluded.score, moves = excluded.moves, time_us = excluded.time_us "
                 "WHERE excluded.score > daily_runs.score",
                 &store->upsertDaily, error) &&
         (store->reader = OpenConnection(path, error)) != nullptr &&
         Exec(store->reader, "PRAGMA query_only=ON", &error) &&
         Prepare(store->reader,
                 "SELECT u.name, s.type, s.score, s.time_us FROM scores s "
                 "JOIN users u ON u.id = s.user_id WHERE s.type = ?1 "
                 "ORDER BY s.score DESC, s.time_us, s.id LIMIT ?2",
                 &store->best, error) &&
         Prepare(store->reader,
                 "SELECT u.name, s.type, s.score, s.time_us FROM scores s "
                 "JOIN users u ON u.id = s.user_id ORDER BY s.id",
                 &store->all, error) &&
         Prepare(store->reader,
                 "SELECT u.name, d.day, d.score, d.moves, d.time_us FROM daily_runs d "
                 "JOIN users u ON u.id = d.user_id WHERE d.day = ?1 "
                 "ORDER BY d.score DESC, d.time_us, d.id LIMIT ?2",
                 &store->dailyBest, error) &&
         Prepare(store->reader, "SELECT COUNT(*) FROM daily_runs WHERE day = ?1",
                 &store->dailyPlayers, error) &&
         Prepare(store->reader,
                 "SELECT u.name, d.day, d.score, d.moves, d.time_us FROM daily_runs d "
                 "JOIN users u ON u.id = d.user_id ORDER BY d.id",
                 &store->dailyAll, error);
    if (!ok && error.rfind("the database ", 0) != 0) error = "the database " + path + ": " + error;
    if (!ok) {
        CloseSqliteStore(store);
        return nullptr;
    }
    return store;
}

void CloseSqliteStore(SqliteStore* store) {
    sqlite3_finalize(store->insertUser);
    sqlite3_finalize(store->insertScore);
    sqlite3_finalize(store->best);
    sqlite3_finalize(store->all);
    sqlite3_finalize(store->findUser);
    sqlite3_finalize(store->upsertDaily);
    sqlite3_finalize(store->dailyBest);
    sqlite3_finalize(store->dailyPlayers);
    sqlite3_finalize(store->dailyAll);
    sqlite3_close(store->reader);
    // The last connection to close folds the log back into the database file.
    sqlite3_close(store->writer);
    delete store;
}

// A daily run: the user's id, then the run in its place if it is the player's best of the day.
static bool RunDailyOp(SqliteStore& store, WriteOp& op) {
    sqlite3_stmt* find = store.findUser;
    sqlite3_reset(find);
    sqlite3_bind_text(find, 1, op.key.data(), (int)op.key.size(), SQLITE_STATIC);
    int rc = sqlite3_step(find);
    int64_t userId = rc == SQLITE_ROW ? sqlite3_column_int64(find, 0) : 0;
    sqlite3_reset(find);
    op.knownUser = rc == SQLITE_ROW;
    op.changed = false;
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE;
    sqlite3_stmt* s = store.upsertDaily;
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, userId);
    sqlite3_bind_text(s, 2, op.day.data(), (int)op.day.size(), SQLITE_STATIC);
    sqlite3_bind_int(s, 3, op.score);
    sqlite3_bind_text(s, 4, op.moves.data(), (int)op.moves.size(), SQLITE_STATIC);
    sqlite3_bind_int64(s, 5, op.timeUs);
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    op.changed = ok && sqlite3_changes(store.writer) == 1;
    sqlite3_reset(s);
    return ok;
}

// Runs one statement of a batch inside the open transaction.
static bool RunOp(SqliteStore& store, WriteOp& op) {
    if (op.kind == WriteOp::AddDailyRun) return RunDailyOp(store, op);
    sqlite3_stmt* s = op.kind == WriteOp::AddUser ? store.insertUser : store.insertScore;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    switch (op.kind) {
    case WriteOp::AddUser:
        sqlite3_bind_text(s, 1, op.name.data(), (int)op.name.size(), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, op.key.data(), (int)op.key.size(), SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, op.timeUs);
        break;
    case WriteOp::AddScore:
        sqlite3_bind_int(s, 1, op.type);
        sqlite3_bind_int(s, 2, op.score);
        sqlite3_bind_int64(s, 3, op.timeUs);
        sqlite3_bind_text(s, 4, op.key.data(), (int)op.key.size(), SQLITE_STATIC);
        break;
    case WriteOp::AddDailyRun: break; // RunDailyOp
    }
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    op.changed = ok && sqlite3_changes(store.writer) == 1;
    sqlite3_reset(s);
    return ok;
}

// One transaction for the whole batch: either every row of it is on disk or none is, and then
// every request of the batch is answered as failed.
static void CommitBatch(SqliteStore& store, std::vector<WriteOp*>& batch) {
    std::string error;
    bool ok = SameFile(store);
    if (!ok) {
        error = "the file is gone or was replaced (deleted or moved?); no write is taken until "
                "the service is restarted on a database file";
        // One line per ten seconds is enough to be seen; each refused request logs its own.
        int64_t now = SteadyMs();
        if (now - store.lastComplaintMs < 10000)
            error.clear();
        else
            store.lastComplaintMs = now;
    }
    if (ok) ok = Exec(store.writer, "BEGIN IMMEDIATE", &error);
    for (WriteOp* op : batch) {
        if (ok && !(ok = RunOp(store, *op))) error = sqlite3_errmsg(store.writer);
    }
    if (ok) ok = Exec(store.writer, "COMMIT", &error);
    if (!ok && !sqlite3_get_autocommit(store.writer)) Exec(store.writer, "ROLLBACK");
    if (!ok && !error.empty())
        LogLine("store: writing " + std::to_string(batch.size()) + " row(s) to " +
                LogEscape(store.path) + " failed: " + LogEscape(error));
    for (WriteOp* op : batch) {
        op->ok = ok;
        if (!ok) op->changed = false;
    }
}

// Queues the write; the first request to find no batch in progress commits everything queued,
// the others wait for it and then, if their own write was not in that batch, take their turn.
static void Write(SqliteStore& store, WriteOp& op) {
    std::unique_lock<std::mutex> hold(store.queueLock);
    store.queue.push_back(&op);
    while (!op.done) {
        if (store.committing) {
            store.committed.wait(hold);
            continue;
        }
        store.committing = true;
        std::vector<WriteOp*> batch;
        batch.swap(store.queue);
        hold.unlock();
        CommitBatch(store, batch);
        hold.lock();
        for (WriteOp* b : batch)
            b->done = true;
        store.committing = false;
        store.committed.notify_all();
    }
}

CreateResult SqliteCreateUser(SqliteStore& store, const std::string& name) {
    WriteOp op;
    op.kind = WriteOp::AddUser;
    op.name = name;
    op.key = UserNameKey(name);
    op.timeUs = NowMicroseconds();
    Write(store, op);
    if (!op.ok) return CreateResult::Failed;
    return op.changed ? CreateResult::Created : CreateResult::Taken;
}

SubmitResult SqliteStoreScore(SqliteStore& store, const std::string& name, int32_t type,
                              int32_t score) {
    WriteOp op;
    op.kind = WriteOp::AddScore;
    op.key = UserNameKey(name);
    op.type = type;
    op.score = score;
    op.timeUs = NowMicroseconds();
    Write(store, op);
    if (!op.ok) return SubmitResult::Failed;
    return op.changed ? SubmitResult::Stored : SubmitResult::UnknownUser;
}

static bool ReadRows(sqlite3_stmt* s, std::vector<ScoreRow>& rows) {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(s, 0);
        rows.push_back(ScoreRow{name ? (const char*)name : "", sqlite3_column_int(s, 1),
                                sqlite3_column_int(s, 2), sqlite3_column_int64(s, 3)});
    }
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

static bool ReadLogged(SqliteStore& store, sqlite3_stmt* s, std::vector<ScoreRow>& rows) {
    if (ReadRows(s, rows)) return true;
    LogLine("store: reading " + LogEscape(store.path) +
            " failed: " + LogEscape(sqlite3_errmsg(store.reader)));
    return false;
}

bool SqliteBestScores(SqliteStore& store, int32_t type, int limit, std::vector<ScoreRow>& rows) {
    std::lock_guard<std::mutex> hold(store.readLock);
    sqlite3_bind_int(store.best, 1, type);
    sqlite3_bind_int(store.best, 2, limit);
    return ReadLogged(store, store.best, rows);
}

bool SqliteAllScores(SqliteStore& store, std::vector<ScoreRow>& rows) {
    std::lock_guard<std::mutex> hold(store.readLock);
    return ReadLogged(store, store.all, rows);
}

DailyResult SqliteStoreDailyRun(SqliteStore& store, const std::string& name, const std::string& day,
                                int32_t score, const std::string& moves) {
    WriteOp op;
    op.kind = WriteOp::AddDailyRun;
    op.key = UserNameKey(name);
    op.day = day;
    op.score = score;
    op.moves = moves;
    op.timeUs = NowMicroseconds();
    Write(store, op);
    if (!op.ok) return DailyResult::Failed;
    if (!op.knownUser) return DailyResult::UnknownUser;
    return op.changed ? DailyResult::Stored : DailyResult::NotBetter;
}

static bool ReadDailyRows(SqliteStore& store, sqlite3_stmt* s, std::vector<DailyRow>& rows) {
    int rc;
    auto text = [s](int column) {
        const unsigned char* t = sqlite3_column_text(s, column);
        return std::string(t ? (const char*)t : "");
    };
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        rows.push_back(DailyRow{text(0), text(1), sqlite3_column_int(s, 2), text(3),
                                sqlite3_column_int64(s, 4)});
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    LogLine("store: reading " + LogEscape(store.path) +
            " failed: " + LogEscape(sqlite3_errmsg(store.reader)));
    return false;
}

bool SqliteDailyTable(SqliteStore& store, const std::string& day, int limit,
                      std::vector<DailyRow>& rows, int64_t& players) {
    std::lock_guard<std::mutex> hold(store.readLock);
    // One read transaction, so the count and the rows are of the same moment.
    if (!Exec(store.reader, "BEGIN")) return false;
    sqlite3_bind_text(store.dailyBest, 1, day.data(), (int)day.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int(store.dailyBest, 2, limit);
    bool ok = ReadDailyRows(store, store.dailyBest, rows);
    sqlite3_stmt* count = store.dailyPlayers;
    sqlite3_bind_text(count, 1, day.data(), (int)day.size(), SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(count) == SQLITE_ROW;
    if (ok) players = sqlite3_column_int64(count, 0);
    sqlite3_reset(count);
    Exec(store.reader, "COMMIT");
    return ok;
}

bool SqliteAllDailyRuns(SqliteStore& store, std::vector<DailyRow>& rows) {
    std::lock_guard<std::mutex> hold(store.readLock);
    return ReadDailyRows(store, store.dailyAll, rows);
}
