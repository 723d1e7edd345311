// Every sound effect the game asks for goes through these two calls, by slot number of the sound
// catalogue. They reach the running sound system, when there is one; tests can watch the
// requests without a device. Depends on the sound system and its pointer in the game state.
#pragma once
#include <cstdint>

// Sound 1: a gem of the board shatters. Sound 4: a click that changes the menu screen.
enum : int32_t { GemShatterSound = 1, MenuScreenSound = 4 };

struct SoundRequest {
    int32_t slot, tag, looped; // looped < 0: a stop request for (slot, tag)
    float x, y, z;
};

void PlaySound(int32_t slot, int32_t tag, int32_t looped, float x, float y, float z);
void StopSound(int32_t slot, int32_t tag);

// Tests: sees every play and stop request, for as long as it is set.
void SetSoundRecorder(void (*recorder)(const SoundRequest& request));
