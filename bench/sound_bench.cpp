// What the sound system adds to start-up: the Sound object, the device and every sound of the
// game's catalogue decoded into OpenAL buffers, then released, on OpenAL Soft's null device (set
// ALSOFT_DRIVERS to measure another). Also the cost of one play request.
// Run from the game directory (build/game): ../sound_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

// Times work rounds times, sorts the times and returns the element at size/2. With 15 rounds that
// is the 8th fastest. rounds must be at least 1.
template <typename F> double MedianMillis(F work, int rounds) {
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        t.push_back(spent.count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

int main() {
    // The null OpenAL device is used unless ALSOFT_DRIVERS is already set.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const char* env = getenv("VEXLO_GAME_DIR");
    // The game directory is taken from VEXLO_GAME_DIR if set. Otherwise the current directory is
    // used if it holds demo_data/4/Sounds.dat, else "game" under it.
    fs::path game = env                                    ? fs::path(env)
                    : fs::exists("demo_data/4/Sounds.dat") ? fs::current_path()
                                                           : fs::current_path() / "game";
    if (!fs::exists(game / "demo_data" / "4" / "Sounds.dat")) {
        fprintf(stderr, "sound_bench: no demo_data/4 under %s\n", game.string().c_str());
        return 1;
    }
    // The scratch directory sits beside the game directory and is wiped on each run.
    fs::path work = fs::absolute(game).parent_path() / "bench_scratch" / "sound";
    fs::remove_all(work);
    fs::create_directories(work);
    // The symlink lets the sound code's relative demo_data paths resolve after the working
    // directory changes.
    fs::create_directory_symlink(fs::absolute(game / "demo_data"), work / "demo_data");
    fs::current_path(work);
    // Any message box raised while the benchmark runs is printed to stderr as "box: " plus its
    // text.
    SetMessageBoxRecorder(
        [](const MessageBoxRecord& b) { fprintf(stderr, "box: %s\n", b.text.c_str()); });

    // Each round constructs and destroys a Sound inside the lambda, so both initialisation and
    // teardown are timed.
    double deviceOnly = MedianMillis(
        [] {
            Sound sound;
            sound.InitSoundSystem("DirectSound3D", 5, true);
        },
        15);
    // The loads alone, as the catalogue lists them, on an open device.
    std::vector<std::pair<std::string, int>> entries;
    // The catalogue is read as a count followed by name and sources pairs. Reading stops at the
    // count or at the first malformed pair. If the file cannot be opened, entries stays empty.
    if (FILE* f = fopen("demo_data/4/Sounds.dat", "r")) {
        char name[256];
        int count = 0, sources = 0;
        if (fscanf(f, "%i", &count) == 1)
            while (count-- > 0 && fscanf(f, "%255s %i", name, &sources) == 2)
                entries.push_back({name, sources});
        fclose(f);
    }
    std::vector<double> loads;
    for (int r = 0; r < 15; ++r) {
        Sound sound;
        sound.InitSoundSystem("DirectSound3D", (int32_t)entries.size(), true);
        // The clock starts after InitSoundSystem and stops before the Sound is destroyed, so only
        // the loads are timed.
        auto start = std::chrono::steady_clock::now();
        for (auto& e : entries)
            sound.LoadSound(e.first.c_str(), e.second);
        loads.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(loads.begin(), loads.end());
    double loading = loads[loads.size() / 2];
    double whole = MedianMillis(
        [] {
            Sound sound;
            sound.LoadSoundCatalogue();
        },
        15);
    // One Sound stays loaded for the play measurement.
    Sound sound;
    sound.LoadSoundCatalogue();
    const int plays = 20000;
    // The result is the median milliseconds of 5 rounds of 20000 plays, times 1000, divided by
    // 20000. For example, 4 ms gives 0.2 us per play.
    double play = MedianMillis(
                      [&] {
                          for (int i = 0; i < plays; ++i)
                              sound.PlaySound(1, 1, 0, 0, 0, 0);
                      },
                      5) *
                  1000.0 / plays;
    printf("sound system, device only (open, context, close):   %7.2f ms\n", deviceOnly);
    printf("sound system with the catalogue's 5 sounds:          %7.2f ms\n", whole);
    printf("  decoding and buffering the %zu sounds alone:        %7.2f ms\n", entries.size(),
           loading);
    printf("one PlaySound on a loaded slot:                      %7.2f us\n", play);
    return 0;
}
