// The sound system's device, slots, playing and stopping, on OpenAL Soft and freealut.
#include "audio/sound.h"

#include <AL/alut.h>
#include <AL/efx.h>

#include <string>

#include "platform/openal_support.h"
#include "platform/paths.h"
#include "platform/win32.h"
#include "platform/debug_log.h"

Sound::Sound() {
    DebugLog().Write("<Sound> Start: Sound()\n");
    slotCapacity = 0;
    loadedCount = 0;
    slots = nullptr;
    for (int i = 0; i < 3; ++i)
        listenerPosition[i] = listenerVelocity[i] = 0.0f;
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        listenerOrientation[i] = orientation[i];
    initialised = 0;
    ownsDevice = 0;
    muted = 0;
    device = nullptr;
    context = nullptr;
    DebugLog().Write("<Sound> End: Sound()\n");
}

// Lets go of the context and the device, whichever are open.
void Sound::CloseDevice() {
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

Sound::~Sound() {
    DebugLog().Write("<Sound> Start: ~Sound()\n");
    ReleaseSlots();
    CloseDevice();
    DebugLog().Write("<Sound> End: ~Sound()\n");
}

// Frees one slot's sources, buffer and arrays, whatever part of a load got done.
static void ReleaseSlot(SoundSlot& slot) {
    if (slot.sources) {
        for (int32_t i = 0; i < slot.sourceCount; ++i)
            if (slot.sources[i] && alIsSource(slot.sources[i]))
                alDeleteSources(1, &slot.sources[i]);
    }
    if (slot.buffer && alIsBuffer(slot.buffer)) // 0 is the null buffer, always "valid"
        alDeleteBuffers(1, &slot.buffer);
    delete[] slot.sources;
    delete[] slot.tags;
    slot = SoundSlot{};
}

void Sound::ReleaseSlots() {
    if (!slots) return;
    for (int32_t s = 0; s < slotCapacity; ++s)
        if (slots[s].sources) ReleaseSlot(slots[s]);
    delete[] slots;
    slots = nullptr;
    slotCapacity = 0;
    loadedCount = 0;
}

bool Sound::InitSoundSystem(const char* deviceName, int32_t capacity, bool openDevice) {
    DebugLog().Write("\nInitSoundSystem(DeviceName, %i, %i):\n", capacity, openDevice ? 1 : 0);
    ownsDevice = 0;
    // Slots of an earlier start hold sources of the context about to go.
    ReleaseSlots();
    initialised = 0;
    if (openDevice) {
        DebugLog().Write("  -->Starting OpenAL\n");
        ownsDevice = 1;
        CloseDevice();

        DebugLog().Write("    -->Opening Device\n");
        device = alcOpenDevice(OpenAlDeviceName(deviceName));
        if (!device) {
            MessageBox(nullptr, "Cannot open OpenAL Device!", "Error", MB_OK);
            return false;
        }
        // Sources for the fullest catalogue (OpenAL Soft's default of 256 holds only 25 sounds
        // of ten), and no effect sends: the game plays its sounds dry, and OpenAL Soft keeps
        // room for every send in each of its voices whether used or not (most of a MiB).
        const ALCint sources = (capacity > 0 ? capacity : 1) * MaxSoundSources;
        const ALCint attributes[] = {ALC_MONO_SOURCES, sources, ALC_MAX_AUXILIARY_SENDS, 0, 0};
        context = alcCreateContext(device, attributes);
        if (!context) {
            MessageBox(nullptr, "Cannot create OpenAL context!", "Error", MB_OK);
            return false;
        }
        DebugLog().Write("    -->alcMakeContextCurrent()\n");
        alcMakeContextCurrent(context);
    }
    alGetError();

    DebugLog().Write("  -->Creating Sound Buffers\n");
    slotCapacity = capacity > 0 ? capacity : 0;
    slots = new SoundSlot[slotCapacity]();
    loadedCount = 0;

    DebugLog().Write("  -->Setting Listener Values\n");
    ApplyListener();

    initialised = 1;
    DebugLog().Write("  -->InitSoundSystem() finished\n\n");
    return true;
}

void Sound::ApplyListener() {
    alListenerfv(AL_POSITION, listenerPosition);
    alListenerfv(AL_VELOCITY, listenerVelocity);
    alListenerfv(AL_ORIENTATION, listenerOrientation);
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

void Sound::SetMuted(bool mute) {
    muted = mute ? 1 : 0;
    if (initialised) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

bool Sound::LoadSound(const char* fileName, int32_t sourceCount) {
    if (!initialised || !slots || loadedCount >= slotCapacity || !fileName || sourceCount < 1)
        return false;
    SoundSlot& slot = slots[loadedCount];
    DebugLog().Write("\nLoadSound(%s, %i):\n", fileName, sourceCount);
    DebugLog().Write("  -->Clearing Buffer\n");
    slot.sources = new ALuint[sourceCount]();
    slot.tags = new int32_t[sourceCount];
    for (int32_t i = 0; i < sourceCount; ++i)
        slot.tags[i] = -1;
    // Counted from the start so that a failed load releases exactly what it made.
    slot.sourceCount = sourceCount;
    slot.nextSource = 0;

    DebugLog().Write("  -->alGenBuffers()\n");
    alGenBuffers(1, &slot.buffer);
    if (alGetError() != AL_NO_ERROR) {
        slot.buffer = 0;
        ReleaseSlot(slot);
        return false;
    }

    // Everything starts at zero: for a file it cannot read or that our check refuses, the
    // reader fills in nothing and OpenAL refuses the empty buffer below.
    std::string path = NativePath(fileName);
    ALenum format = 0;
    ALvoid* data = nullptr;
    ALsizei size = 0, frequency = 0;
    ALboolean loop = AL_FALSE;
    DebugLog().Write("  -->Load WAV File\n");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Our own look at the chunks first: freealut believes whatever sizes a header claims.
    if (WavFilePlayable(path.c_str()))
        alutLoadWAVFile((ALbyte*)path.c_str(), &format, &data, &size, &frequency, &loop);
    if (!loop && WavFileLoops(path.c_str())) loop = AL_TRUE;
    DebugLog().Write("  -->alBufferData()\n");
    alBufferData(slot.buffer, format, data, size, frequency);
    DebugLog().Write("  -->Unloading WAV File\n");
    if (data) alutUnloadWAV(format, data, size, frequency);
#pragma GCC diagnostic pop

    DebugLog().Write("  -->Generating Sources\n");
    alGenSources(sourceCount, slot.sources);
    if (alGetError() != AL_NO_ERROR) {
        ReleaseSlot(slot);
        return false;
    }

    DebugLog().Write("  -->Setting up positions\n");
    const ALfloat zero[3] = {0, 0, 0};
    for (int32_t i = 0; i < sourceCount; ++i) {
        alSourcei(slot.sources[i], AL_BUFFER, (ALint)slot.buffer);
        alSourcef(slot.sources[i], AL_PITCH, 1.0f);
        alSourcef(slot.sources[i], AL_GAIN, 1.0f);
        alSourcefv(slot.sources[i], AL_POSITION, zero);
        alSourcefv(slot.sources[i], AL_VELOCITY, zero);
        alSourcei(slot.sources[i], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (alGetError() != AL_NO_ERROR) {
            ReleaseSlot(slot);
            return false;
        }
    }

    ++loadedCount;
    DebugLog().Write("  -->LoadSound() finished\n\n");
    return true;
}

void Sound::PlaySound(int32_t slot, int32_t tag, int32_t looped, float x, float y, float z) {
    if (slot < 0 || slot >= slotCapacity) return;
    SoundSlot& s = slots[slot];
    if (!s.sources || s.sourceCount <= 0) return;
    if (muted && !looped) return; // it would be over, unheard, long before sound comes back
    ALuint source = s.sources[s.nextSource];
    const ALfloat position[3] = {x, y, z};
    alSourcefv(source, AL_POSITION, position);
    alSourcei(source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
    s.tags[s.nextSource] = tag;
    alSourcePlay(source); // a source still playing starts again from the beginning
    if (++s.nextSource >= s.sourceCount) s.nextSource = 0;
}

void Sound::StopSound(int32_t slot, int32_t tag) {
    if (slot < 0 || slot >= slotCapacity) return;
    SoundSlot& s = slots[slot];
    if (!s.sources) return;
    for (int32_t i = 0; i < s.sourceCount; ++i) {
        if (s.tags[i] != tag) continue;
        alSourceStop(s.sources[i]);
        s.tags[i] = -1;
    }
}
