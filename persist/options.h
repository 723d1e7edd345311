// The player's settings file, "demo_data\Options.dat": width, height, particle level, two flags
// and the word EOF, one per line.
#pragma once
#include <cstdint>

// Reads the file into the option fields. True when it opened and all three numbers are in range;
// the values read stay in the fields either way.
bool LoadOptions();
// Writes the option fields. True when the file was written. The old file is replaced only once
// the new one is complete, so a failed save never leaves a damaged file behind.
bool SaveOptions();

// The same two on any path (tests).
bool LoadOptionsFrom(const char* path);
bool SaveOptionsTo(const char* path);

// The particle levels the options screen offers, top to bottom.
constexpr int32_t OfferedParticleLevels[3] = {2000, 1000, 500};

enum : int {
    MinScreenSize = 100,
    MaxScreenSize = 1280,
    MinParticleLevel = 50,
    MaxParticleLevel = 5000
};
