// A bounded load run against the real score service on a loopback port: eight clients submit
// 20 000 scores between them, then the store is read back to check that every answered score is
// there exactly once. Prints throughput and latency percentiles; stops by itself.
//   score_service_load [--postgres ADMIN_URI] [--submits N] [--clients N] [--fresh-connections]
//                      [--varied-clients] [--service PATH]
// Without --postgres the store is a fresh SQLite file beside the harness. --service runs another
// build of vexlo-scores (an older one, to compare in the same run on the same machine).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pqxx/pqxx>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <httplib.h>

#include "online/score_protocol.h"
#include "service/score_store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts vexlo-scores on a free loopback port; returns its pid and port.
static const char* serviceBinary = VEXLO_SCORES_BINARY;

// --varied-clients: the rate limit on, every upload from another client address (as a balancer
// names it in X-Forwarded-For), so the limit's table fills with a window per upload.
static bool variedClients = false;

static pid_t StartService(const std::string& db, const std::string& log, int& port) {
    pid_t pid = fork();
    if (pid == 0) {
        freopen(log.c_str(), "w", stderr);
        if (variedClients)
            execl(serviceBinary, "vexlo-scores", "--listen", "127.0.0.1:0", "--db", db.c_str(),
                  "--rate-limit", "30", "--trust-forwarded-for", "--threads", "8", "--quiet",
                  (char*)nullptr);
        else
            execl(serviceBinary, "vexlo-scores", "--listen", "127.0.0.1:0", "--db", db.c_str(),
                  "--rate-limit", "0", "--threads", "8", "--quiet", (char*)nullptr);
        _exit(127);
    }
    for (int i = 0; i < 100 && pid > 0; ++i) {
        FILE* f = fopen(log.c_str(), "r");
        char line[512];
        while (f && fgets(line, sizeof line, f))
            if (sscanf(line, "vexlo-scores: serving http://127.0.0.1:%d", &port) == 1) {
                fclose(f);
                return pid;
            }
        if (f) fclose(f);
        usleep(100000);
    }
    kill(pid, SIGKILL);
    return -1;
}

int main(int argc, char** argv) {
    std::string postgres;
    int submits = 20000, clients = 8;
    bool fresh = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--postgres" && i + 1 < argc)
            postgres = argv[++i];
        else if (a == "--submits" && i + 1 < argc)
            submits = atoi(argv[++i]);
        else if (a == "--clients" && i + 1 < argc)
            clients = atoi(argv[++i]);
        else if (a == "--fresh-connections")
            fresh = true;
        else if (a == "--varied-clients")
            variedClients = true;
        else if (a == "--service" && i + 1 < argc)
            serviceBinary = argv[++i];
        else {
            fprintf(stderr,
                    "usage: %s [--postgres ADMIN_URI] [--submits N] [--clients N] "
                    "[--fresh-connections] [--varied-clients] [--service PATH]\n",
                    argv[0]);
            return 2;
        }
    }
    if (clients < 1 || submits < clients) return 2;

    fs::path scratch = fs::current_path() / "scratch" / "score_service_load";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::string db = "sqlite:" + (scratch / "scores.db").string();
    if (!postgres.empty()) {
        std::string name = "load_" + std::to_string(getpid());
        pqxx::connection admin(postgres);
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
        db = postgres;
        size_t at = db.find("/postgres?");
        if (at == std::string::npos) {
            fprintf(stderr,
                    "the admin URI must name the database postgres: ...host/postgres?...\n");
            return 2;
        }
        db.replace(at, 10, "/" + name + "?");
    }

    int port = 0;
    pid_t service = StartService(db, (scratch / "service.log").string(), port);
    if (service < 0) {
        fprintf(stderr, "the service did not start; see %s\n", (scratch / "service.log").c_str());
        return 1;
    }

    for (int c = 0; c < clients; ++c) {
        httplib::Client setup("127.0.0.1", port);
        auto res = setup.Post("/Vexlo/create.php", "userid=Load" + std::to_string(c),
                              "application/x-www-form-urlencoded");
        if (!res || res->status != 200) {
            fprintf(stderr, "could not create Load%d\n", c);
            kill(service, SIGKILL);
            return 1;
        }
    }

    // Client c sends the scores c * 1 000 000 + i, so each row tells who sent it and which one;
    // as Zozo Zara scores, the one game type with no top score.
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> stored{0}, refused{0}, failed{0};
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            int count = submits / clients + (c < submits % clients ? 1 : 0);
            std::string name = "Load" + std::to_string(c);
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(!fresh);
            client.set_read_timeout(30);
            latencies[c].reserve(count);
            for (int i = 0; i < count; ++i) {
                std::string score = std::to_string(c * 1000000 + i);
                std::string path = "/Vexlo/submit.php?userid=" + name + "&score=" + score +
                                   "&type=4" + "&code=" + ScoreCode(name, score);
                auto t0 = Clock::now();
                httplib::Headers headers;
                if (variedClients) {
                    int n = c * 1000000 + i;
                    headers.emplace("X-Forwarded-For", "10." + std::to_string(n >> 16 & 255) + "." +
                                                           std::to_string(n >> 8 & 255) + "." +
                                                           std::to_string(n & 255));
                }
                auto res = client.Get(path, headers);
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!res)
                    ++failed;
                else if (res->body == "1")
                    ++stored;
                else
                    ++refused;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    kill(service, SIGTERM);
    int status = 0;
    waitpid(service, &status, 0);

    std::vector<double> all;
    for (auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) { return all[std::min(all.size() - 1, (size_t)(p * all.size()))]; };

    // Read the store back: every "1" is a row, no row twice.
    ScoreStore store;
    std::string error;
    std::vector<ScoreRow> rows;
    if (!OpenScoreStore(db, 1, store, error) || !AllScores(store, rows)) {
        fprintf(stderr, "cannot read the store back: %s\n", error.c_str());
        return 1;
    }
    CloseScoreStore(store);
    std::set<int32_t> seen;
    int doubled = 0, wrongOwner = 0;
    for (const ScoreRow& r : rows) {
        if (!seen.insert(r.score).second) ++doubled;
        if (r.name != "Load" + std::to_string(r.score / 1000000)) ++wrongOwner;
    }
    int lost = stored - (int)seen.size();

    printf("store                %s\n",
           postgres.empty() ? "SQLite (WAL, synchronous=FULL)" : "PostgreSQL (fsync on)");
    printf("clients              %d (%s%s)\n", clients,
           fresh ? "a new connection per submit" : "keep-alive connections",
           variedClients ? ", each upload from another address, rate limit on" : "");
    printf("submits              %d in %.2f s\n", (int)all.size(), seconds);
    printf("throughput           %.0f submits/s\n", all.size() / seconds);
    printf("latency p50          %.2f ms\n", pct(0.50));
    printf("latency p90          %.2f ms\n", pct(0.90));
    printf("latency p99          %.2f ms\n", pct(0.99));
    printf("latency max          %.2f ms\n", all.back());
    printf("answered 1 / other / no reply   %d / %d / %d\n", stored.load(), refused.load(),
           failed.load());
    printf("rows %zu, lost %d, doubled %d, wrong owner %d\n", rows.size(), lost, doubled,
           wrongOwner);
    printf("service exit         %s\n",
           WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "clean (SIGTERM)" : "NOT clean");
    bool ok = stored == submits && lost == 0 && doubled == 0 && wrongOwner == 0 &&
              (int)rows.size() == submits;
    printf("%s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
