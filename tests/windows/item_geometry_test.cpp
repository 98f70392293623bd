// Styles, rectangles and table creation records computed from items.
#include "tests/windows/app_fixture.h"

#include <algorithm>

#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/type_info.h"
#include "platform/kernel/global_memory.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "windows/item_geometry.h"

namespace wintest {
namespace {

using ItemGeometry = AppWindowsTest;

// Each case is a pair of bit masks, so style bits named in neither set nor clear go unchecked. A
// zero in clear or exSet demands nothing.
struct StyleCase {
  const char* label;
  const char* name;
  DWORD set;    // bits the item asks for
  DWORD clear;  // bits it must not have
  DWORD exSet;
};
// Some rows need clear to tell neighbouring kinds apart. CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3, so a drop-down list would pass the set mask of either combo box; clearing 2
// for cmbSimple and 1 for cmbEdit rules it out. Likewise WS_CAPTION is WS_BORDER with WS_DLGFRAME,
// so frmPlain must have a border but no caption.
const StyleCase kStyles[] = {
    {"Form Window:", "frmPlain", WS_MAXIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZE | WS_BORDER, WS_MINIMIZEBOX | WS_SYSMENU | WS_DLGFRAME, 0},
    {"Multiline Field:", "mlNotes", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | WS_HSCROLL, WS_BORDER, 0},
    {"Combo Box:", "cmbSimple", CBS_SIMPLE | CBS_SORT, 2, 0},
    {"Combo Box:", "cmbEdit", CBS_DROPDOWN, 1, 0},
    {"List Box:", "lbMany", LBS_MULTIPLESEL | LBS_SORT | WS_VSCROLL | LBS_NOTIFY, 0, 0},
    {"Option Button:", "obCheck", 0x0002 | WS_GROUP | WS_TABSTOP, 0x0004, 0},
    {"Option Button:", "obRadio", 0x0004, WS_GROUP, 0},
    // The developer's style cannot make a custom control visible or bordered.
    {"Custom Control:", "ccOwn", WS_CHILD | 0x0005, WS_VISIBLE | WS_BORDER, 0},
    {"Group Box:", "Frame of things", BS_GROUPBOX, 0, WS_EX_TRANSPARENT},
};

TEST_F(ItemGeometry, StylesFollowTheAttributes) {
  Open("tests/windows/apps/styles.apt");
  POINT cs{7, 16};
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.name);
    HITEM item = Find(c.label, c.name);
    // A failed ASSERT returns from the whole test, so one item that cannot be found also keeps the
    // later rows from running.
    ASSERT_NE(item, 0u);
    WndGeometry g;
    WndGetItemGeometry(outline_, item, FALSE, &g, &cs);
    // Comparing with c.set rather than with zero requires all the listed bits, not just one of
    // them.
    EXPECT_EQ(c.set, g.style & c.set);
    EXPECT_EQ(0u, g.style & c.clear);
    EXPECT_EQ(c.exSet, g.exStyle & c.exSet);
  }
}

TEST_F(ItemGeometry, ACustomControlWhoseLibraryIsMissingGetsTheDefaultClass) {
  Open("tests/windows/apps/styles.apt");
  char name[64];
  EXPECT_GT(WndGetCreateClassName(outline_, Find("Custom Control:", "ccOwn"), FALSE, name), 0);
  EXPECT_STREQ("Tarn:DefaultCustControl", name);
  HWND form = Build(Find("Form Window:", "frmPlain"), TRUE);
  ASSERT_TRUE(form);
  // Counts direct children only; each comparison adds 0 or 1, so the form must hold exactly one
  // control of the fallback class.
  int found = 0;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) found += Class(c) == "Tarn:DefaultCustControl";
  EXPECT_EQ(1, found);
}

// The pointer holds only while the block is locked. The caller keeps the handle and must unlock
// and then free it.
const TblCreateRecord* Lock(HGLOBAL h) { return static_cast<const TblCreateRecord*>(GlobalLock(h)); }

