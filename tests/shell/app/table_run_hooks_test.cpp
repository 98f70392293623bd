// A running application's table asks its actions what only they know: its
// row count (TVM_CountRows) and what a Tab past its last cell does
// (TVM_EndCellTab, with the context row); its row header marks edited,
// new and deleted rows with the check bitmaps.
#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "shell/loop/main_loop.h"
#include "platform/display/display.h"
#include "table/list_view.h"
#include "table/run_builtins.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"

namespace {

using apptest::AppTest;

std::string Log(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

HWND TableOf(HWND form) {
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (TblGetInstance(c)) return c;
  return 0;
}

// The row header's cell of a row as the screen shows it.
std::vector<uint32_t> HeaderCell(HWND table, short row) {
  TblInstance* inst = TblGetInstance(table);
  int top = TblListRecord(table)->headerHeight + row * inst->rowHeight;
  POINT o{2, top + 2};
  ClientToScreen(table, &o);
  const auto& fb = tarn::display::screen().framebuffer();
  std::vector<uint32_t> p;
  for (int y = 0; y < inst->rowHeight - 4; ++y)
    for (int x = 0; x < inst->rowHeaderWidth - 4; ++x) p.push_back(fb.row(o.y + y)[o.x + x] & 0xFFFFFF);
  return p;
}

TEST_F(AppTest, ARunningTableAsksItsActionsAndMarksItsEditedRows) {
  std::filesystem::copy_file(apptest::SourcePath("tests/shell/app/table_hooks.apt"), Path("table_hooks.apt"));
  ASSERT_TRUE(Start("-R table_hooks.apt"));
  ASSERT_TRUE(RunState.running);
  HWND form = FindWindow(nullptr, "Rows");
  ASSERT_TRUE(form);
  HWND table = TableOf(form);
  ASSERT_TRUE(table);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  // Eight rows could be fetched, but the actions count five.
  std::string log = Log(Path("run.log"));
  EXPECT_NE(std::string::npos, log.find(": count asked\r\n")) << log;
  EXPECT_NE(std::string::npos, log.find(": last row 4\r\n")) << log;

  // A Tab in the last row's last cell asks the actions, for that row.
  ASSERT_TRUE(TevTblSetFocusCell(table, 4, GetDlgItem(table, TBL_ColumnId), 0, -1));
  tarn::user::pump_until_idle();
  HWND editor = GetFocus();
  ASSERT_TRUE(editor);
  tarn::user::inject_key(VK_TAB);
  tarn::user::pump_until_idle();
  EXPECT_NE(std::string::npos, Log(Path("run.log")).find(": end of the cell tab in row 4\r\n")) << Log(Path("run.log"));

  // Marked rows show a mark in their header; unmarked again, none.
  LONG first = 0, last = 0;
  ASSERT_TRUE(TevTblQueryVisibleRange(table, &first, &last));
  std::vector<uint32_t> plain = HeaderCell(table, 0);
  for (LONG flag : {4L, 8L, 32L}) {
    SCOPED_TRACE(flag);
    TevTblSetRowFlags(table, first, flag, TRUE);
    tarn::user::pump_until_idle();
    EXPECT_TRUE(HeaderCell(table, 0) != plain);
    TevTblSetRowFlags(table, first, flag, FALSE);
    tarn::user::pump_until_idle();
    EXPECT_TRUE(HeaderCell(table, 0) == plain);
  }
  MaiLeaveUserMode();
}

}  // namespace
