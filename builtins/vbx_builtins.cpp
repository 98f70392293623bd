/*
 * Forwards calls on VBX controls to the VBX layer once the window has proved to be a live VBX
 * control. Text and numeric event parameters are read into a local first and reach the caller's
 * slot only after the read succeeded, so a refused window or a failed read leaves that slot as it
 * was. Text goes out as a string handle, a number as a NUMBER.
 */
#include "builtins/vbx_builtins.h"

#include <string>

#include "builtins/string_buffers.h"
#include "platform/numlib/number.h"
#include "windows/vbx_controls.h"

namespace {

bool IsVbx(HWND window) { return window && IsWindow(window) && VbxIsVbxWindow(window); }

BOOL GiveString(HSTRING* slot, const std::string& text) {
  return LibStrSetText(slot, text.c_str(), static_cast<DWORD>(text.size()));
}

}  // namespace

BOOL TevVBXSetProp(HWND window, LPCSTR property, LPCSTR value, LONG index) {
  return IsVbx(window) && VbxSetProperty(window, property, value, index);
}

BOOL TevVBXGetProp(HWND window, HSTRING* value, LPCSTR property, LONG index) {
  std::string text;
  if (!IsVbx(window) || !value || !VbxGetProperty(window, property, index, &text)) return FALSE;
  return GiveString(value, text);
}

BOOL TevVBXAddItem(HWND window, LPCSTR text, LONG index) { return IsVbx(window) && VbxAddItem(window, text, index); }
BOOL TevVBXRemoveItem(HWND window, LONG index) { return IsVbx(window) && VbxRemoveItem(window, index); }
BOOL TevVBXRefresh(HWND window) { return IsVbx(window) && VbxRefresh(window); }

// Both the target and the source of the picture must be VBX controls, since both handles go on to
// the VBX layer.
BOOL TevVBXSetPicture(HWND window, LONG property, LONG index, HWND from, LONG fromProperty, LONG fromIndex) {
  return IsVbx(window) && IsVbx(from) && VbxCopyPicture(window, property, index, from, fromProperty, fromIndex);
}

BOOL TevVBXOpenChannel(HWND window, LPCSTR name, LONG index) {
  return IsVbx(window) && VbxOpenChannel(window, name, index);
}

BOOL TevVBXCloseChannel(HWND window, LONG index) { return IsVbx(window) && VbxCloseChannel(window, index); }

BOOL TevVBXGetError(HWND window, LONG* error) { return IsVbx(window) && error && VbxGetError(window, error); }

BOOL TevVBXGetNumParam(HWND window, LONG number, LONG index, BYTE* value, LONG) {
  LONG n = 0;
  if (!IsVbx(window) || !value || !VbxGetNumParam(window, number, &n, index)) return FALSE;
  // The caller's bytes are filled in as a NUMBER, so value must have room for a whole one; the
  // last argument plays no part.
  NumFromLong(reinterpret_cast<NUMBER*>(value), n);
  return TRUE;
}

BOOL TevVBXGetStringParam(HWND window, LONG number, LONG index, HSTRING* value, LONG) {
  std::string text;
  if (!IsVbx(window) || !value || !VbxGetStringParam(window, number, &text, index)) return FALSE;
  return GiveString(value, text);
}
