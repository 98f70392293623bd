// Any WIN.INI value as the preferences read it: integer lists hold only
// numbers of at most four digits, the font face stays inside its field,
// and the animation interval is a non-negative 16-bit count.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/memory.h"
#include "shell/prefs/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // a profile value ends at its first zero
  WORD count = 0;
  LPWORD words = PrefParseIntList(text.c_str(), &count);
  if ((words == nullptr) != (count == 0)) std::abort();
  for (WORD i = 0; i < count; ++i)
    if (words[i] > 9999) std::abort();
  if (words) {
    std::string out(static_cast<size_t>(count) * 10 + 10, '\0');
    PrefFormatIntList(words, count, out.data());
    WORD again = 0;
    LPWORD back = PrefParseIntList(out.c_str(), &again);
    if (again != count || (count && std::memcmp(back, words, count * sizeof(WORD)) != 0)) std::abort();
    if (back) MemFarFree(back);
    MemFarFree(words);
  }
  char face[8];
  int points = -1;
  MaiParseFontSpec(text.c_str(), face, sizeof face, &points);
  if (std::strlen(face) >= sizeof face || points < 0) std::abort();
  int ms = MaiParseSeconds(text.c_str());
  if (ms < 0 || ms > 0x7FFF) std::abort();
  return 0;
}
