#include "shell/display/display_prefs.h"

#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kProductName = 21001;

void Section(char* out, int size) {
  if (!LoadString(tarn::ProgramInstance(), kProductName, out, size)) lstrcpyn(out, "Tarnwick", size);
}

struct EnhancementKeys {
  LPCSTR text;
  LPCSTR color;
  int defaultColor;
};
// Included, breakpoint, comment: blue, red, dark grey by default.
constexpr EnhancementKeys kEnhancements[3] = {
    {"IncludedEnhancement", "IncludedColor", 4},
    {"BreakEnhancement", "BreakColor", 0},
    {"CommentsEnhancement", "CommentsColor", 8},
};

}  // namespace

void DisplayProfileString(LPCSTR key, LPCSTR def, LPSTR out, int size) {
  char section[64];
  Section(section, sizeof section);
  GetProfileString(section, key, def, out, size);
}

int DisplayProfileInt(LPCSTR key, int def) {
  char section[64];
  Section(section, sizeof section);
  return static_cast<int>(static_cast<short>(GetProfileInt(section, key, def)));
}

void DisplayOutlineFontPref(LPSTR face, int* points) {
  char spec[80];
  DisplayProfileString("OutlineFont", "System", spec, sizeof spec);
  *points = 0;
  char* comma = spec;
  while (*comma && *comma != ',') ++comma;
  if (*comma == ',') {
    *comma = 0;
    const char* p = comma + 1;
    while (*p && (*p < '0' || *p > '9')) ++p;
    int n = 0;
    while (*p >= '0' && *p <= '9' && n < 10000) n = n * 10 + (*p++ - '0');
    *points = n;
  }
  lstrcpyn(face, spec, 40);
}

void DisplayEnhancementPref(int which, LPSTR text, int* colorIndex) {
  const EnhancementKeys& k = kEnhancements[which];
  DisplayProfileString(k.text, "Color", text, 30);
  *colorIndex = DisplayProfileInt(k.color, k.defaultColor);
}
