// What the score store and its two backends share: the results of a write, a stored score row and
// daily run, the key user names are unique by, and the clock scores are stamped with. Depends on
// nothing.
#pragma once
#include <cstdint>
#include <string>

enum class CreateResult : uint8_t { Created, Taken, Failed };
enum class SubmitResult : uint8_t { Stored, UnknownUser, Failed };
// A daily run that replayed: Stored as the player's best of the day, or NotBetter than the run
// already stored for that player and day (which keeps its place: ties go to the earlier upload).
enum class DailyResult : uint8_t { Stored, NotBetter, UnknownUser, Failed };

struct ScoreRow {
    std::string name; // the user name as registered
    int32_t type;
    int32_t score;
    int64_t timeUs; // microseconds since 1970, when the score was stored
};

// A player's best run of one day: the score, the moves that made it (as they travel, see
// FormatMoves) and when it was stored.
struct DailyRow {
    std::string name; // the user name as registered
    std::string day;  // YYYY-MM-DD
    int32_t score;
    std::string moves;
    int64_t timeUs;
};

// The key names are unique by: ASCII lower case.
std::string UserNameKey(const std::string& name);

// Microseconds since 1970 on the system clock.
int64_t NowMicroseconds();
