// The millisecond clock: unsigned 32-bit, wrapping like the original timer.
#pragma once
#include <cstdint>

uint32_t timeGetTime();

// Tests drive time by hand: while a fake clock is set, timeGetTime returns its value.
void SetFakeClock(bool enabled, uint32_t ms = 0);
void AdvanceFakeClock(uint32_t ms);
