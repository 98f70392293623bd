// The database browser window (dialog 42): tool bar, tables and columns
// lists, the statement edit, the result table and the status bar.
#include "data/db_browser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/sql_scan.h"
#include "data/table_fill.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/system.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/wait_cursor.h"
#include "windows/button_bar.h"
#include "windows/select_marks.h"

namespace {

constexpr UINT kNoResources = 2109;
constexpr UINT kNoStatement = 3412, kNotConnected = 3413;
constexpr UINT kOkText = 2031;
constexpr UINT kHelpPrompt = 5050, kEditHelp = 5055;
constexpr UINT kStatusTimer = 1;
constexpr UINT kHelpMessage = 0x83FF;
constexpr int kMargin = 4;

// Hooks given by the shell. Any of them may be null, so test a hook before calling it.
DbBrowserServices services{};
// The statement edit's own window procedure, saved by Open; DbSqlEditProc passes on to it what it
// does not handle itself.
WNDPROC editProc = nullptr;
// Smallest client area the layout works with, taken from the corner of the size marker control.
POINT minimumClient{0, 0};
// The text now in the status bar. WM_SETCURSOR arrives at every mouse move, and this spares
// setting the same text again.
UINT shownHelp = 0;
// A text shown for a moment stays until its timer ends it.
bool transientText = false;
// Set when the window closed itself at its start (no connection was made).
bool closedAtStart = false;

// Open hides the dialog's own buttons for these commands; the tool bar sends the same ids.
constexpr int kCommandButtons[] = {kDbbCmdSelect, kDbbCmdDisconnect, kDbbCmdExecute, kDbbCmdColumns,
                                   kDbbCmdPlan,   kDbbCmdCut,        kDbbCmdCopy,    kDbbCmdPaste};

struct ButtonHelp {
  int command;
  UINT text;
};
constexpr ButtonHelp kButtonHelp[] = {{kDbbCmdSelect, 5056}, {kDbbCmdExecute, 5057}, {kDbbCmdDisconnect, 5058},
                                      {kDbbCmdColumns, 5059}, {kDbbCmdPlan, 5060},   {kDbbCmdCut, 5061},
                                      {kDbbCmdCopy, 5062},    {kDbbCmdPaste, 5063}};

void SetStatus(HWND dialog, UINT text, UINT timer) {
  if (services.setStatusText) services.setStatusText(dialog, kDbbStatusBar, text, timer);
}

// Does nothing while a transient text stands, so that a mouse move does not wipe it out before its
// timer ends.
void ShowHelp(HWND dialog, UINT text) {
  if (text == shownHelp || transientText) return;
  shownHelp = text;
  SetStatus(dialog, text, 0);
}

// Gives the child's rectangle in client coordinates of the dialog, as MoveWindow needs them.
RECT ChildRect(HWND dialog, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(dialog, &a);
  ScreenToClient(dialog, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// A control that does not exist is passed over. Sizes below 0 become 0: with a third of 10 and a
// label height of 13, the list height in DbBrowserLayout would be 10 - 4 - 13 = -7.
void Place(HWND dialog, int id, int x, int y, int width, int height) {
  if (HWND w = GetDlgItem(dialog, id)) MoveWindow(w, x, y, std::max(width, 0), std::max(height, 0), TRUE);
}

// Ctrl+E, Ctrl+Enter and a right-button release execute the statement.
LRESULT DbSqlEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_CHAR delivers Ctrl+E as 5 and Ctrl+Enter as 10. Returning 0 keeps the edit from handling
  // the message itself.
  if ((message == WM_CHAR && (wParam == 5 || wParam == 10)) || message == WM_RBUTTONUP) {
    SendMessage(GetParent(edit), WM_COMMAND, kDbbCmdExecute, 0);
    return 0;
  }
  return CallWindowProc(editProc, edit, message, wParam, lParam);
}

// Puts the result table where the placeholder control was. The rectangle must be read before the
// placeholder is destroyed, and the table takes over its id so that GetDlgItem finds it later.
void ReplacePlaceholder(HWND dialog) {
  HWND place = GetDlgItem(dialog, kDbbResult);
  if (!place) return;
  RECT r = ChildRect(dialog, place);
  DestroyWindow(place);
  HFONT font = services.variablePitchFont ? services.variablePitchFont() : 0;
  DbBrowserCreateTable(dialog, kDbbResult, r.left, r.top, r.right - r.left, r.bottom - r.top, font);
}

void Open(HWND dialog) {
  // Set first, because DbBrowserLayout works on this window and WM_DESTROY clears it when the
  // start fails.
  dbBrowserWindow = dialog;
  DbBrowserState& b = DbBrowser();
  // The browser's state outlives the window. With a cursor left from before, neither a new handle
  // nor a choice of database is needed.
  if (!b.cursor) {
    if (!DbRecord(b.handle)) {
      WORD h = 0;
      if (!DbAllocHandle(&h)) {
        // Leaves the flag unset, so that DbShowBrowser reports the lack of resources.
        closedAtStart = false;
        DestroyWindow(dialog);
        return;
      }
      b.handle = h;
      DbRecord(h)->flags = kDbKept | kDbHeld;
    }
    if (!DbBrowserSelectDatabase(dialog)) {
      closedAtStart = true;
      DestroyWindow(dialog);
      return;
    }
  }
  DbBrowserSetTitle(dialog);
  if (services.registerModeless) services.registerModeless(dialog, TRUE);
  if (b.cursor) DbBrowserListTables(dialog);
  if (services.createToolBar) services.createToolBar(dialog, kDbbToolBar);
  ReplacePlaceholder(dialog);
  editProc = SetWindowProc(GetDlgItem(dialog, kDbbStatement), DbSqlEditProc);
  HWND marker = GetDlgItem(dialog, kDbbSizeMarker);
  RECT m = ChildRect(dialog, marker);
  // Must be set before the first DbBrowserLayout below, which uses it as the lower limit.
  minimumClient = POINT{m.left, m.top};
  ShowWindow(marker, SW_HIDE);
  if (services.createStatusBar) services.createStatusBar(dialog, kDbbStatusBar);
  shownHelp = kHelpPrompt;
  transientText = false;
  // Comes after the tool bar, table and status bar are created, since the layout moves only the
  // controls it finds.
  DbBrowserLayout();
  for (int id : kCommandButtons) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
}

void OnSetCursor(HWND dialog, HWND under) {
  UINT text = kHelpPrompt;
  if (under && under == GetDlgItem(dialog, kDbbStatement)) {
    text = kEditHelp;
  } else if (under && under == GetDlgItem(dialog, kDbbToolBar)) {
    // Asks the bar for its current button; an id that is not in the table leaves the general
    // prompt.
    int command = static_cast<int>(SendMessage(under, BBM_GETCURRENTID, 0, 0));
    for (const ButtonHelp& h : kButtonHelp)
      if (h.command == command) text = h.text;
  }
  ShowHelp(dialog, text);
}

void ToolBarNotice(HWND dialog, HWND bar, WORD code) {
  if (code == BBN_BEFOREPAINT) {
    if (services.customFont) SendMessage(bar, WM_SETFONT, reinterpret_cast<WPARAM>(services.customFont()), FALSE);
  } else if (code == BBN_COMMAND) {
    WPARAM command = static_cast<WPARAM>(SendMessage(bar, BBM_GETCURRENTID, 0, 0));
    // Sends the button's id back to the dialog, so that tool bar commands take the same path
    // through Command as all others.
    SendMessage(dialog, WM_COMMAND, command, 0);
  }
}

BOOL Command(HWND dialog, WPARAM id, LPARAM lParam) {
  // Notifications carry the control's handle in the low word of lParam and the code in the high
  // word.
  WORD code = HIWORD(static_cast<DWORD>(lParam));
  switch (id) {
    case IDCANCEL: DestroyWindow(dialog); return TRUE;
    case kDbbTables:
      if (code == LBN_SELCHANGE) DbBrowserListColumns(dialog);
      return TRUE;
    case kDbbCmdColumns: {
      // The shell's runModal hook is preferred; plain DialogBox serves when there is none.
      LPCSTR name = MAKEINTRESOURCE(kDbDetailsDialog);
      if (services.runModal) services.runModal(name, dialog, DLGFNBROWSEDATABASEDETAILS);
      else DialogBox(tarn::ProgramInstance(), name, dialog, DLGFNBROWSEDATABASEDETAILS);
      return TRUE;
    }
    case kDbbCmdSelect:
      // The table list is read anew only after a successful choice, but the title is set either
      // way.
      if (DbBrowserSelectDatabase(dialog)) DbBrowserListTables(dialog);
      DbBrowserSetTitle(dialog);
      return TRUE;
    case kDbbCmdExecute: DbBrowserExecute(dialog); return TRUE;
    case kDbbCmdPlan: {
      LPCSTR name = MAKEINTRESOURCE(kDbPlanDialog);
      if (services.runModal) services.runModal(name, dialog, DLGFNBROWSEDATABASEPLAN);
      else DialogBox(tarn::ProgramInstance(), name, dialog, DLGFNBROWSEDATABASEPLAN);
      return TRUE;
    }
    case kDbbCmdDisconnect: DbBrowserDisconnect(dialog); return TRUE;
    case kDbbToolBar:
      ToolBarNotice(dialog, static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))), code);
      return TRUE;
    case kDbbCmdCut: SendDlgItemMessage(dialog, kDbbStatement, WM_CUT, 0, 0); return TRUE;
    case kDbbCmdCopy: SendDlgItemMessage(dialog, kDbbStatement, WM_COPY, 0, 0); return TRUE;
    case kDbbCmdPaste: SendDlgItemMessage(dialog, kDbbStatement, WM_PASTE, 0, 0); return TRUE;
  }
  return FALSE;
}

}  // namespace

