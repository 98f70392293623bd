#include "table_fixture.h"

#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_test_support.h"
#include "table/row_set.h"

using TableRows = TableTest;

namespace {
// A data source of `rows` rows; row 5 may answer deleted.
struct Source {
  static inline int rows = 10;
  static inline int deleted = -1;
  static inline int calls = 0;
  static int Fetch(int, HWND t, LONG row) {
    ++calls;
    if (row >= rows) return TBL_NoMoreRows;
    if (row == deleted) return TBL_RowDeleted;
    std::string s = "v" + std::to_string(row);
    SendMessage(t, TBL_SetCellText, 0, reinterpret_cast<LPARAM>(s.c_str()));
    return TBL_RowFetched;
  }
};
}  // namespace

TEST_F(TableRows, InsertDeleteAndRemovedRanges) {
  ASSERT_TRUE(Make(1));
  Source::rows = 10;
  Source::deleted = 5;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 9));
  EXPECT_EQ(Send(TBL_FetchRow, 0, 5), TBL_RowDeleted);
  // Rows after a row the source deleted keep their numbers.
  EXPECT_EQ(Get(6, 0), "v6");
  EXPECT_EQ(Get(9, 0), "v9");
  EXPECT_EQ(Send(TBL_FetchRow, 0, 5), TBL_RowDeleted);
  EXPECT_FALSE(Send(TBL_QueryRowFlags, ROW_Fetched, 5));
  // Deleting with mode 0 moves the later rows down.
  EXPECT_EQ(Get(7, 0), "v7");
  EXPECT_EQ(Get(2, 0), "v2");
  EXPECT_TRUE(Send(TBL_DeleteRow, 0, MAKELPARAM(6, 0)));
  EXPECT_EQ(Get(6, 0), "v7");
  // An inserted row is new and fetched, and becomes the context row.
  short row = static_cast<short>(Send(TBL_InsertRow, 0, 2));
  EXPECT_EQ(row, 2);
  EXPECT_TRUE(Send(TBL_QueryRowFlags, ROW_New, 2));
  EXPECT_EQ(Send(TBL_GetContextRow), 2);
  EXPECT_EQ(Get(3, 0), "v2");
  EXPECT_EQ(static_cast<short>(Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MaxRow))), 10);
  // The temporary row is the context row after a delete.
  EXPECT_TRUE(Send(TBL_DeleteRow, 0, MAKELPARAM(10, 0)));
  EXPECT_EQ(static_cast<short>(Send(TBL_GetContextRow)), TBL_TempRow);
}

TEST_F(TableRows, SearchesWalkSplitRowsFirst) {
  ASSERT_TRUE(Make(1));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 4));
  Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MinSplitRow));
  EXPECT_EQ(Send(TBL_GetSplitRowCount), 0);  // no split window yet
  Send(TBL_SetRowFlags, ROW_UnusedFlag1, MAKELPARAM(3, 1));
  TblRowSearch s{TBL_MinRow, 0, 0};
  ASSERT_TRUE(Send(TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, TBL_MinSplitRow);
  s = {TBL_MinRow, ROW_UnusedFlag1, 0};
  ASSERT_TRUE(Send(TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, 3);
  s = {TBL_MaxRow, 0, 0};
  ASSERT_TRUE(Send(TBL_FindPrevRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, 4);
  s = {0, 0, 0};
  ASSERT_TRUE(Send(TBL_FindPrevRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, TBL_MinSplitRow);
  s = {4, 0, 0};
  EXPECT_FALSE(Send(TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&s)));
}

TEST_F(TableRows, HidingTheFocusRowMovesTheFocusBack) {
  ASSERT_TRUE(Make(1));
  Source::rows = 10;
  Source::deleted = -1;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 5));
  ASSERT_TRUE(Send(TBL_SetFocusRow, 0, 3));
  EXPECT_EQ(Send(TBL_GetFocusRow), 3);
  Send(TBL_SetRowFlags, ROW_Hidden, MAKELPARAM(2, 1));
  EXPECT_TRUE(Send(TBL_SetRowFlags, ROW_Hidden, MAKELPARAM(3, 1)));
  EXPECT_EQ(Send(TBL_GetFocusRow), 1);
  EXPECT_FALSE(Send(TBL_SetRowFlags, ROW_Hidden, MAKELPARAM(3, 1)));  // hidden already
  TblRowSearch s{0, 0, ROW_Hidden};
  ASSERT_TRUE(Send(TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, 1);
  ASSERT_TRUE(Send(TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, 4);
  // Flags outside 0x6FEE cannot be set by message.
  Send(TBL_SetRowFlags, ROW_Skip | ROW_Colored, MAKELPARAM(4, 1));
  EXPECT_FALSE(Send(TBL_QueryRowFlags, ROW_Skip | ROW_Colored, 4));
}

TEST_F(TableRows, DiscardingKeepsRowsWithDataOfTheirOwn) {
  ASSERT_TRUE(Make(1, TCR_Live | TCR_Discard, 10));
  Source::rows = 1000;
  Source::deleted = -1;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 999));
  Send(TBL_SetRowFlags, ROW_Edited, MAKELPARAM(0, 1));  // row 0 has no data yet: it is fetched on edit
  Put(1, 0, "mine");
  Send(TBL_SetRowFlags, ROW_Edited, MAKELPARAM(1, 1));
  for (short r = 2; r < 200; ++r) ASSERT_EQ(Send(TBL_FetchRow, 0, static_cast<WORD>(r)), TBL_RowFetched) << r;
  EXPECT_GT(Count(TBN_RowDiscarded), 100);
  EXPECT_TRUE(Send(TBL_QueryRowFlags, ROW_Fetched, 1));
  EXPECT_EQ(Get(1, 0), "mine");
  // A discarded row is fetched again when needed.
  EXPECT_EQ(Get(3, 0), "v3");
}

