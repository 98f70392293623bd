/*
 * Turns a table item of the outline into the global memory block a table window is created from:
 * one record, its column descriptors and their title texts, laid end to end. Build sizes the
 * block, fills in the table's settings and then the columns. An ordinary table's columns come from
 * its contents items, placed by compiled id; a query table's are written by an installed hook. The
 * caller owns the returned handle and must free it; 0 means there is no record.
 */
#include <cstring>
#include <vector>

#include "model/data_records.h"
#include "model/item_flags.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "windows/tbl_create.h"
#include "platform/kernel/bytes.h"
#include "windows/item_attrs.h"
#include "windows/item_geometry.h"
#include "windows/lib_startup.h"
#include "windows/run_hooks.h"
#include "windows/windows.h"

namespace {

constexpr int kTitleSlot = 255;

// The numbers are COL_ flags, with 0x10000 being COL_FixedHeight in the high word. Editable counts
// only for a column that is also visible. A visible, editable column with Justify 2 and none of
// the formats below gives 0x10083.
DWORD ColumnFlags(HITEM column) {
  DWORD flags = 0x10000;
  if (WndAttrYes(column, itype::ChildVisible) || ItemIsFlag02(column)) {
    flags |= 0x00001;
    if (WndAttrYes(column, itype::Editable)) flags |= 0x00002;
  }
  switch (WndAttrChoice(column, itype::Format)) {
    case 5: flags |= 0x00010; break;
    case 9: flags |= 0x00400; break;
    case 8: flags |= 0x00800; break;
    default: break;
  }
  switch (WndAttrChoice(column, itype::Justify)) {
    case 1: flags |= 0x00100; break;
    case 2: flags |= 0x00080; break;
    default: break;
  }
  return flags;
}

bool IsQueryTable(WORD type) { return type == itype::VantorTableWindow || type == itype::VantorChildTable; }

// A table of a class definition shown while the class editor is on one
// of its columns.
bool IsClassColumn(HITEM item) {
  if (!ItemIsFlag02(item)) return false;
  auto current = WndGetRunHooks().clsEditorCurrentClass;
  HITEM shown = current ? current() : 0;
  return shown && ItemGetType(shown) == itype::ClassTableColumn;
}

// The columns a query table's stored settings describe, and one more.
// The count is the list's third word.
WORD QueryColumnCount(HITEM item) {
  // Zeroed first, so that the count is 1 if nothing is read into it; a third word of 3 gives 4.
  BYTE head[6] = {};
  ItemGetAttr(item, DK_VANTORCOLUMNINFO, head, sizeof head);
  return static_cast<WORD>(tarn::get16(head + 4) + 1);
}

// Descriptors are filled by place while the titles keep outline order: with places {2, 0, 1} the
// first column fills desc[2], whose title points at slot 0.
void FillColumns(const std::vector<HITEM>& columns, TblColumnDescriptor* desc, char* titles) {
  POINT sys = wndSys.charSize.x ? wndSys.charSize : POINT{8, 16};
  std::vector<WORD> place = WndPlaceTableColumns(columns);
  for (size_t i = 0; i < columns.size(); ++i) {
    HITEM c = columns[i];
    TblColumnDescriptor& d = desc[place[i]];
    LONG width = 0;
    if (WndAttrCoord(c, itype::ColumnWidth, &width)) d.width = static_cast<WORD>(WndUnitsToPixels(sys.x, sys.y, FALSE, width));
    else d.width = static_cast<WORD>(12 * sys.x);
    d.maxLength = static_cast<WORD>(WndItemMaxDataLength(c, 100));
    d.flags = ColumnFlags(c);
    char* slot = titles + i * kTitleSlot;
    WndAttrText(c, itype::ColumnTitle, slot, kTitleSlot);
    d.title = slot;
  }
}

HGLOBAL Build(WORD outline, HITEM item, BOOL run) {
  WORD type = ItemGetType(item);
  bool query = IsQueryTable(type);
  std::vector<HITEM> columns;
  if (!query) columns = WndTableColumnItems(item);
  WORD n = query ? QueryColumnCount(item) : static_cast<WORD>(columns.size());
  // There is one descriptor more than there are columns, so even an empty table has one: n = 3
  // takes the record, four descriptors and 3 * 255 = 765 title bytes.
  DWORD size = sizeof(TblCreateRecord) + (n + 1u) * sizeof(TblColumnDescriptor) + n * static_cast<DWORD>(kTitleSlot);
  HGLOBAL block = MemGlobalAlloc(GHND, size);
  if (!block) return 0;
  BYTE* base = static_cast<BYTE*>(GlobalLock(block));
  auto* rec = new (base) TblCreateRecord{};
  auto* desc = reinterpret_cast<TblColumnDescriptor*>(base + sizeof(TblCreateRecord));
  for (WORD i = 0; i <= n; ++i) new (&desc[i]) TblColumnDescriptor{};
  char* titles = reinterpret_cast<char*>(desc + n + 1);

  rec->columnCount = n;
  HITEM mem = ItemFindChildOfType(item, itype::TableMemSettings, FALSE);
  if (!run) {
    rec->rowSetSize = 10;
  } else {
    int rows = mem ? WndAttrNumber(mem, itype::TableMemSize, 0) : 0;
    // A size of 0 is passed on as 0, and other values are raised to at least 78: 50 becomes 78,
    // 200 stays.
    if (rows && rows < 78) rows = 78;
    rec->rowSetSize = static_cast<WORD>(rows);
  }
  switch (WndAttrChoice(item, itype::TableView)) {
    case 2: rec->viewKind = 4; break;
    // Only a query table without a browse bar gets TBL_ViewField (3); the others get TBL_ViewForm
    // (2).
    case 1: rec->viewKind = (query && !WndAttrYes(item, itype::BrowseBar)) ? 3 : 2; break;
    default: rec->viewKind = 1; break;
  }
  BOOL included = ItemIsIncluded(item);
  BYTE flags = 0;
  if (run || (!included && !query)) flags |= 0x02 | 0x04;
  if (run) flags |= 0x08;
  if (!run || (mem && WndAttrYes(mem, itype::TableMemDiscard))) flags |= 0x10;
  if (!run && !query) flags |= 0x20;
  if (!run && !included && !query && !IsClassColumn(item)) flags |= 0x40;
  if (!run && WndGetDesignPrefs().designScrollBars) flags |= 0x80;
  // 0xE100 adds TCR_EditRightButton, TCR_OnlyDiscardable, TCR_HScrollByCols and TCR_GrayedHeaders
  // in both modes, so a running table with TableMemDiscard set ends as 0xE11E.
  rec->flagsA = static_cast<WORD>(flags | 0xE100);
  rec->flagsB = 0x18;
  rec->rowHeaderFlags = 9;
  rec->rowHeaderWidth = static_cast<WORD>(GetSystemMetrics(SM_CXHTHUMB));
  rec->rowHeaderColumn = 0xFFFF;
  rec->globalAlloc = MemGlobalAlloc;
  rec->globalReAlloc = [](HGLOBAL h, DWORD size, UINT flags) { return MemGlobalReAlloc(h, size, flags); };
  rec->columns = desc;

  if (query) {
    // The query describes its own columns; a query that cannot leaves the
    // table without a record.
    auto describe = WndGetRunHooks().qryBuildTableRecord;
    if (!describe || !describe(outline, item, rec, titles)) {
      GlobalUnlock(block);
      GlobalFree(block);
      return 0;
    }
  } else {
    FillColumns(columns, desc, titles);
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace

std::vector<HITEM> WndTableColumnItems(HITEM table) {
  HITEM contents = ItemFindChildOfType(table, itype::TableContents, FALSE);
  std::vector<HITEM> columns;
  for (HITEM c = contents ? ItemFirstRealChild(contents) : 0; c; c = ItemNextRealSibling(c))
    if (ItemGetType(c) == itype::TableColumn) columns.push_back(c);
  return columns;
}

// The result holds each descriptor number below n exactly once. With three columns whose ids are
// 2, 2 and unset, the first takes 2, the second finds it used, and the second pass hands out 0 and
// 1, giving {2, 0, 1}.
std::vector<WORD> WndPlaceTableColumns(const std::vector<HITEM>& columns) {
  WORD n = static_cast<WORD>(columns.size());
  // A compiled column id places its column; an id past the descriptors (a
  // damaged or foreign file) or one taken already leaves the column to the
  // free descriptors, in outline order, once the placed ones are known.
  std::vector<bool> used(n + 1u, false);
  std::vector<WORD> place(n, 0xFFFF);
  for (WORD i = 0; i < n; ++i) {
    // The mask drops the high bits of a column id, so 0x8002 asks for place 2.
    WORD id = static_cast<WORD>(ItemGetDlgItem(columns[i]) & 0x0FFF);
    if (ItemHasAttrRecord(columns[i], DK_DLGITEM) && id < n && !used[id]) place[i] = id, used[id] = true;
  }
  WORD next = 0;
  for (WORD i = 0; i < n; ++i) {
    if (place[i] != 0xFFFF) continue;
    while (next < n && used[next]) ++next;
    place[i] = next;
    used[next] = true;
  }
  return place;
}

HGLOBAL WndBuildTableRecord(WORD outline, HITEM item, BOOL run) {
  return OutlCall(outline, [outline](HITEM i, BOOL r) { return Build(outline, i, r); }, item, run);
}
