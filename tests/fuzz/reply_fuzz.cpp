// Fuzzing harness for what the upload client reads: the input is the whole HTTP reply (status line,
// headers, body) that a server on loopback sends to the game's score request, so the client's own
// handling of what arrives is exercised through the real HTTP library: the reply is one to 98
// bytes of body or a ScoreServiceError, and its first byte maps to a message or to none.
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "frontend/screen_texts.h"
#include "online/score_client.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

int listener = -1;
int wake = -1; // written once the client is done, so the server stops at once
int port = 0;

// Answers every connection with the input until told to stop: a redirect to the same address
// gets the same reply again, as a server that keeps sending it would.
void Serve(const std::string& reply) {
    for (;;) {
        pollfd p[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(p, 2, -1) <= 0) continue;
        if (p[1].revents) {
            uint64_t count;
            if (read(wake, &count, sizeof count) < 0) abort();
            return;
        }
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0) continue;
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd q = {c, POLLIN, 0};
            if (poll(&q, 1, 500) <= 0) break;
            const ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, (size_t)n);
        }
        for (size_t sent = 0; sent < reply.size();) {
            const ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += (size_t)n;
        }
        shutdown(c, SHUT_RDWR);
        close(c);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, (sockaddr*)&address, sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, (sockaddr*)&address, &length) != 0)
        abort();
    port = ntohs(address.sin_port);
    wake = eventfd(0, 0);
    if (wake < 0) abort();
    // A reply that never ends must not hold the run for the game's twenty seconds.
    scoreServiceTimeouts = {500, 1000};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply((const char*)data, size);
    std::thread server(Serve, std::cref(reply));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) +
                            "/Vexlo/submit.php?userid=Ann&score=1&type=1&code=0123456789";
    try {
        const std::string body = RequestScoreReply(url);
        FUZZ_CHECK(!body.empty() && body.size() <= ScoreReplyMax);
        const char* message = UploadMessageFor((uint8_t)body[0]);
        if (message) FUZZ_CHECK(message[0] != 0);
    } catch (const ScoreServiceError& e) {
        FUZZ_CHECK(!e.text.empty());
    }
    const uint64_t one = 1;
    if (write(wake, &one, sizeof one) != sizeof one) abort();
    server.join();
    return 0;
}
