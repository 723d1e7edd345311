// The one pseudo-random generator of the process. Start-up seeds it from the millisecond clock;
// every random choice of the game draws from it, so a test can replay a game by seeding it.
#pragma once
#include <cstdint>

#include "rules/board_rules.h"

void SeedRandom(uint32_t seed);
// A fresh 32-bit draw; callers reduce it with % n.
uint32_t Random();
// The generator itself, for the rules that take one (the deal): drawing from it is drawing
// from Random().
RulesRandom& ProcessRandom();
