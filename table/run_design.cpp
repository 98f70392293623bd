// Design-mode notifications of item tables: a column's new width goes
// into its item's Width, in form units.
#include "model/grammar/data_kinds.h"
#include "model/outline_items.h"
#include "model/data_records.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "table/run_fetch.h"
#include "table/tbl_messages.h"
#include "windows/fonts.h"
#include "windows/windows.h"

namespace {

void WriteColumnWidth(HWND table, HWND column) {
  int pixels = static_cast<short>(static_cast<WORD>(SendMessage(column, TBL_GetColumnWidth, 0, 0)));
  POINT c{};
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(table, WM_GETFONT, 0, 0)), &c);
  LONG units = WndPixelsToUnits(pixels, FALSE, c.x, c.y);
  HITEM item = ItemOfWindowResolved(column);
  WORD outline = OutlOfWindow(column);
  if (!item) return;
  WORD list = 0;
  OutlItemSetAttr(outline, item, itype::ColumnWidth, DK_LIST, &list, sizeof list);
  LONG old = 0;
  BOOL had = OutlItemFindAttrRecord(outline, item, itype::ColumnWidth, DK_COORD, &old, sizeof old);
  if (!had || old != units) OutlItemSetAttr(outline, item, itype::ColumnWidth, DK_COORD, &units, sizeof units);
}

void DesignNotifyHook(HWND table, WORD code, int id) {
  TblDesignNotify(table, code, id);
  if (HWND parent = GetParent(table))
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)), MAKELPARAM(table, code));
}

}  // namespace

LRESULT TblDesignNotify(HWND table, WORD code, int id) {
  if (code != TBN_ColumnWidth || id < 0) return 0;
  if (HWND column = GetDlgItem(table, id)) WriteColumnWidth(table, column);
  return 0;
}

void TblInstallItemHooks(HWND table, BOOL run) {
  SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&TblDefaultFetch));
  if (!run && !SendMessage(table, TBL_GetHook, TBL_HookNotify, 0))
    SendMessage(table, TBL_SetHook, TBL_HookNotify, reinterpret_cast<LPARAM>(&DesignNotifyHook));
}
