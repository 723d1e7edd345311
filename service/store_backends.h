// The two stores behind score_store.h, each as plain functions over its own record. Only
// score_store.cpp dispatches to them; they share its rows and results through store_rows.h.
#pragma once
#include <string>
#include <vector>

#include "service/store_rows.h"

// Declares two parallel store backends over opaque records. SqliteStore and PostgresStore are only
// forward-declared, so callers hold each through the pointer its Open function returns, give that
// pointer back to the matching Close, and pass the record by reference to every other call. Both
// backends offer the same operations with the same shared result types: creating a user, storing a
// score, reading the best scores of a type up to a limit or all scores, and storing and listing
// daily runs. The reading calls fill a caller's vector and report success as a bool. Only the
// Postgres side declares TakeRequest.
struct SqliteStore;
struct PostgresStore;

SqliteStore* OpenSqliteStore(const std::string& path, std::string& error);
void CloseSqliteStore(SqliteStore* store);
CreateResult SqliteCreateUser(SqliteStore& store, const std::string& name);
SubmitResult SqliteStoreScore(SqliteStore& store, const std::string& name, int32_t type,
                              int32_t score);
bool SqliteBestScores(SqliteStore& store, int32_t type, int limit, std::vector<ScoreRow>& rows);
bool SqliteAllScores(SqliteStore& store, std::vector<ScoreRow>& rows);
DailyResult SqliteStoreDailyRun(SqliteStore& store, const std::string& name, const std::string& day,
                                int32_t score, const std::string& moves);
bool SqliteDailyTable(SqliteStore& store, const std::string& day, int limit,
                      std::vector<DailyRow>& rows, int64_t& players);
bool SqliteAllDailyRuns(SqliteStore& store, std::vector<DailyRow>& rows);

// Only the Postgres opener takes a connection count, and it opens from a URI where SQLite opens
// from a file path.
PostgresStore* OpenPostgresStore(const std::string& uri, int connections, std::string& error);
void ClosePostgresStore(PostgresStore* store);
CreateResult PostgresCreateUser(PostgresStore& store, const std::string& name);
SubmitResult PostgresStoreScore(PostgresStore& store, const std::string& name, int32_t type,
                                int32_t score);
bool PostgresBestScores(PostgresStore& store, int32_t type, int limit, std::vector<ScoreRow>& rows);
bool PostgresAllScores(PostgresStore& store, std::vector<ScoreRow>& rows);
DailyResult PostgresStoreDailyRun(PostgresStore& store, const std::string& name,
                                  const std::string& day, int32_t score, const std::string& moves);
bool PostgresDailyTable(PostgresStore& store, const std::string& day, int limit,
                        std::vector<DailyRow>& rows, int64_t& players);
bool PostgresAllDailyRuns(PostgresStore& store, std::vector<DailyRow>& rows);
// The answer comes back through `allowed`; the return value is kept separate from it.
bool PostgresTakeRequest(PostgresStore& store, const std::string& key, int perMinute,
                         bool& allowed);