// Copies the structure, so the caller's own need not stay. Null clears all hooks.
void DbSetBrowserServices(const DbBrowserServices* s) { services = s ? *s : DbBrowserServices{}; }
const DbBrowserServices& DbBrowserEnv() { return services; }

HWND DbBrowserToolBar() { return dbBrowserWindow ? GetDlgItem(dbBrowserWindow, kDbbToolBar) : 0; }

// Keeps to one browser: an open one is brought to the top instead of creating a second.
void DbShowBrowser() {
  if (dbBrowserWindow && IsWindow(dbBrowserWindow)) {
    BringWindowToTop(dbBrowserWindow);
    return;
  }
  HWND owner = services.mainWindow ? services.mainWindow() : 0;
  if (owner == HWND(-1)) owner = 0;
  // Reset before CreateDialog, because Open sets it while that call is still running.
  closedAtStart = false;
  HWND browser =
      CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kDbBrowserDialog), owner, DLGFNBROWSEDATABASE);
  if (!browser) {
    // A connect the developer cancelled is no lack of resources.
    if (!closedAtStart) ErrBox(owner, kNoResources);
    return;
  }
  FrmKeepWindowOnScreen(browser);
  // Shown only after it has been moved onto the screen, so that it does not appear in one place
  // and jump to another.
  ShowWindow(browser, SW_SHOW);
}

