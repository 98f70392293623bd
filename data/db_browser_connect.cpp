// The browser's connection: its SQL handle, the connect dialog (48) and
// the disconnect. The handle is kept (never closed by a run's end) and held,
// so that no application's handle or immediate statement is given its slot.
#include <cstring>

#include "data/client_api.h"
#include "data/db_browser.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/system.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/wait_cursor.h"

namespace {

constexpr UINT kKeyDatabase = 2754, kKeyUser = 2755, kKeyPassword = 2756;
constexpr UINT kInvalidUser = 3414, kInvalidPassword = 3416, kNotAvailable = 3428;
constexpr WORD kParamBrand = 1003;
constexpr int kConnectChars = 64;
constexpr char kDefaultUser[] = "SYSADM";
constexpr UINT kHelpMessage = 0x83FF;

// The single instance behind DbBrowser(). The cursor tells whether a connection is live, and the
// names are those of the last successful connect.
DbBrowserState state;

// The size passed counts the terminator, so at most 64 characters arrive, the same limit the
// dialog sets on its edits.
void ReadEdit(HWND dialog, int id, char (&out)[kConnectChars + 1]) {
  std::memset(out, 0, sizeof out);
  GetDlgItemText(dialog, id, out, sizeof out);
}

// Without a profile service the edit is set to empty text.
void FillEdit(HWND dialog, int id, UINT key) {
  char text[kConnectChars + 1] = "";
  if (DbBrowserEnv().getProfileString) DbBrowserEnv().getProfileString(key, text, sizeof text);
  SetDlgItemText(dialog, id, text);
  std::memset(text, 0, sizeof text);
}

}  // namespace

DbBrowserState& DbBrowser() { return state; }

// The new connection is opened before the old one is given up, so a refused attempt leaves the
// cursor, the names and the SQL handle's record as they were.
BOOL DbBrowserConnect(HWND owner, LPCSTR database, LPCSTR user, LPCSTR password) {
  tarn::WaitCursor wait;
  WORD cursor = 0;
  // The parts travel apart, so a slash in one cannot move the others.
  WORD rc = DbApi().ConnectParts(&cursor, database, user, password, FALSE);
  if (rc) {
    UINT id = rc == tarn::dbclient::kErrInvalidUser       ? kInvalidUser
              : rc == tarn::dbclient::kErrInvalidPassword ? kInvalidPassword
                                                          : kNotAvailable;
    ErrMessageBox(owner, id, MB_OK | MB_ICONEXCLAMATION, database);
    return FALSE;
  }
  // Reached only once the new cursor is open.
  if (state.cursor) DbApi().Disconnect(state.cursor);
  state.cursor = cursor;
  // The handle's statement belongs to the former cursor, so it is released before the record gets
  // the new one. The flags are assigned whole, which drops whatever other bits were set.
  if (DbCursorRecord* r = DbRecord(state.handle)) {
    DbReleaseStatement(state.handle);
    r->cursor = cursor;
    r->flags = kDbKept | kDbHeld | kDbConnected;
    DWORD brand = 0;
    WORD length = 0;
    // A failed query stores brand 0 instead of keeping the brand of the former connection.
    r->brand = DbApi().GetParameter(cursor, kParamBrand, &brand, &length) == 0 ? brand : 0;
    SqlSetResultSet(state.handle, FALSE);
  }
  DbApi().SetIsolation(cursor, "RL");
  // Only the database and the user are written back. The password key is read by the dialog but
  // not written here.
  if (DbBrowserEnv().writeProfileString) {
    DbBrowserEnv().writeProfileString(kKeyDatabase, database);
    DbBrowserEnv().writeProfileString(kKeyUser, user);
  }
  state.database = database;
  // An empty user is remembered as SYSADM, because the tables list compares creators with this
  // name and DbSplitTableName uses it for bare rows. The profile key above still gets the empty
  // text.
  state.user = *user ? user : kDefaultUser;
  state.connected = TRUE;
  return TRUE;
}

// Cleared first, so that the answer speaks of this dialog only. After a cancel, connected is FALSE
// even if an earlier cursor is still open; test state.cursor for a live connection.
BOOL DbBrowserSelectDatabase(HWND owner) {
  state.connected = FALSE;
  LPCSTR name = MAKEINTRESOURCE(kDbSelectDialog);
  if (DbBrowserEnv().runModal) DbBrowserEnv().runModal(name, owner, DLGFNSELECTDATABASE);
  else DialogBox(tarn::ProgramInstance(), name, owner, DLGFNSELECTDATABASE);
  return state.connected;
}

BOOL DLGFNSELECTDATABASE(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Matches the buffers of the IDOK branch, which hold 64 characters and a terminator.
      for (int id : {kDbbDatabaseEdit, kDbbUserEdit, kDbbPasswordEdit})
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kConnectChars, 0);
      FillEdit(dialog, kDbbDatabaseEdit, kKeyDatabase);
      FillEdit(dialog, kDbbUserEdit, kKeyUser);
      FillEdit(dialog, kDbbPasswordEdit, kKeyPassword);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        char database[kConnectChars + 1], user[kConnectChars + 1], password[kConnectChars + 1];
        ReadEdit(dialog, kDbbDatabaseEdit, database);
        ReadEdit(dialog, kDbbUserEdit, user);
        ReadEdit(dialog, kDbbPasswordEdit, password);
        BOOL ok = DbBrowserConnect(dialog, database, user, password);
        std::memset(password, 0, sizeof password);
        // A refused connect keeps the dialog open.
        if (ok) EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    case kHelpMessage:
      if (DbBrowserEnv().help) DbBrowserEnv().help(kDbSelectDialog);
      return TRUE;
  }
  return FALSE;
}

// Does nothing when not connected. Otherwise the record lets go of its statement and cursor before
// the client disconnects, so the handle does not point at a closed cursor.
void DbBrowserDisconnect(HWND dialog) {
  if (!state.cursor) return;
  if (DbCursorRecord* r = DbRecord(state.handle)) {
    DbReleaseStatement(state.handle);
    r->cursor = 0;
    // kDbConnected goes, but the handle stays kept and held for the next connect.
    r->flags = kDbKept | kDbHeld;
  }
  DbApi().Disconnect(state.cursor);
  state.cursor = 0;
  state.connected = FALSE;
  SendDlgItemMessage(dialog, kDbbTables, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(dialog, kDbbColumns, LB_RESETCONTENT, 0, 0);
  state.database.clear();
  state.user.clear();
  state.selectedTable.clear();
  // Comes last, after the names are cleared, so the title is set from the disconnected state.
  DbBrowserSetTitle(dialog);
}

// Unlike DbBrowserDisconnect this touches no window, so it can run once the dialog is gone. Zero
// flags also give up the kept and held marks, and the fresh state has handle 0.
void DbBrowserShutdown() {
  if (state.cursor) DbApi().Disconnect(state.cursor);
  if (DbCursorRecord* r = DbRecord(state.handle)) {
    r->cursor = 0;
    r->flags = 0;
  }
  state = DbBrowserState{};
}
