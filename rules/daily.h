// Daily Vuvo's rules: the calendar day, the board of the day dealt from its date, the moves of a
// run as text, and the replay that checks a run against the rules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/board_rules.h"

struct Day {
    int32_t year, month, day; // a calendar day, UTC
};

// Exactly "YYYY-MM-DD", a real date of the years 2000 to 9999; nothing before or after it.
bool ParseDay(const std::string& text, Day& day);
// "YYYY-MM-DD".
std::string FormatDay(const Day& day);
// Days since 1970-01-01 (negative before it), in the proleptic Gregorian calendar.
int64_t DayNumber(const Day& day);
Day DayFromNumber(int64_t n);
// The UTC day of a moment given in seconds since 1970-01-01 00:00 UTC.
Day UtcDayAt(int64_t unixSeconds);
// True when the day is the date somewhere on Earth at that moment: its clocks run from UTC−12
// to UTC+14, so up to three days are current at once.
bool IsCurrentSomewhere(const Day& day, int64_t unixSeconds);
// The seed of the day's board: the mapping from a date to the game's generator, in one place.
uint32_t DailySeed(const Day& day);
// The board of the day: the game's usual deal from a generator seeded with DailySeed(day).
void DealDailyBoard(const Day& day, RulesBoard& b);

// A run can hold no more moves than the board has gems.
enum : int { MaxDailyMoves = 125 };
// What a player did on the day's board: the cell clicked to destroy each group, in order, and
// the score the game counted.
struct DailyRun {
    Day day;
    std::vector<CellCoord> moves;
    int32_t score;
};

// Moves travel as digit triples "xyz" joined by '.', e.g. "222.014.340" (each digit 0..4);
// no moves is the empty text.
std::string FormatMoves(const std::vector<CellCoord>& moves);
// False (and `moves` unspecified) for anything else, or more than MaxDailyMoves moves.
bool ParseMoves(const std::string& text, std::vector<CellCoord>& moves);

enum ReplayVerdict : uint8_t {
    ReplayOk = 0,
    ReplayEmptyCell,  // a move on an empty cell
    ReplayAfterEnd,   // a move after the game was over
    ReplayNotOver,    // the moves end before the game does
    ReplayWrongScore, // replays to another score than claimed
};
// Replays the run on the day's board with Free Vuvo's rules: each move destroys the group on
// its cell. *replayedScore (may be null) gets the score as far as the run replayed.
ReplayVerdict ReplayDailyRun(const DailyRun& run, int32_t* replayedScore);
// The same, leaving the board and the turns as far as the run replayed.
ReplayVerdict ReplayDailyRun(const DailyRun& run, RulesBoard& b, FreeTurns& t);
