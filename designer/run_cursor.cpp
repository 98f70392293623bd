/*
 * Chooses and sets the pointer for an item window. While the window is the source of a running
 * drag with the mouse captured, the drop or no-drop cursor applies, otherwise the window's own; in
 * either case a cursor stored as a window property goes before the default.
 */
#include "designer/run_cursor.h"

#include "designer/drag_drop.h"
#include "designer/hit_test.h"
#include "model/type_info.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kCursorArrow = 11009;
constexpr WORD kCursorDrop = 11039;
constexpr WORD kCursorNoDrop = 11040;

// A cursor property holds the handle + 1; 1 means the default.
HCURSOR Property(HWND window, LPCSTR name) {
  // A stored 5 means handle 4; a missing property reads as 0 and so also means the default.
  WORD v = GetProp(window, name);
  return v > 1 ? static_cast<HCURSOR>(v - 1) : 0;
}

HCURSOR TypeCursor(HWND window) {
  WORD type = WndGetItemType(window);
  switch (type) {
    case itype::FormWindow:
    case itype::DialogBox:
    case itype::MDIWindow:
    case itype::FormToolBar:
      return FedCursorOf(kCursorArrow);
    case itype::ComboBox:
    case itype::MultilineText:
      // A zero answer gives multiline text the arrow in place of the I-beam; a combo box gets the
      // arrow either way.
      if (!WndItemQuery(window, 2)) return FedCursorOf(kCursorArrow);
      return type == itype::MultilineText ? LoadCursor(0, IDC_IBEAM) : FedCursorOf(kCursorArrow);
    case itype::Field:
    case itype::SpinField:
      return LoadCursor(0, IDC_IBEAM);
    default:
      return FedCursorOf(kCursorArrow);
  }
}

}  // namespace

BOOL FedSetItemCursor(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  HCURSOR cursor = 0;
  if (FedDragIsSource(window) && GetCapture() && !FedDragStopping()) {
    cursor = FedDragDropAllowed() ? Property(window, "FedDragDropCursor") : Property(window, "FedNoDropCursor");
    if (!cursor) cursor = FedCursorOf(FedDragDropAllowed() ? kCursorDrop : kCursorNoDrop);
  } else {
    cursor = Property(window, "FedWindowCursor");
    if (!cursor) cursor = TypeCursor(window);
  }
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}
