/*
 * Parses two preference texts, the outline font and the animation interval, without touching
 * WIN.INI or the preference block.
 */
#include "platform/kernel/strings.h"
#include "shell/prefs/prefs.h"

void MaiParseFontSpec(LPCSTR text, LPSTR face, int faceSize, int* pointSize) {
  *pointSize = 0;
  if (faceSize <= 0) return;
  int faceLen = 0;
  while (text[faceLen] && text[faceLen] != ',') ++faceLen;
  if (text[faceLen] == ',') {
    // Whatever stands between the comma and the first digit is skipped, so "Helv, 10" gives 10.
    LPCSTR p = text + faceLen + 1;
    while (*p && (*p < '0' || *p > '9')) ++p;
    // A run of digits too long for a size saturates instead of wrapping.
    int size = 0;
    for (; *p >= '0' && *p <= '9'; ++p) size = size > 0x7FFF ? size : size * 10 + (*p - '0');
    *pointSize = size > 0x7FFF ? 0x7FFF : size;
  }
  // A long face is cut to leave room for its zero; the size was already read from the uncut text.
  if (faceLen > faceSize - 1) faceLen = faceSize - 1;
  for (int i = 0; i < faceLen; ++i) face[i] = text[i];
  face[faceLen] = 0;
  face[faceSize - 1] = 0;
}

int MaiParseSeconds(LPCSTR text) {
  constexpr int kFallback = 1000;
  LPCSTR p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  long ms = 0;
  int decimals = -1;  // digits seen after the point; -1 before it
  bool digits = false;
  for (; *p; ++p) {
    if (*p == '.') {
      if (decimals >= 0) return kFallback;
      decimals = 0;
      continue;
    }
    if (*p < '0' || *p > '9') return kFallback;
    digits = true;
    // Later characters are still checked, so "1.2345" gives 1234 but "1.234x" the fallback.
    if (decimals >= 3) continue;  // extra decimals are cut
    ms = ms * 10 + (*p - '0');
    if (decimals >= 0) ++decimals;
    if (ms > 0x7FFF * 1000L) return kFallback;
  }
  if (!digits) return kFallback;
  // Scales to thousandths: "1.5" arrives as 15 with one decimal and becomes 1500.
  for (int d = decimals < 0 ? 0 : decimals; d < 3; ++d) ms *= 10;
  if (negative) ms = -ms;
  if (ms < 0 || ms > 0x7FFF) return kFallback;
  return static_cast<int>(ms);
}