void DbBrowserSetTitle(HWND dialog) {
  const DbBrowserState& b = DbBrowser();
  std::string title = b.cursor ? "Tarnwick - Browsing Database: " + b.database : "Tarnwick - No current database";
  SetWindowText(dialog, title.c_str());
}

void DbBrowserLayout() {
  HWND dialog = dbBrowserWindow;
  if (!dialog) return;
  RECT client{};
  GetClientRect(dialog, &client);
  // Below the minimum the controls keep their places and the window edge cuts them off.
  int cx = std::max<int>(client.right, minimumClient.x), cy = std::max<int>(client.bottom, minimumClient.y);
  int top = 0;
  if (HWND bar = GetDlgItem(dialog, kDbbToolBar)) {
    int height = services.toolBarHeight ? services.toolBarHeight(bar) : 0;
    MoveWindow(bar, 0, 0, cx, height, TRUE);
    ShowWindow(bar, SW_SHOW);
    top = height;
  }
  int bottom = cy;
  if (GetDlgItem(dialog, kDbbStatusBar)) {
    int height = GetSystemMetrics(SM_CYMENU) + 1;
    bottom = cy - height;
    Place(dialog, kDbbStatusBar, 0, bottom, cx, height);
    ShowWindow(GetDlgItem(dialog, kDbbStatusBar), SW_SHOW);
  }
  int room = bottom - top;
  // The lists get the upper third and the statement frame the rest. With a client height of 400, a
  // tool bar of 30 and a status bar of 20, room is 350 and third is 116; the frame then starts at
  // 30 + 116 + 4 = 150.
  int third = room / 3;
  HWND label = GetDlgItem(dialog, kDbbTablesLabel);
  RECT lr = label ? ChildRect(dialog, label) : RECT{};
  // Read from the label as it stands and passed back unchanged by Place, so repeated layouts do
  // not alter it.
  int labelHeight = lr.bottom - lr.top;
  int half = cx / 2;
  int listTop = top + kMargin + labelHeight;
  int listHeight = top + third - listTop;
  Place(dialog, kDbbTablesLabel, kMargin, top + kMargin, half - 2 * kMargin, labelHeight);
  Place(dialog, kDbbTables, kMargin, listTop, half - kMargin - kMargin / 2, listHeight);
  Place(dialog, kDbbColumnsLabel, half + kMargin / 2, top + kMargin, half - 2 * kMargin, labelHeight);
  Place(dialog, kDbbColumns, half + kMargin / 2, listTop, cx - half - kMargin - kMargin / 2, listHeight);
  int boxTop = top + third + kMargin, boxHeight = bottom - boxTop - kMargin;
  Place(dialog, kDbbGroup, kMargin, boxTop, cx - 2 * kMargin, boxHeight);
  // Inside the frame: below its caption, within its lines.
  int inner = boxTop + labelHeight + kMargin, innerLeft = 2 * kMargin, innerWidth = cx - 4 * kMargin;
  int editHeight = boxHeight / 3;
  Place(dialog, kDbbStatement, innerLeft, inner, innerWidth, editHeight);
  // With the frame at 150, 226 high, and a label of 13, the edit starts at 167 and is 75 high, so
  // the table starts at 246. It ends at 372, 4 above the frame's lower edge.
  int tableTop = inner + editHeight + kMargin;
  Place(dialog, kDbbResult, innerLeft, tableTop, innerWidth, boxTop + boxHeight - kMargin - tableTop);
}

