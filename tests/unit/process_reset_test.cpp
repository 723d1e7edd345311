// ResetProcess puts the whole process back to how it started: the game record, the state that
// audio and online keep beside it, and the platform's share. Each case dirties one piece the way
// a test would, and checks that the reset undid it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "audio/sound_requests.h"
#include "frontend/menu_draw.h"
#include "game/daily_game.h"
#include "online/score_client.h"
#include "online/score_upload.h"
#include "platform/clock.h"
#include "platform/win32.h"
#include "shell/process_reset.h"
#include "state/game_state.h"

namespace {

int heard;
void Hear(const SoundRequest&) {
    ++heard;
}

// A service that takes the connection and never answers: a request to it stays on its way.
std::string SilentService() {
    static int fd = -1;
    static std::string url;
    if (fd < 0) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, (sockaddr*)&a, sizeof a);
        listen(fd, 8);
        socklen_t len = sizeof a;
        getsockname(fd, (sockaddr*)&a, &len);
        url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/submit";
    }
    return url;
}

struct PieceCase {
    const char* name;
    void (*dirty)();
    bool (*atStart)();
};

// In the order a test would dirty them; the timeouts come before the request, which reads them.
const PieceCase pieces[] = {
    {"game record",
     [] {
         game.play.scoreState.score = 700;
         game.menu.menuScreen = Options;
         game.options.screenWidth = 1024;
         game.keys.active = 1;
         game.world.mapId = 4;
     },
     [] {
         const GameState fresh;
         return game.play.scoreState.score == fresh.play.scoreState.score &&
                game.menu.menuScreen == fresh.menu.menuScreen &&
                game.options.screenWidth == fresh.options.screenWidth &&
                game.keys.active == fresh.keys.active && game.world.mapId == fresh.world.mapId;
     }},
    {"screen text colour", [] { SetScreenTextColour(0xFF000000); },
     [] { return game.menu.screenTextColour == 0xFFFFFFFFu; }},
    {"sound recorder", [] { SetSoundRecorder(Hear); },
     [] {
         heard = 0;
         PlaySound(CannonSound, EffectTag, 0, 0, 0, 0);
         return heard == 0;
     }},
    {"score service timeouts",
     [] {
         scoreServiceTimeouts = {1, 2};
     },
     [] {
         return scoreServiceTimeouts.connectMs == DefaultConnectTimeoutMs &&
                scoreServiceTimeouts.totalMs == DefaultTotalTimeoutMs;
     }},
    {"daily game's clock", [] { SetDailyClock(86400); }, [] { return DailyNow() > 86400 * 365; }},
    {"score request on its way", [] { StartScoreUpload(SilentService()); },
     [] { return PollScoreUpload(nullptr) == UploadIdle; }},
    {"fake clock (the platform's share)", [] { SetFakeClock(true, 5); },
     [] { return timeGetTime() != 5u; }},
    {"posted message (the platform's share)", [] { PostMessage(nullptr, WM_COMMAND, 7, 0); },
     [] {
         MSG msg;
         return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
     }},
};

TEST(ProcessReset, PutsEachPieceBack) {
    for (const PieceCase& c : pieces) {
        SCOPED_TRACE(c.name);
        c.dirty();
        ResetProcess();
        EXPECT_TRUE(c.atStart());
        ResetProcess();
    }
}

TEST(ProcessReset, PutsEveryPieceBackAtOnce) {
    for (const PieceCase& c : pieces)
        c.dirty();
    ResetProcess();
    for (const PieceCase& c : pieces) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.atStart());
    }
}

// Without the reset the request would still be waiting on the silent service: the case above
// sees a difference the reset makes.
TEST(ProcessReset, ARequestToTheSilentServiceWaits) {
    StartScoreUpload(SilentService());
    EXPECT_EQ(PollScoreUpload(nullptr), UploadWaiting);
    ResetProcess();
}

} // namespace
