// A score service on a loopback port over a fresh, empty store, run in the test's own process,
// on SQLite or on the private PostgreSQL cluster that postgres_cluster.sh starts for the tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

#include <httplib.h>

#include "service/score_server.h"

namespace live_service {

// The PostgreSQL cluster's address, written by the test fixture that started it; empty when none.
inline std::string PostgresAdminUri() {
    std::ifstream in(VEXLO_POSTGRES_URI_FILE);
    std::string uri;
    std::getline(in, uri);
    return uri;
}

inline const char* const noPostgres =
    "no PostgreSQL cluster for the tests: tests/service/postgres_cluster.sh could not start one "
    "(see its output in the service_postgres_up test); the PostgreSQL half is skipped";

// One service on a loopback port over a fresh, empty store.
struct LiveService {
    ScoreServer server;
    std::thread thread;
    std::string storeAddress; // what --db would say
    std::string sqlitePath;   // for direct inserts into an SQLite store
    std::string pgUri;        // the same for PostgreSQL

    // `sharedStore`: the store address of another running service, to serve the same database.
    bool Start(StoreKind kind, const std::string& name, int rateLimit, std::string& why,
               bool trustForwardedFor = false, const std::string& sharedStore = "") {
        static int counter = 0;
        std::string unique =
            name + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        if (!sharedStore.empty()) storeAddress = pgUri = sharedStore;
        switch (sharedStore.empty() ? kind : StoreKind::Postgres) {
        case StoreKind::Sqlite: {
            std::filesystem::path dir =
                std::filesystem::current_path() / "scratch" / "service" / unique;
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            sqlitePath = (dir / "scores.db").string();
            storeAddress = "sqlite:" + sqlitePath;
            break;
        }
        case StoreKind::Postgres: {
            if (!sharedStore.empty()) break;
            std::string admin = PostgresAdminUri();
            if (admin.empty()) {
                why = noPostgres;
                return false;
            }
            std::string db = "t_" + unique;
            for (char& c : db)
                c = (char)tolower((unsigned char)c);
            pqxx::connection c(admin);
            pqxx::nontransaction(c).exec("CREATE DATABASE " + db);
            pgUri = admin;
            pgUri.replace(pgUri.find("/postgres?"), 10, "/" + db + "?");
            storeAddress = pgUri;
            break;
        }
        }
        ServiceOptions options;
        options.port = 0;
        options.db = storeAddress;
        options.rateLimit = rateLimit;
        options.logRequests = false;
        options.trustForwardedFor = trustForwardedFor;
        if (!StartScoreServer(server, options, why)) return false;
        thread = std::thread([this] { RunScoreServer(server); });
        return true;
    }

    ~LiveService() {
        if (thread.joinable()) {
            StopScoreServer(server);
            thread.join();
            CloseScoreServer(server);
        }
    }

    httplib::Client Client() {
        httplib::Client c("127.0.0.1", server.port);
        c.set_connection_timeout(5);
        c.set_read_timeout(10);
        return c;
    }

    // The reply to a raw query string on the submit path.
    std::string Submit(const std::string& query, int* status = nullptr) {
        auto res = Client().Get("/Vexlo/submit.php?" + query);
        if (!res) return "(no reply)";
        if (status) *status = res->status;
        return res->body;
    }

    int Create(const std::string& formBody, std::string* page = nullptr) {
        auto res =
            Client().Post("/Vexlo/create.php", formBody, "application/x-www-form-urlencoded");
        if (!res) return -1;
        if (page) *page = res->body;
        return res->status;
    }

    std::string ListPage() {
        auto res = Client().Get("/Vexlo/vexlo.php?score=show");
        return res && res->status == 200 ? res->body : "";
    }

    size_t StoredRows() {
        std::vector<ScoreRow> rows;
        EXPECT_TRUE(AllScores(server.store, rows));
        return rows.size();
    }

    // Writes straight into the store, the way an operator (or an older service) could.
    void InsertDirectly(const std::string& sql) {
        switch (server.store.kind) {
        case StoreKind::Sqlite: {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(sqlitePath.c_str(), &db), SQLITE_OK);
            sqlite3_busy_timeout(db, 5000);
            char* error = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
                << (error ? error : "");
            sqlite3_free(error);
            sqlite3_close(db);
            break;
        }
        case StoreKind::Postgres: {
            pqxx::connection c(pgUri);
            pqxx::work w(c);
            w.exec(sql);
            w.commit();
            break;
        }
        }
    }
};

} // namespace live_service

inline void PrintTo(StoreKind kind, std::ostream* os) {
    *os << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}
