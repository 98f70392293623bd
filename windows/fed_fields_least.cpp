// The edited flag of a field in its object flags (a column's in its table).
#include "platform/user/controls.h"
#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/fed_validating.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// The table's focus cell query: its column answers the column window.
constexpr UINT kGetFocusCell = 1046;
struct FocusCell {
  short row;
  HWND column;
};

bool IsColumn(HWND w) { return WndGetItemType(w) == 13; }

}  // namespace

BOOL FedQueryFieldEdit(HWND object) {
  if (IsColumn(object)) return SendMessage(object, EM_GETMODIFY, 0, 0) != 0;
  return (WndGetPropWord(object, WND_FIX_OBJECT_FLAGS) & WND_OF_EDITED) != 0;
}

void FedSetFieldEdit(HWND object, BOOL edited, BOOL validated) {
  WORD flags = WndGetPropWord(object, WND_FIX_OBJECT_FLAGS);
  if (IsColumn(object)) {
    SendMessage(object, EM_SETMODIFY, edited ? 1 : 0, 0);
    FocusCell cell{0, 0};
    SendMessage(GetParent(object), kGetFocusCell, 0, reinterpret_cast<LPARAM>(&cell));
    if (cell.column != object) return;
  } else {
    flags = edited ? (flags | WND_OF_EDITED) : (flags & ~WND_OF_EDITED);
  }
  flags = validated ? (flags | WND_OF_VALIDATED) : (flags & ~WND_OF_VALIDATED);
  WndSetPropWord(object, WND_FIX_OBJECT_FLAGS, flags);
}
