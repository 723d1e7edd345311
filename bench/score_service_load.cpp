// A bounded load run against the real score service on a loopback port: eight clients submit
// 20 000 scores between them, then 4 000 Daily Vuvo runs (each from a user of its own, so each
// is a new row, and each replayed by the service), then the store is read back to check that
// every answered score and run is there exactly once. Prints throughput and latency percentiles
// of both; stops by itself.
//   score_service_load [--postgres ADMIN_URI] [--submits N] [--daily N] [--clients N]
//                      [--fresh-connections] [--varied-clients] [--service PATH]
// Without --postgres the store is a fresh SQLite file beside the harness. --service runs another
// build of vexlo-scores (an older one, to compare in the same run on the same machine).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <pqxx/pqxx>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <httplib.h>

#include "online/score_protocol.h"
#include "rules/daily.h"
#include "service/score_store.h"
#include "tests/service/daily_player.h"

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

// What one timed phase of uploads gave.
struct Phase {
    std::vector<double> latencies; // ms, sorted
    double seconds = 0;
    int stored = 0, refused = 0, failed = 0;
    double Percentile(double p) const {
        return latencies[std::min(latencies.size() - 1, (size_t)(p * latencies.size()))];
    }
};

// `clients` threads send `total` requests between them, request i of client c by `send`; an
// answer "1" counts as stored.
static Phase RunPhase(int port, int clients, int total, bool fresh,
                      const std::function<httplib::Result(httplib::Client&, int, int)>& send) {
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> stored{0}, refused{0}, failed{0};
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            int count = total / clients + (c < total % clients ? 1 : 0);
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(!fresh);
            client.set_read_timeout(30);
            // As the game's libcurl does: a POST's body goes out at once, not after the
            // server's delayed acknowledgement of the headers (40 ms each otherwise).
            client.set_tcp_nodelay(true);
            latencies[c].reserve(count);
            for (int i = 0; i < count; ++i) {
                auto t0 = Clock::now();
                auto res = send(client, c, i);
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
    Phase phase;
    phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& l : latencies)
        phase.latencies.insert(phase.latencies.end(), l.begin(), l.end());
    std::sort(phase.latencies.begin(), phase.latencies.end());
    phase.stored = stored;
    phase.refused = refused;
    phase.failed = failed;
    return phase;
}

static void PrintPhase(const char* what, const Phase& p) {
    printf("%-20s %d in %.2f s\n", what, (int)p.latencies.size(), p.seconds);
    printf("throughput           %.0f %s/s\n", p.latencies.size() / p.seconds, what);
    printf("latency p50          %.2f ms\n", p.Percentile(0.50));
    printf("latency p90          %.2f ms\n", p.Percentile(0.90));
    printf("latency p99          %.2f ms\n", p.Percentile(0.99));
    printf("latency max          %.2f ms\n", p.latencies.back());
    printf("answered 1 / other / no reply   %d / %d / %d\n", p.stored, p.refused, p.failed);
}

// An address a balancer could name for upload n, for --varied-clients.
static httplib::Headers ForwardedFor(int n) {
    httplib::Headers headers;
    if (variedClients)
        headers.emplace("X-Forwarded-For", "10." + std::to_string(n >> 16 & 255) + "." +
                                               std::to_string(n >> 8 & 255) + "." +
                                               std::to_string(n & 255));
    return headers;
}

