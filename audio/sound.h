// The sound system: owns the OpenAL device and context for the whole process and keeps one
// buffer with a few sources per slot of the sound catalogue, so an effect can overlap itself.
// Depends on OpenAL Soft and freealut, the debug log and the platform's message boxes.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The most sources one sound of the catalogue may have.
enum : int32_t { MaxSoundSources = 10 };

struct SoundSlot {
    ALuint buffer;
    ALuint* sources; // sourceCount sources, all bound to buffer; null: the slot is empty
    int32_t* tags;   // the tag each source was last played with, -1 = none
    int32_t sourceCount;
    int32_t nextSource; // the source the next play request takes
};

class Sound {
  public:
    int32_t slotCapacity;
    int32_t loadedCount; // the next LoadSound fills slots[loadedCount]
    SoundSlot* slots;
    float listenerPosition[3];
    float listenerVelocity[3];
    float listenerOrientation[6]; // "at", then "up"
    uint8_t initialised;
    uint8_t ownsDevice;
    uint8_t muted; // the listener hears nothing; loops keep their place and come back on unmute
    ALCdevice* device;
    ALCcontext* context;

    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Opens the named device (when openDevice) and makes room for capacity slots; the context
    // holds enough sources for every slot to have MaxSoundSources.
    bool InitSoundSystem(const char* deviceName, int32_t capacity, bool openDevice);
    // Fills the next slot from a WAV file, with sourceCount sources sharing its buffer.
    bool LoadSound(const char* fileName, int32_t sourceCount);
    // Position, orientation and the gain (0 while muted).
    void ApplyListener();
    // Silences everything at once (the listener's gain) or lets it be heard again. Loops keep
    // running unheard, so one that should be playing is heard again the moment sound is back;
    // one-shot effects asked for while muted are dropped.
    void SetMuted(bool mute);
    // Plays the slot on its next source in rotation; with every source busy the oldest restarts.
    // Slots outside the catalogue are ignored.
    void PlaySound(int32_t slot, int32_t tag, int32_t looped, float x, float y, float z);
    // Stops the slot's sources last played with this tag.
    void StopSound(int32_t slot, int32_t tag);
    // Reads "demo_data\\4\\Sounds.dat", opens the device and loads every sound it lists.
    void LoadSoundCatalogue();

  private:
    void ReleaseSlots();
    void CloseDevice();
};

// One entry of the sound catalogue as its file gives it.
struct SoundCatalogueEntry {
    std::string name; // cut to 255 characters
    long sources;     // as written, not yet checked
    bool nameTooLong; // the name was longer than 255 characters
};

// The catalogue's text, read without touching the sound device: the count (countValid false when
// it is missing or outside 0..49, and then nothing else is read), then up to that many entries.
// complete is false when the file ended early or held no number where one belongs.
struct SoundCatalogueText {
    bool countValid = false;
    long count = 0;
    std::vector<SoundCatalogueEntry> entries;
    bool complete = true;
};
SoundCatalogueText ReadSoundCatalogue(FILE* f);
