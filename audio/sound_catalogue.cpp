// The sound catalogue, "demo_data\\4\\Sounds.dat": the number of sounds, then per sound a WAV
// file name and its number of sources, all separated by white space. Integers follow the %i
// rules (decimal, 0x hexadecimal, 0 octal). Depends on the sound system and message boxes.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "audio/sound.h"
#include "platform/asset_manifest.h"
#include "platform/paths.h"
#include "platform/win32.h"

namespace {

const int MaxSounds = 49;
const size_t MaxNameLength = 255;

// Reads the next white-space separated token into buffer, cut to capacity - 1 characters.
// Returns the token's full length: 0 at the end of the file, more than capacity - 1 when cut.
size_t ReadToken(FILE* f, char* buffer, size_t capacity) {
    int c;
    do {
        c = getc(f);
    } while (c != EOF && isspace(c));
    size_t length = 0;
    while (c != EOF && !isspace(c)) {
        if (length + 1 < capacity) buffer[length] = (char)c;
        ++length;
        c = getc(f);
    }
    buffer[length + 1 < capacity ? length : capacity - 1] = 0;
    return length;
}

// The next token as a whole integer by the %i rules; false for anything else.
bool ReadInteger(FILE* f, long* value) {
    char token[32];
    size_t length = ReadToken(f, token, sizeof token);
    if (length == 0 || length >= sizeof token) return false;
    char* end = nullptr;
    errno = 0;
    *value = strtol(token, &end, 0);
    return *end == 0 && errno == 0;
}

} // namespace

SoundCatalogueText ReadSoundCatalogue(FILE* f) {
    SoundCatalogueText text;
    if (!ReadInteger(f, &text.count) || text.count < 0 || text.count > MaxSounds) return text;
    text.countValid = true;
    for (long i = 0; i < text.count; ++i) {
        char name[MaxNameLength + 1];
        long sources = 0;
        size_t length = ReadToken(f, name, sizeof name);
        if (length == 0 || !ReadInteger(f, &sources)) {
            text.complete = false;
            break;
        }
        text.entries.push_back({name, sources, length > MaxNameLength});
    }
    return text;
}

void Sound::LoadSoundCatalogue() {
    FILE* f = OpenGameFile(assets::SoundCatalogueFile, "r");
    if (!f) {
        MessageBox(nullptr, "Cannot find Sounds.dat file!\nTry re-installing the game.", "ERROR",
                   MB_OK);
        return;
    }
    const SoundCatalogueText text = ReadSoundCatalogue(f);
    fclose(f);
    if (!text.countValid) {
        MessageBox(nullptr, "Too many (or too few) sounds!", "ERROR", MB_OK);
        return;
    }
    // When the device cannot be had, every load below fails and says so.
    InitSoundSystem("DirectSound3D", (int32_t)text.count, true);
    for (const SoundCatalogueEntry& entry : text.entries) {
        long sources = entry.sources;
        if (sources < 1 || sources > MaxSoundSources) {
            MessageBox(nullptr, "Too many (or too few) sources!", "ERROR", MB_OK);
            sources = 1;
        }
        // A name too long for any file of ours is never tried: cut short it could name another.
        if (entry.nameTooLong || !LoadSound(entry.name.c_str(), (int32_t)sources))
            MessageBox(nullptr, "Error loading sound", "ERROR", MB_OK);
    }
    // The file ended early or held no number where one belongs: the rest cannot be trusted, so
    // one message stands for all the sounds it would have listed.
    if (!text.complete) MessageBox(nullptr, "Error loading sound", "ERROR", MB_OK);
}
