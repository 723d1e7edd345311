// Fuzzing harness for the sound catalogue and our own check of the WAV files it names, without the
// sound device (opening it for every input would leave little time for the readers). The input is
// the catalogue, the separator line "--8<--", then one WAV file; or a WAV file alone. Whatever the
// catalogue says, its entries are at most the count it declares and their names fit the game's
// buffer; whatever the WAV file says, a file our check passes is one whose samples lie inside it,
// so the audio library never allocates more than the file holds.
#include <cstring>

#include "audio/sound.h"
#include "platform/openal_support.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | (uint8_t)b[at + i];
    return v;
}

// An independent walk to the samples of a WAV file our check accepted: the data chunk is found
// and lies inside the file, after a PCM format chunk.
void CheckPlayable(const std::string& wav) {
    FUZZ_CHECK(wav.size() >= 12 && wav.compare(0, 4, "RIFF") == 0);
    bool format = false;
    for (size_t at = 12;;) {
        FUZZ_CHECK(at + 8 <= wav.size());
        const size_t size = Le(wav, at + 4, 4);
        FUZZ_CHECK(size <= wav.size() - at - 8);
        if (wav.compare(at, 4, "fmt ") == 0) format = Le(wav, at + 8, 2) == 1;
        if (wav.compare(at, 4, "data") == 0) {
            FUZZ_CHECK(format);
            return;
        }
        at += 8 + size + (size & 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a separator the input is a WAV file alone.
    std::vector<std::string> parts = SplitInput(data, size, 2);
    if (parts[1].empty() &&
        std::string((const char*)data, size).find("\n--8<--\n") == std::string::npos)
        parts = {"", parts[0]};
    FILE* f = parts[0].empty() ? fopen("/dev/null", "r")
                               : fmemopen((void*)parts[0].data(), parts[0].size(), "r");
    FUZZ_CHECK(f != nullptr);
    const SoundCatalogueText text = ReadSoundCatalogue(f);
    fclose(f);
    // An invalid count ends the reading: nothing else is read, and the count means nothing.
    FUZZ_CHECK(text.countValid || text.entries.empty());
    if (text.countValid) {
        FUZZ_CHECK(text.count >= 0 && text.count <= 49);
        FUZZ_CHECK((long)text.entries.size() <= text.count);
        FUZZ_CHECK(!text.complete || (long)text.entries.size() == text.count);
    }
    // A name is what the game hands to the WAV reader, a C string: one starting with a zero byte
    // is empty and fails to load like any missing file.
    for (const SoundCatalogueEntry& e : text.entries)
        FUZZ_CHECK(e.name.size() <= 255 && strlen(e.name.c_str()) == e.name.size());

    const std::string& wav = parts[1];
    FILE* w =
        wav.empty() ? fopen("/dev/null", "rb") : fmemopen((void*)wav.data(), wav.size(), "rb");
    FUZZ_CHECK(w != nullptr);
    const bool playable = WavStreamPlayable(w);
    fclose(w);
    if (playable) CheckPlayable(wav);
    return 0;
}
