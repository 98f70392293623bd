// Sorting rows by a column and the column totals.
#include <cstring>
#include <vector>

#include "engine/formats.h"
#include "engine/tools_library.h"
#include "model/item_find.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/strings.h"
#include "table/run_builtins.h"
#include "table/builtin_routines.h"
#include "windows/tbl_messages.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"

namespace {

// Sorts a table's rows in place and adds up a column, reading cells through messages to the table
// window. Both jobs remember the context row, fetch one row after another to read its cell as
// text, and fetch the old context row again at the end. The sort exchanges rows until their cells
// are in order; sum and average share one helper that yields the total and the row count.
constexpr WORD kDataTypeWord = 18;
enum : WORD { kTypeDate = 1, kTypeNumber = 2, kTypeLongString = 6 };

LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(w, msg, wp, lp); }

// Ids count from 1 and TBL_GetColumnWindow from 0, so id 1 asks for index 0.
HWND ColumnOfId(HWND table, LONG id) {
  if (id < 1) return 0;
  return static_cast<HWND>(Send(table, TBL_GetColumnWindow, static_cast<WPARAM>(id - 1)));
}

WORD DataTypeOf(HWND column) { return WndGetPropWordAt(column, kDataTypeWord); }

BOOL RunTimeColumn(HWND column) { return Send(column, TBL_QueryColumnFlags, 0, COL_RunTime) != 0; }

// A Discardable table (the property's default) keeps no rows to move.
BOOL DiscardsRows(HWND table) {
  HITEM item = ItemOfWindow(table);
  HITEM mem = item ? ItemFindChildOfType(item, itype::TableMemSettings, FALSE) : 0;
  return mem && WndAttrYes(mem, itype::TableMemDiscard);
}

// TBL_GetCellText is given no row number, so the fetch before it chooses the row. The buffer is
// emptied first, so that a message that writes nothing does not yield the previous row's text.
std::string CellOfRow(HWND table, LONG row, WORD index, std::vector<char>& buffer) {
  TevTblFetchRow(table, row);
  buffer[0] = 0;
  TblCellBuffer rec{0, index, buffer.data(), static_cast<WORD>(buffer.size())};
  Send(table, TBL_GetCellText, 0, reinterpret_cast<LPARAM>(&rec));
  return buffer.data();
}

int Compare(HWND column, WORD type, const std::string& a, const std::string& b) {
  if (type == kTypeDate || type == kTypeNumber) {
    NUMBER x, y;
    auto parse = type == kTypeDate ? FmtTextToDate : FmtTextToNumber;
    // Text that does not parse takes part as null, so both numbers are set before they are
    // compared.
    if (!parse(column, &x, a.c_str(), FALSE)) Tools().setNull(&x);
    if (!parse(column, &y, b.c_str(), FALSE)) Tools().setNull(&y);
    return Tools().compare(&x, &y);
  }
  return lstrcmpi(a.c_str(), b.c_str());
}

}  // namespace

BOOL TevTblSortRows(HWND table, LONG id, LONG order) {
  if (!LibIsTableLike(table)) return FALSE;
  HWND column = ColumnOfId(table, id);
  if (!column) return FALSE;
  WORD type = DataTypeOf(column);
  if (type == kTypeLongString || RunTimeColumn(column) || DiscardsRows(table)) return FALSE;
  WORD index = static_cast<WORD>(id - 1);
  LONG context = TevTblQueryContext(table);
  LONG n = static_cast<short>(static_cast<WORD>(Send(table, TBL_CountRows))) + 1;
  LONG longest = static_cast<LONG>(Send(table, TBL_GetColumnMaxLength, index)) + 1;
  if (longest < 2) longest = 2;
  std::vector<char> a(static_cast<size_t>(longest)), b(static_cast<size_t>(longest));
  Send(table, TBL_KillEdit);
  for (LONG gap = n / 2; gap > 0; gap /= 2) {
    for (LONG i = gap; i < n; ++i) {
      for (LONG j = i - gap; j >= 0; j -= gap) {
        int c = Compare(column, type, CellOfRow(table, j, index, a), CellOfRow(table, j + gap, index, b));
        bool outOfOrder = order == 1 ? c > 0 : c < 0;
        if (!outOfOrder) break;
        Send(table, TBL_SwapRows, 0,
             static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(j), static_cast<WORD>(j + gap)))));
      }
    }
  }
  TevTblFetchRow(table, context);
  return TblBuiltins().invalidateWindow(table);
}

namespace {

void ColumnTotal(HWND table, LONG id, LONG on, LONG off, NUMBER* sum, LONG* count) {
  Tools().fromLong(sum, 0);
  *count = 0;
  if (!LibIsTableLike(table)) return;
  HWND column = ColumnOfId(table, id);
  if (!column) return;
  BOOL plain = RunTimeColumn(column);
  LONG context = TevTblQueryContext(table);
  WORD index = static_cast<WORD>(id - 1);
  std::vector<char> buffer(static_cast<size_t>(Send(table, TBL_GetColumnMaxLength, index)) + 2);
  // From row -1 on, so that split-pane rows are not counted.
  LONG row = -1;
  while (TevTblFindNextRow(table, &row, on, off)) {
    std::string text = CellOfRow(table, row, index, buffer);
    NUMBER value;
    if (plain) {
      TblBuiltins().strToNumber(text.c_str(), value.b);
    } else if (!FmtTextToNumber(column, &value, text.c_str(), FALSE)) {
      Tools().setNull(&value);
    }
    if (!Tools().isNull(&value)) Tools().add(sum, sum, &value);
    ++*count;
  }
  TevTblFetchRow(table, context);
}

}  // namespace

BYTE* TevTblColumnSum(HWND table, LONG id, LONG on, LONG off, BYTE* result) {
  NUMBER sum;
  LONG count = 0;
  ColumnTotal(table, id, on, off, &sum, &count);
  std::memcpy(result, sum.b, sizeof sum.b);
  return result;
}

BYTE* TevTblColumnAverage(HWND table, LONG id, LONG on, LONG off, BYTE* result) {
  NUMBER sum, average;
  LONG count = 0;
  ColumnTotal(table, id, on, off, &sum, &count);
  Tools().fromLong(&average, 0);
  if (count && !Tools().isZero(&sum)) {
    NUMBER n;
    Tools().fromLong(&n, count);
    Tools().divide(&average, &sum, &n);
  }
  std::memcpy(result, average.b, sizeof average.b);
  return result;
}
