// Every sound effect the game asks for goes through these two calls, by slot number of the sound
// catalogue. They reach the running sound system, when there is one; tests can watch the
// requests without a device. Depends on the sound system and its pointer in the game state.
#pragma once
#include <cstdint>

// The catalogue's slots as the game uses them.
enum SoundEffect : int32_t {
    CannonSound = 0,     // every shot, and a bomb shell bursting
    GemShatterSound = 1, // a gem of the board shatters, or a drifting gem is hit
    SeaLoopSound = 2,    // the sea under the gun deck, looped while Zozo Zara runs
    PowerUpSound = 3,    // a drifting power-up is hit
    MenuScreenSound = 4, // a click that changes the menu screen
};
// What a request is tagged with: stopping a slot stops only its sources with that tag, so the
// sea loop has a tag of its own and ending the mode stops only it.
enum SoundTag : int32_t {
    EffectTag = 1,    // every one-shot effect
    SeaLoopTag = 100, // the sea loop of Zozo Zara
};

struct SoundRequest {
    int32_t slot, tag, looped; // looped < 0: a stop request for (slot, tag)
    float x, y, z;
};

void PlaySound(SoundEffect slot, SoundTag tag, int32_t looped, float x, float y, float z);
void StopSound(SoundEffect slot, SoundTag tag);

// Tests: sees every play and stop request, for as long as it is set.
void SetSoundRecorder(void (*recorder)(const SoundRequest& request));
