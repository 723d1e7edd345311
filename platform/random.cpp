// The one pseudo-random generator of the process, below every subsystem that draws from it.
#include "platform/random.h"
#include "platform/platform_reset.h"

// Where an unseeded process starts.
static const RulesRandom startState = {0x853C49E6748FEA9BULL};
static RulesRandom generator = startState;

uint32_t Random() {
    return NextRandom(generator);
}

void SeedRandom(uint32_t seed) {
    generator = SeededRandom(seed);
}

RulesRandom& ProcessRandom() {
    return generator;
}

void ResetRandom() {
    generator = startState;
}
