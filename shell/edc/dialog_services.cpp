// Small services of menus and dialogs.
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"

#include <cstdarg>

// Flips the caller's flag first and then marks the menu item from it, so the two agree.
void EdcToggleMenuCheck(HWND window, UINT id, BOOL* flag) {
  *flag = !*flag;
  EdcCheckMenuItem(GetMenu(window), id, *flag);
}

void EdcCheckMenuItem(HMENU menu, UINT id, BOOL on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

void EdcOptionDisabledBox() { ErrMessageBox(0, 2027, MB_ICONEXCLAMATION); }

// Sends the dialog the message that the control itself would send: the id in wParam, the control
// handle and notification code together in lParam.
LRESULT EdcSendCommand(HWND dialog, int id, WORD code) {
  HWND control = GetDlgItem(dialog, id);
  return SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, code));
}

// The id list must end with a negative number, as in (dialog, 10, 11, 12, -1), or the loop reads
// past the arguments. Ids without a control are passed over.
void EdcEnableDlgControls(HWND dialog, int sourceId, ...) {
  HWND source = GetDlgItem(dialog, sourceId);
  BOOL enable = source && GetWindowTextLength(source) > 0;
  va_list ids;
  va_start(ids, sourceId);
  for (int id = va_arg(ids, int); id >= 0; id = va_arg(ids, int))
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable);
  va_end(ids);
}

void EdcEnableIfListNotEmpty(HWND dialog, int listId, int controlId) {
  HWND list = GetDlgItem(dialog, listId);
  HWND control = GetDlgItem(dialog, controlId);
  // A missing list, or one that answers with an error (a negative count), disables the control
  // just as an empty list does.
  if (control) EnableWindow(control, list && SendMessage(list, LB_GETCOUNT, 0, 0) > 0);
}
