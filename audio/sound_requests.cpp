// The sound request layer: every play and stop the game asks for passes through here.
#include "audio/sound_requests.h"

static void (*soundRecorder)(const SoundRequest&);

void PlaySound(int32_t slot, int32_t tag, int32_t looped, float x, float y, float z) {
    if (soundRecorder) soundRecorder(SoundRequest{slot, tag, looped, x, y, z});
    // The sound system plays the slot here once it exists.
}

void StopSound(int32_t slot, int32_t tag) {
    if (soundRecorder) soundRecorder(SoundRequest{slot, tag, -1, 0, 0, 0});
    // The sound system stops the slot's sources with this tag here once it exists.
}

void SetSoundRecorder(void (*recorder)(const SoundRequest&)) {
    soundRecorder = recorder;
}
