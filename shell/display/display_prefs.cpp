/*
 * Reads the preferences that the display code needs, either through fixed key constants or by
 * looking up a literal key name; the caller's default serves only when the name has no key.
 */
#include "shell/display/display_prefs.h"

#include "platform/kernel/strings.h"
#include "shell/prefs/prefs.h"

namespace {

struct EnhancementKeys {
  UINT text;
  UINT color;
};
constexpr EnhancementKeys kEnhancements[3] = {
    {kPrefIncludedEnhancement, kPrefIncludedColor},
    {kPrefBreakEnhancement, kPrefBreakColor},
    {kPrefCommentsEnhancement, kPrefCommentsColor},
};

}  // namespace

void DisplayProfileString(LPCSTR key, LPCSTR def, LPSTR out, int size) {
  const PrefKey* k = PrefKeyByName(key);
  if (!k) {
    // An unknown name still fills out, cut to size bytes including the terminator.
    lstrcpyn(out, def, size);
    return;
  }
  PrefReadString(*k, out, size);
}

int DisplayProfileInt(LPCSTR key, int def) {
  const PrefKey* k = PrefKeyByName(key);
  return k ? PrefReadInt(*k) : def;
}

void DisplayOutlineFontPref(LPSTR face, int* points) {
  MaiPrefGetString(kPrefOutlineFont, face, 40);
  *points = MaiPrefGetInt(kPrefOutlineFont);
}

void DisplayEnhancementPref(int which, LPSTR text, int* colorIndex) {
  // which must be 0 to 2, as it indexes the table directly.
  MaiPrefGetString(kEnhancements[which].text, text, 30);
  *colorIndex = MaiPrefGetInt(kEnhancements[which].color);
}