// A long fill writes its rows into the blocks of discarded rows, which the
// row set remembers as it last peeked them: the rows stay right when the
// heaps under them move or their blocks grow.
TEST_F(TableRows, RowsWrittenIntoKeptBlocksSurviveMovingHeaps) {
  ASSERT_TRUE(Make(2, TCR_Live | TCR_Discard, 10));
  struct Moving {
    static std::string Second(LONG row) { return std::string(static_cast<size_t>(row % 9), 'x'); }
    static int Fetch(int, HWND t, LONG row) {
      std::string first = "r" + std::to_string(row), second = Second(row);
      LPCSTR texts[] = {first.c_str(), second.c_str()};
      TblSetRowTexts(t, texts, 2);
      // Every third row the heaps' segments move to new memory.
      if (row % 3 == 0)
        for (WORD sel : TblGetInstance(t)->rows()->heaps)
          if (sel) {
            HGLOBAL h = LOWORD(GlobalHandle(sel));
            GlobalReAlloc(h, GlobalSize(h), GMEM_MOVEABLE);
          }
      return TBL_RowFetched;
    }
  };
  tarn::KernelMoveOnReAlloc(true);
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Moving::Fetch));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 299));
  for (short r = 0; r < 300; ++r) {
    ASSERT_EQ(Send(TBL_FetchRow, 0, static_cast<WORD>(r)), TBL_RowFetched) << r;
    EXPECT_EQ(Get(r, 0), "r" + std::to_string(r));
    EXPECT_EQ(Get(r, 1), Moving::Second(r));
  }
  tarn::KernelMoveOnReAlloc(false);
  EXPECT_GT(Count(TBN_RowDiscarded), 200);
  EXPECT_EQ(Get(4, 0), "r4");  // fetched again
}

TEST_F(TableRows, WithoutDiscardingAFullRowSetRefusesFetches) {
  ASSERT_TRUE(Make(1, TCR_Live, 5));
  Source::rows = 100;
  Source::deleted = -1;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 99));
  for (short r = 0; r < 5; ++r) EXPECT_EQ(Send(TBL_FetchRow, 0, static_cast<WORD>(r)), TBL_RowFetched);
  EXPECT_EQ(Send(TBL_FetchRow, 0, 5), 0);
  EXPECT_GE(Count(TBN_RowSetFull), 1);
}

TEST_F(TableRows, DeferredFetchesAreRepeatedLater) {
  ASSERT_TRUE(Make(1));
  static bool defer;
  defer = true;
  Source::rows = 10;
  Source::deleted = -1;
  Source::calls = 0;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_SetHook, TBL_HookDefer, reinterpret_cast<LPARAM>(+[]() -> BOOL { return defer; }));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 9));
  EXPECT_EQ(Send(TBL_FetchRow, 0, 2), TBL_RowFetched);
  EXPECT_EQ(Source::calls, 0);
  tarn::user::pump_until_idle(20);  // still deferred: posted again
  defer = false;
  tarn::user::pump_until_idle();
  // The row was freed and repainted, which fetched it for real.
  EXPECT_EQ(Get(2, 0), "v2");
  EXPECT_GE(Source::calls, 1);
}

TEST_F(TableRows, DynamicCountEndsAtTheLastRow) {
  ASSERT_TRUE(Make(1));
  Source::rows = 37;
  Source::deleted = -1;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_StartDynamicCount);
  EXPECT_TRUE(Send(TBL_IsDynamicCount));
  EXPECT_EQ(Send(TBL_CountRows), 36);
  EXPECT_FALSE(Send(TBL_IsDynamicCount));
  // With hook slot 24 the count comes from the hook.
  Send(TBL_Reset);
  Send(TBL_SetHook, TBL_HookRowCount, reinterpret_cast<LPARAM>(+[](HWND) -> LONG { return 12; }));
  Send(TBL_StartDynamicCount);
  EXPECT_EQ(Send(TBL_CountRows), 11);
}

