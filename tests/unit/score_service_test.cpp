// The online score client: the check code, the submit request, and the exchange against a small
// HTTP server of our own on a loopback port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "state/game_state.h"
#include "frontend/menu.h"
#include "game/board.h"
#include "game/mode_end.h"
#include "game/score.h"
#include "online/curl_library.h"
#include "online/score_client.h"
#include "tests/score_code_cases.h"
#include "tests/test_support.h"

namespace {

// A one-trick HTTP server: every connection gets the same raw response (or, when silent, none at
// all until the test ends). It stops by itself after a few seconds whatever happens.
struct TestServer {
    std::string response;
    bool silent;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> connections{0};
    std::mutex lock;
    std::string firstRequest;
    std::thread thread;

    explicit TestServer(std::string reply, bool silentServer = false)
        : response(std::move(reply)), silent(silentServer) {
        listenFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listenFd, (sockaddr*)&addr, sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listenFd, (sockaddr*)&addr, &len);
        port = ntohs(addr.sin_port);
        listen(listenFd, 4);
        thread = std::thread([this] { Serve(); });
    }

    ~TestServer() {
        stop = true;
        thread.join();
        close(listenFd);
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::string Request() {
        std::lock_guard<std::mutex> hold(lock);
        return firstRequest;
    }

    static bool Wait(int fd, int ms) {
        pollfd p = {fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    void Serve() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            if (!Wait(listenFd, 50)) continue;
            int fd = accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections;
            std::string request;
            char chunk[1024];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
                   Wait(fd, 2000)) {
                ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, (size_t)n);
            }
            // A POST's body follows its headers, as long as they say.
            const size_t end = request.find("\r\n\r\n"), length = request.find("Content-Length: ");
            if (end != std::string::npos && length < end) {
                const size_t want = end + 4 + (size_t)atol(request.c_str() + length + 16);
                while (request.size() < want && request.size() < 16384 && Wait(fd, 2000)) {
                    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                    if (n <= 0) break;
                    request.append(chunk, (size_t)n);
                }
            }
            {
                std::lock_guard<std::mutex> hold(lock);
                if (firstRequest.empty()) firstRequest = request;
            }
            if (silent) {
                while (!stop && std::chrono::steady_clock::now() < deadline)
                    Wait(fd, 50);
            } else {
                size_t sent = 0;
                while (sent < response.size()) {
                    ssize_t n =
                        send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break; // the client may hang up once it has enough
                    sent += (size_t)n;
                }
                shutdown(fd, SHUT_WR);
            }
            close(fd);
        }
    }
};

std::string Http(const std::string& body, const char* status = "200 OK") {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string ErrorOf(const std::string& url) {
    try {
        RequestScoreReply(url);
    } catch (const ScoreServiceError& e) {
        return e.text;
    }
    return "";
}

// Each test starts from a fresh process, the default service address and short, but not tiny,
// time limits.
struct ScoreService : ProcessTest {
    void SetUp() override {
        unsetenv("VEXLO_SCORE_SERVICE");
        scoreServiceTimeouts = {3000, 5000};
    }
    void TearDown() override { unsetenv("VEXLO_SCORE_SERVICE"); }
};

const char* const noReply = "InternetOpenUrl() error.";
const char* const badReply = "InternetReadFile() error.";
const char* const tooSmall = "Error: UserID or Score is too small (<= 0 characters)";

} // namespace

TEST_F(ScoreService, ScoreCode) {
    // The codes the score service accepts (its tests read the same table).
    for (const ScoreCodeCase& c : scoreCodeCases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.score);
        EXPECT_EQ(ScoreCode(c.name, c.score), c.code);
    }
    // A byte above 127 counts as its unsigned value (the service never takes such a name).
    EXPECT_EQ(ScoreCode("\xe9", "9"), "3955802864");
    for (auto& [name, score] : {std::pair{"", "250"}, std::pair{"Bob7", ""}}) {
        try {
            ScoreCode(name, score);
            ADD_FAILURE() << "no error for '" << name << "'/'" << score << "'";
        } catch (const ScoreServiceError& e) {
            EXPECT_EQ(e.text, tooSmall);
        }
    }
}

