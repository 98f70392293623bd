/*
 * Turns a file kind's extension preference into a file dialog pattern: "app" becomes "*.app",
 * while "a.b" stays as it is.
 */
#include "platform/kernel/strings.h"
#include "shell/prefs/prefs.h"

namespace {
// Extension preference of each file kind, by kind number.
constexpr UINT kKindExtension[] = {
    kPrefAppExtension,  kPrefRunExtension, kPrefExeExtension,     kPrefIconExtension,
    kPrefResourceExtension, kPrefAptExtension, kPrefLibraryExtension,
};
}  // namespace

void EdcBuildFileFilter(int kind, LPSTR out) {
  out[0] = 0;
  if (kind < 0 || kind >= static_cast<int>(sizeof kKindExtension / sizeof kKindExtension[0])) return;
  // Five characters and the zero, so "*." and the longest extension just fill kFileFilterSize.
  char ext[6];
  MaiPrefGetString(kKindExtension[kind], ext, sizeof ext);
  bool hasDot = false;
  for (LPCSTR p = ext; *p; ++p) hasDot |= *p == '.';
  if (!hasDot) lstrcpy(out, "*.");
  lstrcat(out, ext);
}
