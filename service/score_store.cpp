// Picks the store from its address and hands each call to the store kind that was opened.
#include "service/score_store.h"

#include "service/store_backends.h"

// A prefix test: rfind starting at position 0 can only match there, so "sqlite:a.db" matches
// "sqlite:" and "x-sqlite:" does not.
static bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool OpenScoreStore(const std::string& address, int connections, ScoreStore& store,
                    std::string& error) {
    // Reset first, so a failed open leaves null handles that CloseScoreStore passes over.
    store = ScoreStore{};
    if (StartsWith(address, "sqlite:")) {
        // Seven is the length of "sqlite:", so "sqlite:scores.db" names the file "scores.db"; a
        // bare "sqlite:" is refused.
        std::string path = address.substr(7);
        if (path.empty()) {
            error = "no file named after sqlite:";
            return false;
        }
        store.kind = StoreKind::Sqlite;
        store.sqlite = OpenSqliteStore(path, error);
        return store.sqlite != nullptr;
    }
    // The whole address, scheme included, goes to the PostgreSQL store.
    if (StartsWith(address, "postgresql://") || StartsWith(address, "postgres://")) {
        store.kind = StoreKind::Postgres;
        // Fewer than one connection, such as 0 or -3, is raised to 1.
        store.postgres = OpenPostgresStore(address, connections < 1 ? 1 : connections, error);
        return store.postgres != nullptr;
    }
    // Any other address, the empty one included, opens nothing.
    error = "the database must be sqlite:PATH or postgresql://...";
    return false;
}

// Closes only the handle of the kind opened, then resets the struct, so a second call finds null
// handles and does nothing.
void CloseScoreStore(ScoreStore& store) {
    switch (store.kind) {
    case StoreKind::Sqlite:
        if (store.sqlite) CloseSqliteStore(store.sqlite);
        break;
    case StoreKind::Postgres:
        if (store.postgres) ClosePostgresStore(store.postgres);
        break;
    }
    store = ScoreStore{};
}

CreateResult CreateUser(ScoreStore& store, const std::string& name) {
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteCreateUser(*store.sqlite, name);
    case StoreKind::Postgres: return PostgresCreateUser(*store.postgres, name);
    }
    // Reached only for a kind value outside the two enumerators.
    return CreateResult::Failed;
}

SubmitResult StoreScore(ScoreStore& store, const std::string& name, int32_t type, int32_t score) {
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteStoreScore(*store.sqlite, name, type, score);
    case StoreKind::Postgres: return PostgresStoreScore(*store.postgres, name, type, score);
    }
    return SubmitResult::Failed;
}

bool BestScores(ScoreStore& store, int32_t type, int limit, std::vector<ScoreRow>& rows) {
    // Cleared here because the SQLite reads append rows, so nothing from an earlier call stays in
    // the vector.
    rows.clear();
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteBestScores(*store.sqlite, type, limit, rows);
    case StoreKind::Postgres: return PostgresBestScores(*store.postgres, type, limit, rows);
    }
    return false;
}

bool AllScores(ScoreStore& store, std::vector<ScoreRow>& rows) {
    rows.clear();
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteAllScores(*store.sqlite, rows);
    case StoreKind::Postgres: return PostgresAllScores(*store.postgres, rows);
    }
    return false;
}

// The day, score and moves are passed on unchecked; the backends judge whether the run beats the
// stored one.
DailyResult StoreDailyRun(ScoreStore& store, const std::string& name, const std::string& day,
                          int32_t score, const std::string& moves) {
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteStoreDailyRun(*store.sqlite, name, day, score, moves);
    case StoreKind::Postgres:
        return PostgresStoreDailyRun(*store.postgres, name, day, score, moves);
    }
    return DailyResult::Failed;
}

bool DailyTable(ScoreStore& store, const std::string& day, int limit, std::vector<DailyRow>& rows,
                int64_t& players) {
    rows.clear();
    // Zeroed first: the SQLite table sets the count only when its read succeeds, so a failed call
    // reports 0.
    players = 0;
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteDailyTable(*store.sqlite, day, limit, rows, players);
    case StoreKind::Postgres: return PostgresDailyTable(*store.postgres, day, limit, rows, players);
    }
    return false;
}

bool AllDailyRuns(ScoreStore& store, std::vector<DailyRow>& rows) {
    rows.clear();
    switch (store.kind) {
    case StoreKind::Sqlite: return SqliteAllDailyRuns(*store.sqlite, rows);
    case StoreKind::Postgres: return PostgresAllDailyRuns(*store.postgres, rows);
    }
    return false;
}

bool TakeSharedRequest(ScoreStore& store, const std::string& key, int perMinute, bool& allowed) {
    switch (store.kind) {
    // SQLite keeps no shared table: the call reports a store failure and leaves `allowed` as the
    // caller set it.
    case StoreKind::Sqlite: return false;
    case StoreKind::Postgres: return PostgresTakeRequest(*store.postgres, key, perMinute, allowed);
    }
    return false;
}