int main(int argc, char** argv) {
    std::string postgres;
    int submits = 20000, daily = 4000, clients = 8;
    bool fresh = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--postgres" && i + 1 < argc)
            postgres = argv[++i];
        else if (a == "--submits" && i + 1 < argc)
            submits = atoi(argv[++i]);
        else if (a == "--daily" && i + 1 < argc)
            daily = atoi(argv[++i]);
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
                    "usage: %s [--postgres ADMIN_URI] [--submits N] [--daily N] [--clients N] "
                    "[--fresh-connections] [--varied-clients] [--service PATH]\n",
                    argv[0]);
            return 2;
        }
    }
    if (clients < 1 || submits < clients || daily < 0) return 2;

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
    Phase plain =
        RunPhase(port, clients, submits, fresh, [&](httplib::Client& client, int c, int i) {
            std::string name = "Load" + std::to_string(c);
            std::string score = std::to_string(c * 1000000 + i);
            return client.Get("/Vexlo/submit.php?userid=" + name + "&score=" + score + "&type=4" +
                                  "&code=" + ScoreCode(name, score),
                              ForwardedFor(c * 1000000 + i));
        });

    // Daily runs: today's board played by the greedy player, uploaded once by each of `daily`
    // users (made first, untimed), so that every run is replayed and stored as a new row.
    DailyRun run = daily_player::GreedyDailyRun(UtcDayAt((int64_t)time(nullptr)));
    auto dailyUser = [](int c, int i) {
        return "Day" + std::to_string(c) + "x" + std::to_string(i);
    };
    Phase made = RunPhase(port, clients, daily, false, [&](httplib::Client& client, int c, int i) {
        std::string body = "userid=" + dailyUser(c, i);
        auto res = client.Post("/Vexlo/create.php", ForwardedFor(1000000000 + c * 100000 + i), body,
                               "application/x-www-form-urlencoded");
        if (res && res->status == 200) res->body = "1";
        return res;
    });
    Phase runs;
    if (daily > 0)
        runs = RunPhase(port, clients, daily, fresh, [&](httplib::Client& client, int c, int i) {
            return client.Post("/Vexlo/daily.php", ForwardedFor(2000000000 + c * 100000 + i),
                               DailyRunBody(dailyUser(c, i), run),
                               "application/x-www-form-urlencoded");
        });

    kill(service, SIGTERM);
    int status = 0;
    waitpid(service, &status, 0);

    // Read the store back: every "1" is a row, no row twice.
    ScoreStore store;
    std::string error;
    std::vector<ScoreRow> rows;
    std::vector<DailyRow> dailyRows;
    if (!OpenScoreStore(db, 1, store, error) || !AllScores(store, rows) ||
        !AllDailyRuns(store, dailyRows)) {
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
    int lost = plain.stored - (int)seen.size();
    std::set<std::string> runners;
    int wrongRun = 0;
    for (const DailyRow& r : dailyRows) {
        runners.insert(r.name);
        if (r.score != run.score || r.moves != FormatMoves(run.moves)) ++wrongRun;
    }
    int dailyLost = runs.stored - (int)runners.size();
    int dailyDoubled = (int)(dailyRows.size() - runners.size());

    printf("store                %s\n",
           postgres.empty() ? "SQLite (WAL, synchronous=FULL)" : "PostgreSQL (fsync on)");
    printf("clients              %d (%s%s)\n", clients,
           fresh ? "a new connection per submit" : "keep-alive connections",
           variedClients ? ", each upload from another address, rate limit on" : "");
    PrintPhase("submits", plain);
    printf("rows %zu, lost %d, doubled %d, wrong owner %d\n", rows.size(), lost, doubled,
           wrongOwner);
    if (daily > 0) {
        printf("daily run            %s, %zu moves, score %d, replayed by the service per upload\n",
               FormatDay(run.day).c_str(), run.moves.size(), run.score);
        PrintPhase("daily submits", runs);
        printf("daily rows %zu, lost %d, doubled %d, wrong run %d (users made %d of %d)\n",
               dailyRows.size(), dailyLost, dailyDoubled, wrongRun, made.stored, daily);
    }
    printf("service exit         %s\n",
           WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "clean (SIGTERM)" : "NOT clean");
    bool ok = plain.stored == submits && lost == 0 && doubled == 0 && wrongOwner == 0 &&
              (int)rows.size() == submits && runs.stored == daily && dailyLost == 0 &&
              dailyDoubled == 0 && wrongRun == 0 && (int)dailyRows.size() == daily;
    printf("%s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