TEST_F(ScoreService, SubmitUrl) {
    const struct {
        const char* name;
        int32_t score, type;
        const char* url; // empty: refused with the error text in `error`
        const char* error;
    } cases[] = {
        {"Bob7", 250, ClassicVuvo,
         "http://127.0.0.1:8765/Vexlo/submit.php?userid=Bob7&score=250&type=1&code=3194574489", ""},
        {"Bob7", 250, ShipVuvo,
         "http://127.0.0.1:8765/Vexlo/submit.php?userid=Bob7&score=250&type=4&code=3194574489", ""},
        {"Bob7", -5, FreeVuvo,
         "http://127.0.0.1:8765/Vexlo/submit.php?userid=Bob7&score=-5&type=2&code=8121329416", ""},
        {"", 250, ClassicVuvo, "", tooSmall},
        // The name goes in unescaped, so anything but letters and digits is refused.
        {"Bob&score=9", 250, ClassicVuvo, "",
         "Error: UserID may hold only 1 to 20 letters and digits"},
        {"a b", 250, ClassicVuvo, "", "Error: UserID may hold only 1 to 20 letters and digits"},
        {"abcdefghij0123456789x", 250, ClassicVuvo, "",
         "Error: UserID may hold only 1 to 20 letters and digits"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url, error;
        try {
            url = SubmitScoreUrl(c.name, c.score, c.type);
        } catch (const ScoreServiceError& e) {
            error = e.text;
        }
        EXPECT_EQ(url, c.url);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScoreService, PagesFollowTheBaseAddress) {
    EXPECT_EQ(ScoreListPageUrl(), "http://127.0.0.1:8765/Vexlo/vexlo.php?score=show");
    EXPECT_EQ(CreateUserPageUrl(), "http://127.0.0.1:8765/Vexlo/create.php");
    setenv("VEXLO_SCORE_SERVICE", "http://scores.example:8080/", 1);
    EXPECT_EQ(ScoreListPageUrl(), "http://scores.example:8080/Vexlo/vexlo.php?score=show");
    EXPECT_EQ(CreateUserPageUrl(), "http://scores.example:8080/Vexlo/create.php");
    EXPECT_EQ(
        SubmitScoreUrl("A", 0, TimedVuvo),
        "http://scores.example:8080/Vexlo/submit.php?userid=A&score=0&type=3&code=4066913975");
}

// "Upload!" and the main-loop turns that wait for its answer.
void UploadAndWait() {
    SubmitScore();
    for (int i = 0; i < 1000 && game.menu.uploadPending; ++i) {
        CollectScoreUpload();
        if (game.menu.uploadPending) usleep(10000);
    }
    EXPECT_EQ(game.menu.uploadPending, 0);
}

// "Upload!" against our server: what is sent, what becomes the status, and the error each broken
// reply raises. A reply that cannot be read shows the error message, "0".
TEST_F(ScoreService, Exchange) {
    const uint8_t unchanged = 'u', unreadable = '0';
    const struct {
        const char* what;
        std::string response;
        bool silent;
        uint8_t status;    // game.menu.uploadStatus afterwards
        std::string reply; // the bytes the client keeps; empty when it raises `error`
        const char* error;
    } cases[] = {
        {"stored, with more text after", Http("1 Thanks for playing"), false, '1',
         "1 Thanks for playing", ""},
        {"unknown user", Http("2"), false, '2', "2", ""},
        {"refused", Http("0"), false, '0', "0", ""},
        {"any other byte is taken too", Http("<html>"), false, '<', "<html>", ""},
        {"empty body", Http(""), false, unreadable, "", badReply},
        {"huge body", Http("1" + std::string(1 << 20, 'x')), false, '1',
         "1" + std::string(ScoreReplyMax - 1, 'x'), ""},
        {"body that breaks off after its first bytes",
         Http("1234567890").substr(0, Http("1234567890").size() - 7), false, '1', "123", ""},
        {"body that breaks off before its first byte",
         Http("1234567890").substr(0, Http("1234567890").size() - 10), false, unreadable, "",
         badReply},
        {"no answer at all", "", true, unreadable, "", noReply},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestServer server(c.response, c.silent);
        setenv("VEXLO_SCORE_SERVICE", server.Base().c_str(), 1);
        if (c.silent) scoreServiceTimeouts = {3000, 300};
        strcpy(game.menu.userName, "Bob7");
        game.menu.userNameLength = 4;
        game.play.scoreState.score = 250;
        game.play.gameType = ClassicVuvo;
        game.menu.uploadStatus = unchanged;

        UploadAndWait();
        EXPECT_EQ(game.menu.uploadStatus, c.status);
        std::string request = server.Request();
        EXPECT_EQ(request.substr(0, request.find("\r\n")),
                  "GET /Vexlo/submit.php?userid=Bob7&score=250&type=1&code=3194574489 HTTP/1.1");
        EXPECT_NE(request.find("\r\nUser-Agent: Vexlo\r\n"), std::string::npos) << request;
        EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
        EXPECT_NE(request.find("\r\nPragma: no-cache\r\n"), std::string::npos) << request;

        std::string reply;
        std::string error;
        try {
            reply = RequestScoreReply(server.Base() + "/Vexlo/submit.php?userid=x");
        } catch (const ScoreServiceError& e) {
            error = e.text;
        }
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(error, c.error);
        scoreServiceTimeouts = {3000, 5000};
    }
}

TEST_F(ScoreService, NothingIsSentWithoutAName) {
    TestServer server(Http("1"));
    setenv("VEXLO_SCORE_SERVICE", server.Base().c_str(), 1);
    game.menu.userName[0] = 0;
    game.menu.userNameLength = 0;
    game.play.scoreState.score = 250;
    game.menu.uploadStatus = '2';
    UploadAndWait();
    EXPECT_EQ(game.menu.uploadStatus, '2');
    // Connections are served in order: had the upload sent anything, ours would not come first.
    EXPECT_EQ(RequestScoreReply(server.Base() + "/probe"), "1");
    std::string request = server.Request();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /probe HTTP/1.1");
    EXPECT_EQ(server.connections, 1);
}

TEST_F(ScoreService, ClosedPort) {
    std::string base = "http://127.0.0.1:" + std::to_string(ClosedPort());
    EXPECT_EQ(ErrorOf(base + "/Vexlo/submit.php?userid=A"), noReply);
    setenv("VEXLO_SCORE_SERVICE", base.c_str(), 1);
    strcpy(game.menu.userName, "A");
    game.menu.uploadStatus = 0;
    UploadAndWait();
    EXPECT_EQ(game.menu.uploadStatus, '0'); // the service cannot be reached: the error message
}

// libcurl is opened at the first exchange. Where it cannot be had, an upload fails like one whose
// connection cannot be set up (the error message, "0"), nothing reaches the service, and the
// game goes on; once the library is there the next exchange goes through.
TEST_F(ScoreService, WithoutLibcurlTheUploadFails) {
    TestServer server(Http("1"));
    setenv("VEXLO_SCORE_SERVICE", server.Base().c_str(), 1);
    const char* const installed = curlLibraryName;
    curlLibraryName = "libcurl-not-installed.so.4";
    EXPECT_EQ(OpenCurlLibrary(), nullptr);
    EXPECT_EQ(ErrorOf(server.Base() + "/probe"), "InternetOpen() error.");
    strcpy(game.menu.userName, "Bob7");
    game.menu.userNameLength = 4;
    game.play.scoreState.score = 250;
    game.menu.uploadStatus = 'u';
    UploadAndWait();
    EXPECT_EQ(game.menu.uploadStatus, '0');
    EXPECT_EQ(server.connections, 0);

    curlLibraryName = installed;
    EXPECT_EQ(RequestScoreReply(server.Base() + "/probe"), "1");
    EXPECT_EQ(server.connections, 1);
}

// A daily run travels as a form POST: the same exchange, the same reply bytes, the same errors.
TEST_F(ScoreService, PostSendsTheFormBody) {
    const std::string body = "user=Bob7&day=2026-12-13&moves=222.014&score=12&code=0123456789";
    {
        TestServer server(Http("3 not replayed"));
        EXPECT_EQ(PostScoreReply(server.Base() + "/Vexlo/daily.php", body), "3 not replayed");
        std::string request = server.Request();
        EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /Vexlo/daily.php HTTP/1.1");
        EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
                  std::string::npos)
            << request;
        EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"),
                  std::string::npos);
        EXPECT_NE(request.find("\r\nUser-Agent: Vexlo\r\n"), std::string::npos);
        EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), body);
    }
    {
        TestServer server(Http(""));
        std::string error;
        try {
            PostScoreReply(server.Base() + "/Vexlo/daily.php", body);
        } catch (const ScoreServiceError& e) {
            error = e.text;
        }
        EXPECT_EQ(error, badReply);
    }
    std::string error;
    try {
        PostScoreReply("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/Vexlo/daily.php",
                       body);
    } catch (const ScoreServiceError& e) {
        error = e.text;
    }
    EXPECT_EQ(error, noReply);
}

