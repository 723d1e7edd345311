// The game's sound effects, synthesised here (demo_data/4/): sine partials, filtered noise and
// envelopes, written as 16-bit mono PCM WAV files at 22 050 Hz, and the catalogue that lists them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"

namespace {

const double kPi = 3.14159265358979323846;
const int kRate = SoundSampleRate;
// Every effect peaks at -3 dBFS.
const double kPeak = 0.70794578;

// A fixed-seed xorshift generator, so every run writes the same bytes.
struct Noise {
    uint32_t state;
    double Next() { // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483647.5 - 1.0;
    }
};

// One-pole low-pass; a cutoff in Hz.
struct LowPass {
    double y = 0, a;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    double Step(double x) { return y += a * (x - y); }
};

int Samples(double seconds) {
    return (int)std::lround(seconds * kRate);
}

// Raised-cosine fades at both ends so that no effect starts or stops with a click.
void Fade(std::vector<double>& s, double inSeconds, double outSeconds) {
    int in = std::min((int)s.size(), Samples(inSeconds));
    int out = std::min((int)s.size(), Samples(outSeconds));
    for (int i = 0; i < in; ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (int i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
}

std::vector<int16_t> ToPcm(const std::vector<double>& s) {
    double top = 0;
    for (double v : s)
        top = std::max(top, std::fabs(v));
    double gain = top > 0 ? kPeak / top : 0;
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = (int16_t)std::lround(s[i] * gain * 32767.0);
    return pcm;
}

// A cannon shot: a low sine thump sweeping down from 120 to 38 Hz under a burst of noise that
// darkens as it dies away, with a rumble tail.
std::vector<double> Cannon() {
    std::vector<double> s(Samples(0.6));
    Noise noise{0x1234567u};
    LowPass crack(3200), body(900), rumble(160);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = (double)i / kRate;
        double freq = 38 + 82 * std::exp(-t / 0.07);
        phase += 2 * kPi * freq / kRate;
        double thump = std::sin(phase) * std::exp(-t / 0.16);
        double n = noise.Next();
        double burst = crack.Step(n) * std::exp(-t / 0.035) + body.Step(n) * std::exp(-t / 0.09);
        double tail = rumble.Step(n) * std::exp(-t / 0.22) * 3.0;
        s[i] = 0.9 * thump + 0.8 * burst + 0.5 * tail;
    }
    Fade(s, 0.002, 0.08);
    return s;
}

// A gem shattering: bright inharmonic partials struck one after another within 40 ms, each
// ringing out quickly, over a short glassy hiss.
std::vector<double> Shatter() {
    struct Partial {
        double freq, start, decay, level;
    };
    const Partial partials[] = {
        {2093.0, 0.000, 0.070, 0.8}, {3322.4, 0.004, 0.055, 0.7}, {4186.0, 0.011, 0.045, 0.6},
        {5587.7, 0.017, 0.035, 0.5}, {2793.8, 0.024, 0.060, 0.6}, {6644.9, 0.031, 0.025, 0.4},
        {3951.1, 0.038, 0.040, 0.5}, {7902.1, 0.006, 0.020, 0.3},
    };
    std::vector<double> s(Samples(0.35));
    Noise noise{0xBEEF01u};
    LowPass dull(2500);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = (double)i / kRate;
        double v = 0;
        for (const Partial& p : partials) {
            if (t < p.start) continue;
            double u = t - p.start;
            v += p.level * std::sin(2 * kPi * p.freq * u) * std::exp(-u / p.decay);
        }
        double n = noise.Next();
        double hiss = (n - dull.Step(n)) * std::exp(-t / 0.018); // high-passed noise
        s[i] = v + 0.9 * hiss;
    }
    Fade(s, 0.001, 0.05);
    return s;
}

// Sea and wind for a ship's deck, seamless when played in a loop: surf (noise through two
// low-pass stages) and wind (a band of noise) under swells whose periods divide the loop's
// length, so the end joins the start. The noise itself is made seamless by cross-fading its
// overrun into the head.
std::vector<double> Sea() {
    const int length = Samples(4.0), overlap = Samples(0.25);
    std::vector<double> surf(length + overlap), wind(length + overlap);
    Noise noise{0x5EA5EAu};
    LowPass s1(380), s2(380), w1(1300), w2(1300), w3(450), w4(450);
    for (int i = 0; i < length + overlap; ++i) {
        double n = noise.Next();
        surf[i] = s2.Step(s1.Step(n));
        double high = w2.Step(w1.Step(n));
        wind[i] = high - w4.Step(w3.Step(high));
    }
    auto seamless = [&](std::vector<double>& raw) {
        for (int i = 0; i < overlap; ++i) {
            double w = (double)i / overlap; // equal power: the two stretches are unrelated
            raw[i] = raw[i] * std::sin(0.5 * kPi * w) + raw[length + i] * std::cos(0.5 * kPi * w);
        }
        raw.resize(length);
    };
    seamless(surf);
    seamless(wind);
    auto swell = [&](int i) {
        double phase = 2 * kPi * i / length;
        return 0.5 - 0.4 * std::cos(phase) + 0.1 * std::sin(3 * phase + 0.7);
    };
    std::vector<double> s(length);
    for (int i = 0; i < length; ++i) {
        double phase = 2 * kPi * i / length;
        double gust = 0.6 + 0.25 * std::sin(2 * phase + 1.3);
        s[i] = 4.0 * surf[i] * swell(i) + 2.0 * wind[i] * gust;
    }
    // Start the loop where it crosses zero rising, near the quietest point of the swells, so that
    // the first sample played is (almost) silent. Turning a seamless loop keeps it seamless.
    int best = 0;
    double bestLevel = 1e9;
    for (int i = 1; i < length; ++i) {
        if (!(s[i - 1] < 0 && s[i] >= 0)) continue;
        double level = swell(i) + std::fabs(s[i]) + std::fabs(s[i - 1]);
        if (level < bestLevel) {
            bestLevel = level;
            best = i;
        }
    }
    std::rotate(s.begin(), s.begin() + best, s.end());
    return s;
}

// A power-up: three rising bell notes (C6, E6, G6), each with a quieter octave above it.
std::vector<double> PowerUp() {
    const double notes[3] = {1046.5, 1318.5, 1568.0};
    std::vector<double> s(Samples(0.5));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = (double)i / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            double u = t - 0.11 * k;
            if (u < 0) continue;
            double attack = std::min(1.0, u / 0.004);
            double env = attack * std::exp(-u / 0.13);
            v += env * (std::sin(2 * kPi * notes[k] * u) + 0.35 * std::sin(4 * kPi * notes[k] * u) +
                        0.1 * std::sin(6 * kPi * notes[k] * u));
        }
        s[i] = v;
    }
    Fade(s, 0.002, 0.06);
    return s;
}

