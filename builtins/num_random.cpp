/*
 * Draws pseudo-random numbers from one file-wide state, which both the Number-based and the plain
 * entry points advance, so their draws interleave in a single sequence.
 */
#include "builtins/num_random.h"

#include "builtins/num_values.h"
#include "platform/kernel/fault.h"

namespace {

DWORD state = 0;
BOOL seeded = FALSE;

void Seed(LONG seed) { state = static_cast<WORD>(seed); }

LONG Draw() {
  // Unsigned arithmetic wraps at 32 bits, as the generator needs. Seed 1 gives state 2745024,
  // whose upper half is 41, the first draw.
  state = state * 214013u + 2531011u;
  return static_cast<LONG>((state >> 16) & 0x7FFF);
}

}  // namespace

BOOL TevNumberRandInit(const BYTE* seed) {
  NUMBER n = LibNumberAt(seed);
  int64_t v = 0;
  NumToInt64(&n, &v);
  Seed(static_cast<LONG>(v & 0xFFFF));
  seeded = TRUE;
  return TRUE;
}

BYTE* TevNumberRandom(BYTE* result) {
  if (!seeded) {
    Seed(static_cast<LONG>(GetCurrentTask()));
    seeded = TRUE;
  }
  return LibLongResult(result, Draw());
}

BOOL LibRandomSeed(LONG seed) {
  Seed(seed);
  return TRUE;
}

BYTE* LibRandom(BYTE* result) { return LibLongResult(result, Draw()); }

void LibResetRandom() {
  state = 0;
  seeded = FALSE;
}
