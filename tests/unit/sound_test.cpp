// The sound system and its catalogue on OpenAL Soft's null device: which boxes a catalogue
// brings up, which slots it fills, the rotation of a slot's sources, tags, and the trace.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/sound_requests.h"
#include "platform/openal_support.h"
#include "state/game_state.h"
#include "platform/debug_log.h"
#include "tests/test_support.h"
#include "tools/assetgen/assetgen.h"

namespace {

// A scratch game folder with three small WAV files, a.wav (100 samples), b.wav (200) and the
// looped c.wav (300), and a catalogue written by the test.
struct SoundFolder {
    // Members initialise before the constructor body, so the scratch folder exists before any of
    // the relative paths below are written.
    ScratchDir dir;
    BoxRecorder boxes;
    explicit SoundFolder(const char* name) : dir(name) {
        // The catalogue names its files as demo_data\4\..., so the WAVs must sit in this subfolder
        // of the scratch folder.
        std::filesystem::create_directories("demo_data/4");
        WriteWav("a.wav", 100, false);
        WriteWav("b.wav", 200, false);
        WriteWav("c.wav", 300, true);
        // The debug log is started only after the WAVs are written, so SoundTrace sees only what
        // the sound system writes.
        StartDebugLog();
    }
    static void WriteWav(const char* name, int samples, bool looped) {
        std::vector<int16_t> pcm(samples);
        for (int i = 0; i < samples; ++i)
            pcm[i] = (int16_t)((i % 20 - 10) * 1000);
        // WavBytes is given the looped flag, and with it the file carries the sampler chunk that
        // the loop tests read back.
        WriteFile(std::string("demo_data/4/") + name, WavBytes(pcm, looped));
    }
    // LoadSoundCatalogue reads this file, so it must be written before the Sound loads its
    // catalogue.
    void Catalogue(const std::string& text) { WriteFile("demo_data/4/Sounds.dat", text); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        // The recorded boxes are read through the static BoxRecorder::boxes list, not through the
        // member.
        for (const MessageBoxRecord& b : BoxRecorder::boxes)
            texts.push_back(b.text);
        return texts;
    }
};

// The size is in bytes, so a.wav's 100 16-bit samples read back as 200 and b.wav's 200 samples as
// 400.
ALint BufferBytes(const SoundSlot& slot) {
    // The -1 preset stands out in a failed expectation if the query writes nothing.
    ALint size = -1;
    alGetBufferi(slot.buffer, AL_SIZE, &size);
    return size;
}

ALint SourceInt(ALuint source, ALenum what) {
    ALint v = -1;
    alGetSourcei(source, what, &v);
    return v;
}

float SourceX(ALuint source) {
    // The -99 presets likewise keep an unwritten position from passing for a real one.
    ALfloat p[3] = {-99, -99, -99};
    alGetSourcefv(source, AL_POSITION, p);
    return p[0];
}

// The loader's box texts are compared exactly, so these strings must match them character for
// character.
const std::string TooManySounds = "Too many (or too few) sounds!";
const std::string TooManySources = "Too many (or too few) sources!";
const std::string LoadFailed = "Error loading sound";

} // namespace

// One catalogue file, the boxes it should raise in order, and the state the Sound should be left
// in.
struct CatalogueCase {
    const char* name;
    std::string text;
    std::vector<std::string> boxes;
    // Checked against both device and context, which are expected to open or stay closed together.
    bool deviceOpened;
    // Compared with Sound::loadedCount, the number of slots that were actually filled.
    int loaded;
    std::vector<int> sourceCounts; // per loaded slot
};

