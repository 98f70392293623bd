// Engine services for the running application's item windows: the table
// callbacks that ask the application, window names and lookup by name,
// the per-window menu map, named menus, menu mnemonics, clearing and
// re-laying-out windows, counting live windows, and which language
// messages make sense for which item type.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

constexpr UINT TVM_CountRows = 0x2011;
constexpr UINT TVM_EndCellTab = 0x2018;
constexpr UINT TVM_VantorDoDetails = 0x2037;

// Table callbacks. The table layer installs them as hooks of its item
// tables in user mode, adding what only it can reach.
// The row count the table's TVM_CountRows actions return; -1 without one.
LONG RunTblCountRows(HWND table);
// The value the table's TVM_EndCellTab actions return for its context row
// (the language's row number); 0 without one.
LONG RunTblEndCellTab(HWND table, LONG contextRow);
BOOL RunTblNotify(HWND table, WORD code, LONG data, LRESULT* answer);
// Draws check-mark cell flags 0x20, 8 or 4 centred in rect; TRUE always.
BOOL RunTblPaintCheckCell(HWND table, HDC dc, WORD flags, const RECT* rect);
// The rectangle a bitmap of bw by bh takes centred in rect, shrunk to fit
// with its proportions kept.
RECT RunFitCentred(const RECT& rect, int bw, int bh);
void RunTblSendCode4(HWND table, LONG value);

// Window names.
int RunGetWindowName(HWND window, LPSTR buffer, int size);
struct RunFindByName {
  LPCSTR name;
  HWND found;
};
BOOL RunFindWindowByNameCallback(HWND window, LPARAM findByName);

// The OLE object a window shows.
void RunSetWindowOleObject(HWND window, DWORD object);
DWORD RunGetWindowObject(HWND window);

// Menus.
BOOL RunMenuHasMdiSysMenu(HMENU menu);
void RunWindowMapAdd(HWND window, DWORD key, WORD key2, DWORD value);
DWORD RunWindowMapLookup(HWND window, DWORD key, WORD key2);
void RunWindowMapFree(HWND window);
HITEM RunFindItemByText(HITEM reference);

// Query table windows.
struct RunContext;
// A copy of the item's record of that data kind (0 when it has none),
// freed by RunFreeGlobalCopy.
LPVOID RunCopyItemAttrData(WORD outline, HITEM item, BYTE kind);
void RunFreeGlobalCopy(LPVOID copy);
// The column count of the item's query column list.
WORD RunGetItemDataWord(WORD outline, HITEM item);
// The database, user and password texts of the window's query.
BOOL RunGetQueryColumnTexts(HWND window, LPSTR database, LPSTR user, LPSTR password);
BOOL RunIsRowHeaderColumn(HWND column);
// The current registers with the statement, hWndItem and hWndForm of the
// window and item.
void RunInitExecContext(HWND window, HITEM item, RunContext* record);
// Resets each detail table of a query table window; FALSE at the first
// failure and for windows that are no query tables.
BOOL RunVantorTblReset(HWND window);

// Design windows.
// A column dropped on a design table becomes a column item at that place
// (the table's column-position hook, installed by the second routine).
BOOL RunTblColumnDropped(HWND table, int position);
void RunTblSetColumnDropCallback(HWND table);
// After a change below the Dialog Box, Form Window or Tool Bar defaults,
// the design windows of that type take the etched or standard style.
void RunRefreshDesignClass(WORD outline, HITEM item);
void RunRefreshDesignWindow(HWND window);
// Selects the window in the designer when its item is among the marked.
void RunSelectIfMarked(HWND window);

// Other services.
// RunClearWindowContents and RunCountLiveTopWindows are in engine.h.
// Re-places a design window (and a form's children, in one batch) from
// its item.
void RunRelayoutWindow(HWND window);
WORD RunMapParamMode(WORD type);
BOOL RunMessageAppliesTo(WORD itemType, UINT message, BOOL vbx);
