// The General preferences dialog (20): the new application's template, the
// application file extension, the animation interval, saving before user
// mode, the edit accelerators and the include libraries' settings.
#include "editors/editors.h"
#include "model/error_box.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/text.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/loop/services.h"
#include "shell/prefs/dialogs/pref_dialogs.h"
#include "shell/prefs/prefs.h"
#include "windows/windows.h"

namespace {

constexpr int kHelpContext = 20;
constexpr int kSecondsChars = 20;
constexpr int kIncludePathChars = 300;
// The interval is kept in milliseconds in a 16-bit word.
constexpr LONG kMaxMilliseconds = 32767;

void Init(HWND dlg) {
  char text[kIncludePathChars + 1] = "";
  SendDlgItemMessage(dlg, kPrefNewAppEdit, EM_LIMITTEXT, EdcPrefFieldSize(kPrefNewApp) - 1, 0);
  SendDlgItemMessage(dlg, kPrefAppExtEdit, EM_LIMITTEXT, EdcPrefFieldSize(kPrefAppExtension) - 1, 0);
  MaiPrefGetString(kPrefNewApp, text, sizeof text);
  SetDlgItemText(dlg, kPrefNewAppEdit, text);
  MaiPrefGetString(kPrefAppExtension, text, sizeof text);
  SetDlgItemText(dlg, kPrefAppExtEdit, text);
  int ms = MaiPrefGetInt(kPrefSlowAnimateInterval);
  wsprintf(text, "%d.%03d", ms / 1000, ms % 1000);
  SetDlgItemText(dlg, kPrefAnimateEdit, text);
  CheckDlgButton(dlg, kPrefAutoSaveCheck, MaiPrefGetInt(kPrefAutoSave) != 0);
  CheckDlgButton(dlg, kPrefStdAccelCheck, MaiPrefGetInt(kPrefOldAccelerators) == 0);
  CheckDlgButton(dlg, kPrefRefreshCheck, MaiPrefGetInt(kPrefIncludeCheck) != 0);
  MaiPrefGetString(kPrefIncludePath, text, sizeof text);
  SetDlgItemText(dlg, kPrefIncludePathEdit, text);
}

// TRUE when every field holds an acceptable value and all were written.
BOOL Accept(HWND dlg) {
  char seconds[kSecondsChars + 1] = "";
  GetDlgItemText(dlg, kPrefAnimateEdit, seconds, sizeof seconds);
  LONG ms = 0;
  // Beyond 32.767 seconds the stored interval would read back as one second.
  if (!WndParseDecimal(&ms, seconds, 3) || ms < 0 || ms > kMaxMilliseconds) {
    ErrMessageBox(dlg, kErrBadSeconds, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(seconds));
    SetFocus(GetDlgItem(dlg, kPrefAnimateEdit));
    return FALSE;
  }
  char newApp[128 + 1] = "";
  GetDlgItemText(dlg, kPrefNewAppEdit, newApp, sizeof newApp);
  // A pattern opens the Open dialog on it; a plain name must be a file's.
  if (!TxtHasWildcards(newApp) && !TxtIsValidFileName(newApp)) {
    ErrMessageBox(dlg, kErrBadFileName, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(newApp));
    return FALSE;
  }
  char extension[6 + 1] = "", path[kIncludePathChars + 1] = "";
  GetDlgItemText(dlg, kPrefAppExtEdit, extension, sizeof extension);
  BOOL refresh = IsDlgButtonChecked(dlg, kPrefRefreshCheck) != 0;
  GetDlgItemText(dlg, kPrefIncludePathEdit, path, sizeof path);
  if (!IncCheckSearchPath(dlg, path)) {
    SendDlgItemMessage(dlg, kPrefIncludePathEdit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SetFocus(GetDlgItem(dlg, kPrefIncludePathEdit));
    return FALSE;
  }
  HCURSOR previous = MaiSetWaitCursor();
  EdcWriteProfileString(kPrefNewApp, newApp);
  EdcWriteProfileString(kPrefAppExtension, extension);
  EdcWriteProfileString(kPrefSlowAnimateInterval, seconds);
  EdcWriteProfileInt(kPrefAutoSave, IsDlgButtonChecked(dlg, kPrefAutoSaveCheck) ? 1 : 0);
  EdcWriteProfileInt(kPrefOldAccelerators, IsDlgButtonChecked(dlg, kPrefStdAccelCheck) ? 0 : 1);
  EdcWriteProfileInt(kPrefIncludeCheck, refresh ? 1 : 0);
  // The dialog does not show this setting; it keeps the value it has.
  EdcWriteProfileInt(kPrefIncludeComments, MaiPrefGetInt(kPrefIncludeComments));
  EdcWriteProfileString(kPrefIncludePath, path);
  SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(MaiPrefsSection()));
  SetCursor(previous);
  return TRUE;
}

}  // namespace

BOOL OEDDLGFNPREFERENCES(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Init(dialog); return TRUE;
    default: return PrefDialogAnswer(dialog, message, wParam, Accept, kHelpContext);
  }
}
