/*
 * Builds a superclass: a copy of a library's window class under a new name, with WndControlProc in
 * front of the library's procedure. The base procedure and the style go into the class's extra
 * bytes, which are reached through a window, so one is created briefly and destroyed.
 */
#include "windows/ctl_cust_class.h"

#include "platform/rtsupport/rtsupport.h"
#include "windows/class_table.h"
#include "windows/control_procs.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

BOOL WndRegisterCustClass(LPCSTR name, HINSTANCE instance, LPCSTR baseName) {
  if (!name || !*name || !baseName) return FALSE;
  WNDCLASS base{};
  if (!GetClassInfo(instance, baseName, &base) && !GetClassInfo(0, baseName, &base)) return FALSE;
  WNDCLASS wc = base;
  // The copy belongs to wndInstance, so the global flag of the base is dropped.
  wc.style = (base.style & ~CS_GLOBALCLASS) | CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = WndControlProc;
  // Added to the base's own sizes, because the base procedure still uses the bytes it asked for.
  wc.cbClsExtra = base.cbClsExtra + 12;
  wc.cbWndExtra = base.cbWndExtra + 4;
  wc.hInstance = wndInstance;
  wc.lpszClassName = name;
  WNDCLASS existing{};
  if (!TqRegisterClass(&wc) && !GetClassInfo(wndInstance, name, &existing)) return FALSE;
  // The item windows of the class reach the base procedure through the
  // class's extra bytes, and keep the class style beside it.
  HWND owner = CreateWindow("Tarn:FedHack", "", WS_POPUP, 0, 0, 0, 0, 0, 0, wndInstance, nullptr);
  // A WS_CHILD window cannot be created without a parent, hence the popup above.
  HWND w = CreateWindow(name, "", WS_CHILD, 0, 0, 0, 0, owner, 0, wndInstance, nullptr);
  if (w) {
    WndSetClassExtraLong(w, 10, WndBaseProcToken(base.lpfnWndProc));
    WndSetClassExtraWord(w, 12, static_cast<WORD>(wc.style));
    DestroyWindow(w);
  }
  if (owner) DestroyWindow(owner);
  return TRUE;
}