// gtest prints just the case name when a case fails, not the whole catalogue text and vectors.
void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundCatalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(SoundCatalogue, ShowsItsBoxesAndFillsItsSlots) {
    const CatalogueCase& c = GetParam();
    // A folder per case: ctest runs the cases side by side.
    SoundFolder folder((std::string("sound_catalogue_") + c.name).c_str());
    // The catalogue must be in place before LoadSoundCatalogue runs.
    folder.Catalogue(c.text);
    Sound sound;
    sound.LoadSoundCatalogue();
    EXPECT_EQ(folder.BoxTexts(), c.boxes);
    for (const MessageBoxRecord& b : BoxRecorder::boxes)
        EXPECT_EQ(b.caption, "ERROR");
    EXPECT_EQ(sound.device != nullptr, c.deviceOpened);
    EXPECT_EQ(sound.context != nullptr, c.deviceOpened);
    EXPECT_EQ(sound.loadedCount, c.loaded);
    // Stops before indexing slots past slotCapacity when a case expects more slots than were made.
    ASSERT_LE((int)c.sourceCounts.size(), sound.slotCapacity);
    for (size_t s = 0; s < c.sourceCounts.size(); ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(sound.slots[s].sourceCount, c.sourceCounts[s]);
        ASSERT_NE(sound.slots[s].sources, nullptr);
        // Every source of a filled slot must be bound to that slot's own buffer.
        for (int i = 0; i < c.sourceCounts[s]; ++i)
            EXPECT_EQ(SourceInt(sound.slots[s].sources[i], AL_BUFFER),
                      (ALint)sound.slots[s].buffer);
    }
    // Failed entries leave no gaps: every slot from loadedCount up to the capacity stays empty.
    for (int s = c.loaded; s < sound.slotCapacity; ++s)
        EXPECT_EQ(sound.slots[s].sources, nullptr) << "slot " << s << " should be empty";
}

// 300 x's plus the 12-character folder prefix and ".wav" make a name of 316 characters, which must
// fail on its own without stopping b.wav from loading.
const std::string LongName = "demo_data\\4\\" + std::string(300, 'x') + ".wav";

// The fullest catalogue there can be: 49 sounds of ten sources, 490 sources in all.
std::string FullCatalogue() {
    // 49 is the largest count accepted, since 50 raises the too-many box, and 10 is the most
    // sources an entry may ask for.
    std::string text = "49";
    for (int i = 0; i < 49; ++i)
        text += " demo_data\\4\\a.wav 10";
    return text;
}

// Worked cases: "0x2" with 0x3 and 010 reads as 2 sounds of 3 and 8 sources, so hex and octal are
// both accepted; 50, -1, no number or garbage give one box and no device; 0 or 11 sources each
// give a box and fall back to 1 source; a count of 49 with one entry loads that entry and raises
// one load box; a missing or unreadable entry costs one box, and the sounds after it move down one
// slot.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundCatalogue,
    ::testing::Values(
        CatalogueCase{"Empty", "0\n", {}, true, 0, {}},
        CatalogueCase{"Fifty", "50\n", {TooManySounds}, false, 0, {}},
        CatalogueCase{"Negative", "-1\n", {TooManySounds}, false, 0, {}},
        CatalogueCase{"NoNumber", "", {TooManySounds}, false, 0, {}},
        CatalogueCase{
            "Garbage", std::string("\x01\xff\x00\x7f junk", 9), {TooManySounds}, false, 0, {}},
        CatalogueCase{"FortyNineButShort", "49 demo_data\\4\\a.wav 1", {LoadFailed}, true, 1, {1}},
        CatalogueCase{"MixedSpaceHexOctal",
                      "0x2\r\n\tdemo_data\\4\\a.wav   0x3\n\n demo_data/4/b.wav\t010\r\n",
                      {},
                      true,
                      2,
                      {3, 8}},
        CatalogueCase{"SourcesOutOfRange",
                      "2 demo_data\\4\\a.wav 0 demo_data\\4\\b.wav 11",
                      {TooManySources, TooManySources},
                      true,
                      2,
                      {1, 1}},
        CatalogueCase{"TenSources", "1 demo_data\\4\\a.wav 10", {}, true, 1, {10}},
        CatalogueCase{
            "FortyNineSoundsOfTenSources", FullCatalogue(), {}, true, 49, std::vector<int>(49, 10)},
        CatalogueCase{"CountNotANumber",
                      "2 demo_data\\4\\a.wav 2 demo_data\\4\\b.wav two",
                      {LoadFailed},
                      true,
                      1,
                      {2}},
        CatalogueCase{"OverlongName",
                      "2 " + LongName + " 1 demo_data\\4\\b.wav 2",
                      {LoadFailed},
                      true,
                      1,
                      {2}},
        CatalogueCase{"MissingWavMovesLaterSoundsDown",
                      "3 demo_data\\4\\a.wav 1 demo_data\\4\\gone.wav 2 demo_data\\4\\b.wav 3",
                      {LoadFailed},
                      true,
                      2,
                      {1, 3}}),
    [](const ::testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });

