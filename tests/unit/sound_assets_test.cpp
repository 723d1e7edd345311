// The generated sound effects as the game reads them: through freealut with the format, rate and
// length each was made for, clean at both ends, at the agreed level, and the sea loop looped.
#include <gtest/gtest.h>

#include <AL/alut.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/openal_support.h"
#include "platform/asset_manifest.h"
#include "tests/test_support.h"

namespace {

struct Expected {
    const char* file;
    double seconds;
    bool looped;
};

const Expected kSounds[] = {
    {assets::CannonSoundFile, 0.6, false}, {assets::ShatterSoundFile, 0.35, false},
    {assets::SeaSoundFile, 4.0, true},     {assets::PowerUpSoundFile, 0.5, false},
    {assets::ClickSoundFile, 0.08, false},
};

struct Wav {
    ALenum format = 0;
    ALvoid* data = nullptr;
    ALsizei size = 0, frequency = 0;
    ALboolean loop = AL_FALSE;
    explicit Wav(const std::string& path) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        alutLoadWAVFile((ALbyte*)path.c_str(), &format, &data, &size, &frequency, &loop);
    }
    ~Wav() {
        if (data) alutUnloadWAV(format, data, size, frequency);
#pragma GCC diagnostic pop
    }
    const int16_t* Samples() const {
        return (const int16_t*)data;
    }
    int Count() const {
        return size / 2;
    }
};

} // namespace

TEST(GeneratedSounds, CatalogueListsTheFiveEffectsWithTheirSources) {
    EXPECT_EQ(ReadFile(BuiltAsset(assets::SoundCatalogueFile)), "5\n"
                                                                "demo_data\\4\\Cannon.wav 4\n"
                                                                "demo_data\\4\\Shatter.wav 10\n"
                                                                "demo_data\\4\\Sea.wav 1\n"
                                                                "demo_data\\4\\PowerUp.wav 2\n"
                                                                "demo_data\\4\\Click.wav 2\n");
}

TEST(GeneratedSounds, EachLoadsAsShortCleanMono16BitAtTheAgreedLevel) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.file);
        std::string path = BuiltAsset(e.file);
        Wav wav(path);
        ASSERT_NE(wav.data, nullptr);
        EXPECT_EQ(wav.format, AL_FORMAT_MONO16);
        EXPECT_EQ(wav.frequency, 22050);
        EXPECT_EQ(wav.Count(), (int)std::lround(e.seconds * 22050));
        EXPECT_EQ(WavFileLoops(path.c_str()), e.looped);
        EXPECT_TRUE(WavFilePlayable(path.c_str()));

        const int16_t* s = wav.Samples();
        int n = wav.Count(), peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::max(peak, std::abs((int)s[i]));
        EXPECT_NEAR(20 * std::log10(peak / 32767.0), -3.0, 0.05);
        if (e.looped) {
            // Seamless: the jump from the last sample back to the first is no bigger than the
            // steps inside the loop, and playing starts near silence.
            int largestStep = 0;
            for (int i = 1; i < n; ++i)
                largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s[0] - s[n - 1]), largestStep);
            EXPECT_LT(std::abs(s[0]), 500);
        } else {
            // Faded in and out: no click at either end.
            EXPECT_EQ(s[0], 0);
            EXPECT_EQ(s[n - 1], 0);
            EXPECT_LT(std::abs(s[1]), 1000);
            EXPECT_LT(std::abs(s[n - 2]), 200);
        }
    }
}
