// The player's settings file, "demo_data\Settings.txt" beside the options file (whose format
// stays as it is): whether sound is on and whether the game fills the screen, one "name value"
// line each. A missing, empty or damaged file means the defaults, never a stopped game.
#pragma once
#include <string>

// The settings file as a native path.
std::string SettingsPath();

// Reads the file at path into game.settings.soundOn and fullScreen. Lines it does not know and
// values other than 0 and 1 are skipped; anything missing keeps its default (sound on, window).
// False when the file could not be read or held no setting at all.
bool LoadSettingsFrom(const char* path);
// Writes both settings, replacing the file only once the new one is complete. False when it
// could not be written (a read-only file stays as it is).
bool SaveSettingsTo(const char* path);

bool LoadSettings();
bool SaveSettings();
