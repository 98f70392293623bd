/*
 * Converts between comma-separated numbers in WIN.INI and arrays of words. Reading fetches the
 * text into a temporary block and parses it into a growing one, which passes to the caller;
 * writing formats into a temporary block and stores that.
 */
#include "model/memory.h"
#include "platform/kernel/strings.h"
#include "shell/prefs/prefs.h"

namespace {
constexpr int kListTextBytes = 1000;
constexpr DWORD kFirstBlockBytes = 20;
}  // namespace

LPWORD PrefParseIntList(LPCSTR text, WORD* count) {
  *count = 0;
  DWORD bytes = kFirstBlockBytes;
  LPWORD words = static_cast<LPWORD>(MemAllocFar(bytes));
  if (!words) return nullptr;
  WORD n = 0;
  for (LPCSTR p = text; *p;) {
    if (*p < '0' || *p > '9') {
      ++p;
      continue;
    }
    int len = 0, value = 0;
    for (; p[len] >= '0' && p[len] <= '9'; ++len)
      if (len < 4) value = value * 10 + (p[len] - '0');
    p += len;
    // The whole run is dropped, not cut: "12,34567,8" gives 12 and 8.
    if (len > 4) continue;  // too long for a number of the list
    if ((n + 1) * sizeof(WORD) > bytes) {
      // The first block holds 10 words; the eleventh number finds n at 10 and asks for 40 bytes,
      // room for 20.
      bytes = 2 * n + kFirstBlockBytes;
      LPWORD grown = static_cast<LPWORD>(MemFarReAlloc(words, bytes));
      if (!grown) break;
      words = grown;
    }
    words[n++] = static_cast<WORD>(value);
  }
  if (n == 0) {
    MemFarFree(words);
    return nullptr;
  }
  *count = n;
  return words;
}

LPWORD EdcReadIntList(UINT keyId, WORD* count) {
  *count = 0;
  LPSTR text = static_cast<LPSTR>(MemAllocFar(kListTextBytes));
  if (!text) return nullptr;
  EdcGetProfileString(keyId, 0, text, kListTextBytes);
  LPWORD words = PrefParseIntList(text, count);
  MemFarFree(text);
  return words;
}

void PrefFormatIntList(const WORD* words, WORD count, LPSTR out) {
  out[0] = 0;
  if (!words) return;
  int len = 0;
  for (WORD i = 0; i < count; ++i) len += wsprintf(out + len, i ? ",%d" : "%d", words[i]);
}

BOOL EdcWriteIntList(UINT keyId, const WORD* words, WORD count) {
  if (count == 0 || !words) return EdcWriteProfileString(keyId, "");
  // A word needs at most five digits and a comma, so ten bytes a number are enough.
  LPSTR text = static_cast<LPSTR>(MemAllocFar(DWORD(count) * 10 + 10));
  if (!text) return FALSE;
  PrefFormatIntList(words, count, text);
  BOOL ok = EdcWriteProfileString(keyId, text);
  MemFarFree(text);
  return ok;
}
