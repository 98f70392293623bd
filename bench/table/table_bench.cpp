// Scrolling page by page through a table fed on demand from a source of
// 1,000,000 rows: paint time per page, and the memory the row set holds
// (row arrays and row-data heaps), which must stay flat however far the
// table scrolls. The table numbers rows in 16 bits, so it shows the
// first 0x7FF0 rows of the source and the scroll wraps there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "platform/kernel/module.h"
#include "platform/user/test_support.h"
#include "table/table_window.h"
#include "table/tbl_internal.h"

namespace {

constexpr long kSourceRows = 1000000;

int Fetch(int, HWND table, LONG row) {
  if (row >= kSourceRows) return TBL_NoMoreRows;
  char text[32];
  std::snprintf(text, sizeof text, "row %ld", static_cast<long>(row));
  SendMessage(table, TBL_SetCellText, 0, reinterpret_cast<LPARAM>(text));
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(row) * 7);
  SendMessage(table, TBL_SetCellText, 1, reinterpret_cast<LPARAM>(text));
  SendMessage(table, TBL_SetCellText, 2, reinterpret_cast<LPARAM>("a longer text in the third column"));
  return TBL_RowFetched;
}

void BM_ScrollPages(benchmark::State& state) {
  tarn::user::reset_for_tests();
  TblRegisterTableClasses(tarn::ProgramInstance());
  TblColumnDescriptor cols[3]{};
  for (auto& c : cols) {
    c.width = 90;
    c.maxLength = 60;
    c.flags = COL_Visible;
  }
  TblCreateRecord record{};
  record.columnCount = 3;
  record.rowSetSize = 100;
  record.viewKind = TBL_ViewColumns;
  record.flagsA = TCR_Live | TCR_Discard;
  record.columns = cols;
  HWND table = CreateWindow(TBL_TableClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500, 0, 0,
                            tarn::ProgramInstance(), &record);
  SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&Fetch));
  SendMessage(table, TBL_SetRange, 0, MAKELPARAM(0, TBL_MaxRow - 1));
  TblInstance* inst = TblGetInstance(table);
  auto rowsPerPage = inst->method<TblViewRowsPerPage>(TVM_RowsPerPage);
  int page = rowsPerPage ? rowsPerPage(table, 0) : 20;
  short top = 0;
  DWORD peak = 0;
  long pages = 0;
  for (auto _ : state) {
    SendMessage(table, TBL_ScrollIntoView, TBL_ScrollTop, MAKELPARAM(top, 0));
    UpdateWindow(table);
    top = static_cast<short>(top + page >= TBL_MaxRow - page ? 0 : top + page);
    inst = TblGetInstance(table);
    peak = std::max(peak, RowSetMemoryBytes(inst->rows()));
    ++pages;
  }
  state.counters["rows_per_page"] = page;
  state.counters["peak_rowset_bytes"] = peak;
  state.counters["rows_with_data"] = inst->rows()->withData;
  state.counters["pages"] = static_cast<double>(pages);
  DestroyWindow(table);
  tarn::user::reset_for_tests();
}
BENCHMARK(BM_ScrollPages)->Iterations(3000);

}  // namespace

