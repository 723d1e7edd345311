// Reading and writing the player's sound and full-screen settings.
#include "persist/settings.h"

#include <cstdio>
#include <cstring>

#include "platform/paths.h"
#include "platform/safe_save.h"
#include "state/game_state.h"

static const char* const settingsFile = "demo_data\\Settings.txt";

std::string SettingsPath() {
    return NativePath(settingsFile);
}

// "name 0" or "name 1", with spaces or a tab between and an optional CR at the end.
static bool ReadSetting(const char* line, const char* name, uint8_t* value) {
    size_t n = strlen(name);
    if (strncmp(line, name, n) != 0 || (line[n] != ' ' && line[n] != '\t')) return false;
    const char* v = line + n;
    while (*v == ' ' || *v == '\t')
        ++v;
    if ((v[0] != '0' && v[0] != '1') || (v[1] && v[1] != '\r' && v[1] != '\n')) return false;
    *value = (uint8_t)(v[0] - '0');
    return true;
}

bool LoadSettingsFrom(const char* path) {
    game.settings.soundOn = 1;
    game.settings.fullScreen = 0;
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    char line[128];
    bool any = false;
    // A line longer than the buffer arrives in pieces; no piece after the first starts a name.
    bool lineStart = true;
    while (fgets(line, sizeof line, f)) {
        const bool whole = strchr(line, '\n') != nullptr;
        if (lineStart) {
            any |= ReadSetting(line, "sound", &game.settings.soundOn);
            any |= ReadSetting(line, "fullscreen", &game.settings.fullScreen);
        }
        lineStart = whole;
    }
    fclose(f);
    return any;
}

bool SaveSettingsTo(const char* path) {
    char text[64];
    int n = snprintf(text, sizeof text, "sound %i\nfullscreen %i\n", game.settings.soundOn ? 1 : 0,
                     game.settings.fullScreen ? 1 : 0);
    return n > 0 && n < (int)sizeof text && SaveFileSafely(path, text, (size_t)n);
}

bool LoadSettings() {
    return LoadSettingsFrom(SettingsPath().c_str());
}

bool SaveSettings() {
    return SaveSettingsTo(SettingsPath().c_str());
}
