// Daily Vuvo's calendar, board of the day, move text and replay.
#include "rules/daily.h"

#include <cstdio>

static bool IsLeapYear(int32_t y) {
    // 2000 and 2024 are leap years; 2100 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

static int32_t DaysInMonth(int32_t year, int32_t month) {
    static const int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table directly; ParseDay checks this before
    // calling.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The number in text[from, from + count) when those are all digits, else -1.
static int32_t Digits(const std::string& text, size_t from, size_t count) {
    // The range must lie inside the text; ParseDay checks the length first. A -1 result fails
    // every range test that follows.
    int32_t n = 0;
    for (size_t i = from; i < from + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool ParseDay(const std::string& text, Day& day) {
    // The day is written only on success. 2024-02-29 is accepted and 2024-02-30 is rejected.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    Day d{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)};
    if (d.year < 2000 || d.year > 9999) return false;
    if (d.month < 1 || d.month > 12) return false;
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return false;
    day = d;
    return true;
}

std::string FormatDay(const Day& day) {
    char text[32];
    // Years 2000 to 9999 give exactly the ten characters ParseDay reads back.
    snprintf(text, sizeof text, "%04d-%02d-%02d", (int)day.year, (int)day.month, (int)day.day);
    return text;
}

// Counted in 400-year eras of 146097 days from 0000-03-01, so that the leap day closes the year.
int64_t DayNumber(const Day& day) {
    // January and February count with the year before, so the leap day is the last day of a
    // counted year. The division rounds down for negative years as well.
    int64_t y = (int64_t)day.year - (day.month <= 2);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yearOfEra = y - era * 400;
    // With March as 0, March gives 0 and January gives (153 × 10 + 2) / 5 = 306.
    int64_t dayOfYear = (153 * (day.month + (day.month > 2 ? -3 : 9)) + 2) / 5 + day.day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: y = 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080. Then 4 ×
    // 146097 + 135080 - 719468 = 0, so days count from 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

Day DayFromNumber(int64_t n) {
    // This is the inverse of DayNumber. For 0: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear
    // 306, monthFromMarch 10. That gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
    n += 719468;
    int64_t era = (n >= 0 ? n : n - 146096) / 146097;
    int64_t dayOfEra = n - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    int32_t day = (int32_t)(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    int32_t month = (int32_t)(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    int32_t year = (int32_t)(yearOfEra + era * 400 + (month <= 2));
    return Day{year, month, day};
}

static const int64_t secondsPerDay = 86400;

// Rounds towards minus infinity, so a moment before 1970 still falls in its own day.
static int64_t DayNumberAt(int64_t unixSeconds) {
    int64_t n = unixSeconds / secondsPerDay;
    // For -1 second, the quotient 0 with remainder -1 becomes day -1, which is 1969-12-31.
    return unixSeconds % secondsPerDay < 0 ? n - 1 : n;
}

Day UtcDayAt(int64_t unixSeconds) {
    return DayFromNumber(DayNumberAt(unixSeconds));
}

bool IsCurrentSomewhere(const Day& day, int64_t unixSeconds) {
    const int64_t hour = 3600;
    int64_t n = DayNumber(day);
    // The day passes if it lies between the UTC day twelve hours earlier and the UTC day fourteen
    // hours later. At 2024-06-01 05:00 UTC, May 31 and June 1 pass and June 2 does not.
    return n >= DayNumberAt(unixSeconds - 12 * hour) && n <= DayNumberAt(unixSeconds + 14 * hour);
}

// The date as the number YYYYMMDD, scrambled by the 32-bit finaliser of MurmurHash3: the
// generator's seeding alone leaves the boards of neighbouring days related, this spreads them.
uint32_t DailySeed(const Day& day) {
    // 2024-06-01 becomes 20240601 before mixing, which fits in 32 bits for every year up to 9999.
    uint32_t h = (uint32_t)(day.year * 10000 + day.month * 100 + day.day);
    h ^= h >> 16;
    h *= 0x85EBCA6BU;
    h ^= h >> 13;
    h *= 0xC2B2AE35U;
    h ^= h >> 16;
    return h;
}

void DealDailyBoard(const Day& day, RulesBoard& b) {
    // The same day always deals the same board, because the seed depends on the date alone.
    RulesRandom r = SeededRandom(DailySeed(day));
    DealCells(b, r);
}

std::string FormatMoves(const std::vector<CellCoord>& moves) {
    std::string text;
    text.reserve(moves.size() * 4);
    // Each coordinate is written as one digit, so {(0,2,4), (1,1,1)} becomes "024.111".
    for (const CellCoord& m : moves) {
        if (!text.empty()) text += '.';
        text += (char)('0' + m.x);
        text += (char)('0' + m.y);
        text += (char)('0' + m.z);
    }
    return text;
}

bool ParseMoves(const std::string& text, std::vector<CellCoord>& moves) {
    moves.clear();
    if (text.empty()) return true;
    // Each move is three digits and a separator, the last one without.
    if ((text.size() + 1) % 4 != 0 || (text.size() + 1) / 4 > (size_t)MaxDailyMoves) return false;
    for (size_t at = 0; at < text.size(); at += 4) {
        if (at > 0 && text[at - 1] != '.') return false;
        uint8_t c[3];
        for (int k = 0; k < 3; ++k) {
            char ch = text[at + k];
            // Only digits 0 to 4 are accepted. On failure `moves` keeps the moves read before the
            // bad one.
            if (ch < '0' || ch >= '0' + BoardSize) return false;
            c[k] = (uint8_t)(ch - '0');
        }
        moves.push_back(CellCoord{c[0], c[1], c[2]});
    }
    return true;
}

ReplayVerdict ReplayDailyRun(const DailyRun& run, RulesBoard& b, FreeTurns& t) {
    DealDailyBoard(run.day, b);
    t = StartingFreeTurns;
    ReplayVerdict verdict = ReplayOk;
    for (const CellCoord& m : run.moves) {
        // The checks run in order, and the first failure ends the replay and wins over the final
        // checks. Because the game-over test comes before each move, a run may not carry moves
        // past the end.
        if (IsFreeGameOver(b, t)) {
            verdict = ReplayAfterEnd;
            break;
        }
        if (SelectGroupAt(b, m.x, m.y, m.z) == 0) {
            verdict = ReplayEmptyCell;
            break;
        }
        TakeFreeTurn(t, DestroySelected(b));
        CollapseCells(b);
    }
    // A run of valid moves must end the game and reach exactly the claimed score.
    if (verdict == ReplayOk && !IsFreeGameOver(b, t)) verdict = ReplayNotOver;
    if (verdict == ReplayOk && t.score != run.score) verdict = ReplayWrongScore;
    return verdict;
}

ReplayVerdict ReplayDailyRun(const DailyRun& run, int32_t* replayedScore) {
    RulesBoard b;
    FreeTurns t;
    ReplayVerdict verdict = ReplayDailyRun(run, b, t);
    // The score is the one reached where the replay stopped, even when the verdict is a failure. b
    // and t need no setup, because the inner call deals every cell and assigns the turns.
    if (replayedScore) *replayedScore = t.score;
    return verdict;
}
