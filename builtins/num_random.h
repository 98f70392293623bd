// The random generator of the language: a 32-bit linear congruential state
// seeded from a 16-bit seed, drawing values 0..32767.
#pragma once

#include "platform/kernel/wintypes.h"

BOOL TevNumberRandInit(const BYTE* seed);
// Seeds from the current task first when nothing seeded the generator.
BYTE* TevNumberRandom(BYTE* result);
// Seeds without marking the generator seeded; draws without seeding.
BOOL LibRandomSeed(LONG seed);
BYTE* LibRandom(BYTE* result);

// Forgets the seed (tests).
void LibResetRandom();
