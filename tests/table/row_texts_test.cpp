// A row's texts written at once leave the row's data as writing each cell
// on its own does; an open editor on the row still takes its cell's text,
// and a pre-hook still sees each cell's message.
#include <cstring>

#include "platform/user/controls.h"

#include "table/row_set.h"
#include "table/tbl_internal.h"
#include "table_fixture.h"

namespace {

class TableRowTexts : public TableTest {
 protected:
  // Three columns, the first upper case; row 0 holds the earlier texts,
  // a colour on column 1 and a changed mark on column 2.
  HWND Prepared(const char* const* earlier) {
    HWND t = Make(3);
    Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
    SendMessage(GetDlgItem(t, TBL_ColumnId), TBL_SetColumnFlags, 1, MAKELPARAM(COL_UpperCase, 0));
    for (WORD c = 0; c < 3; ++c)
      if (earlier[c]) Put(0, c, earlier[c]);
    Send(TBL_SetContextRowFetched, 0, 0);
    SendMessage(GetDlgItem(t, TBL_ColumnId + 1), TBL_SetCellColor, 0, 0x00FF00);
    SendMessage(GetDlgItem(t, TBL_ColumnId + 2), EM_SETMODIFY, 1, 0);
    Send(TBL_SetContextRowFetched, 0, 0);
    return t;
  }
  std::vector<BYTE> RowBytes(HWND t) {
    TblInstance* inst = TblGetInstance(t);
    BYTE* data = nullptr;
    if (!RowSetLockData(inst->rows(), 0, &data)) return {};
    std::vector<BYTE> bytes(data, data + TblRowDataLength(data, inst->columnCount));
    RowSetUnlockData(inst->rows(), 0);
    return bytes;
  }
};

TEST_F(TableRowTexts, RowWriteMatchesCellByCellWrites) {
  struct Case {
    const char* earlier[3];
    const char* texts[3];
    int count;
  } cases[] = {
      {{nullptr, nullptr, nullptr}, {"abc", "de", "fghij"}, 3},              // empty cells grow
      {{"longer text", "long one", "x"}, {"ab", "", "longer than x"}, 3},  // cells never shrink
      {{"keep", "me", "too"}, {"new", nullptr, nullptr}, 1},               // later cells untouched
      {{"a", "b", "c"}, {nullptr, "", ""}, 3},                             // null is the empty text
      {{nullptr, nullptr, nullptr}, {"", "", ""}, 0},
  };
  for (const Case& c : cases) {
    HWND single = Prepared(c.earlier);
    for (int i = 0; i < c.count; ++i) Send(TBL_SetCellText, i, reinterpret_cast<LPARAM>(c.texts[i] ? c.texts[i] : ""));
    std::vector<BYTE> expected = RowBytes(single);
    DestroyWindow(single);

    HWND whole = Prepared(c.earlier);
    EXPECT_TRUE(TblSetRowTexts(whole, c.texts, c.count));
    EXPECT_EQ(RowBytes(whole), expected) << "texts from " << (c.texts[0] ? c.texts[0] : "(null)");
    EXPECT_EQ(SendMessage(GetDlgItem(whole, TBL_ColumnId + 1), TBL_GetCellColor, 0, 0), 0x00FF00);
    EXPECT_EQ(SendMessage(GetDlgItem(whole, TBL_ColumnId + 2), EM_GETMODIFY, 0, 0), 1);
    DestroyWindow(whole);
  }
}

TEST_F(TableRowTexts, RowsOfADiscardingTableKeepTheirTexts) {
  ASSERT_TRUE(Make(2, TCR_Live | TCR_Discard, 10));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 39));
  for (short r = 0; r < 40; ++r) {
    ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, static_cast<WORD>(r)));
    std::string a = "row " + std::to_string(r), b = std::string(static_cast<size_t>(r), 'x');
    const char* texts[] = {a.c_str(), b.c_str()};
    ASSERT_TRUE(TblSetRowTexts(table, texts, 2));
    EXPECT_EQ(Get(r, 0), a);
    EXPECT_EQ(Get(r, 1), b);
  }
}

std::vector<std::pair<bool, WPARAM>> offered;  // (to a column, wParam)
BOOL FinishColumnOne(LRESULT* answer, HWND window, UINT msg, WPARAM wp, LPARAM) {
  if (msg != TBL_SetCellText) return FALSE;
  bool column = GetDlgCtrlID(window) >= TBL_ColumnId;
  offered.push_back({column, wp});
  *answer = TRUE;
  return column && wp == TBL_ColumnId + 1;
}

TEST_F(TableRowTexts, APreHookSeesEachCellAndKeepsTheCellsItFinishes) {
  ASSERT_TRUE(Make(3));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(0, 1, "kept");
  Send(TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&FinishColumnOne));
  offered.clear();
  Send(TBL_SetContextRowFetched, 0, 0);
  const char* texts[] = {"a", "b", "c"};
  ASSERT_TRUE(TblSetRowTexts(table, texts, 3));
  Send(TBL_SetHook, TBL_HookPreLive, 0);
  EXPECT_EQ(offered, (std::vector<std::pair<bool, WPARAM>>{
                         {false, 0}, {true, TBL_ColumnId}, {false, 1}, {true, TBL_ColumnId + 1}, {false, 2}, {true, TBL_ColumnId + 2}}));
  EXPECT_EQ(Get(0, 0), "a");
  EXPECT_EQ(Get(0, 1), "kept");
  EXPECT_EQ(Get(0, 2), "c");
}

TEST_F(TableRowTexts, AnOpenEditorTakesItsCellsText) {
  ASSERT_TRUE(Make(2));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(0, 0, "old");
  TblFocusRecord rec{0, GetDlgItem(table, TBL_ColumnId), -1, -1};
  ASSERT_TRUE(Send(TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&rec)));
  HWND editor = TblGetInstance(table)->editor;
  ASSERT_TRUE(editor);
  Send(TBL_SetContextRowFetched, 0, 0);
  const char* texts[] = {"typed over", "second"};
  ASSERT_TRUE(TblSetRowTexts(table, texts, 2));
  char shown[32] = {};
  GetWindowText(editor, shown, sizeof shown);
  EXPECT_STREQ(shown, "typed over");
  EXPECT_EQ(Get(0, 1), "second");
}

}  // namespace
