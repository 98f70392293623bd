/*
 * Reads and changes the designer's flag word of an object and answers small questions about
 * windows and keys. Windows that are gone read as having no flags, and setting flags on them does
 * nothing.
 */
#include "designer/object_flags.h"

#include "windows/window_identity.h"

WORD FedObjectFlags(HWND object) {
  return object && IsWindow(object) ? WndGetPropWord(object, WND_FIX_OBJECT_FLAGS) : 0;
}

void FedSetObjectFlags(HWND object, WORD mask, BOOL on) {
  if (!object || !IsWindow(object) || !WndHasPropBlock(object)) return;
  WORD f = WndGetPropWord(object, WND_FIX_OBJECT_FLAGS);
  // With flags 0x4001, clearing mask 0x4000 leaves 0x0001; the property is written only when the
  // word changes.
  WORD now = static_cast<WORD>(on ? f | mask : f & ~mask);
  if (now != f) WndSetPropWord(object, WND_FIX_OBJECT_FLAGS, now);
}

BOOL FedHasFlag(HWND object, WORD mask) { return (FedObjectFlags(object) & mask) != 0; }

BOOL FedIsDesignChild(HWND window) {
  return window && IsWindow(window) && WndIsOwnWindow(window) && WndIsFormChildControl(window) &&
         !WndIsRunMode(window);
}

BOOL FedFillsParent(HWND object) {
  WORD type = WndGetItemType(object);
  if (type != 18 && type != 22) return FALSE;
  HWND parent = GetParent(object);
  if (!parent) return FALSE;
  RECT r, p;
  GetWindowRect(object, &r);
  GetClientRect(parent, &p);
  // Both rectangles must be in screen coordinates before they are compared.
  MapWindowPoints(parent, 0, reinterpret_cast<POINT*>(&p), 2);
  return r.left <= p.left && r.top <= p.top && r.right >= p.right && r.bottom >= p.bottom;
}

BOOL FedKeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }
