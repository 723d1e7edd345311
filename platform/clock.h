// The millisecond clock: milliseconds since the machine booted, cut to unsigned 32 bits and
// wrapping like the original timer, so every run starts from a different value. Tests may fake
// either the whole clock or only the source it reads.
#pragma once
#include <cstdint>

uint32_t timeGetTime();

// True once `now` has reached the deadline `when`. Clock times wrap every 49.7 days; the signed
// difference still orders two times less than 24.8 days apart, across the wrap too. Every
// deadline in the game is compared with this, never with a plain `<`.
inline bool ClockReached(uint32_t now, uint32_t when) {
    return (int32_t)(now - when) >= 0;
}

// Tests drive time by hand: while a fake clock is set, timeGetTime returns its value.
void SetFakeClock(bool enabled, uint32_t ms = 0);
void AdvanceFakeClock(uint32_t ms);

// Where timeGetTime reads from: full milliseconds since boot. A null source restores the
// machine's own boot-time clock. Returns the source it replaces.
typedef uint64_t (*ClockSource)();
ClockSource SetClockSource(ClockSource source);
// The machine's boot-time clock (monotonic, and it keeps counting through suspend).
uint64_t BootTimeMilliseconds();
