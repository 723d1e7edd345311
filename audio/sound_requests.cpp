// The sound request layer: every play and stop the game asks for passes through here.
#include "audio/sound_requests.h"

#include "audio/sound.h"
#include "state/game_state.h"

static void (*soundRecorder)(const SoundRequest&);

void PlaySound(SoundEffect slot, SoundTag tag, int32_t looped, float x, float y, float z) {
    if (soundRecorder) soundRecorder(SoundRequest{slot, tag, looped, x, y, z});
    if (game.process.sound) game.process.sound->PlaySound(slot, tag, looped, x, y, z);
}

void StopSound(SoundEffect slot, SoundTag tag) {
    if (soundRecorder) soundRecorder(SoundRequest{slot, tag, -1, 0, 0, 0});
    if (game.process.sound) game.process.sound->StopSound(slot, tag);
}

void SetSoundRecorder(void (*recorder)(const SoundRequest& request)) {
    soundRecorder = recorder;
}
