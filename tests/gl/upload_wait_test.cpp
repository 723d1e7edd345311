// The upload screen while the service takes its time: the main loop keeps drawing frames with
// "Uploading..." in the message's place, and the answer shows when it comes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "frontend/menu.h"
#include "shell/app.h"
#include "state/game_state.h"
#include "tests/test_support.h"

namespace {

TEST(UploadWait, TheWindowDrawsWhileTheServiceTakesThreeSeconds) {
    // The socket address keeps port 0, so bind takes a free loopback port, which getsockname then
    // reads back for the service address.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, (sockaddr*)&addr, sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, (sockaddr*)&addr, &len);
    listen(listener, 1);
    // Stands in for the score service: it waits up to 10 s for one connection, reads up to the
    // blank line ending the headers, holds the answer back 3 s, then replies with the one-byte
    // body "1".
    std::thread server([listener] {
        pollfd waiting = {listener, POLLIN, 0};
        if (poll(&waiting, 1, 10000) <= 0) return;
        int fd = accept(listener, nullptr, nullptr);
        char chunk[1024];
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            request.append(chunk, (size_t)n);
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n1";
        // MSG_NOSIGNAL keeps a peer that has already gone from raising SIGPIPE in the test
        // process.
        send(fd, reply, sizeof reply - 1, MSG_NOSIGNAL);
        close(fd);
    });
    // Points the game's uploads at this server.
    setenv("VEXLO_SCORE_SERVICE",
           ("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port))).c_str(), 1);

    RunningGame g("upload_wait");
    ASSERT_TRUE(g.started);
    game.menu.menuScreen = UploadScore;
    game.play.scoreState.score = 321;
    strcpy(game.menu.userName, "slow");
    game.menu.userNameLength = 4;
    RunLoopFrames(1);
    game.menu.hoverButton = 0;
    const auto clicked = std::chrono::steady_clock::now();
    OnMenuClick();
    // The click must return within half a second, well short of the server's 3 s delay, so the
    // request runs while the loop goes on.
    EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::milliseconds(500));
    ASSERT_EQ(game.menu.uploadPending, 1);

    // The loop turns on while the answer is awaited: every turn draws a frame.
    int frames = 0;
    // The 10 s bound ends the loop even if no answer ever arrives.
    while (game.menu.uploadPending &&
           std::chrono::steady_clock::now() - clicked < std::chrono::seconds(10)) {
        RunLoopFrames(1);
        ++frames;
        if (frames == 5) {
            EXPECT_TRUE(g.Screenshot("upload_waiting.png"));
        }
    }
    const auto waited = std::chrono::steady_clock::now() - clicked;
    // The thread is joined before the listener it uses is closed.
    server.join();
    close(listener);
    unsetenv("VEXLO_SCORE_SERVICE");
    EXPECT_FALSE(game.menu.uploadPending);
    // At least 2.9 s shows the answer waited out the server's delay, and 20 frames in that time
    // show the window kept drawing.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_GE(frames, 20) << "frames drawn while waiting";
    EXPECT_EQ(game.menu.uploadStatus, '1'); // "Upload successful!"
    EXPECT_EQ(game.menu.menuScreen, UploadScore);
}

} // namespace