// A soft menu click: a short woody knock, a tone at 1.4 kHz over a body at 520 Hz with a tick
// of noise, all gone within 80 ms.
std::vector<double> Click() {
    std::vector<double> s(Samples(0.08));
    Noise noise{0xC11C4u};
    LowPass soft(4000);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = (double)i / kRate;
        double tone = std::sin(2 * kPi * 1400 * t) * std::exp(-t / 0.008);
        double body = std::sin(2 * kPi * 520 * t) * std::exp(-t / 0.018);
        double tick = soft.Step(noise.Next()) * std::exp(-t / 0.002);
        s[i] = 0.6 * tone + 0.8 * body + 0.7 * tick;
    }
    Fade(s, 0.0015, 0.03);
    return s;
}

void Put16(std::string& b, uint32_t v) {
    b += (char)(v & 0xFF);
    b += (char)((v >> 8) & 0xFF);
}

void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

std::string WavBytes(const std::vector<int16_t>& pcm, bool looped) {
    std::string b;
    uint32_t dataBytes = (uint32_t)pcm.size() * 2;
    b += "RIFF";
    Put32(b, 0); // filled in below
    b += "WAVE";
    b += "fmt ";
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, kRate);
    Put32(b, kRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (int16_t v : pcm)
        Put16(b, (uint16_t)v);
    if (looped) {
        // Sampler chunk with one forward loop over the whole sound, repeated for ever.
        b += "smpl";
        Put32(b, 36 + 24);
        Put32(b, 0);                                  // manufacturer
        Put32(b, 0);                                  // product
        Put32(b, (uint32_t)std::lround(1e9 / kRate)); // sample period, ns
        Put32(b, 60);                                 // unity note
        Put32(b, 0);                                  // pitch fraction
        Put32(b, 0);                                  // SMPTE format
        Put32(b, 0);                                  // SMPTE offset
        Put32(b, 1);                                  // loop count
        Put32(b, 0);                                  // sampler data bytes
        Put32(b, 0);                                  // cue point id
        Put32(b, 0);                                  // forward loop
        Put32(b, 0);                                  // first sample
        Put32(b, (uint32_t)pcm.size() - 1);           // last sample, inclusive
        Put32(b, 0);                                  // fraction
        Put32(b, 0);                                  // play count: for ever
    }
    uint32_t riff = (uint32_t)b.size() - 8;
    for (int i = 0; i < 4; ++i)
        b[4 + i] = (char)((riff >> (8 * i)) & 0xFF);
    return b;
}

std::vector<SoundFile> SoundEffects() {
    return {
        {assets::CannonSoundFile, 4, false, ToPcm(Cannon())},
        {assets::ShatterSoundFile, 10, false, ToPcm(Shatter())},
        {assets::SeaSoundFile, 1, true, ToPcm(Sea())},
        {assets::PowerUpSoundFile, 2, false, ToPcm(PowerUp())},
        {assets::ClickSoundFile, 2, false, ToPcm(Click())},
    };
}

std::string SoundCatalogueText(const std::vector<SoundFile>& sounds) {
    std::string text = std::to_string(sounds.size()) + "\n";
    for (const SoundFile& s : sounds)
        text += std::string(s.path) + " " + std::to_string(s.sourceCount) + "\n";
    return text;
}

bool WriteSounds(const std::string& root) {
    std::vector<SoundFile> sounds = SoundEffects();
    bool ok = WriteAsset(root, assets::SoundCatalogueFile, SoundCatalogueText(sounds));
    for (const SoundFile& s : sounds)
        ok = WriteAsset(root, s.path, WavBytes(s.pcm, s.looped)) && ok;
    return ok;
}
