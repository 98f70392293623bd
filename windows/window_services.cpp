/*
 * Forwards class changes to the model's class services, holds two design globals and measures a
 * window within its parent.
 */
#include "windows/windows.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/class_mirror.h"
#include "model/memory.h"
#include "platform/kernel/strings.h"

WORD designShowFlag = 0;
WORD designWindowIdCounter = 4096;

// Class propagation goes through the model's class services.
void WndPropagateClassChange(WORD outline, HITEM item) { ClsPropagateClassChange(outline, item); }
void WndRefreshClassInfo(WORD outline, WORD classType, BOOL) { ClsRefreshClassInfo(outline, classType); }

BOOL WndGetItemRect(HWND window, RECT* rect) {
  HWND parent = window && IsWindow(window) ? GetParent(window) : 0;
  if (!parent) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  GetWindowRect(window, rect);
  // Left and top, then right and bottom, lie in memory like a POINT each, so both corners are
  // converted in place.
  ScreenToClient(parent, reinterpret_cast<POINT*>(&rect->left));
  ScreenToClient(parent, reinterpret_cast<POINT*>(&rect->right));
  return TRUE;
}

