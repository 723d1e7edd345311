// The millisecond clock, and a fake one for tests.
#include "platform/clock.h"

#include <SDL.h>

static bool fakeEnabled;
static uint32_t fakeNow;

uint32_t timeGetTime() {
    if (fakeEnabled) return fakeNow;
    return (uint32_t)SDL_GetTicks64();
}

void SetFakeClock(bool enabled, uint32_t ms) {
    fakeEnabled = enabled;
    fakeNow = ms;
}

void AdvanceFakeClock(uint32_t ms) {
    fakeNow += ms;
}
