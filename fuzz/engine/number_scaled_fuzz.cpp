// Two 13-byte values, raw and in their one encoding: where the scaled form
// of few decimal places takes a sum, difference or product, its bytes are
// the library's; a value it reads writes back as its own bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/fraction_form.h"
#include "engine/number_fast.h"

namespace {

// The fused store of a sum and a product, a + b × c and a - b × c (as
// the sum of -c): where it fits, the library's bytes of the two steps.
void CheckFused(const NUMBER& a, const NUMBER& b, const NUMBER& c) {
  int64_t x, y, k;
  int sx, sy, sk;
  if (!NumScaledRead(&a, &x, &sx) || !NumScaledRead(&b, &y, &sy) || !NumScaledRead(&c, &k, &sk)) return;
  for (int negate = 0; negate < 2; ++negate) {
    int64_t z;
    int sz;
    if (!FracMulAdd(x, sx, y, sy, negate ? -k : k, sk, &z, &sz)) continue;
    FracTrim(&z, &sz);
    NUMBER fast, product, lib;
    NumScaledWrite(&fast, z, sz);
    NumMultiply(&product, &b, &c);
    (negate ? NumSubtract : NumAdd)(&lib, &a, &product);
    if (std::memcmp(fast.b, lib.b, NUMBER_SIZE) != 0) std::abort();
  }
}

void Check(const NUMBER& a, const NUMBER& b) {
  using Scaled = bool (*)(NUMBER*, const NUMBER*, const NUMBER*);
  using Library = int (*)(NUMBER*, const NUMBER*, const NUMBER*);
  const Scaled scaled[] = {NumScaledAdd, NumScaledSubtract, NumScaledMultiply};
  const Library library[] = {NumAdd, NumSubtract, NumMultiply};
  for (int k = 0; k < 3; ++k) {
    NUMBER fast, lib;
    if (!scaled[k](&fast, &a, &b)) continue;
    library[k](&lib, &a, &b);
    if (std::memcmp(fast.b, lib.b, NUMBER_SIZE) != 0) std::abort();
  }
  int64_t m;
  int places;
  if (NumScaledRead(&a, &m, &places)) {
    NUMBER back;
    NumScaledWrite(&back, m, places);
    if (std::memcmp(back.b, a.b, NUMBER_SIZE) != 0) std::abort();
  }
  // What statements of decimal places do with two values between their
  // reads and their stores: each result trimmed of its trailing zeros
  // writes the library's bytes, and comparisons order as the library does.
  int64_t x, y;
  int sx, sy;
  if (!NumScaledRead(&a, &x, &sx) || !NumScaledRead(&b, &y, &sy)) return;
  using Op = bool (*)(int64_t, int, int64_t, int, int64_t*, int*);
  const Op ops[] = {NumScaledSum, NumScaledDifference, NumScaledProduct};
  for (int k = 0; k < 3; ++k) {
    int64_t z;
    int sz;
    if (!ops[k](x, sx, y, sy, &z, &sz)) continue;
    FracTrim(&z, &sz);
    if (sz < 0 || (sz > 0 && z % 10 == 0)) std::abort();
    NUMBER fast, lib;
    NumScaledWrite(&fast, z, sz);
    library[k](&lib, &a, &b);
    if (std::memcmp(fast.b, lib.b, NUMBER_SIZE) != 0) std::abort();
  }
  const int order = NumCompare(&a, &b);
  bool known;
  const bool less = FracOrder(1, x, sx, y, sy, &known);
  if (known && (less != (order < 0) || FracOrder(2, x, sx, y, sy, &known) != (order == 0) ||
                FracOrder(4, x, sx, y, sy, &known) != (order > 0)))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NUMBER a, b, c;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  std::memset(&c, 0, sizeof c);
  std::memcpy(&a, data, size < 13 ? size : 13);
  if (size > 13) std::memcpy(&b, data + 13, size - 13 < 13 ? size - 13 : 13);
  if (size > 26) std::memcpy(&c, data + 26, size - 26 < 13 ? size - 26 : 13);
  Check(a, b);
  CheckFused(a, b, c);
  NumCanonical(&a);
  NumCanonical(&b);
  NumCanonical(&c);
  Check(a, b);
  CheckFused(a, b, c);
  return 0;
}
