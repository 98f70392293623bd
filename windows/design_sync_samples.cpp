// Sample values in design windows, so that the developer sees how wide the
// data of a field will be.
#include <cstring>

#include "model/attr_cache.h"
#include "model/item_class.h"
#include "platform/kernel/strings.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "windows/tbl_messages.h"
#include "windows/design_sync.h"
#include "windows/item_attrs.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kDateTime = 1, kNumber = 2, kString = 4, kLongString = 6;
constexpr int kLetters = 100;
// Masks up to this list value are the predefined ones.
constexpr WORD kLastPredefinedMask = 20;
struct Sample {
  WORD dataType;
  int length;
  char mask[128];
};

// A query table's columns have no items: their query gives their type
// (Number, Date/Time, else String) and no length.
bool QueryColumnSample(HWND column, Sample* s) {
  auto kind = WndGetDesignSyncHooks().queryColumnKind;
  WORD k = 0;
  if (!kind || !kind(column, &k)) return false;
  s->dataType = k == 1 ? kNumber : k == 4 ? kDateTime : kString;
  return true;
}

int ItemSample(HITEM item, WORD type, Sample* s) {
  if (type == itype::MultilineText) {
    s->dataType = WndAttrChoice(item, itype::StringType);
  } else {
    s->dataType = WndAttrChoice(item, itype::DataType);
    if (WndAttrChoice(item, itype::InputMask) > kLastPredefinedMask)
      WndAttrText(item, itype::InputMask, s->mask, sizeof s->mask);
  }
  s->length = WndAttrNumber(item, itype::DataLength, 0);
  return 0;
}

bool IsTable(HWND window) {
  WORD t = WndGetItemType(window);
  return t == itype::TableWindow || t == itype::ChildTable || t == itype::VantorChildTable ||
         t == itype::VantorTableWindow;
}

// A design table shows its columns' samples in a first row of its own.
void TableSamples(HWND table) {
  if (WndIsRunMode(table)) return;
  WndTableFirstRow(table, TRUE);
  InvalidateRect(table, nullptr, TRUE);
}

LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(w, msg, wp, lp); }

}  // namespace

int WndSampleValueText(HWND window, WORD dataType, LPCSTR mask, int maxLength, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (mask && *mask) {
    lstrcpyn(buffer, mask, size);
    return lstrlen(buffer);
  }
  switch (dataType) {
    case kDateTime:
    case kNumber: {
      auto format = WndGetDesignSyncHooks().formatSample;
      if (!window || !format || !format(window, dataType, buffer, size))
        lstrcpyn(buffer, dataType == kDateTime ? "1900-01-01" : "1", size);
      break;
    }
    case kString:
    case kLongString: {
      int n = maxLength > 0 && maxLength < kLetters ? maxLength : kLetters;
      if (n > size - 1) n = size - 1;
      std::memset(buffer, 'A', static_cast<size_t>(n));
      buffer[n] = 0;
      break;
    }
    default: return 0;
  }
  return lstrlen(buffer);
}

BOOL WndDesignSampleText(HWND window) {
  if (!window || !IsWindow(window) || WndIsRunMode(window)) return FALSE;
  HITEM item = ItemOfWindow(window);
  WORD type = WndGetItemType(window);
  bool column = type == itype::TableColumn;
  Sample s{};
  if (!(column && QueryColumnSample(window, &s))) {
    if (!item || (type != itype::Field && type != itype::MultilineText && !column)) return FALSE;
    OutlCall(OutlOfWindow(window), ItemSample, item, type, &s);
  }
  char text[300];
  if (!WndSampleValueText(window, s.dataType, s.mask, s.length, text, sizeof text)) return FALSE;
  if (column) {
    // A column's sample goes into its table's context row, no longer than
    // the column takes.
    int most = static_cast<short>(SendMessage(window, TBL_GetColumnMaxLength, 0, 0));
    if (most > 0 && most < static_cast<int>(sizeof text)) text[most] = 0;
    HWND table = GetParent(window);
    WPARAM index = static_cast<WORD>(static_cast<WORD>(GetDlgCtrlID(window)) - TBL_ColumnId);
    return table && SendMessage(table, TBL_SetCellText, index, reinterpret_cast<LPARAM>(text)) != 0;
  }
  SetWindowText(window, text);
  return TRUE;
}

LONG WndTableFirstRow(HWND table, BOOL samples) {
  // A live table has its row set; the row-set message answers FALSE there.
  if (!Send(table, TBL_IsLive) && !Send(table, TBL_MakeRowSet)) return 0;
  LRESULT answer = TRUE;
  // A first row made earlier is used again.
  if (!Send(table, TBL_QueryRowFlags, ROW_New, 0)) {
    Send(table, TBL_InsertRow, 0, 0);
    answer = Send(table, TBL_SetContextRowFetched, 0, 0);
  }
  if (samples) answer = TRUE;
  WORD n = static_cast<WORD>(Send(table, TBL_GetColumnCount));
  for (WORD i = 0; i < n; ++i) {
    if (!samples) {
      answer = Send(table, TBL_SetCellText, i, reinterpret_cast<LPARAM>(""));
      continue;
    }
    HWND column = static_cast<HWND>(Send(table, TBL_GetColumnWindow, i));
    // A query table's last column, which holds the row's ROWID, keeps its text.
    if (!column || (i + 1 == n && ItemColumnTableIsQuery(column))) continue;
    // A column with no sample is cleared.
    answer = WndDesignSampleText(column) || Send(table, TBL_SetCellText, i, reinterpret_cast<LPARAM>(""));
  }
  return static_cast<LONG>(answer);
}

void WndDesignSampleTexts(HWND window) {
  if (!window || !IsWindow(window)) return;
  if (IsTable(window)) {
    TableSamples(window);
    return;
  }
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c)) continue;
    if (IsTable(c)) TableSamples(c);
    else WndDesignSampleText(c);
    if (WndIsFormClass(c)) WndDesignSampleTexts(c);
  }
}
