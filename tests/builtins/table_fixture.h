// A running application's table window for the table built-ins: the
// window layer started on the headless screen, a child table of text
// columns on a user-mode form, and rows served from a vector by its fetch
// hook.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/run_state.h"
#include "engine/tools_library.h"
#include "platform/ctrls/kctrl.h"
#include "platform/numlib/number.h"
#include "platform/user/clipboard.h"
#include "platform/user/test_support.h"
#include "table/run_builtins.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

// Make stores the rows and creates the table, whose fetch hook then reads them through current.
// One table is tracked at a time: calling Make again overwrites the table handle without
// destroying the old window, so a test destroys it first.
class TableBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    tarn::user::reset_clipboard();
    RegisterControlsLibrary();
    WndClearHostCallbacks();
    WndResetDesignWindowsExist();
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    RunState.running = TRUE;
    // Fetch is a static function and gets no fixture pointer, so it finds the rows through this.
    // It is set before a table exists, and TearDown clears it only after the windows are gone.
    current = this;
    WndCreateParams p{1, WND_CREATE_USER};
    form = CreateWindow("Tarn:Form", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, &p);
    ASSERT_TRUE(form);
  }
  void TearDown() override {
    RunState = RunStateRecord{};
    tarn::user::reset_for_tests();
    tarn::user::reset_clipboard();
    WndLibShutdown(TRUE);
    WndClearHostCallbacks();
    current = nullptr;
  }

  // A table of `columns` text columns whose rows are `data`.
  HWND Make(int columns, std::vector<std::vector<std::string>> data) {
    rows = std::move(data);
    titles.clear();
    descs.clear();
    for (int i = 0; i < columns; ++i) titles.push_back("C" + std::to_string(i));
    // A second loop, because the descriptors point into the title strings. Growing the titles
    // vector can move its strings and leave earlier c_str() pointers dangling, so it must be
    // complete first.
    for (int i = 0; i < columns; ++i) {
      TblColumnDescriptor d{};
      d.width = 60;
      d.maxLength = 600;
      d.flags = COL_Visible | COL_Editable;
      d.title = titles[static_cast<size_t>(i)].c_str();
      descs.push_back(d);
    }
    record = TblCreateRecord{};
    record.columnCount = static_cast<WORD>(columns);
    record.viewKind = TBL_ViewColumns;
    record.flagsA = TCR_Live;
    record.rowHeaderColumn = 0xFFFF;
    record.columns = descs.data();
    table = CreateWindow("Tarn:ChildTable", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, form, static_cast<HMENU>(7),
                         0, &record);
    EXPECT_TRUE(table);
    // The hook has to be in place before the range is set, since the rows' text comes only from
    // it.
    SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Fetch));
    // With no rows the range would be 0 to -1, so none is set.
    if (!rows.empty()) {
      EXPECT_TRUE(TevTblSetRange(table, 0, static_cast<LONG>(rows.size()) - 1));
    }
    return table;
  }
  static int Fetch(int, HWND t, LONG row) {
    // Rows outside the vector end the fetch; this also guards the index below.
    if (row < 0 || row >= static_cast<LONG>(current->rows.size())) return TBL_NoMoreRows;
    const auto& cells = current->rows[static_cast<size_t>(row)];
    for (size_t c = 0; c < cells.size(); ++c) SendMessage(t, TBL_SetCellText, c, reinterpret_cast<LPARAM>(cells[c].c_str()));
    return TBL_RowFetched;
  }

  std::string Cell(LONG row, WORD column) {
    // Zeroed, so a cell that is not filled in reads as "".
    char buf[700] = {};
    TblCellBuffer rec{static_cast<short>(row), column, buf, sizeof buf};
    SendMessage(table, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&rec));
    return buf;
  }
  // Column c of every row from 0 to the last.
  std::vector<std::string> ColumnTexts(WORD c) {
    std::vector<std::string> out;
    // The low word is read as a signed row number, the last row's. 0xFFFF becomes -1, so the loop
    // does not run and the result is empty.
    LONG last = static_cast<short>(static_cast<WORD>(SendMessage(table, TBL_CountRows, 0, 0)));
    for (LONG r = 0; r <= last; ++r) out.push_back(Cell(r, c));
    return out;
  }
  HWND Column(int index) { return static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, index, 0)); }
  static std::string Text(const BYTE* number) {
    NUMBER n;
    std::memcpy(n.b, number, 13);
    char text[64] = {};
    NumToText(&n, text, sizeof text);
    return text;
  }
  static std::string Clipboard() {
    std::string s;
    tarn::user::clipboard_text(s);
    return s;
  }

  HWND form = 0, table = 0;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> titles;
  std::vector<TblColumnDescriptor> descs;
  TblCreateRecord record{};
  static inline TableBuiltinsTest* current = nullptr;
};
