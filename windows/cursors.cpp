/*
 * Keeps up to three design cursors on a window as window properties, stored as handle plus one,
 * with one further property of bit flags telling which cursors are owned and which are icons.
 * Setting a cursor frees the owned one it replaces; WndReleaseDesignCursors frees the rest and has
 * to run while the window still exists. At start-up the first instance also works out scroll bar
 * sizes for the type table.
 */
#include "windows/cursors.h"

#include "windows/class_table.h"
#include "windows/lib_startup.h"
#include "windows/window_lists.h"

namespace {
struct Kind {
  LPCSTR property;
  WORD owned;
  WORD icon;
};
const Kind kKinds[] = {{"FedWindowCursor", 1, 16}, {"FedDragDropCursor", 2, 32}, {"FedNoDropCursor", 4, 8}};
constexpr LPCSTR kFlags = "FedCursorFlags";
}  // namespace

void FrmDestroyCursor(HCURSOR cursor, BOOL icon) {
  if (icon) DestroyIcon(cursor);
  else DestroyCursor(cursor);
}

BOOL FrmSetDesignCursor(HWND window, HCURSOR cursor, WORD which, BOOL icon, BOOL owned) {
  if (which < 1 || which > 3) return FALSE;
  const Kind& k = kKinds[which - 1];
  HANDLE old = GetProp(window, k.property);
  if (!cursor && !old) return TRUE;
  WORD oldFlags = static_cast<WORD>(GetProp(window, kFlags));
  // A null cursor is stored as 1, so it still differs from no property at all; handle 0x0500
  // becomes 0x0501.
  SetProp(window, k.property, static_cast<HANDLE>(cursor + 1));
  WORD flags = oldFlags;
  if (icon && cursor) flags |= k.icon;
  else flags &= static_cast<WORD>(~k.icon);
  if (owned && cursor) flags |= k.owned;
  else if (cursor) flags &= static_cast<WORD>(~k.owned);
  SetProp(window, kFlags, static_cast<HANDLE>(flags));
  // The old flags decide, as the new ones already describe the new cursor; a stored 1 is a null
  // cursor and frees nothing.
  if ((oldFlags & k.owned) && old > 1) FrmDestroyCursor(static_cast<HCURSOR>(old - 1), (oldFlags & k.icon) != 0);
  return TRUE;
}

void WndReleaseDesignCursors(HWND window) {
  if (!window || !IsWindow(window)) return;
  WORD flags = static_cast<WORD>(GetProp(window, kFlags));
  bool any = false;
  for (const Kind& k : kKinds) {
    HANDLE v = GetProp(window, k.property);
    if (!v) continue;
    any = true;
    if ((flags & k.owned) && v > 1) FrmDestroyCursor(static_cast<HCURSOR>(v - 1), (flags & k.icon) != 0);
    RemoveProp(window, k.property);
  }
  if (any) RemoveProp(window, kFlags);
}

BOOL FrmSetTypeCursorsAndSizes(HINSTANCE, HINSTANCE previousInstance) {
  if (!previousInstance) {
    WndTypeInfo& h = wndTypeInfo[10];
    // With arrows and thumb 16 pixels wide this gives 32 + 32 - 2 = 62, and the least width 30.
    h.defaultWidth = static_cast<WORD>(2 * GetSystemMetrics(SM_CXHTHUMB) + 2 * GetSystemMetrics(SM_CXHSCROLL) - 2);
    h.defaultHeight = static_cast<WORD>(GetSystemMetrics(SM_CYHSCROLL));
    h.minWidth = static_cast<WORD>(2 * GetSystemMetrics(SM_CXHSCROLL) - 2);
    h.minHeight = static_cast<WORD>((GetSystemMetrics(SM_CYHSCROLL) + 1) / 2);
    WndTypeInfo& v = wndTypeInfo[11];
    v.defaultWidth = static_cast<WORD>(GetSystemMetrics(SM_CXVSCROLL));
    v.defaultHeight = static_cast<WORD>(2 * GetSystemMetrics(SM_CYVTHUMB) + 2 * GetSystemMetrics(SM_CYVSCROLL) - 2);
    v.minWidth = static_cast<WORD>((GetSystemMetrics(SM_CXVSCROLL) + 1) / 2);
    v.minHeight = static_cast<WORD>(2 * GetSystemMetrics(SM_CYVSCROLL) - 2);
  }
  return WndMakeSelectionList();
}
