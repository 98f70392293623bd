/*
 * Reads and sets an object's rectangle by the means its item type needs: messages for graphic
 * objects, window calls for the others. FedMoveItem also brings the grab handles along when the
 * object is their owner.
 */
#include "designer/object_geometry.h"

#include "designer/handles.h"
#include "windows/frame_windows.h"
#include "windows/window_identity.h"
#include "windows/geometry.h"
#include "windows/windows.h"
#include "windows/window_lists.h"
#include "windows/windows.h"

namespace {
constexpr UINT kComboShowList = 1039;
}

// The result is all zeros when the window is gone.
void FedGetObjectRect(HWND object, RECT* rect) {
  *rect = RECT{0, 0, 0, 0};
  if (!object || !IsWindow(object)) return;
  WORD type = WndGetItemType(object);
  if (type == 17) {
    SendMessage(object, FRM_GETENDS, 0, reinterpret_cast<LPARAM>(rect));
  } else if (type == 16 || type == 18) {
    SendMessage(object, FRM_GETOBJRECT, 0, reinterpret_cast<LPARAM>(rect));
  } else {
    WndGetItemRect(object, rect);
    if (type == 15) {
      // The box without a shown drop-down list.
      int drop = WndGetDropDownHeight(object);
      if (drop > 0) rect->bottom -= drop;
    }
  }
}

void FedMoveItem(HWND object, int left, int top, int width, int height, BOOL redraw) {
  if (!object || !IsWindow(object)) return;
  WORD type = WndGetItemType(object);
  HWND parent = GetParent(object);
  if (WndIsGraphicType(type)) {
    RECT old;
    FedGetObjectRect(object, &old);
    // For a line these are its two end points, so width and height are the differences between
    // them.
    RECT to{left, top, left + width, top + height};
    SendMessage(object, type == 17 ? FRM_SETENDS : FRM_SETOBJRECT, redraw, reinterpret_cast<LPARAM>(&to));
    if (parent && type != 17) InvalidateRect(parent, &old, TRUE);
  } else {
    // A shown list is closed for the move and reopened afterwards, as the height is meant for the
    // box without its list.
    BOOL listShown = type == 15 && WndGetDropDownHeight(object) > 0;
    if (listShown) SendMessage(object, kComboShowList, 0, 0);
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER | (redraw ? 0 : SWP_NOREDRAW);
    WndSetPos(object, 0, left, top, width, height, flags);
    if (listShown) SendMessage(object, kComboShowList, 1, 0);
  }
  // The handles are placed last because they follow the object's new position.
  if (fedHandlesFollow && parent && FedGetHandleOwner(parent) == object)
    FedShowGrabHandles(parent, object, FED_HANDLES_POSITION, 1);
}
