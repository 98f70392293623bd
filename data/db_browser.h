// The database browser: a modeless tool window that connects to a
// database on an SQL handle of its own, lists its tables and the columns of
// the selected one, runs a statement into a result table and shows plans
// and column details. Its handle is kept across a run's end.
#pragma once

#include <string>

#include "platform/user/dialogs.h"

// Dialogs and controls.
constexpr int kDbBrowserDialog = 42, kDbSelectDialog = 48, kDbDetailsDialog = 47, kDbPlanDialog = 39;
enum DbBrowserControl : int {
  kDbbTables = 4201,
  kDbbColumns = 4202,
  kDbbCmdColumns = 4203,
  kDbbStatement = 4204,
  kDbbCmdSelect = 4205,
  kDbbCmdExecute = 4206,
  kDbbCmdPlan = 4207,
  kDbbCmdDisconnect = 4209,
  kDbbToolBar = 4210,
  kDbbResult = 4211,
  kDbbSizeMarker = 4212,
  kDbbStatusBar = 4213,
  kDbbGroup = 4214,
  kDbbColumnsLabel = 4215,
  kDbbCmdCut = 4216,
  kDbbCmdCopy = 4217,
  kDbbCmdPaste = 4218,
  kDbbTablesLabel = 4219,
  kDbbDatabaseEdit = 4802,
  kDbbUserEdit = 4803,
  kDbbPasswordEdit = 4804,
  kDbbDetailsTable = 4701,
  kDbbPlanEdit = 3901,
};

// What the browser asks of the environment around it; the shell installs
// its own at start-up. Without them the browser has no tool bar or status
// bar, runs dialogs with DialogBox and keeps no profile keys.
struct DbBrowserServices {
  HWND (*mainWindow)();
  void (*registerModeless)(HWND dialog, BOOL add);
  int (*runModal)(LPCSTR dialogTemplate, HWND owner, DLGPROC proc);
  // The tool bar of the browser's button set as a child with that id.
  HWND (*createToolBar)(HWND parent, int id);
  int (*toolBarHeight)(HWND bar);
  HFONT (*customFont)();
  HFONT (*variablePitchFont)();
  BOOL (*createStatusBar)(HWND parent, int id);
  // A string as the control's text; with a timer id, for a moment.
  void (*setStatusText)(HWND window, int id, UINT stringId, UINT timerId);
  // The program's WIN.INI section by key string id.
  int (*getProfileString)(UINT keyId, LPSTR out, int size);
  void (*writeProfileString)(UINT keyId, LPCSTR text);
  void (*help)(int context);
};
// The table is copied; null restores the defaults.
void DbSetBrowserServices(const DbBrowserServices* services);

// Opens the browser, or brings the open one to the top.
void DbShowBrowser();
// The open browser's tool bar, 0 when none; the layout after the bar
// changed.
HWND DbBrowserToolBar();
void DbBrowserLayout();
// The open browser, 0 when none.
extern HWND dbBrowserWindow;

BOOL DLGFNBROWSEDATABASE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGFNSELECTDATABASE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGFNBROWSEDATABASEDETAILS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGFNBROWSEDATABASEPLAN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The result tables' row fetch (hook slot 9).
int DbBrowserFetchRow(int controlId, HWND table, LONG row);

// The browser's connection, kept while the program runs.
struct DbBrowserState {
  WORD handle = 0;   // its SQL handle, 0 before the first opening
  WORD cursor = 0;   // the client's cursor, 0 when not connected
  BOOL connected = FALSE;  // set by the connect dialog
  std::string database, user;
  std::string selectedTable;
};
DbBrowserState& DbBrowser();
// Disconnects and forgets the handle (the program's end).
void DbBrowserShutdown();

// A name as a delimited identifier: in double quotes, a quote doubled.
std::string DbQuoteIdentifier(const std::string& name);
// A row of the tables list, "creator.table" or "table", split into its
// creator (the user's when none is written) and table.
void DbSplitTableName(const std::string& row, const std::string& user, std::string* creator, std::string* table);
// The catalog commands for a table's column names and for its details.
std::string DbColumnNamesCommand(const std::string& creator, const std::string& table);
std::string DbColumnDetailsCommand(const std::string& creator, const std::string& table);
// The tables list's row for a table of a creator.
std::string DbTableRowText(const std::string& creator, const std::string& table, const std::string& user);

// The steps of the window, also run by its commands.
void DbBrowserListTables(HWND dialog);
void DbBrowserListColumns(HWND dialog);
void DbBrowserSetTitle(HWND dialog);
// The connect dialog; TRUE when it connected.
BOOL DbBrowserSelectDatabase(HWND owner);
// Connects the browser; shows why not and answers FALSE when refused.
BOOL DbBrowserConnect(HWND owner, LPCSTR database, LPCSTR user, LPCSTR password);
void DbBrowserDisconnect(HWND dialog);
// Runs the statement of the edit: a query fills the result table.
void DbBrowserExecute(HWND dialog);
// A result table (child table class) in that rectangle.
HWND DbBrowserCreateTable(HWND parent, int id, int x, int y, int width, int height, HFONT font);

// The services in use, for the browser's files.
const DbBrowserServices& DbBrowserEnv();
