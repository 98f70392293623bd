// The browser's settings in the program's WIN.INI section, and the
// Objects To View dialog that sets its kinds and name pattern.
#include <cstdlib>
#include <string>

#include "editors/include_services.h"
#include "editors/lib_browser.h"
#include "platform/kernel/profile.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace {

// Keeps the browser's settings in one shared object, moves them to and from the profile, and runs
// the dialog that edits the kinds and the pattern. One table ties each kind to its profile key and
// check box, and reading, writing and the dialog all loop over it. The browser reads the settings
// when it opens and writes them when it closes, so changes made in the dialog first live in the
// shared object alone.
struct FlagKey {
  LPCSTR key;
  int kind;
  int control;  // its check box in dialog 30
};
// Each row names its kind itself, so the order of the rows does not matter, but every kind needs
// one.
const FlagKey kKindKeys[kBrowseKinds] = {
    {"IncludeShowMDIWindows", kBrowseMdi, 3009},          {"IncludeShowForms", kBrowseForms, 3001},
    {"IncludeShowTables", kBrowseTables, 3002},           {"IncludeShowDialogs", kBrowseDialogs, 3003},
    {"IncludeShowConstants", kBrowseConstants, 3004},     {"IncludeShowGlobals", kBrowseGlobals, 3008},
    {"IncludeShowExtFunLibs", kBrowseExtLibs, 3005},      {"IncludeShowExtFunctions", kBrowseExtFunctions, 3006},
    {"IncludeShowIntFunctions", kBrowseIntFunctions, 3007}, {"IncludeShowClassDefs", kBrowseClasses, 3010},
    {"IncludeShowResources", kBrowseResources, 3011},
};
constexpr int kPatternEdit = 3000;
constexpr int kPatternMax = 79;

// Asked for at each use, so a section installed by the shell later on is still picked up.
LPCSTR Section() { return IncServices().profileSection ? IncServices().profileSection() : "Tarnwick"; }

// Size is the longest text kept, without the terminator: 8 gives the call 9 bytes, so longer
// values are cut. The buffer's own 160 bytes are the upper bound.
std::string ReadText(LPCSTR key, LPCSTR def, int size) {
  char buf[160] = "";
  GetProfileString(Section(), key, def, buf, size + 1 < static_cast<int>(sizeof buf) ? size + 1 : sizeof buf);
  return buf;
}

void WriteInt(LPCSTR key, int value) { WriteProfileString(Section(), key, std::to_string(value).c_str()); }

}  // namespace

// Created at the first call and kept until the program ends, so the state outlasts the browser
// window.
BrowseSettings& BrowseState() {
  static BrowseSettings settings;
  return settings;
}

// Pattern and directory are not stored in the profile and are left untouched here.
void BrowseReadSettings() {
  BrowseSettings& s = BrowseState();
  s.dbName = ReadText("IncludeDbName", "DEMO", 8);
  s.dbUser = ReadText("IncludeDbUser", "SYSADM", 8);
  s.dbTable = ReadText("IncludeDbTable", "", 127);
  s.extension = ReadText("IncExtension", "apl", 7);
  s.isFile = GetProfileInt(Section(), "IncludeIsFile", 1) != 0;
  s.usePath = GetProfileInt(Section(), "IncludeUsePath", 0) != 0;
  // The default comes from a fresh BrowseSettings, not from the current state, so a missing key
  // gives the standard choice: 1 for forms, 0 for constants.
  for (const FlagKey& k : kKindKeys)
    s.show[k.kind] = GetProfileInt(Section(), k.key, BrowseSettings{}.show[k.kind] ? 1 : 0) != 0;
}

void BrowseWriteSettings() {
  const BrowseSettings& s = BrowseState();
  WriteProfileString(Section(), "IncludeDbName", s.dbName.c_str());
  WriteProfileString(Section(), "IncludeDbUser", s.dbUser.c_str());
  WriteProfileString(Section(), "IncludeDbTable", s.dbTable.c_str());
  WriteProfileString(Section(), "IncExtension", s.extension.c_str());
  WriteInt("IncludeIsFile", s.isFile);
  WriteInt("IncludeUsePath", s.usePath);
  for (const FlagKey& k : kKindKeys) WriteInt(k.key, s.show[k.kind]);
}

BOOL DLGFNBROWSEINCCRITERIA(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  BrowseSettings& s = BrowseState();
  switch (message) {
    case WM_INITDIALOG:
      // 79 characters and the terminator fill the buffer that OK reads into.
      SendDlgItemMessage(dialog, kPatternEdit, EM_LIMITTEXT, kPatternMax, 0);
      SetDlgItemText(dialog, kPatternEdit, s.pattern.c_str());
      for (const FlagKey& k : kKindKeys) CheckDlgButton(dialog, k.control, s.show[k.kind] ? 1 : 0);
      return TRUE;
    case WM_COMMAND:
      // The shared state changes only here. The TRUE result makes the browser list its objects
      // again, while Cancel returns FALSE and leaves everything as it was.
      if (wParam == IDOK) {
        char pattern[kPatternMax + 1] = "";
        GetDlgItemText(dialog, kPatternEdit, pattern, sizeof pattern);
        s.pattern = pattern;
        for (const FlagKey& k : kKindKeys) s.show[k.kind] = IsDlgButtonChecked(dialog, k.control) != 0;
        EndDialog(dialog, TRUE);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, FALSE);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
