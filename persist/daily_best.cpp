// The best Daily Vuvo score of the day in its own file: reading it strictly, replacing it safely.
#include "persist/daily_best.h"

#include <cstdio>
#include <cstring>

#include "platform/asset_manifest.h"
#include "platform/paths.h"
#include "platform/safe_save.h"

// The longest line we write: the day, a space, ten digits and the line break.
enum : size_t { DailyLineMax = 10 + 1 + 10 + 1 };

// "YYYY-MM-DD SCORE" with an optional line break; anything else, or a score past int32, is no
// best at all: an old or foreign file must not show a number the player never scored.
static bool ParseBestLine(const char* line, size_t length, std::string* day, int32_t* best) {
    if (length > 0 && line[length - 1] == '\n') --length;
    if (length < 12 || line[10] != ' ') return false;
    for (size_t i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? line[i] != '-' : (line[i] < '0' || line[i] > '9')) return false;
    }
    int64_t value = 0;
    for (size_t i = 11; i < length; ++i) {
        if (line[i] < '0' || line[i] > '9' || i - 11 >= 10) return false;
        value = value * 10 + (line[i] - '0');
    }
    if (value > INT32_MAX) return false;
    day->assign(line, 10);
    *best = (int32_t)value;
    return true;
}

int32_t LoadDailyBest(const std::string& day) {
    const std::string path = NativePath(assets::DailyBestFile);
    RemoveInterruptedSave(path.c_str());
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -1;
    char line[DailyLineMax + 2] = {};
    size_t n = fread(line, 1, sizeof line, f);
    fclose(f);
    std::string keptDay;
    int32_t best = -1;
    if (n > DailyLineMax || !ParseBestLine(line, n, &keptDay, &best)) return -1;
    return keptDay == day ? best : -1;
}

int32_t RecordDailyScore(const std::string& day, int32_t score, bool* saved) {
    const int32_t kept = LoadDailyBest(day);
    if (saved) *saved = true;
    if (score <= kept) return kept; // nothing better: the file stays as it is
    char line[DailyLineMax + 1];
    int n = snprintf(line, sizeof line, "%.10s %d\n", day.c_str(), score < 0 ? 0 : score);
    const bool ok = day.size() == 10 && n > 0 && (size_t)n < sizeof line &&
                    SaveFileSafely(NativePath(assets::DailyBestFile).c_str(), line, (size_t)n);
    if (saved) *saved = ok;
    return score;
}
