// The sound system through the real OpenAL Soft mixer: its "wave" backend writes what would reach
// the speakers into a file; and with no output at all. OpenAL picks its backend once per process,
// so the sound work happens in a child run of this binary with the backend's settings in its
// environment.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "tests/test_support.h"

extern char** environ;

namespace {

const int kRate = 22050;

struct MixedOutput {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples; // channel 0 only
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | (uint8_t)b[at + i];
    return v;
}

MixedOutput ReadWave(const std::string& bytes) {
    MixedOutput out;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return out;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = Le(bytes, at + 4, 4);
        size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            out.channels = (int)Le(bytes, body + 2, 2);
            out.rate = (int)Le(bytes, body + 4, 4);
            out.bits = (int)Le(bytes, body + 14, 2);
        } else if (id == "data" && out.bits == 16 && out.channels > 0) {
            size = std::min(size, bytes.size() - body);
            for (size_t i = body; i + 2 * out.channels <= body + size; i += 2 * out.channels)
                out.samples.push_back((int16_t)Le(bytes, i, 2));
        }
        at = body + size + (size & 1);
    }
    return out;
}

// Runs one test of this binary in a child process whose OpenAL settings are exactly alsoft
// (the rest of the environment is inherited); true when it passed.
bool RunChildTest(const std::string& test, std::vector<std::string> alsoft) {
    std::vector<std::string> env = std::move(alsoft);
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "ALSOFT_", 7) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i)
        sum += (double)s[i] * s[i];
    return to > from ? std::sqrt(sum / (to - from)) / 32768.0 : 0;
}

} // namespace