TEST_F(ItemGeometry, TheTableCreationRecordInBothModes) {
  Open("tests/windows/apps/styles.apt");
  HITEM table = Find("Table Window:", "tblOrders");
  ASSERT_NE(table, 0u);
  struct ModeCase {
    BOOL run;
    WORD rows;
    WORD flags;
  };
  // Only 0x06 is common to both modes. With the fixed 0xE100 added below, flagsA comes to 0xE1F6
  // in design mode and 0xE10E in user mode.
  for (const ModeCase& m : {ModeCase{FALSE, 10, 0x80 | 0x10 | 0x20 | 0x40 | 0x06}, ModeCase{TRUE, 78, 0x08 | 0x06}}) {
    SCOPED_TRACE(m.run ? "user mode" : "design mode");
    HGLOBAL h = WndBuildTableRecord(outline_, table, m.run);
    ASSERT_TRUE(h);
    const TblCreateRecord* r = Lock(h);
    EXPECT_EQ(3, r->columnCount);
    EXPECT_EQ(m.rows, r->rowSetSize);
    EXPECT_EQ(1, r->viewKind);
    EXPECT_EQ(0xE100 | m.flags, r->flagsA);
    EXPECT_EQ(0x18, r->flagsB);
    EXPECT_EQ(70, r->columns[0].width);
    // Twelve average character widths of 7 pixels, 84 in all.
    EXPECT_EQ(12 * 7, r->columns[1].width);
    // Column flags are compared whole, unlike the masked styles above, so one extra bit fails the
    // test. The first two come to 0x10081 and 0x10103.
    EXPECT_EQ(0x10001u | 0x80, r->columns[0].flags);
    EXPECT_EQ(0x10003u | 0x100, r->columns[1].flags);
    EXPECT_EQ(0x10000u, r->columns[2].flags);
    EXPECT_EQ(100, r->columns[0].maxLength);
    EXPECT_EQ(40, r->columns[1].maxLength);
    EXPECT_STREQ("Name", r->columns[1].title);
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

// Without stored ids the test above finds Name in column 1; here its stored id of 0 moves it to
// the front.
TEST_F(ItemGeometry, ColumnIdsPastTheDescriptorsArePlacedInOrder) {
  Open("tests/windows/apps/styles.apt");
  HITEM table = Find("Table Window:", "tblOrders");
  const char* names[] = {"colId", "colName", "colHidden"};
  const WORD ids[] = {0x0FFF, 0, 2};
  for (int i = 0; i < 3; ++i) {
    WORD id = ids[i];
    // The ids have to be in the items before the record is built, since the expected places follow
    // from them.
    ASSERT_TRUE(ItemStoreAttr(Find("Column:", names[i]), DK_DLGITEM, &id, 2));
  }
  HGLOBAL h = WndBuildTableRecord(outline_, table, TRUE);
  ASSERT_TRUE(h);
  const TblCreateRecord* r = Lock(h);
  // colName keeps descriptor 0 and colHidden 2; colId's id lies past them
  // and takes the first free one.
  EXPECT_STREQ("Name", r->columns[0].title);
  EXPECT_STREQ("Id", r->columns[1].title);
  EXPECT_STREQ("Hidden", r->columns[2].title);
  // An empty fourth entry shows that colId filled the gap at 1 and was not appended after the
  // others.
  EXPECT_EQ(nullptr, r->columns[3].title);
  GlobalUnlock(h);
  GlobalFree(h);

  // The table window is made from the record, its columns recorded in the items.
  HWND w = Build(table, TRUE);
  ASSERT_TRUE(w);
  EXPECT_EQ(3, SendMessage(w, TBL_GetColumnCount, 0, 0));
  // The window keeps the record's order: index 1 is colId and index 0 colName, and each item must
  // hold the window of its own column.
  EXPECT_EQ(static_cast<HWND>(SendMessage(w, TBL_GetColumnWindow, 1, 0)), ItemWindow(Find("Column:", "colId")));
  EXPECT_EQ(static_cast<HWND>(SendMessage(w, TBL_GetColumnWindow, 0, 0)), ItemWindow(Find("Column:", "colName")));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(ItemGeometry, MdiWindowsMakeTheChildrenOfTheirMode) {
  Open("tests/windows/apps/styles.apt");
  HITEM mdi = Find("MDI Window:", "mdiMain");
  ASSERT_NE(mdi, 0u);
  struct ModeCase {
    BOOL run;
    std::vector<std::string> titles;
  };
  for (const ModeCase& m : {ModeCase{FALSE, {"Shown", "Later"}}, ModeCase{TRUE, {"Shown"}}}) {
    SCOPED_TRACE(m.run ? "user mode" : "design mode");
    // Drops the calls logged by the previous mode, so that front() below belongs to this build.
    Calls().clear();
    HWND frame = Build(mdi, m.run);
    ASSERT_TRUE(frame);
    EXPECT_EQ("Tarn:MDIFrame", Class(frame));
    EXPECT_EQ("Workspace", Text(frame));
    HWND client = GetDlgItem(frame, 0x7FF0);
    ASSERT_TRUE(client);
    std::vector<std::string> titles;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (Class(c) == "Tarn:Form") titles.push_back(Text(c));
    // The walk yields z-order, which depends on creation and activation, so both lists are sorted
    // and only the set of titles counts.
    std::sort(titles.begin(), titles.end());
    // The case is const and cannot be sorted in place, hence the copy.
    std::vector<std::string> want = m.titles;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, titles);
    // The frame hears TVM_Create before its children exist.
    if (m.run) {
      // Calling front() on an empty container is undefined, so the test stops here if nothing was
      // logged.
      ASSERT_FALSE(Calls().empty());
      EXPECT_EQ(frame, Calls().front().window);
      EXPECT_EQ(TVM_Create, Calls().front().message);
    }
    DestroyWindow(frame);
  }
}

// An MDI window opens in its Initial State in both modes, and visible.
TEST_F(ItemGeometry, MdiWindowsOpenInTheirInitialState) {
  Open("tests/windows/apps/mdi_states.apt");
  // At most one of the two states is true; mdiNormal expects neither.
  struct StateCase {
    const char* name;
    bool iconic, zoomed;
  };
  for (BOOL run : {FALSE, TRUE})
    for (StateCase c : {StateCase{"mdiMinimized", true, false}, StateCase{"mdiMaximized", false, true},
                        StateCase{"mdiNormal", false, false}}) {
      SCOPED_TRACE(std::string(c.name) + (run ? " user mode" : " design mode"));
      HWND frame = Build(Find("MDI Window:", c.name), run);
      ASSERT_TRUE(frame);
      // A minimized window still counts as visible, as IsWindowVisible looks at WS_VISIBLE and not
      // at the size, so this holds for all three states.
      EXPECT_TRUE(IsWindowVisible(frame));
      EXPECT_EQ(c.iconic, IsIconic(frame) != 0);
      EXPECT_EQ(c.zoomed, IsZoomed(frame) != 0);
      DestroyWindow(frame);
    }
}

}  // namespace
}  // namespace wintest
