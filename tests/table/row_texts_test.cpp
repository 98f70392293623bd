// A row's texts written at once leave the row's data as writing each cell
// on its own does; an open editor on the row still takes its cell's text,
// and a pre-hook still sees each cell's message.
#include <cstring>
#include <string>

#include "platform/kernel/bytes.h"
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
    BYTE* end = data + RowSetDataSize(inst->rows(), 0);
    std::vector<BYTE> bytes(data, data + TblRowDataLength(data, end, inst->columnCount));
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

// A row no cell was written to yet is written straight into its block.
TEST_F(TableRowTexts, ANewRowsWriteMatchesCellByCellWrites) {
  std::string longText(35, 'q');
  struct Case {
    const char* texts[3];
    int count;
  } cases[] = {
      {{"abc", "", nullptr}, 3},              // upper case, empty and null cells
      {{"only", nullptr, nullptr}, 1},        // later cells untouched
      {{"", "", ""}, 3},                      // nothing but length words
      {{"x", longText.c_str(), "yz"}, 3},     // the block grows
  };
  auto fresh = [&] {
    HWND t = Make(3);
    Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
    SendMessage(GetDlgItem(t, TBL_ColumnId), TBL_SetColumnFlags, 1, MAKELPARAM(COL_UpperCase, 0));
    Send(TBL_SetContextRowFetched, 0, 0);
    return t;
  };
  for (const Case& c : cases) {
    HWND single = fresh();
    for (int i = 0; i < c.count; ++i) Send(TBL_SetCellText, i, reinterpret_cast<LPARAM>(c.texts[i] ? c.texts[i] : ""));
    std::vector<BYTE> expected = RowBytes(single);
    DestroyWindow(single);

    HWND whole = fresh();
    EXPECT_TRUE(TblSetRowTexts(whole, c.texts, c.count));
    EXPECT_EQ(RowBytes(whole), expected) << "texts from " << (c.texts[0] ? c.texts[0] : "(null)");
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

// Rows that come after discarded ones start empty, though their blocks
// may be the discarded rows' own.
TEST_F(TableRowTexts, RowsAfterDiscardedOnesStartEmpty) {
  ASSERT_TRUE(Make(2, TCR_Live | TCR_Discard, 10));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 59));
  for (short r = 0; r < 60; ++r) {
    ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, static_cast<WORD>(r)));
    if (r < 30) {
      std::string a = "row " + std::to_string(r);
      const char* texts[] = {a.c_str(), "second cell"};
      ASSERT_TRUE(TblSetRowTexts(table, texts, 2));
      continue;
    }
    EXPECT_EQ(Get(r, 0), "") << r;
    EXPECT_EQ(Get(r, 1), "") << r;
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

// A row's bytes are read only within its block: a cell that claims more
// than the block holds is clipped, the cells past it read empty, a single
// cell write refuses the row and a whole row's texts rebuild it.
TEST_F(TableRowTexts, ARowShorterThanItsCellsIsReadWithinItsBlock) {
  ASSERT_TRUE(Make(3));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  Put(0, 0, "abc");
  Put(0, 2, "zz");
  RowSet* rs = TblGetInstance(table)->rows();
  UINT size = RowSetDataSize(rs, 0);
  BYTE* data = nullptr;
  ASSERT_TRUE(RowSetLockData(rs, 0, &data));
  tarn::put16(data, 0x7000);  // the first cell claims far more than the block
  RowSetUnlockData(rs, 0);

  EXPECT_EQ(Get(0, 0), "abc");
  EXPECT_EQ(Get(0, 1), "");
  EXPECT_EQ(Get(0, 2), "");
  Send(TBL_SetContextRowFetched, 0, 0);
  EXPECT_FALSE(Send(TBL_SetCellText, 1, reinterpret_cast<LPARAM>("refused")));

  const char* texts[] = {"x", "y", "z"};
  ASSERT_TRUE(TblSetRowTexts(table, texts, 3));
  EXPECT_EQ(Get(0, 0), "x");
  EXPECT_EQ(Get(0, 1), "y");
  EXPECT_EQ(Get(0, 2), "z");
  ASSERT_TRUE(RowSetLockData(rs, 0, &data));
  UINT now = RowSetDataSize(rs, 0);
  EXPECT_LE(TblRowDataLength(data, data + now, 3), now);
  EXPECT_EQ(tarn::get16(data), size - 2);  // the first cell keeps what the block held
  RowSetUnlockData(rs, 0);
  Send(TBL_SetContextRowFetched, 0, 0);
  EXPECT_TRUE(Send(TBL_SetCellText, 1, reinterpret_cast<LPARAM>("written")));
  EXPECT_EQ(Get(0, 1), "written");
}

// A cell holds at most 0x7F00 bytes (a longer length word would read as a
// colour prefix): a longer text is cut to fit with its zero, and the cell
// after it keeps its own text.
TEST_F(TableRowTexts, TextsLongerThanACellHoldsAreCut) {
  ASSERT_TRUE(Make(2));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 3));
  std::string huge(40000, 'h');
  const char* texts[] = {huge.c_str(), "after"};
  Send(TBL_SetContextRowFetched, 0, 0);
  ASSERT_TRUE(TblSetRowTexts(table, texts, 2));
  EXPECT_EQ(TblGetCellText(table, TBL_ColumnId, nullptr, 0), static_cast<int>(TBL_MaxCellData - 1));
  EXPECT_EQ(Get(0, 1), "after");

  Put(1, 1, "second");
  Send(TBL_SetContextRowFetched, 0, 1);
  ASSERT_TRUE(Send(TBL_SetCellText, 0, reinterpret_cast<LPARAM>(huge.c_str())));
  EXPECT_EQ(TblGetCellText(table, TBL_ColumnId, nullptr, 0), static_cast<int>(TBL_MaxCellData - 1));
  EXPECT_EQ(Get(1, 1), "second");
}

// A column added to a design table that clearing gave a row: the row gets
// the new cell, so its block still holds every cell.
TEST_F(TableRowTexts, AColumnAddedToADesignTableGrowsItsRow) {
  ASSERT_TRUE(Make(2, 0));
  ASSERT_TRUE(Send(TBL_MakeRowSet));
  ASSERT_EQ(Send(TBL_InsertRow, 0, 0), 0);
  Send(TBL_SetContextRowFetched, 0, 0);  // as clearing asks; a design table answers FALSE
  ASSERT_TRUE(Send(TBL_SetCellText, 1, reinterpret_cast<LPARAM>("b")));
  TblColumnDescriptor d{};
  d.width = 50;
  d.maxLength = 40;
  d.flags = COL_Visible | COL_Editable;
  d.title = "C2";
  ASSERT_TRUE(Send(TBL_CreateColumn, 2, reinterpret_cast<LPARAM>(&d)));
  RowSet* rs = TblGetInstance(table)->rows();
  BYTE* data = nullptr;
  ASSERT_TRUE(RowSetLockData(rs, 0, &data));
  UINT size = RowSetDataSize(rs, 0);
  EXPECT_LE(TblRowDataLength(data, data + size, 3), size);
  RowSetUnlockData(rs, 0);
  EXPECT_TRUE(Send(TBL_SetCellText, 2, reinterpret_cast<LPARAM>("c")));
  EXPECT_EQ(TblGetCellText(table, TBL_ColumnId + 1, nullptr, 0), 1);
  EXPECT_EQ(TblGetCellText(table, TBL_ColumnId + 2, nullptr, 0), 1);
}

}  // namespace
