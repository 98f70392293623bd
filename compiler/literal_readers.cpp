/*
 * Reads a date of exactly ten characters, then the longest valid time after it, and returns the
 * length used, counting the blanks skipped in front.
 */
#include "compiler/literal_readers.h"

#include <cstring>

#include "platform/numlib/picture.h"
#include "platform/numlib/text.h"

namespace {

constexpr int kDateChars = 10;      // yyyy-MM-dd
constexpr int kMaxTimeChars = 15;   // hh.mm.ss.ffffff

// Whether the picture reads all of text[0..n).
int ParsePart(const char* text, int n, const char* picture, WORD kind, DATEREC* rec) {
  // The literal sits inside longer text, so the part is copied out and terminated for the parser;
  // n must not exceed kMaxTimeChars.
  char part[kMaxTimeChars + 1];
  std::memcpy(part, text, n);
  part[n] = 0;
  BOOL hasDate = FALSE, hasTime = FALSE;
  return PicParseDateText(part, picture, nullptr, kind, rec, &hasDate, &hasTime);
}

}  // namespace

int CmpReadDateTimeLiteral(const char* text, NUMBER* out) {
  NumSetNull(out);
  const char* p = TxtSkipBlanks(text);
  if (!(*p >= '0' && *p <= '9')) return 0;
  if (static_cast<int>(strnlen(p, kDateChars)) < kDateChars) return 0;
  for (int i = 0; i < kDateChars; ++i)
    if (p[i] == ',' || p[i] == '/') return 0;
  DATEREC rec{};
  int r = ParsePart(p, kDateChars, "yyyy-MM-dd", PIC_DATE, &rec);
  if (r <= 0) return r;
  int used = kDateChars;
  if (p[used] == '-') {
    // The longest run that can be a time; a shorter time reads as well.
    int n = 0;
    while (n < kMaxTimeChars && ((p[used + 1 + n] >= '0' && p[used + 1 + n] <= '9') || p[used + 1 + n] == '.')) ++n;
    // Drops one character at a time until the time parses. If none does, the "-" stays unread and
    // the date stands alone: "2024-01-31-x" returns 10.
    while (n > 0) {
      // Each try starts from a fresh copy, so a failed one leaves nothing behind in rec.
      DATEREC withTime = rec;
      int t = ParsePart(p + used + 1, n, "hhhh.mm.ss.mmmmmm", PIC_TIME, &withTime);
      if (t < 0) return -1;
      if (t > 0) {
        rec.hour = withTime.hour;
        rec.minute = withTime.minute;
        rec.second = withTime.second;
        rec.microsecond = withTime.microsecond;
        used += 1 + n;
        break;
      }
      --n;
    }
  }
  NUMBER value;
  if (!DateBuild(&value, &rec)) return -1;
  *out = value;
  return static_cast<int>(p - text) + used;
}