TEST_F(TableRows, SelectionAndSingleSelection) {
  ASSERT_TRUE(Make(1));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 5));
  Send(TBL_SetRowFlags, ROW_Selected, MAKELPARAM(1, 1));
  Send(TBL_SetRowFlags, ROW_Selected, MAKELPARAM(2, 1));
  Send(TBL_SetTableFlags, TBL_Flag_SingleSelection, 1);
  EXPECT_FALSE(Send(TBL_QueryRowFlags, ROW_Selected, 1));
  EXPECT_FALSE(Send(TBL_QueryRowFlags, ROW_Selected, 2));
  Send(TBL_SetRowFlags, ROW_Selected, MAKELPARAM(3, 1));
  Send(TBL_SetTableFlags, TBL_Flag_SingleSelection, 1);  // no change: the selection stays
  EXPECT_TRUE(Send(TBL_QueryRowFlags, ROW_Selected, 3));
  Send(TBL_ClearSelection, 0);
  EXPECT_FALSE(Send(TBL_QueryRowFlags, ROW_Selected, 3));
}

TEST_F(TableRows, FocusCellKillEditAndValidation) {
  ASSERT_TRUE(Make(3));
  Source::rows = 10;
  Source::deleted = -1;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 9));
  HWND c0 = static_cast<HWND>(Send(TBL_GetColumnWindow, 0));
  HWND c2 = static_cast<HWND>(Send(TBL_GetColumnWindow, 2));
  SendMessage(c0, TBL_SetColumnFlags, 0, MAKELPARAM(COL_Editable, 0));
  // A column that cannot be edited passes the focus to the next that can.
  TblFocusRecord focus{4, c0, -1, -1};
  ASSERT_TRUE(Send(TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&focus)));
  TblCellRef cell{};
  Send(TBL_GetFocusCell, 0, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.row, 4);
  EXPECT_EQ(cell.column, static_cast<HWND>(Send(TBL_GetColumnWindow, 1)));
  EXPECT_EQ(Count(TBN_FocusRowChanged), 1);
  // Ending the edit leaves the row focused and selected.
  EXPECT_TRUE(Send(TBL_KillEdit));
  EXPECT_EQ(Count(TBN_EditEnded), 1);
  EXPECT_TRUE(Send(TBL_QueryRowFlags, ROW_Selected, 4));
  Send(TBL_GetFocusCell, 0, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.column, 0);
  // Hook slot 20 may refuse a move; its answer is kept.
  Send(TBL_SetHook, TBL_HookValidate,
       reinterpret_cast<LPARAM>(+[](HWND, WORD, short, WORD, short newRow) { return newRow == 7 ? 0 : 1; }));
  focus = {7, c2, -1, -1};
  EXPECT_FALSE(Send(TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&focus)));
  EXPECT_EQ(Send(TBL_GetLastValidation), 0);
  EXPECT_EQ(Send(TBL_GetFocusRow), 4);
  focus = {6, c2, -1, -1};
  EXPECT_TRUE(Send(TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&focus)));
  EXPECT_EQ(Send(TBL_GetFocusRow), 6);
}

TEST_F(TableRows, InsertingAtTheFirstRowMovesTheFocusToTheNewRow) {
  ASSERT_TRUE(Make(1));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 5));
  Source::rows = 10;
  Source::deleted = -1;
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Source::Fetch));
  ASSERT_TRUE(Send(TBL_SetFocusRow, 0, 0));
  Send(TBL_InsertRow, 0, 0);
  EXPECT_EQ(Send(TBL_GetFocusRow), 0);
  ASSERT_TRUE(Send(TBL_SetFocusRow, 0, 3));
  Send(TBL_InsertRow, 0, 1);
  EXPECT_EQ(Send(TBL_GetFocusRow), 4);  // the focus stays on its row
}

TEST_F(TableRows, AppendingGrowsTheRowArrays) {
  // New rows hold data of their own: they fill a plain row set of 10 ...
  ASSERT_TRUE(Make(1, TCR_Live | TCR_Discard, 10));
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MaxRow)), i);
  EXPECT_EQ(static_cast<short>(Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MaxRow))), TBL_TempRow);
  EXPECT_GE(Count(TBN_RowSetFull), 1);
  DestroyWindow(table);
  // ... but not one where only discardable rows count.
  ASSERT_TRUE(Make(1, TCR_Live | TCR_Discard | TCR_OnlyDiscardable, 10));
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MaxRow)), i);
  TblRowSearch s{TBL_MaxRow, ROW_New, 0};
  ASSERT_TRUE(Send(TBL_FindPrevRow, 0, reinterpret_cast<LPARAM>(&s)));
  EXPECT_EQ(s.row, 2999);
  Put(2999, 0, "last");
  EXPECT_EQ(Get(2999, 0), "last");
}