// With no catalogue there are no slots, and the play and stop calls below must simply do nothing.
TEST(SoundCatalogueFile, MissingCatalogueShowsItsBoxAndLeavesSoundOff) {
    SoundFolder folder("sound_no_catalogue");
    Sound sound;
    sound.LoadSoundCatalogue();
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0].text,
              "Cannot find Sounds.dat file!\nTry re-installing the game.");
    EXPECT_EQ(BoxRecorder::boxes[0].caption, "ERROR");
    EXPECT_EQ(sound.device, nullptr);
    EXPECT_EQ(sound.initialised, 0);
    sound.PlaySound(0, 1, 0, 0, 0, 0); // ignored, no slots
    sound.StopSound(CannonSound, EffectTag);
}

TEST(SoundCatalogueFile, FailedEntryLeavesTheNextSoundInItsSlot) {
    SoundFolder folder("sound_failed_entry");
    folder.Catalogue("3 demo_data\\4\\a.wav 1 demo_data\\4\\gone.wav 2 demo_data\\4\\b.wav 1\n");
    Sound sound;
    sound.LoadSoundCatalogue();
    // The slots are made for the catalogue's count of 3, even though only two of them get filled.
    ASSERT_EQ(sound.slotCapacity, 3);
    EXPECT_EQ(BufferBytes(sound.slots[0]), 200); // a.wav: 100 16-bit samples
    EXPECT_EQ(BufferBytes(sound.slots[1]), 400); // b.wav moved down from the third entry
    EXPECT_EQ(sound.slots[2].sources, nullptr);
    // Slot 2 lies inside the capacity but has null sources, so PlaySound must not touch OpenAL for
    // it.
    sound.PlaySound(2, 1, 0, 0, 0, 0); // the empty slot plays nothing and breaks nothing
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Slot 0: a.wav with 2 sources; slot 1: c.wav (looped by its sampler chunk) with 3.
struct LoadedSound : SoundFolder {
    Sound sound;
    explicit LoadedSound(const char* name) : SoundFolder(name) {
        // a.wav gets 2 sources and c.wav gets 3, so slot 0 shows how plays rotate and slot 1 shows
        // tags and looping.
        Catalogue("2 demo_data\\4\\a.wav 2 demo_data\\4\\c.wav 3\n");
        sound.LoadSoundCatalogue();
    }
    // Valid only for a filled slot and for i below its sourceCount.
    ALuint Source(int slot, int i) const { return sound.slots[slot].sources[i]; }
};

using SoundSlots = ProcessTest;

// The fourth argument of PlaySound ends up as the source's x position, which is how each play is
// told apart here.
TEST_F(SoundSlots, ThreePlaysOnTwoSourcesRestartTheFirst) {
    LoadedSound s("sound_rotation");
    ASSERT_EQ(s.sound.loadedCount, 2);
    // Looped so that they are still playing when looked at.
    s.sound.PlaySound(0, 1, 1, 1, 0, 0);
    s.sound.PlaySound(0, 1, 1, 2, 0, 0);
    // Three plays on two sources: plays 1 and 2 take sources 0 and 1, play 3 wraps round to source
    // 0, sets its x to 3 and its tag to 7, and leaves nextSource at 1.
    s.sound.PlaySound(0, 7, 1, 3, 0, 0);
    EXPECT_FLOAT_EQ(SourceX(s.Source(0, 0)), 3); // the third play took source 0 again
    EXPECT_FLOAT_EQ(SourceX(s.Source(0, 1)), 2);
    EXPECT_EQ(s.sound.slots[0].tags[0], 7);
    EXPECT_EQ(s.sound.slots[0].tags[1], 1);
    EXPECT_EQ(s.sound.slots[0].nextSource, 1);
    EXPECT_EQ(SourceInt(s.Source(0, 0), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(s.Source(0, 1), AL_SOURCE_STATE), AL_PLAYING);
}

// Slot 1's sources get tags 100, 1 and 100 in turn, and StopSound(1, 100) must stop only sources 0
// and 2.
TEST_F(SoundSlots, StopSoundStopsOnlyTheSourcesOfItsTag) {
    LoadedSound s("sound_stop_tag");
    s.sound.PlaySound(1, 100, 1, 0, 0, 0);
    s.sound.PlaySound(1, 1, 1, 0, 0, 0);
    s.sound.PlaySound(1, 100, 1, 0, 0, 0);
    // Slot 0 also holds tag 100, which shows that StopSound looks at one slot only.
    s.sound.PlaySound(0, 100, 1, 0, 0, 0); // same tag, other slot
    s.sound.StopSound(1, 100);
    EXPECT_EQ(SourceInt(s.Source(1, 0), AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(SourceInt(s.Source(1, 1), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(s.Source(1, 2), AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(SourceInt(s.Source(0, 0), AL_SOURCE_STATE), AL_PLAYING);
    // A stopped source has its tag reset to -1, so a later stop with the same tag finds nothing to
    // stop.
    EXPECT_EQ(s.sound.slots[1].tags[0], -1);
    EXPECT_EQ(s.sound.slots[1].tags[1], 1);
    EXPECT_EQ(s.sound.slots[1].tags[2], -1);
}

TEST_F(SoundSlots, LoopFlagComesFromTheFileAndEachPlayDecides) {
    LoadedSound s("sound_loop_flag");
    // Loading sets AL_LOOPING on every source from the file's sampler chunk: a.wav has none, c.wav
    // has one.
    EXPECT_EQ(SourceInt(s.Source(0, 0), AL_LOOPING), AL_FALSE);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SourceInt(s.Source(1, i), AL_LOOPING), AL_TRUE); // c.wav's sampler loop
    // A play with the loop argument 0 clears looping on the source it takes, here source 0 of slot
    // 1.
    s.sound.PlaySound(1, 1, 0, 0.5f, 0, 0);
    EXPECT_EQ(SourceInt(s.Source(1, 0), AL_LOOPING), AL_FALSE);
    s.sound.StopSound(1, 1);
}

TEST_F(SoundSlots, RequestsOutsideTheCatalogueAreIgnored) {
    LoadedSound s("sound_out_of_range");
    // 2 equals loadedCount, so it is just past the filled slots; 49 and 1 << 30 lie far beyond the
    // capacity.
    for (int slot : {-1, 2, 49, 1 << 30}) {
        s.sound.PlaySound(slot, 1, 0, 0, 0, 0);
        s.sound.StopSound(slot, 1);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    for (int slot = 0; slot < 2; ++slot)
        for (int i = 0; i < s.sound.slots[slot].sourceCount; ++i)
            EXPECT_NE(SourceInt(s.Source(slot, i), AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(SoundSlots, GameRequestsReachTheLiveSoundSystem) {
    LoadedSound s("sound_requests");
    // Static, so the captureless lambda can reach it and still convert to the recorder's callback
    // type.
    static std::vector<SoundRequest> seen;
    seen.clear();
    SetSoundRecorder([](const SoundRequest& r) { seen.push_back(r); });
    // The free PlaySound and StopSound reach a Sound only through this global pointer.
    game.process.sound = &s.sound;
    PlaySound(CannonSound, EffectTag, 1, 0.25f, 0, 0);
    EXPECT_EQ(SourceInt(s.Source(0, 0), AL_SOURCE_STATE), AL_PLAYING);
    StopSound(CannonSound, EffectTag);
    EXPECT_EQ(SourceInt(s.Source(0, 0), AL_SOURCE_STATE), AL_STOPPED);
    // Clearing the pointer before s goes out of scope also keeps the global from outliving the
    // Sound.
    game.process.sound = nullptr;
    PlaySound(CannonSound, EffectTag, 1, 0, 0, 0); // no sound system: only the recorder hears it
    // The next play would have taken source 1, so its initial state shows that the request never
    // reached OpenAL.
    EXPECT_EQ(SourceInt(s.Source(0, 1), AL_SOURCE_STATE), AL_INITIAL);
    SetSoundRecorder(nullptr);
    // Play, stop and play all reach the recorder; the stop request, seen[1], carries looped as -1.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].looped, -1);
}

TEST(SoundDevice, UnknownDeviceShowsItsBoxAndEveryLoadFails) {
    SoundFolder folder("sound_no_device");
    Sound sound;
    // Opening the named device fails, so this raises the only box, captioned "Error" rather than
    // "ERROR".
    EXPECT_FALSE(sound.InitSoundSystem("No Such Device", 2, true));
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0].text, "Cannot open OpenAL Device!");
    EXPECT_EQ(BoxRecorder::boxes[0].caption, "Error");
    // With no context, later loads fail, and PlaySound on slot 0 must stay harmless.
    EXPECT_FALSE(sound.LoadSound("demo_data\\4\\a.wav", 1));
    sound.PlaySound(0, 1, 0, 0, 0, 0);
}

TEST(SoundDevice, WindowsDeviceNameMeansTheDefaultOutput) {
    // Passing nullptr to alcOpenDevice opens the default output, so the Windows name maps to it;
    // other names pass through unchanged.
    EXPECT_EQ(OpenAlDeviceName("DirectSound3D"), nullptr);
    EXPECT_STREQ(OpenAlDeviceName("OpenAL Soft"), "OpenAL Soft");
    EXPECT_EQ(OpenAlDeviceName(nullptr), nullptr);
}

TEST(SoundTrace, CatalogueWritesItsSteps) {
    SoundFolder folder("sound_trace");
    folder.Catalogue("2 demo_data\\4\\a.wav 2 demo_data\\4\\gone.wav 1\n");
    {
        Sound sound;
        sound.LoadSoundCatalogue();
    }
    // The per-sound part of the trace, filled in with each file's name and source count.
    const std::string load = "\nLoadSound(%s, %i):\n"
                             "  -->Clearing Buffer\n"
                             "  -->alGenBuffers()\n"
                             "  -->Load WAV File\n"
                             "  -->alBufferData()\n"
                             "  -->Unloading WAV File\n"
                             "  -->Generating Sources\n";
    auto loadOf = [&](const char* name, int n) {
        // 512 bytes is plenty here: the template plus the longest name used comes to about 160
        // bytes.
        char text[512];
        snprintf(text, sizeof text, load.c_str(), name, n);
        return std::string(text);
    };
    // The device name is logged as the literal DeviceName, and gone.wav's trace stops after
    // Generating Sources, with no positions or finished line.
    EXPECT_EQ(ReadFile("DebugLog.txt"),
              "<Sound> Start: Sound()\n<Sound> End: Sound()\n"
              "\nInitSoundSystem(DeviceName, 2, 1):\n"
              "  -->Starting OpenAL\n"
              "    -->Opening Device\n"
              "    -->alcMakeContextCurrent()\n"
              "  -->Creating Sound Buffers\n"
              "  -->Setting Listener Values\n"
              "  -->InitSoundSystem() finished\n\n" +
                  loadOf("demo_data\\4\\a.wav", 2) +
                  "  -->Setting up positions\n"
                  "  -->LoadSound() finished\n\n" +
                  loadOf("demo_data\\4\\gone.wav", 1) + // refused at the sources' error check
                  "<Sound> Start: ~Sound()\n<Sound> End: ~Sound()\n");
}

TEST(WavLoopFlag, OnlyASamplerChunkWithALoopCounts) {
    ScratchDir dir("wav_loop_flag");
    // Fifty equal samples: only the chunks after them matter for the loop flag.
    std::vector<int16_t> pcm(50, 100);
    std::string looped = WavBytes(pcm, true), plain = WavBytes(pcm, false);
    std::string noLoops = looped;
    // looped is plain with a sampler chunk added, so plain.size() is where that chunk starts, 8
    // skips its id and size, and 28 is the loop-count field of the standard sampler layout; its
    // low byte is set to zero.
    noLoops[plain.size() + 8 + 28] = 0; // the sampler chunk's loop count
    // An odd-sized chunk before the sampler chunk, with its pad byte.
    std::string padded =
        plain.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + looped.substr(36);
    struct Case {
        const char* name;
        std::string bytes;
        bool loops;
    } cases[] = {
        {"looped", looped, true},
        {"plain", plain, false},
        {"zero loops", noLoops, false},
        {"padded chunk first", padded, true},
        {"cut inside the sampler chunk", looped.substr(0, looped.size() - 30), false},
        {"cut in the header", looped.substr(0, 10), false},
        {"not a wav", "RIFX....WAVEsmpl", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("t.wav", c.bytes);
        EXPECT_EQ(WavFileLoops("t.wav"), c.loops);
    }
    // A file that cannot be opened counts as not looping rather than failing.
    EXPECT_FALSE(WavFileLoops("missing.wav"));
}

namespace {

// Writes value little-endian over width bytes at offset at, so 201 with width 4 becomes the bytes
// C9 00 00 00.
std::string WithField(std::string bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = (char)(value >> (8 * i));
    return bytes;
}

} // namespace

// Our own look at a WAV file before freealut reads it, which believes whatever sizes a header
// claims: each lying or unplayable file costs one "Error loading sound" box, no memory beyond the
// file, and the sound after it still loads into the freed slot.
TEST(SoundCatalogueFile, HostileWavFilesAreRefusedBeforeTheAudioLibrary) {
    // 100 samples of 300 make a data chunk of 200 bytes, so writing 201 at offset 40 claims one
    // byte more than the file holds.
    std::vector<int16_t> pcm(100, 300);
    const std::string good = WavBytes(pcm, false), looped = WavBytes(pcm, true);
    // The layout WavBytes writes: "fmt " body at 20 (tag, channels, rate, bytes/s, align,
    // bits), the data chunk's size at 40, the samples from 44.
    struct Case {
        const char* name;
        std::string bytes;
    } hostile[] = {
        {"data chunk claiming 4 GiB (fuzzing corpus)",
         ReadFile(VEXLO_FUZZ_CORPUS "/sound/huge_data_chunk.wav")},
        {"data chunk one byte past the end", WithField(good, 40, 201, 4)},
        {"samples cut short", good.substr(0, good.size() - 2)},
        {"half a sample frame", WithField(good, 40, 199, 4).substr(0, good.size() - 1)},
        {"compressed (ADPCM)", WithField(good, 20, 2, 2)},
        {"extensible format", WithField(good, 20, 0xFFFE, 2)},
        {"three channels", WithField(good, 22, 3, 2)},
        {"no channels", WithField(good, 22, 0, 2)},
        {"24-bit samples", WithField(good, 34, 24, 2)},
        {"rate zero", WithField(good, 24, 0, 4)},
        {"format chunk too short", WithField(good, 16, 14, 4)},
        {"chunk before the samples running past the end", WithField(good, 16, 0x7FFFFFF0, 4)},
        {"samples before their format", good.substr(0, 12) + good.substr(36) + good.substr(12, 24)},
        {"no data chunk", good.substr(0, 36)},
        {"not RIFF", WithField(good, 0, 0x58464952, 4)},
        {"header only", good.substr(0, 12)},
        {"empty", ""},
    };
    // Each case gets a fresh folder: the bad x.wav comes first and b.wav second, so a refusal must
    // cost exactly one box and leave b.wav's 400 bytes in slot 0.
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.name);
        SoundFolder folder("sound_hostile_wav");
        WriteFile("demo_data/4/x.wav", c.bytes);
        EXPECT_FALSE(WavFilePlayable("demo_data/4/x.wav"));
        folder.Catalogue("2 demo_data\\4\\x.wav 1 demo_data\\4\\b.wav 2\n");
        Sound sound;
        sound.LoadSoundCatalogue();
        EXPECT_EQ(folder.BoxTexts(), std::vector<std::string>{LoadFailed});
        ASSERT_EQ(sound.loadedCount, 1);
        EXPECT_EQ(BufferBytes(sound.slots[0]), 400); // b.wav
    }
    // Honest variations stay playable: an odd chunk with its pad byte, trailing chunks that need
    // not fit once the samples are read, a wrong RIFF size, 8-bit stereo.
    const std::string padded =
        good.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + good.substr(36);
    // 2 channels at offset 22 and 8 bits at offset 34: the 200 data bytes are still 100 whole
    // frames.
    const std::string stereo8 = WithField(WithField(good, 22, 2, 2), 34, 8, 2);
    ScratchDir dir("sound_honest_wav");
    // The RIFF size at offset 4 may be wrong, and a JUNK chunk after the samples may claim more
    // bytes than exist, because the samples have already been read by then.
    for (const std::string& bytes : {good, looped, padded, WithField(good, 4, 0xFFFFFFFF, 4),
                                     stereo8, good + std::string("JUNK\xff\xff\xff\x7f", 8)}) {
        WriteFile("ok.wav", bytes);
        EXPECT_TRUE(WavFilePlayable("ok.wav"));
    }
    // A file that cannot be opened is never playable.
    EXPECT_FALSE(WavFilePlayable("missing.wav"));
}
