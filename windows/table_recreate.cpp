// A live table window rebuilt from its item: a new creation record through
// message 1061, then everything the table's first creation gave it that
// went with its old instance and columns.
#include "model/data_records.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/global_memory.h"
#include "windows/table_routines.h"
#include "windows/tbl_messages.h"
#include "windows/design_hooks.h"
#include "windows/item_create.h"
#include "windows/item_geometry.h"
#include "windows/lib_startup.h"
#include "windows/run_hooks.h"
#include "windows/windows.h"

namespace {

bool IsQueryTable(WORD type) { return type == itype::VantorTableWindow || type == itype::VantorChildTable; }

BOOL Rebuild(WORD outline, HITEM item) {
  WORD type = ItemGetType(item);
  if (type != itype::TableWindow && type != itype::ChildTable && !IsQueryTable(type)) return FALSE;
  HWND window = ItemWindow(item);
  if (!window || !IsWindow(window)) return FALSE;
  BOOL run = WndIsRunMode(window);
  auto font = static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  HGLOBAL record = WndBuildTableRecord(outline, item, run);
  if (!record) return FALSE;
  auto* locked = static_cast<TblCreateRecord*>(GlobalLock(record));
  LRESULT made = SendMessage(window, TBL_Create, reinterpret_cast<WPARAM>(wndInstance), reinterpret_cast<LPARAM>(locked));
  // The table copied what the query put into the record.
  if (IsQueryTable(type) && WndGetRunHooks().qryFreeColumnBlocks) WndGetRunHooks().qryFreeColumnBlocks(locked);
  GlobalUnlock(record);
  GlobalFree(record);
  if (!made) return FALSE;
  // The new instance has no hooks and new column windows.
  WndTables().attachItemColumns(window, run);
  WndDesigner().attachTableHooks(window, run, !run && WndIsItemSelected(outline, item), WndGetItemType(window));
  if (IsQueryTable(type)) SendMessage(window, TBL_SetHook, TBL_HookFontChange, 0);
  WndCreateTableColumns(outline, item, window);
  ItemSetWindow(item, window);
  WndTables().installItemHooks(window, run);
  if (font) SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  InvalidateRect(window, nullptr, TRUE);
  if (!run && WndGetRunHooks().sampleTexts) WndGetRunHooks().sampleTexts(window);
  return TRUE;
}

}  // namespace

void ItemRecreateControlFont(WORD outline, HITEM item) {
  if (item) OutlCall(outline, Rebuild, outline, item);
}
