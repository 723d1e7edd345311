// The one pseudo-random generator of the process, below every subsystem that draws from it.
#include "platform/random.h"
#include "platform/platform_reset.h"

// PCG32 (XSH RR): small, fast and much better spread in its low bits than a plain LCG, which
// matters because every caller takes the draw modulo a small number.
static const uint64_t multiplier = 6364136223846793005ULL;
static const uint64_t increment = 1442695040888963407ULL;
// Where an unseeded process starts.
static const uint64_t startState = 0x853C49E6748FEA9BULL;
static uint64_t state = startState;

uint32_t Random() {
    uint64_t old = state;
    state = old * multiplier + increment;
    uint32_t shifted = (uint32_t)(((old >> 18) ^ old) >> 27);
    uint32_t rotate = (uint32_t)(old >> 59);
    return (shifted >> rotate) | (shifted << ((32 - rotate) & 31));
}

void SeedRandom(uint32_t seed) {
    state = 0;
    Random();
    state += seed;
    Random();
}

void ResetRandom() {
    state = startState;
}
