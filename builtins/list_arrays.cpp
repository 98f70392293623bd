// The list built-ins that take Number arrays: the selected lines of a
// multiple-selection list, and tab stops in form inches.
#include <cstring>
#include <vector>

#include "builtins/geometry.h"
#include "builtins/list_builtins.h"
#include "engine/arrays.h"
#include "engine/tools_library.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "windows/window_identity.h"

namespace {

bool IsNumberArray(LONG id) { return id > 0 && id <= 0xFFFF && ArrGetType(static_cast<WORD>(id)) == ARR_NUMBER; }

// A position in form inches as dialog units of the system font.
WORD DialogUnits(const NUMBER& inches) {
  LONG pixels = LibInchesToPixels(0, inches.b, 0);
  LONG base = LOWORD(GetDialogBaseUnits());
  if (base <= 0 || pixels <= 0) return 0;
  LONG units = (pixels * 4 + base / 2) / base;
  return units > 0xFFFF ? 0xFFFF : static_cast<WORD>(units);
}

}  // namespace

BOOL TevListGetMultiSelect(HWND list, LONG array) {
  // Only list boxes select many; a combo box reads these numbers as its own
  // messages.
  if (!LibIsListWindow(list) || !WndIsListBoxClass(list) || !IsNumberArray(array)) return FALSE;
  LONG n = static_cast<LONG>(SendMessage(list, LB_GETSELCOUNT, 0, 0));
  if (n <= 0) return FALSE;
  WORD id = static_cast<WORD>(array);
  if (!ArrSetBounds(id, 0, n - 1)) return FALSE;
  // The list box answers its indexes as ints.
  std::vector<int> selected(static_cast<size_t>(n));
  LONG got = static_cast<LONG>(
      SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(selected.data())));
  if (got <= 0) return FALSE;
  for (LONG i = 0; i < got && i < n; ++i) {
    NUMBER value;
    Tools().fromLong(&value, selected[static_cast<size_t>(i)]);
    if (!ArrPutElement(NUMBER_SIZE, value.b, i, id)) return FALSE;
  }
  return TRUE;
}

BOOL TevListSetTabs(HWND list, LONG array) {
  if (!LibIsListWindow(list) || !IsNumberArray(array)) return FALSE;
  HWND own = LibListOwnList(list);
  WORD id = static_cast<WORD>(array);
  LONG lower = 0, upper = 0;
  LONG count = ArrGetInfo(id, nullptr, nullptr, &lower, &upper);
  if (count <= 0) {
    SendMessage(own, LB_SETTABSTOPS, 0, 0);
    return TRUE;
  }
  std::vector<WORD> stops;
  for (LONG i = lower; i <= upper; ++i) {
    NUMBER inches;
    WORD got = NUMBER_SIZE;
    if (!ArrGetElement(&got, inches.b, i, id)) break;
    if (got < NUMBER_SIZE) std::memset(inches.b + got, 0, NUMBER_SIZE - got);
    WORD units = DialogUnits(inches);
    bool known = false;
    for (WORD s : stops) known = known || s == units;
    if (units && !known) stops.push_back(units);
  }
  if (stops.size() > 1) LibSortWords(stops.data(), static_cast<int>(stops.size()));
  SendMessage(own, LB_SETTABSTOPS, 0, 0);
  if (!stops.empty()) {
    // The list box takes its stops as ints.
    std::vector<int> units(stops.begin(), stops.end());
    SendMessage(own, LB_SETTABSTOPS, static_cast<WPARAM>(units.size()), reinterpret_cast<LPARAM>(units.data()));
  }
  return TRUE;
}
