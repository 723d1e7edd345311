// What the score store and its two backends share: the results of a write, a stored score row,
// the key user names are unique by, and the clock scores are stamped with. Depends on nothing.
#pragma once
#include <cstdint>
#include <string>

enum class CreateResult : uint8_t { Created, Taken, Failed };
enum class SubmitResult : uint8_t { Stored, UnknownUser, Failed };

struct ScoreRow {
    std::string name; // the user name as registered
    int32_t type;
    int32_t score;
    int64_t timeUs; // microseconds since 1970, when the score was stored
};

// The key names are unique by: ASCII lower case.
std::string UserNameKey(const std::string& name);

// Microseconds since 1970 on the system clock.
int64_t NowMicroseconds();
