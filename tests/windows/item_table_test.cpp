// A table window made from its item is a window-layer object like the
// other item windows: its type, item and actions in a property block, its
// columns' too, and the blocks go with the windows.
#include "tests/windows/app_fixture.h"

#include "model/data_records.h"
#include "model/window_maps.h"
#include "windows/tbl_messages.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

using ItemTable = AppWindowsTest;

TEST_F(ItemTable, ATableAndItsColumnsCarryTheirItemsAndLeaveNoBlocksBehind) {
  Open("tests/windows/apps/styles.apt");
  HITEM item = Find("Table Window:", "tblOrders");
  ASSERT_TRUE(item);
  for (BOOL run : {FALSE, TRUE}) {
    UINT before = WndPropHeapCount();
    HWND table = Build(item, run);
    ASSERT_TRUE(table) << run;
    EXPECT_EQ(2, WndGetItemType(table));
    EXPECT_TRUE(WndHasPropBlock(table));
    EXPECT_EQ(item, ItemOfWindow(table));
    EXPECT_EQ(run, WndIsRunMode(table));
    int columns = 0;
    for (WORD i = 0;; ++i) {
      HWND column = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, i, 0));
      if (!column) break;
      ++columns;
      EXPECT_EQ(13, WndGetItemType(column)) << i;
      EXPECT_TRUE(ItemOfWindow(column)) << i;
      EXPECT_EQ(column, ItemWindow(ItemOfWindow(column))) << i;
    }
    EXPECT_EQ(3, columns);
    EXPECT_EQ(before + 4, WndPropHeapCount());
    DestroyWindow(table);
    EXPECT_EQ(before, WndPropHeapCount()) << run;
  }
}

}  // namespace
}  // namespace wintest
