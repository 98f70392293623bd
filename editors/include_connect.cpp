// The connect dialog of a database library: the database, user and
// password that its items leave empty. The password stays in the connect
// block only; it is never written into the outline.
#include <cstring>

#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "editors/include_services.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kConnectDialog = 22;
constexpr UINT kMsgFocusFirstEmpty = 0x3005;
constexpr int kTitle = 2101, kDatabase = 2102, kUser = 2103, kPassword = 2104, kCancel = 2105;
constexpr int kField = 100;

// The length includes the terminator. Nothing is stored when the block has no item or the item has
// no child of the type. ConnectValue reads this record back when the child's text is empty.
void StoreValue(WORD type, const char* value) {
  HITEM item = IncConnectBlock().item;
  if (HITEM child = item ? ItemFindChildOfType(item, type, TRUE) : 0)
    ItemStoreAttr(child, DK_STRUCT, value, static_cast<WORD>(std::strlen(value) + 1));
}

}  // namespace

BOOL DLGFNINCLUDE(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // The dialog works directly on the shared block, so table, name and item must be filled in
  // before it runs.
  IncDbConnect& c = IncConnectBlock();
  switch (message) {
    case WM_INITDIALOG: {
      // Two fields of up to 100 characters, the slash and the terminator take 202 of the 204
      // bytes.
      char title[2 * kField + 4];
      wsprintf(title, "%s/%s", c.table, c.name);
      SetDlgItemText(dialog, kTitle, title);
      // Keeps typed text within the 101-byte fields of the block.
      for (int id : {kDatabase, kUser, kPassword}) SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kField, 0);
      SetDlgItemText(dialog, kDatabase, c.database);
      SetDlgItemText(dialog, kUser, c.user);
      SetDlgItemText(dialog, kPassword, c.password);
      if (IncServices().registerDialog) IncServices().registerDialog(dialog, TRUE);
      ShowWindow(dialog, SW_SHOW);
      // Posted rather than sent: returning TRUE makes the dialog manager set its own default
      // focus, and this message then moves it.
      PostMessage(dialog, kMsgFocusFirstEmpty, 0, 0);
      return TRUE;
    }
    case kMsgFocusFirstEmpty: {
      // With nothing empty the password gets the focus.
      int focus = !*c.database ? kDatabase : !*c.user ? kUser : kPassword;
      SetFocus(GetDlgItem(dialog, focus));
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        // Only OK copies the fields back; Cancel leaves the block as it was.
        GetDlgItemText(dialog, kDatabase, c.database, kField + 1);
        GetDlgItemText(dialog, kUser, c.user, kField + 1);
        GetDlgItemText(dialog, kPassword, c.password, kField + 1);
        StoreValue(itype::DBConnectDB, c.database);
        StoreValue(itype::DBConnectUser, c.user);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == kCancel || wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
    case WM_DESTROY:
      // Pairs with the registration in WM_INITDIALOG, whichever way the dialog closes.
      if (IncServices().registerDialog) IncServices().registerDialog(dialog, FALSE);
      break;
  }
  return FALSE;
}

// Modal over the main window, which stays disabled while it runs.
BOOL IncRunConnectDialog() {
  HWND owner = IncServices().mainWindow ? IncServices().mainWindow() : 0;
  return DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(kConnectDialog), owner, DLGFNINCLUDE) == 1;
}
