// Follow-ups after an item was edited, pasted or inherited: the owner's
// window repainted or its menu rebuilt, the application's window defaults
// taken on, a custom control's DLL settings handed on, an item's area
// repainted.
#include "model/item_nav.h"
#include "model/data_records.h"
#include "model/outline.h"
#include "windows/ctl_libraries.h"
#include "windows/design_sync.h"
#include "windows/type_defaults.h"
#include "windows/windows.h"

namespace {

// The window of the item or of its nearest ancestor that has one.
HWND OwnerWindow(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) -> HWND {
    for (HITEM h = item; h; h = ItemParent(h)) {
      HWND w = ItemWindow(h);
      if (w && IsWindow(w)) return w;
    }
    return static_cast<HWND>(0);
  }, item);
}

BOOL CALLBACK InvalidateTopLevel(HWND window, LPARAM) {
  RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

}  // namespace

void WndInvalidateOwnerItem(WORD outline, HITEM item) {
  // The list the item initialises is filled again, then its owner repainted.
  WndListItemChanged(outline, item);
  if (HWND owner = OwnerWindow(outline, item)) InvalidateRect(owner, nullptr, TRUE);
}

void WndFindOwnerWindowItem(WORD outline, HITEM item) { WndMenuItemChanged(outline, item); }

void WndApplyWindowDefaults(int flag) { WndApplyAllTypeDefaults(flag != 0); }

void WndCopyDllSettings(WORD outline, HITEM target, HITEM source) { CtlCopyCustomData(outline, target, source); }

void WndInvalidateItemArea(HITEM item) {
  if (!item) {
    EnumWindows(InvalidateTopLevel, 0);
    return;
  }
  HWND window = ItemWindow(item);
  if (!window || !IsWindow(window)) return;
  // The parent repaints behind the window too, for objects drawn through.
  RECT r;
  if (WndGetItemRect(window, &r)) InvalidateRect(GetParent(window), &r, TRUE);
  InvalidateRect(window, nullptr, TRUE);
}
