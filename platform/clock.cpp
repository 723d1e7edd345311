// The millisecond clock on the machine's boot-time clock, and the fakes tests put in its place.
#include "platform/clock.h"
#include "platform/platform_reset.h"

#include <time.h>

static bool fakeEnabled;
static uint32_t fakeNow;
static ClockSource source;

uint64_t BootTimeMilliseconds() {
    timespec now = {};
    // A clock from boot, not from our own start: the random generator is seeded from it, and a
    // clock that starts with the process would give it the same few seeds on every run.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
}

uint32_t timeGetTime() {
    if (fakeEnabled) return fakeNow;
    return (uint32_t)(source ? source() : BootTimeMilliseconds());
}

void SetFakeClock(bool enabled, uint32_t ms) {
    fakeEnabled = enabled;
    fakeNow = ms;
}

void AdvanceFakeClock(uint32_t ms) {
    fakeNow += ms;
}

ClockSource SetClockSource(ClockSource s) {
    ClockSource previous = source;
    source = s;
    return previous;
}

void ResetClock() {
    fakeEnabled = false;
    fakeNow = 0;
    source = nullptr;
}
