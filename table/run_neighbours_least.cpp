// Least forms of the neighbours in run_neighbours.h, until the edit,
// list and designer built-ins that own them replace them.
#include <string>

#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "table/run_neighbours.h"
#include "table/tbl_messages.h"
#include "windows/control_procs.h"
#include "windows/window_identity.h"

BOOL TevEditCopyString(LPCSTR text) { return tarn::user::set_clipboard_text(0, text ? text : ""); }

BOOL LibIsListWindow(HWND window) { return WndIsListBoxClass(window) || WndIsComboBoxClass(window); }

BOOL TevListClear(HWND list) {
  if (!LibIsListWindow(list)) return FALSE;
  SendMessage(list, WndIsComboBoxClass(list) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  return TRUE;
}

LONG TevListAdd(HWND list, LPCSTR text) {
  if (!LibIsListWindow(list)) return LB_ERR;
  UINT add = WndIsComboBoxClass(list) ? CB_ADDSTRING : LB_ADDSTRING;
  LONG at = static_cast<LONG>(SendMessage(list, add, 0, reinterpret_cast<LPARAM>(text ? text : "")));
  return at == CB_ERRSPACE ? LB_ERRSPACE : at;
}

