// The real service program tried as an attacker would, on loopback: idle, silent and slow
// connections held open while a player uploads on a fresh connection, SIGTERM under that load,
// one address over its connection limit, and a flood of headers with the memory read from /proc.
// The times asserted are far above the goals (the machine running the tests is shared); the
// measured figures are printed for the record.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <httplib.h>

#include "online/score_protocol.h"
#include "service/score_store.h"
#include "tests/service/service_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using namespace service_process;

namespace {

// A TCP connection to the service from the loopback address `from` (127.x.y.z), so that one
// test can play many clients.
int ConnectFrom(int port, const std::string& from) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source = {};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(fd, (sockaddr*)&source, sizeof source) != 0 ||
        connect(fd, (sockaddr*)&to, sizeof to) != 0) {
        close(fd);
        return -1;
    }
    timeval wait = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

bool SendAll(int fd, const std::string& text) {
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == (ssize_t)text.size();
}

// Whether the service has closed the connection, waiting up to `seconds` for it.
bool ClosedWithin(int fd, double seconds) {
    auto start = Clock::now();
    char buffer[4096];
    while (SecondsSince(start) < seconds) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 50) == 1) {
            ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
        }
    }
    return false;
}

std::string SubmitPath(const std::string& name, int score) {
    std::string text = std::to_string(score);
    return "/Vexlo/submit.php?userid=" + name + "&score=" + text +
           "&type=4&code=" + ScoreCode(name, text);
}

// Connections that stay open while the test runs: `from` spreads them over loopback addresses,
// 40 to an address, under the per-address limit.
struct Attackers {
    std::vector<int> fds;
    std::atomic<bool> quit{false};
    std::thread trickler;

    static std::string Address(size_t i) { return "127.0.1." + std::to_string(10 + i / 40); }

    // Keep-alive connections that made one request each and now say nothing.
    void IdleKeepAlive(int port, int count) {
        for (int i = 0; i < count; ++i) {
            int fd = ConnectFrom(port, Address(fds.size()));
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(SendAll(fd, "GET /Vexlo/vexlo.php?score=none HTTP/1.1\r\nHost: x\r\n\r\n"));
            char answer[2048];
            ssize_t n = recv(fd, answer, sizeof answer, 0);
            ASSERT_GT(n, 12) << "connection " << i << " got no answer";
            ASSERT_EQ(std::string(answer, 12), "HTTP/1.1 404");
            fds.push_back(fd);
        }
    }
    // Connections that never send a byte.
    void Silent(int port, int count) {
        for (int i = 0; i < count; ++i) {
            int fd = ConnectFrom(port, Address(fds.size()));
            ASSERT_GE(fd, 0);
            fds.push_back(fd);
        }
    }
    // Requests whose headers come one byte at a time, a byte a second each.
    void SlowHeaders(int port, int count) {
        std::vector<int> slow;
        for (int i = 0; i < count; ++i) {
            int fd = ConnectFrom(port, Address(fds.size()));
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(SendAll(fd, "GET /Vexlo/vexlo.php?score=show HTTP/1.1\r\nX-Slow: "));
            fds.push_back(fd);
            slow.push_back(fd);
        }
        trickler = std::thread([this, slow] {
            while (!quit) {
                for (int fd : slow)
                    send(fd, "a", 1, MSG_NOSIGNAL);
                for (int i = 0; i < 20 && !quit; ++i)
                    usleep(50000);
            }
        });
    }
    ~Attackers() {
        quit = true;
        if (trickler.joinable()) trickler.join();
        for (int fd : fds)
            close(fd);
    }
};

} // namespace

