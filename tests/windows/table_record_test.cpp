// What the table creation record takes from the designer's preferences,
// the class editor and a query table's stored query.
#include "tests/windows/app_fixture.h"

#include <cstring>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_create.h"
#include "model/item_flags.h"
#include "platform/kernel/global_memory.h"
#include "table/tbl_instance.h"
#include "windows/item_create.h"
#include "windows/item_geometry.h"
#include "windows/containers.h"
#include "windows/window_identity.h"
#include "windows/run_hooks.h"

namespace wintest {
namespace {

using TableRecord = AppWindowsTest;

WndDesignPrefs prefs{};
HITEM currentClass = 0;
int describeCalls = 0;
BOOL describeAnswer = TRUE;

void Prefs(WndDesignPrefs* out) { *out = prefs; }
HITEM CurrentClass() { return currentClass; }
BOOL Describe(WORD, HITEM, TblCreateRecord* record, char* titles) {
  ++describeCalls;
  auto* desc = const_cast<TblColumnDescriptor*>(record->columns);
  std::strcpy(titles, "ROWID");
  desc[0].title = titles;
  desc[0].width = 33;
  return describeAnswer;
}

HGLOBAL Record(WORD outline, HITEM item, BOOL run, WORD* flags) {
  HGLOBAL h = WndBuildTableRecord(outline, item, run);
  if (h) {
    *flags = static_cast<const TblCreateRecord*>(GlobalLock(h))->flagsA & 0xFF;
    GlobalUnlock(h);
  }
  return h;
}

// The design scroll bars preference reaches the record and the form flags.
TEST_F(TableRecord, DesignScrollBarsFollowThePreference) {
  Open("tests/windows/apps/styles.apt");
  HITEM table = Find("Table Window:", "tblOrders");
  HITEM form = Find("Form Window:", "frmPlain");
  WndRunHooks hooks = WndGetRunHooks();
  hooks.designPrefs = Prefs;
  WndSetRunHooks(&hooks);
  for (BOOL shown : {TRUE, FALSE}) {
    SCOPED_TRACE(shown);
    prefs = WndDesignPrefs{TRUE, TRUE, shown, 12, 10};
    WORD flags = 0;
    HGLOBAL h = Record(outline_, table, FALSE, &flags);
    ASSERT_TRUE(h);
    GlobalFree(h);
    EXPECT_EQ(shown ? 0x80 : 0, flags & 0x80);
    h = Record(outline_, table, TRUE, &flags);
    GlobalFree(h);
    EXPECT_EQ(0, flags & 0x80) << "user mode";
    HWND w = Build(form, FALSE);
    ASSERT_TRUE(w);
    EXPECT_TRUE(WndFormHasFlag(w, WND_FF_GRID));
    EXPECT_TRUE(WndFormHasFlag(w, WND_FF_SNAP));
    EXPECT_EQ(!shown, WndFormHasFlag(w, WND_FF_NO_DESIGN_SCROLL));
    POINT grid{};
    WndGetGridSize(w, &grid);
    EXPECT_EQ(12, grid.x);
    EXPECT_EQ(10, grid.y);
    DestroyWindow(w);
  }
}

// A table of a class definition loses column selection (0x40) only while
// the class editor is on a class table column.
TEST_F(TableRecord, AClassTableShownOnItsColumnKeepsItsColumnsFixed) {
  Open("tests/windows/apps/styles.apt");
  HITEM table = Find("Table Window:", "tblOrders");
  ItemSetFlag02Tree(table, TRUE, FALSE);
  WndRunHooks hooks = WndGetRunHooks();
  hooks.clsEditorCurrentClass = CurrentClass;
  WndSetRunHooks(&hooks);
  HITEM column = ItemInsertAtPosition2(table, 0, itype::ClassTableColumn);
  ASSERT_NE(column, 0u);
  const struct {
    HITEM shown;
    WORD bit;
  } cases[] = {{0, 0x40}, {table, 0x40}, {column, 0}};
  for (const auto& c : cases) {
    currentClass = c.shown;
    WORD flags = 0;
    HGLOBAL h = Record(outline_, table, FALSE, &flags);
    ASSERT_TRUE(h);
    GlobalFree(h);
    EXPECT_EQ(c.bit, flags & 0x40);
  }
  currentClass = 0;
}

// A query table's columns come from its stored settings and its query;
// without a query that can describe them the table is not made.
TEST_F(TableRecord, AQueryTableIsDescribedByItsQuery) {
  Open("tests/windows/apps/query_table.apt");
  HITEM query = Find("Vantor Table Window:", "qryOrders");
  ASSERT_NE(query, 0u);
  // The column count is the list's third word.
  BYTE stored[6] = {0, 0, 0, 0, 2, 0};
  ASSERT_TRUE(ItemStoreAttr(query, DK_VANTORCOLUMNINFO, stored, sizeof stored));
  WORD flags = 0;
  EXPECT_EQ(0, WndBuildTableRecord(outline_, query, FALSE)) << "no query service";

  WndRunHooks hooks = WndGetRunHooks();
  hooks.qryBuildTableRecord = Describe;
  WndSetRunHooks(&hooks);
  describeCalls = 0;
  describeAnswer = TRUE;
  HGLOBAL h = Record(outline_, query, FALSE, &flags);
  ASSERT_TRUE(h);
  auto* r = static_cast<const TblCreateRecord*>(GlobalLock(h));
  EXPECT_EQ(3, r->columnCount);
  EXPECT_STREQ("ROWID", r->columns[0].title);
  EXPECT_EQ(33, r->columns[0].width);
  GlobalUnlock(h);
  GlobalFree(h);
  EXPECT_EQ(1, describeCalls);
  // Neither column changes (0x02, 0x04) nor selection (0x20, 0x40) in design.
  EXPECT_EQ(0, flags & (0x02 | 0x04 | 0x20 | 0x40));

  HWND table = Build(query, FALSE);
  ASSERT_TRUE(table) << "made as a table window from the query's record";
  EXPECT_EQ("Tarn:Table", Class(table));
  DestroyWindow(table);

  describeAnswer = FALSE;
  EXPECT_EQ(0, WndBuildTableRecord(outline_, query, FALSE));
  EXPECT_EQ(0, Build(query, FALSE)) << "creation fails with the record";
}

}  // namespace
}  // namespace wintest
