// The process's reset: the game record, the state kept beside it by audio, online and the daily
// game's clock, then the platform.
#include "shell/process_reset.h"

#include "audio/sound_requests.h"
#include "game/daily_game.h"
#include "online/score_client.h"
#include "online/score_upload.h"
#include "platform/platform_reset.h"
#include "state/game_state.h"

void ResetProcess() {
    // A request still on its way is given up: its answer must not reach the next game.
    CancelScoreUpload();
    scoreServiceTimeouts = {DefaultConnectTimeoutMs, DefaultTotalTimeoutMs};
    SetSoundRecorder(nullptr);
    SetDailyClock(0); // the daily game reads the system's clock again
    game = GameState();
    ResetPlatform();
}
