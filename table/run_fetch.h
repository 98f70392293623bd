// What an item table does in the running application: its default row
// fetch offers each row to the application's actions first, then fetches
// it from the SQL handle the table was filled from; and in design mode
// column widths and moves go back to the outline.
#pragma once

#include "platform/user/user.h"
#include "table/tbl_hook_passes.h"

struct WndCreateParams;

// Language messages of the row fetch.
constexpr UINT TVM_FetchRow = 0x2007;
constexpr UINT TVM_FetchRowDone = 0x202D;

// The fetch callback of every item table (hook slot 9).
int TblDefaultFetch(int controlId, HWND table, LONG row);
// While one lives, a fill of the table fetches its rows: the offers above
// are looked up once for it, not for each row, and so is what the table's
// pre-hook leaves alone.
class TblFillOffersScope {
 public:
  explicit TblFillOffersScope(HWND table);
  ~TblFillOffersScope();
  TblFillOffersScope(const TblFillOffersScope&) = delete;
  TblFillOffersScope& operator=(const TblFillOffersScope&) = delete;

 private:
  void* outer_;
  TblFillPassesScope passes_;
};
// The window layer's window query (message 0x2040) of a table: wParam the
// kind (1 type bits, 2 name, 3 child by name), lParam the query's record.
constexpr UINT kTblWindowQueryMessage = 0x2040;
BOOL TblWindowQuery(HWND table, WPARAM kind, LPARAM record);
// Design-mode owner notifications: 1804 column width, 1805 column moved.
LRESULT TblDesignNotify(HWND table, WORD code, int id);
// A column moved in design mode: its item follows among the table's column
// items; when the outline refuses (or a line edit cannot end) the table is
// rebuilt from its item. TRUE when the item moved.
BOOL TblMoveColumnItem(HWND column);
// Gives a table made from an item, and its columns, the window layer's
// property blocks and the host's creation handling, so that the engine
// finds their items, actions and variables; the blocks go with the
// windows. FALSE (the table destroyed) when the host refuses it.
BOOL TblAttachItemWindow(HWND table, const WndCreateParams* params);
// The part of it that a table rebuilt from its record (message 1061) needs
// again: its columns' property blocks and the hooks that free them.
void TblAttachItemColumns(HWND table, BOOL run);
// Installs the hooks of a table made from an item (run: user mode).
void TblInstallItemHooks(HWND table, BOOL run);