// The held connections cost a socket each, not a worker: a player's upload on a fresh connection
// is answered at once, and SIGTERM ends the service promptly, answering what was in flight.
TEST(ServiceAttacks, HeldConnectionsDoNotStarveAnUpload) {
    const struct {
        const char* what;
        int idleKeepAlive, silent, slowHeaders;
    } attacks[] = {
        {"idle keep-alive connections", 300, 0, 0},
        {"silent connects", 0, 50, 0},
        {"slow header senders", 0, 0, 8},
        {"all of them at once", 300, 50, 8},
    };
    int round = 0;
    for (auto& attack : attacks) {
        SCOPED_TRACE(attack.what);
        ServiceProcess service;
        service.Start("held_" + std::to_string(++round), {"--rate-limit", "0"});
        ASSERT_EQ(service.Client()
                      .Post("/Vexlo/create.php", "userid=Bob7", "application/x-www-form-urlencoded")
                      ->status,
                  200);
        long before = service.ResidentKiB();
        Attackers attackers;
        attackers.IdleKeepAlive(service.port, attack.idleKeepAlive);
        attackers.Silent(service.port, attack.silent);
        attackers.SlowHeaders(service.port, attack.slowHeaders);
        ASSERT_FALSE(HasFatalFailure());
        usleep(300000); // the service has taken every connection in
        long held = service.ResidentKiB();

        auto start = Clock::now();
        auto res = service.Client().Get(SubmitPath("Bob7", 250));
        double seconds = SecondsSince(start);
        ASSERT_TRUE(res) << "no answer to the upload";
        EXPECT_EQ(res->body, "1");
        EXPECT_LT(seconds, 5.0);
        printf("  %-28s upload answered in %.3f s; %zu connections held, service grew %ld KiB\n",
               attack.what, seconds, attackers.fds.size(), held - before);
        EXPECT_LT(held - before, 32 * 1024L) << "memory for the held connections";

        if (attack.idleKeepAlive && attack.silent && attack.slowHeaders) {
            // Uploads keep coming while the service is told to stop: every one answered "1"
            // must be on disk, and the held connections must not delay the stop.
            std::atomic<bool> quit{false};
            std::atomic<int> next{1000};
            std::vector<int> stored[4];
            std::vector<std::thread> uploaders;
            for (int u = 0; u < 4; ++u)
                uploaders.emplace_back([&, u] {
                    while (!quit) {
                        int score = next++;
                        httplib::Client c = service.Client();
                        c.set_connection_timeout(2);
                        auto r = c.Get(SubmitPath("Bob7", score));
                        if (r && r->body == "1") stored[u].push_back(score);
                        if (!r) usleep(20000);
                    }
                });
            usleep(300000);
            int code = -1;
            double stop = service.Terminate(20, code);
            quit = true;
            for (auto& t : uploaders)
                t.join();
            printf("  SIGTERM under that load: stopped in %.3f s\n", stop);
            ASSERT_GE(stop, 0) << "the service did not stop within 20 s of SIGTERM";
            EXPECT_LT(stop, 10.0);
            EXPECT_EQ(code, 0);
            ScoreStore store;
            std::string error;
            std::vector<ScoreRow> rows;
            ASSERT_TRUE(OpenScoreStore(service.db, 1, store, error)) << error;
            ASSERT_TRUE(AllScores(store, rows));
            CloseScoreStore(store);
            std::set<int32_t> onDisk;
            for (auto& r : rows)
                onDisk.insert(r.score);
            size_t answered = 0;
            for (auto& s : stored)
                for (int score : s) {
                    ++answered;
                    EXPECT_TRUE(onDisk.count(score)) << score << " was answered 1 but is lost";
                }
            EXPECT_GT(answered, 0u);
        }
    }
}

// One address gets its share of connections and no more; silent connections are closed after
// the idle time-out; another address is served all the while.
TEST(ServiceAttacks, ConnectionLimitsAndTimeout) {
    ServiceProcess service;
    service.Start("limits", {"--per-address-connections", "20", "--idle-timeout", "2"});
    std::vector<int> fds;
    for (int i = 0; i < 26; ++i) {
        int fd = ConnectFrom(service.port, "127.0.2.1");
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
    }
    // The six beyond the limit are closed at once; the twenty are held.
    int closed = 0;
    for (size_t i = 20; i < fds.size(); ++i)
        closed += ClosedWithin(fds[i], 5);
    EXPECT_EQ(closed, 6);
    EXPECT_FALSE(ClosedWithin(fds[0], 0.3));
    auto res = service.Client().Get("/Vexlo/vexlo.php?score=show");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // Silent for longer than the time-out: closed by the service, well before the test's margin.
    auto start = Clock::now();
    EXPECT_TRUE(ClosedWithin(fds[0], 15));
    printf("  a silent connection was closed after %.1f s (--idle-timeout 2)\n",
           SecondsSince(start) + 0.3);
    for (int fd : fds)
        close(fd);
}

// A million headers on one connection: refused once they outgrow the connection's memory, the
// process hardly grows, the refusal is logged with the client's address, and the service goes on.
TEST(ServiceAttacks, HeaderFloodIsRefusedEarly) {
    ServiceProcess service;
    service.Start("flood", {});
    long before = service.ResidentKiB();
    int fd = ConnectFrom(service.port, "127.0.3.1");
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "GET /Vexlo/vexlo.php?score=show HTTP/1.1\r\nHost: x\r\n"));
    int sent = 0;
    for (; sent < 1000000; sent += 100) {
        std::string chunk;
        for (int i = 0; i < 100; ++i)
            chunk += "X-Flood-" + std::to_string(sent + i) + ": aaaaaaaa\r\n";
        if (!SendAll(fd, chunk)) break;
    }
    char answer[64] = {};
    ssize_t n = recv(fd, answer, sizeof answer - 1, 0);
    close(fd);
    long after = service.ResidentKiB();
    printf("  header flood: refused after %d of 1000000 headers sent; service grew %ld KiB\n", sent,
           after - before);
    EXPECT_LT(sent, 1000000) << "the service read a million headers";
    ASSERT_GT(n, 12);
    EXPECT_EQ(std::string(answer, 12), "HTTP/1.1 431");
    EXPECT_LT(after - before, 16 * 1024L);
    auto res = service.Client().Get("/Vexlo/vexlo.php?score=show");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(service.Log().find("127.0.3.1 - /Vexlo/vexlo.php?score=show 431 "), std::string::npos)
        << service.Log();
}