TEST_F(ScoreService, OnlyWebAddresses) {
    EXPECT_EQ(ErrorOf("file:///etc/hostname"), noReply);
    EXPECT_EQ(ErrorOf("not a url"), noReply);
}

// The service refuses scores no game can reach; the game's own best plays must all pass. One
// destruction of the whole board is the most a board game scores (7813), Puzzle Vuvo adds its
// bonus, any split of the 125 gems into groups scores less, and Zozo Zara has no top.
TEST_F(ScoreService, ReachableScoresCoverEveryGame) {
    const struct {
        int32_t type;
        int lastGroup; // gems of the last destruction
        bool solvedPuzzle;
    } bests[] = {
        {ClassicVuvo, 125, false}, {FreeVuvo, 125, false},  {TimedVuvo, 125, false},
        {PuzzleVuvo, 125, false},  {PuzzleVuvo, 121, true},
    };
    for (auto& b : bests) {
        SCOPED_TRACE(b.type);
        StartGame((GameType)b.type);
        ScoreDestruction(b.lastGroup);
        if (b.solvedPuzzle) game.play.scoreState.score += puzzleBonus;
        int32_t best = game.play.scoreState.score;
        int32_t online = OnlineTypeNumber(b.type);
        EXPECT_TRUE(IsReachableScore(online, best)) << best;
        EXPECT_TRUE(IsReachableScore(online, 0));
        EXPECT_FALSE(IsReachableScore(online, -1));
    }
    EXPECT_FALSE(IsReachableScore(OnlineTypeNumber(ClassicVuvo), 7814));
    EXPECT_FALSE(IsReachableScore(OnlineTypeNumber(PuzzleVuvo), 8814));
    // Random splits of the board into groups never beat the single group.
    srand(7);
    for (int round = 0; round < 200; ++round) {
        StartGame(ClassicVuvo);
        for (int left = 125; left > 0;) {
            int n = 1 + rand() % left;
            ScoreDestruction(n);
            left -= n;
        }
        EXPECT_TRUE(IsReachableScore(1, game.play.scoreState.score));
    }
    EXPECT_TRUE(IsReachableScore(OnlineTypeNumber(ShipVuvo), INT32_MAX));
    EXPECT_FALSE(IsReachableScore(OnlineTypeNumber(ShipVuvo), -5));
    EXPECT_FALSE(IsReachableScore(0, 0));
    EXPECT_FALSE(IsReachableScore(6, 0));
}