// Runs the text of the statement edit: a select fills the result table, anything else is prepared
// and executed. It needs a connection and a statement that is not blank.
void DbBrowserExecute(HWND dialog) {
  DbBrowserState& b = DbBrowser();
  if (!b.cursor) {
    ErrMessageBox(dialog, kNotConnected, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  HWND edit = GetDlgItem(dialog, kDbbStatement);
  int length = GetWindowTextLength(edit);
  // One more than the length, for the terminating zero; the string is then cut to what was really
  // delivered.
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  GetWindowText(edit, text.data(), length + 1);
  text.resize(std::strlen(text.c_str()));
  size_t end = text.find_last_not_of(" \t\r\n");
  // Trailing blanks and line ends go first, so that the test for a semicolon sees the last real
  // character: "DELETE FROM T; " loses its blank, then its semicolon.
  text.resize(end == std::string::npos ? 0 : end + 1);
  if (text.empty()) {
    ErrMessageBox(dialog, kNoStatement, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (text.back() == ';') text.pop_back();
  tarn::WaitCursor wait;
  // SQL errors show the SQL error dialog on the way.
  if (DbIsSelectText(text.c_str())) {
    TevTblPopulate(GetDlgItem(dialog, kDbbResult), b.handle, text.c_str(), TBL_FillAll);
  } else if (SqlPrepare(b.handle, text.c_str()) && SqlExecute(b.handle)) {
    SetStatus(dialog, kOkText, kStatusTimer);
    shownHelp = kOkText;
    // Holds the OK text against ShowHelp until WM_TIMER clears the flag.
    transientText = true;
  }
  // Reached after a select as well as after other statements, whether they succeeded or not.
  DbApi().Commit(b.cursor);
}

BOOL DLGFNBROWSEDATABASE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Open(dialog); return TRUE;
    case WM_SIZE: DbBrowserLayout(); return TRUE;
    // FALSE lets the default handling go on and set the cursor shape.
    case WM_SETCURSOR: OnSetCursor(dialog, static_cast<HWND>(wParam)); return FALSE;
    case WM_COMMAND: return Command(dialog, wParam, lParam);
    case WM_TIMER:
      // Ends the timer at its first tick, then lets the help texts show again, beginning with the
      // general prompt.
      KillTimer(dialog, wParam);
      transientText = false;
      shownHelp = kHelpPrompt;
      SetStatus(dialog, kHelpPrompt, 0);
      return TRUE;
    case WM_ACTIVATEAPP:
      if (wParam && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNOACTIVATE);
      return TRUE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    // Close, cancel and a failed start all go through DestroyWindow, so the clean-up stands here
    // once.
    case WM_DESTROY:
      // Compared first, so that only the window on record clears the variable.
      if (dbBrowserWindow == dialog) dbBrowserWindow = 0;
      if (services.registerModeless) services.registerModeless(dialog, FALSE);
      return TRUE;
    case kHelpMessage:
      if (services.help) services.help(kDbBrowserDialog);
      return TRUE;
  }
  return FALSE;
}
