#include "builtins/vbx_builtins.h"

#include "windows/vbx_controls.h"

namespace {

// The VBX layer's answer once the window is a control: with no VBX
// support no control reports success.
BOOL Layer(HWND window) {
  if (!window || !IsWindow(window) || !VbxIsVbxWindow(window)) return FALSE;
  return FALSE;
}

}  // namespace

BOOL TevVBXSetProp(HWND window, LPCSTR, LPCSTR, LONG) { return Layer(window); }
BOOL TevVBXGetProp(HWND window, HSTRING*, LPCSTR, LONG) { return Layer(window); }
BOOL TevVBXAddItem(HWND window, LPCSTR, LONG) { return Layer(window); }
BOOL TevVBXRemoveItem(HWND window, LONG) { return Layer(window); }
BOOL TevVBXRefresh(HWND window) { return Layer(window); }
BOOL TevVBXSetPicture(HWND window, LONG, LONG, HWND from, LONG, LONG) {
  if (!from || !IsWindow(from) || !VbxIsVbxWindow(from)) return FALSE;
  return Layer(window);
}
BOOL TevVBXOpenChannel(HWND window, LPCSTR, LONG) { return Layer(window); }
BOOL TevVBXCloseChannel(HWND window, LONG) { return Layer(window); }
BOOL TevVBXGetError(HWND window, LONG*) { return Layer(window); }
BOOL TevVBXGetNumParam(HWND window, LONG, LONG, BYTE* value, LONG) { return value ? Layer(window) : FALSE; }
BOOL TevVBXGetStringParam(HWND window, LONG, LONG, HSTRING* value, LONG) { return value ? Layer(window) : FALSE; }
