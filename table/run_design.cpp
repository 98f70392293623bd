// Design-mode notifications of item tables: a column's new width goes
// into its item's Width, in form units; a moved column moves its item
// among the table's column items.
#include "model/change_notify.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_items.h"
#include "model/data_records.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "engine/run_window_services.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"
#include "table/run_sql.h"
#include "table/run_outline_services.h"
#include "windows/tbl_messages.h"
#include "windows/fonts.h"
#include "windows/windows.h"

namespace {

// Stores the column's pixel width in its item as form units, a conversion based on the table's
// font rather than the column's.
void WriteColumnWidth(HWND table, HWND column) {
  // The width is the low word of the answer, read as a signed 16-bit number.
  int pixels = static_cast<short>(static_cast<WORD>(SendMessage(column, TBL_GetColumnWidth, 0, 0)));
  POINT c{};
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(table, WM_GETFONT, 0, 0)), &c);
  LONG units = WndPixelsToUnits(pixels, FALSE, c.x, c.y);
  HITEM item = ItemOfWindowResolved(column);
  WORD outline = OutlOfWindow(column);
  if (!item) return;
  // The DK_LIST value is set to zero on every notification that finds an item, while the DK_COORD
  // value below is compared first and written only if it is absent or differs.
  WORD list = 0;
  OutlItemSetAttr(outline, item, itype::ColumnWidth, DK_LIST, &list, sizeof list);
  LONG old = 0;
  BOOL had = OutlItemFindAttrRecord(outline, item, itype::ColumnWidth, DK_COORD, &old, sizeof old);
  if (!had || old != units) OutlItemSetAttr(outline, item, itype::ColumnWidth, DK_COORD, &units, sizeof units);
}

// The item is brought up to date before the parent hears of the change, so a parent that reads it
// on WM_COMMAND finds the new width or place. The id travels as a 16-bit word.
void DesignNotifyHook(HWND table, WORD code, int id) {
  TblDesignNotify(table, code, id);
  if (HWND parent = GetParent(table))
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)), MAKELPARAM(table, code));
}

}  // namespace

LRESULT TblDesignNotify(HWND table, WORD code, int id) {
  // Column ids (0x8000 and up) arrive as negative shorts; -1 names none.
  if ((code != TBN_ColumnWidth && code != TBN_ColumnMoved) || id == -1) return 0;
  // The cast undoes the sign extension: an id of -32768 looks up control 0x8000, which is 32768.
  HWND column = GetDlgItem(table, static_cast<WORD>(id));
  if (!column) return 0;
  if (code == TBN_ColumnWidth) WriteColumnWidth(table, column);
  else TblMoveColumnItem(column);
  return 0;
}

namespace {

// The column item to follow: the last of `position` column items passed,
// not counting the moved one; 0 for the first place.
HITEM ItemToFollow(HITEM contents, HITEM item, int position) {
  // With items A B C D and A moving to position 2, A is passed uncounted, B and C use up the
  // count, and C is returned, giving B C A D. A position past the end gives the last other item.
  HITEM after = 0;
  for (HITEM c = ItemFirstRealChild(contents); c && position > 0; c = ItemNextRealSibling(c)) {
    if (c == item) continue;
    after = c;
    --position;
  }
  return after;
}

// Runs inside OutlCall for the given outline. contentsOut is written once the checks pass, even if
// the outline then refuses the move, so the caller uses it only after a true answer.
bool MoveItem(WORD outline, HITEM tableItem, HITEM item, int position, HITEM* contentsOut) {
  return OutlCall(outline, [&] {
    HITEM contents = ItemFindChildOfType(tableItem, itype::TableContents, FALSE);
    // The item must already be a direct child of the table's contents; a move only reorders
    // siblings.
    if (!contents || ItemGetType(contents) != itype::TableContents || ItemParent(item) != contents) return false;
    *contentsOut = contents;
    return OutlMoveItem(outline, ItemToFollow(contents, item, position), item) != FALSE;
  });
}

}  // namespace

// Returns FALSE without rebuilding anything when the table or either item is missing. Past that
// point every failure leads to the rebuild at the end, because the column window has already moved
// and the item has not.
BOOL TblMoveColumnItem(HWND column) {
  HWND table = GetParent(column);
  WORD outline = OutlOfWindow(column);
  HITEM tableItem = ItemOfWindowResolved(table);
  HITEM item = ItemOfWindowResolved(column);
  if (!table || !tableItem || !item) return FALSE;
  const TblOutlineServices& views = TblOutline();
  // The views are touched only when the column belongs to the application's own outline; in
  // another outline the item moves without them.
  bool own = outline == OutlApplicationIndex();
  bool moved = false;
  HITEM contents = 0;
  // The line edit has to end before the item moves. If it cannot, the position is not even asked
  // for and moved stays false.
  if (views.endLineEdit()) {
    int position = static_cast<short>(static_cast<WORD>(SendMessage(column, TBL_GetColumnPos, 0, 0)));
    if (own) views.beginViewUpdate();
    moved = MoveItem(outline, tableItem, item, position, &contents);
    if (own) {
      // The invalidation falls between the begin and end calls, and the caret is set only after
      // the update has ended. endViewUpdate runs whether or not the move succeeded, to balance
      // beginViewUpdate.
      if (moved) views.invalidateViewsFrom(contents);
      views.endViewUpdate(1);
      if (moved) views.setActiveViewCaret(item);
    }
    if (moved) OutlCall(outline, [&] { ItemNotifyChanged(0, item, 0xF00, FALSE); });
  }
  // The columns show the outline's order again.
  if (!moved) ItemRecreateControlFont(outline, tableItem);
  return moved;
}

namespace {

// The actions' row count; without one, the rows of the result set the
// table was filled from; -1 when neither knows.
LONG CountRowsHook(HWND table) {
  LONG count = RunTblCountRows(table);
  if (count >= 0) return count;
  WORD h = TblGetSqlHandle(table);
  LONG rows = 0;
  return h && TblSql().isValidHandle(h) && TblSql().resultSetCount(h, &rows) ? rows : -1;
}

// Nonzero keeps the edit going (the actions moved the focus themselves).
BOOL EndCellTabHook(HWND table) { return RunTblEndCellTab(table, TevTblQueryContext(table)) != 0; }

BOOL EditMarkHook(HWND table, HDC dc, short, WORD flags, RECT* rect) {
  return RunTblPaintCheckCell(table, dc, flags, rect);
}

}  // namespace

void TblInstallItemHooks(HWND table, BOOL run) {
  SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&TblDefaultFetch));
  if (run) {
    SendMessage(table, TBL_SetHook, TBL_HookRowCount, reinterpret_cast<LPARAM>(&CountRowsHook));
    SendMessage(table, TBL_SetHook, TBL_HookEndCellTab, reinterpret_cast<LPARAM>(&EndCellTabHook));
    SendMessage(table, TBL_SetHook, TBL_HookRowHeader, reinterpret_cast<LPARAM>(&EditMarkHook));
  }
  if (!run && !SendMessage(table, TBL_GetHook, TBL_HookNotify, 0))
    SendMessage(table, TBL_SetHook, TBL_HookNotify, reinterpret_cast<LPARAM>(&DesignNotifyHook));
}
