// Sample values in design windows, so that the developer sees how wide the
// data of a field will be.
#include <cstring>

#include "model/attr_cache.h"
#include "platform/kernel/strings.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "table/tbl_messages.h"
#include "windows/design_sync.h"
#include "windows/item_attrs.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kDateTime = 1, kNumber = 2, kString = 4, kLongString = 6;
constexpr int kLetters = 100;
// Masks up to this list value are the predefined ones.
constexpr WORD kLastPredefinedMask = 20;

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
  if (!item || (type != itype::Field && type != itype::MultilineText && !column)) return FALSE;
  struct Sample {
    WORD dataType;
    int length;
    char mask[128];
  } s{};
  OutlCall(OutlOfWindow(window), [](HITEM item, WORD type, Sample* s) {
    if (type == itype::MultilineText) {
      s->dataType = WndAttrChoice(item, itype::StringType);
    } else {
      s->dataType = WndAttrChoice(item, itype::DataType);
      if (WndAttrChoice(item, itype::InputMask) > kLastPredefinedMask)
        WndAttrText(item, itype::InputMask, s->mask, sizeof s->mask);
    }
    s->length = WndAttrNumber(item, itype::DataLength, 0);
    return 0;
  }, item, type, &s);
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

void WndDesignSampleTexts(HWND form) {
  if (!form || !IsWindow(form)) return;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c)) continue;
    WndDesignSampleText(c);
    if (WndIsFormClass(c)) WndDesignSampleTexts(c);
  }
}
