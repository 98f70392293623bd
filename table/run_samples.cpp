// Sample values in the context row of a design table, so that the developer
// sees how wide each column's data will be: a String of n characters as n
// letters A (100 without a length), a Number as 1 and a Date/Time as the
// first day of 1900 in the column's format, a mask of the developer's own
// as itself. Columns of other types are cleared.
#include <algorithm>
#include <cstring>

#include "builtins/geometry.h"
#include "builtins/str_convert.h"
#include "engine/formats.h"
#include "engine/run_window_services.h"
#include "engine/tools_library.h"
#include "model/item_class.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "table/table_window.h"
#include "table/tbl_messages.h"
#include "windows/item_attrs.h"

namespace {

constexpr WORD kDateTime = 1, kNumber = 2, kString = 4, kLongString = 6;
constexpr int kLetters = 100;
// Masks up to this choice are the predefined ones.
constexpr WORD kLastPredefinedMask = 20;

struct ColumnSample {
  WORD dataType = kString;
  int length = 0;
  char mask[128] = {};
};

ColumnSample ReadSample(HWND column) {
  ColumnSample s;
  HITEM item = ItemOfWindow(column);
  if (!item) return s;
  OutlCall(OutlOfWindow(column), [](HITEM i, ColumnSample* out) {
    out->dataType = WndAttrChoice(i, itype::DataType);
    out->length = WndAttrNumber(i, itype::DataLength, 0);
    if (WndAttrChoice(i, itype::InputMask) > kLastPredefinedMask) WndAttrText(i, itype::InputMask, out->mask, sizeof out->mask);
    return 0;
  }, item, &s);
  return s;
}

// The sample's text; empty for a type with none.
void SampleText(HWND column, const ColumnSample& s, char* out, size_t size) {
  out[0] = 0;
  if (s.mask[0]) {
    std::strncpy(out, s.mask, size - 1);
    out[size - 1] = 0;
    return;
  }
  NUMBER value{};
  switch (s.dataType) {
    case kDateTime:
      if (!TevStrToDate("1900-01-01", value.b) || !FmtDateToText(column, out, &value)) std::strcpy(out, "1900-01-01");
      break;
    case kNumber:
      Tools().fromLong(&value, 1);
      if (!FmtFormatNumber(column, out, &value, TRUE)) std::strcpy(out, "1");
      break;
    case kString:
    case kLongString: {
      size_t n = s.length > 0 && s.length < kLetters ? static_cast<size_t>(s.length) : kLetters;
      n = std::min(n, size - 1);
      std::memset(out, 'A', n);
      out[n] = 0;
      break;
    }
    default: break;
  }
}

}  // namespace

LONG TblFillSampleValues(HWND table) {
  bool query = ItemColumnTableIsQuery(table);
  WORD n = static_cast<WORD>(SendMessage(table, TBL_GetColumnCount, 0, 0));
  LONG answer = TRUE;
  for (WORD i = 0; i < n; ++i) {
    HWND column = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, i, 0));
    if (!column || (query && RunIsRowHeaderColumn(column))) continue;
    char text[300];
    SampleText(column, ReadSample(column), text, sizeof text);
    // Through the table and the column's id, clipped to its maximum length.
    answer = LibSetWindowText(table, static_cast<WORD>(GetDlgCtrlID(column)), text);
  }
  return answer;
}
