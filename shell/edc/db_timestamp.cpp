// The text form of a database date, and the last dot of a text.
#include "shell/edc/edc.h"

#include <cstring>

namespace {

// Two decimal digits of v (0..99).
void two(LPSTR out, int v) {
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
}

// The byte less `bias` when it lies within [lo, hi]; -1 otherwise.
int field(BYTE b, int bias, int lo, int hi) {
  int v = static_cast<int>(b) - bias;
  return v >= lo && v <= hi ? v : -1;
}

}  // namespace

// The date: century + 100, year + 100, month, day, hour + 1, minute + 1,
// second + 1. The hour runs 0 to 23: an hour of 24 is no time of day.
int EdcFormatDbTimestamp(const BYTE* date, LPSTR out) {
  for (int i = 0; i < 2; ++i) {  // century, year: below 100 written as 00
    int v = date[i] < 100 ? 0 : static_cast<BYTE>(date[i] - 100);
    if (v > 99) v = 0;
    two(out + 2 * i, v);
  }
  static const struct {
    char sep;
    int bias, lo, hi;
  } kFields[] = {{'-', 0, 1, 12}, {'-', 0, 1, 31}, {'-', 1, 0, 23}, {'.', 1, 0, 59}, {'.', 1, 0, 59}};
  LPSTR p = out + 4;
  for (int i = 0; i < 5; ++i) {
    *p++ = kFields[i].sep;
    int v = field(date[2 + i], kFields[i].bias, kFields[i].lo, kFields[i].hi);
    if (v < 0) return 0;
    two(p, v);
    p += 2;
  }
  std::memcpy(p, ".000000", 7);
  return kDbTimestampChars;
}

LPCSTR EdcLastDot(LPCSTR text) { return text ? std::strrchr(text, '.') : nullptr; }
