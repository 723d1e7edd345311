// The player's best Daily Vuvo score of the day, kept locally in a small file of its own beside
// the score tables ("data\Scores\Daily.dat": one line "YYYY-MM-DD SCORE"). The daily game never
// enters the high-score tables, so their files stay as they are.
#pragma once
#include <cstdint>
#include <string>

// The kept best of `day` ("YYYY-MM-DD"), or -1 when none is kept for that day: the file is
// missing, unreadable, not in the format above, or holds another day's best.
int32_t LoadDailyBest(const std::string& day);

// A finished daily game of `day` with `score`: keeps it when it beats the kept best of that day
// (a best of another day is replaced). The file is replaced only once the new one is complete on
// disk. Returns the best of the day afterwards, which the player sees even when the file could
// not be written; *saved (may be null) tells whether the file holds it.
int32_t RecordDailyScore(const std::string& day, int32_t score, bool* saved = nullptr);
