// While the row count is dynamic the list view keeps the loaded range of
// the upper pane ahead of the visible rows.
#include <algorithm>
#include <string>

#include "table/list_view.h"
#include "table/tbl_internal.h"
#include "table_fixture.h"

namespace {

int Fetch(int, HWND table, LONG row) {
  if (row >= 5000) return TBL_NoMoreRows;
  std::string s = "v" + std::to_string(row);
  SendMessage(table, TBL_SetCellText, 0, reinterpret_cast<LPARAM>(s.c_str()));
  return TBL_RowFetched;
}

class DynamicRange : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ASSERT_TRUE(Make(1));
    Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Fetch));
    Send(TBL_StartDynamicCount);
    tarn::user::pump_until_idle();
  }
  TblInstance* Inst() { return TblGetInstance(table); }
  int RowsPerPage() { return TblListRowsPerPage(table, 0); }
};

TEST_F(DynamicRange, StartingLoadsAPageBeyondTheVisibleRows) {
  TblInstance* inst = Inst();
  ASSERT_TRUE(inst->flags3 & TBF3_Dynamic);
  EXPECT_EQ(inst->upperLast, inst->upperTop + RowsPerPage() + inst->dynamicPage);
}

// The three rules, from a chosen state: a jump far ahead, a range already a
// page ahead, and a range short of a page.
TEST_F(DynamicRange, TheRangeFollowsTheVisibleRows) {
  struct Case {
    short top, end, known;
    int expected;  // -1: as it was; else offset from the last visible row, or the row itself
    bool fromLast;
  } cases[] = {
      {0, 3, 3, 0, true},        // short of a page: a page past the last visible row
      {0, 200, 150, -1, false},  // a page ahead with the fetched rows inside it: as it was
      {0, 200, 300, 0, false},   // rows fetched past the range: a page past them
      {0, 200, 200, 0, false},   // the fetched rows reach the range's end: a page past them
      {1000, 1010, 1010, 1500, false},  // far below the range: half the top again
  };
  for (const Case& c : cases) {
    TblInstance* inst = Inst();
    inst->upperTop = c.top;
    inst->upperLast = c.end;
    inst->rowsCounted = c.known;
    short page = inst->dynamicPage;
    TblKeepDynamicRangeAhead(table);
    inst = Inst();
    int want = c.expected;
    if (c.fromLast) want = c.top + RowsPerPage() + page;
    else if (c.expected == -1) want = std::max<int>(c.end, c.known + 1);
    else if (c.expected == 0) want = c.known + page;
    EXPECT_EQ(inst->upperLast, want) << "top " << c.top << " end " << c.end << " known " << c.known;
  }
}

TEST_F(DynamicRange, ANewSizeMakesANewPage) {
  short before = Inst()->dynamicPage;
  SetWindowPos(table, 0, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
  TblInstance* inst = Inst();
  EXPECT_GT(inst->dynamicPage, before);
  EXPECT_EQ(inst->dynamicPage, RowsPerPage() + 3);
  EXPECT_GE(inst->upperLast, inst->upperTop + RowsPerPage() + inst->dynamicPage);
}

}  // namespace
