// The answers every preference dialog gives alike: OK closes once its
// values were taken, Cancel closes without taking them, and the frame's
// help message shows the dialog's help.
#include "platform/user/winhelp.h"
#include "shell/loop/help.h"
#include "shell/prefs/dialogs/pref_dialogs.h"

BOOL PrefDialogAnswer(HWND dialog, UINT message, WPARAM wParam, BOOL (*accept)(HWND), int helpContext) {
  if (message == kMaiHelpMessage) {
    MAIWINHELP(HELP_CONTEXT, helpContext);
    return TRUE;
  }
  if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL)) return FALSE;
  // Both close with 1; a refused value keeps the dialog open.
  if (wParam == IDCANCEL || accept(dialog)) EndDialog(dialog, 1);
  return TRUE;
}
