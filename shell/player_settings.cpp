// Sound on and off, window and full screen: applying, switching and remembering them.
#include "shell/player_settings.h"

#include "audio/sound.h"
#include "persist/settings.h"
#include "platform/clock.h"
#include "platform/win32.h"
#include "state/game_state.h"

// The note shows for about a second.
static const uint32_t noticeMilliseconds = 1000;

static void ApplySound() {
    if (game.process.sound) game.process.sound->SetMuted(!game.settings.soundOn);
}

void ApplyPlayerSettings() {
    LoadSettings();
    ApplySound();
    if (game.settings.fullScreen && !SetWindowFullScreen(game.process.hWnd, true))
        game.settings.fullScreen = 0;
}

void ToggleSound() {
    game.settings.soundOn = !game.settings.soundOn;
    ApplySound();
    game.settings.noticeShown = 1;
    game.settings.noticeUntil = timeGetTime() + noticeMilliseconds;
    SaveSettings();
}

void ToggleFullScreen() {
    const bool wanted = !game.settings.fullScreen;
    if (!SetWindowFullScreen(game.process.hWnd, wanted)) return;
    game.settings.fullScreen = wanted;
    SaveSettings();
}
