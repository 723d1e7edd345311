// The score service's store: user names, scores and daily runs, kept in SQLite (one machine, the
// default) or PostgreSQL (several service processes sharing one database). Callers see one set of
// free functions; the store kind is dispatched by switch. Depends on sqlite3 and libpqxx only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "service/store_rows.h"

struct SqliteStore;
struct PostgresStore;

enum class StoreKind : uint8_t { Sqlite, Postgres };

struct ScoreStore {
    StoreKind kind = StoreKind::Sqlite;
    SqliteStore* sqlite = nullptr;
    PostgresStore* postgres = nullptr;
};

// Opens (and on first use creates the tables of) the store named by `address`: "sqlite:PATH",
// or a PostgreSQL URI "postgresql://..." / "postgres://...". `connections` is how many requests
// may use a PostgreSQL store at once. On failure returns false with a reason in `error`.
bool OpenScoreStore(const std::string& address, int connections, ScoreStore& store,
                    std::string& error);
void CloseScoreStore(ScoreStore& store);

// Registers a user name that the caller has already checked. Names are unique without regard to
// case; the spelling given first is the one shown.
CreateResult CreateUser(ScoreStore& store, const std::string& name);

// Stores one score under an existing user name (matched without regard to case), with the time
// of storing. Returns only once the row is on disk.
SubmitResult StoreScore(ScoreStore& store, const std::string& name, int32_t type, int32_t score);

// The best `limit` scores of one type, best first, ties by earlier time.
bool BestScores(ScoreStore& store, int32_t type, int limit, std::vector<ScoreRow>& rows);

// Every stored score in the order stored: for load runs that check nothing was lost or doubled.
bool AllScores(ScoreStore& store, std::vector<ScoreRow>& rows);

// Stores a daily run that the service has replayed, under an existing user name, as that
// player's run of `day` (YYYY-MM-DD) if it scores more than the one already stored; an equal or
// lower score leaves the stored run, and its earlier time, in place. Returns once on disk.
DailyResult StoreDailyRun(ScoreStore& store, const std::string& name, const std::string& day,
                          int32_t score, const std::string& moves);

// The table of one day: the best `limit` players' runs, best first, ties by earlier upload, and
// how many players have a run that day.
bool DailyTable(ScoreStore& store, const std::string& day, int limit, std::vector<DailyRow>& rows,
                int64_t& players);

// Every stored daily run, in the order first stored: for tests and load runs.
bool AllDailyRuns(ScoreStore& store, std::vector<DailyRow>& rows);

// Counts one request of a client (its rate-limit key) in the store's shared table of one-minute
// windows, for a deployment of several processes; only the PostgreSQL store has one. `allowed`
// is false when the client is over `perMinute`. Returns false when the store failed.
bool TakeSharedRequest(ScoreStore& store, const std::string& key, int perMinute, bool& allowed);
