// The browser's result tables, the column details dialog (47) and the
// plan dialog (39).
#include <cstdio>
#include <string>

#include "data/client_api.h"
#include "data/db_browser.h"
#include "data/sql_handles.h"
#include "data/table_fill.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "platform/user/user.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "windows/lib_startup.h"

namespace {

constexpr UINT kNotConnected = 3413, kDetailsTitle = 2760;
constexpr UINT kHelpMessage = 0x83FF;
constexpr WORD kChildTableType = 3;
constexpr WORD kPlanBytes = 2000;

void Help(int context) {
  if (DbBrowserEnv().help) DbBrowserEnv().help(context);
}

// Answers 0 when the environment offers no font; DbBrowserCreateTable then sends no WM_SETFONT.
HFONT VariablePitch() { return DbBrowserEnv().variablePitchFont ? DbBrowserEnv().variablePitchFont() : 0; }

// The details table in the edit's place; FALSE when the dialog ends.
BOOL FillDetails(HWND dialog) {
  DbBrowserState& b = DbBrowser();
  if (!b.cursor) {
    ErrMessageBox(dialog, kNotConnected, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  HWND place = GetDlgItem(dialog, kDbbDetailsTable);
  // Stands in when the dialog has no placeholder control to take the place from.
  RECT r{0, 0, 200, 100};
  if (place) {
    GetWindowRect(place, &r);
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client area, so both corners are converted.
    POINT a{r.left, r.top}, c{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &c);
    r = RECT{a.x, a.y, c.x, c.y};
    // Removed before the table is created, because the table takes over the same control id.
    DestroyWindow(place);
  }
  HWND table = DbBrowserCreateTable(dialog, kDbbDetailsTable, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                    VariablePitch());
  // FALSE makes the caller end the dialog, and the table just created goes with it as its child.
  if (b.selectedTable.empty()) return FALSE;
  std::string creator, name;
  DbSplitTableName(b.selectedTable, b.user, &creator, &name);
  std::string command = DbColumnDetailsCommand(creator, name);
  // The rows come in through DbBrowserFetchRow, the hook set when the table was created, which
  // reads from this same handle.
  if (table) TevTblPopulate(table, b.handle, command.c_str(), TBL_FillAll);
  DbApi().Commit(b.cursor);
  char format[128] = "";
  LoadString(tarn::ProgramInstance(), kDetailsTitle, format, sizeof format);
  std::string title(format);
  size_t at = title.find("%s");
  // Replaced inside a string, so a long table name needs no fixed buffer. If the resource did not
  // load, there is no %s and the title stays empty.
  if (at != std::string::npos) title.replace(at, 2, b.selectedTable);
  SetWindowText(dialog, title.c_str());
  if (table) SendMessage(table, TBL_SetLockedColumns, 1, 0);
  return TRUE;
}

}  // namespace

HWND DbBrowserCreateTable(HWND parent, int id, int x, int y, int width, int height, HFONT font) {
  char className[64] = "";
  WndGetItemClassName(kChildTableType, FALSE, className);
  // The braces zero every field that is not set below.
  TblCreateRecord record{};
  record.columnCount = 0;
  record.rowSetSize = 6000;
  record.viewKind = TBL_ViewColumns;
  record.flagsA = TCR_SizableCols | TCR_MovableCols | TCR_Live | TCR_EditRightButton | TCR_OnlyDiscardable |
                  TCR_HScrollByCols | TCR_GrayedHeaders;
  record.flagsB = TCR_ShowWaitCursor | TCR_ScrollWhileSizing;
  record.rowHeaderFlags = TBL_RowHdr_MarkEdits | TBL_RowHdr_Visible;
  record.rowHeaderWidth = static_cast<WORD>(GetSystemMetrics(SM_CXHTHUMB));
  record.rowHeaderColumn = 0xFFFF;
  // The record is a local, which suffices because CreateWindow delivers its address in WM_CREATE
  // before it returns.
  HWND table = CreateWindow(className, "", WS_CHILD | WS_BORDER, x, y, width, height, parent,
                            static_cast<HMENU>(id), tarn::ProgramInstance(), &record);
  if (!table) return 0;
  // Set before the window is handed back, so that a fill started by the caller finds its row
  // source.
  SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&DbBrowserFetchRow));
  if (font) SendMessage(table, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ShowWindow(table, SW_SHOW);
  UpdateWindow(table);
  return table;
}

// The control id is ignored, since each table made by DbBrowserCreateTable reads from the
// browser's one handle.
int DbBrowserFetchRow(int, HWND table, LONG row) {
  LONG code = 0;
  BOOL fetched = DbFetchIntoTable(table, DbBrowser().handle, FALSE, row, &code);
  return DbFetchCodeToAnswer(fetched, code);
}

BOOL DLGFNBROWSEDATABASEDETAILS(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Ending the dialog while it is being initialised closes it before it is shown.
      if (!FillDetails(dialog)) EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, static_cast<int>(wParam));
        return TRUE;
      }
      return FALSE;
    case kHelpMessage: Help(kDbDetailsDialog); return TRUE;
  }
  return FALSE;
}

BOOL DLGFNBROWSEDATABASEPLAN(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const DbBrowserState& b = DbBrowser();
      HWND edit = dbBrowserWindow ? GetDlgItem(dbBrowserWindow, kDbbStatement) : 0;
      int length = edit ? GetWindowTextLength(edit) : 0;
      // Without a statement or a connection the dialog still opens, with no plan filled in.
      if (length <= 0 || !b.cursor) return TRUE;
      // One character more than the text, for the terminating zero that GetWindowText writes.
      std::string text(static_cast<size_t>(length) + 1, '\0');
      GetWindowText(edit, text.data(), length + 1);
      char plan[kPlanBytes] = "";
      WORD rc = DbApi().Compile(b.cursor, text.c_str(), 0);
      // Asked for only after a successful compile, so rc keeps the first failure.
      if (rc == 0) rc = DbApi().Plan(b.cursor, plan, sizeof plan);
      // The handle's prepared statement is gone from the cursor now.
      DbReleaseStatement(b.handle);
      // Done before rc is tested, so that a failed compile drops the remembered text too;
      // otherwise the handle would still claim a statement its cursor no longer holds.
      DbForgetStatementText(b.handle);
      if (rc) return TRUE;
      // The edit breaks lines at carriage return and line feed.
      std::string shown;
      // A plan "a\nb" of 3 characters is shown as "a\r\nb" with 4, which is why the result grows
      // in a string of its own.
      for (const char* p = plan; *p; ++p) {
        if (*p == '\n') shown.push_back('\r');
        shown.push_back(*p);
      }
      SetDlgItemText(dialog, kDbbPlanEdit, shown.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, static_cast<int>(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    case kHelpMessage: Help(kDbPlanDialog); return TRUE;
  }
  return FALSE;
}