// Run only as the child of the test below, inside its scratch folder.
TEST(SoundWaveChild, DISABLED_PlaysTheShatterAfterAPause) {
    BoxRecorder boxes;
    Sound sound;
    sound.LoadSoundCatalogue();
    ASSERT_TRUE(BoxRecorder::boxes.empty()) << BoxRecorder::boxes[0].text;
    ASSERT_EQ(sound.loadedCount, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sound.PlaySound(1, 1, 0, 0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

TEST(SoundThroughWaveBackend, ShatterLandsInTheMixAfterItsPlayAndNotBefore) {
    ScratchDir dir("sound_wave_backend");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(fs::path(GameDir()) / "demo_data", "demo_data");
    std::string output = dir.File("mix.wav"), conf = dir.File("alsoft.conf");
    WriteFile(conf, "[general]\nchannels = mono\nfrequency = 22050\nsample-type = int16\n"
                    "[wave]\nfile = " +
                        output + "\n");

    ASSERT_TRUE(RunChildTest("SoundWaveChild.DISABLED_PlaysTheShatterAfterAPause",
                             {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf}))
        << "the playing child failed";

    MixedOutput mix = ReadWave(ReadFile(output));
    ASSERT_EQ(mix.bits, 16);
    ASSERT_EQ(mix.rate, kRate);
    const std::vector<int16_t>& s = mix.samples;
    ASSERT_GT(s.size(), (size_t)kRate); // about 1.1 s was mixed

    size_t onset = 0;
    while (onset < s.size() && std::abs(s[onset]) < 300)
        ++onset;
    ASSERT_LT(onset, s.size()) << "the mix is silent";
    // The play came 0.4 s after the device opened; allow for a busy machine's scheduling.
    EXPECT_GT(onset, (size_t)(0.25 * kRate));
    EXPECT_LT(Rms(s, 0, onset), 0.001) << "sound before the play";
    // The shatter's 0.35 s: loud at first, rung out after it.
    EXPECT_GT(Rms(s, onset, onset + kRate / 10), 0.1);
    EXPECT_GT(Rms(s, onset, onset + kRate * 35 / 100), 0.04);
    EXPECT_LT(Rms(s, onset + kRate * 45 / 100, onset + kRate * 6 / 10), 0.001);
}

// Run only as the child of the test below. Each phase lasts half a second:
// muted, a shatter and the sea loop asked for | sound on | muted again | sound on, a shatter.
TEST(SoundWaveChild, DISABLED_MutesAndComesBack) {
    BoxRecorder boxes;
    Sound sound;
    sound.LoadSoundCatalogue();
    ASSERT_EQ(sound.loadedCount, 5);
    sound.SetMuted(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound.PlaySound(1, 1, 0, 0, 0, 0);
    sound.PlaySound(2, 100, 1, 0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sound.SetMuted(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sound.SetMuted(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sound.StopSound(2, 100);
    sound.SetMuted(false);
    sound.PlaySound(1, 1, 0, 0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

TEST(SoundThroughWaveBackend, MutedIsSilentAndTheSeaLoopComesBack) {
    ScratchDir dir("sound_wave_mute");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(fs::path(GameDir()) / "demo_data", "demo_data");
    std::string output = dir.File("mix.wav"), conf = dir.File("alsoft.conf");
    WriteFile(conf, "[general]\nchannels = mono\nfrequency = 22050\nsample-type = int16\n"
                    "[wave]\nfile = " +
                        output + "\n");
    ASSERT_TRUE(RunChildTest("SoundWaveChild.DISABLED_MutesAndComesBack",
                             {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf}))
        << "the playing child failed";
    MixedOutput mix = ReadWave(ReadFile(output));
    ASSERT_EQ(mix.rate, kRate);
    const std::vector<int16_t>& s = mix.samples;
    ASSERT_GT(s.size(), (size_t)(kRate * 2));

    // The heard stretches, found from the mix itself: the first loud sample is the sea coming
    // back, so the muted shatter before it left no trace.
    size_t onset = 0;
    while (onset < s.size() && std::abs(s[onset]) < 300)
        ++onset;
    ASSERT_LT(onset, s.size()) << "the mix is silent";
    EXPECT_GT(onset, (size_t)(0.65 * kRate)) << "heard while muted";
    EXPECT_LT(Rms(s, 0, onset), 0.001);
    // The sea for most of the half second it was on.
    EXPECT_GT(Rms(s, onset + kRate / 20, onset + kRate * 4 / 10), 0.01);
    // Silent again in the middle of the second muted half second.
    const size_t mutedAgain = onset + kRate / 2;
    EXPECT_LT(Rms(s, mutedAgain + kRate / 10, mutedAgain + kRate * 4 / 10), 0.001)
        << "the loop went on heard while muted";
    // The last phase: the shatter is heard again.
    EXPECT_GT(Rms(s, onset + kRate, s.size()), 0.01);
}

// Run only as the child of the test below: OpenAL has no backend to open a device with.
TEST(SoundWithoutOutputChild, DISABLED_ShowsTheDeviceBoxThenOnePerSound) {
    BoxRecorder boxes;
    Sound sound;
    sound.LoadSoundCatalogue();
    std::vector<std::string> texts;
    for (const MessageBoxRecord& b : BoxRecorder::boxes)
        texts.push_back(b.text);
    EXPECT_EQ(texts, std::vector<std::string>({"Cannot open OpenAL Device!", "Error loading sound",
                                               "Error loading sound", "Error loading sound",
                                               "Error loading sound", "Error loading sound"}));
    EXPECT_EQ(sound.device, nullptr);
    EXPECT_EQ(sound.loadedCount, 0);
    sound.PlaySound(1, 1, 0, 0, 0, 0); // silent, and no harm done
    sound.StopSound(2, 100);
}

TEST(SoundWithoutOutput, CatalogueShowsItsBoxesAndTheGameGoesOnSilent) {
    ScratchDir dir("sound_without_output");
    std::filesystem::create_directory_symlink(std::filesystem::path(GameDir()) / "demo_data",
                                              "demo_data");
    EXPECT_TRUE(RunChildTest("SoundWithoutOutputChild.DISABLED_ShowsTheDeviceBoxThenOnePerSound",
                             {"ALSOFT_DRIVERS=no-such-backend"}));
}
