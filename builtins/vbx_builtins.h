// Properties, items, channels and event parameters of VBX controls. Each
// needs a window that is a VBX control and answers TRUE when the control
// reported no error.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

BOOL TevVBXSetProp(HWND window, LPCSTR property, LPCSTR value, LONG index);
BOOL TevVBXGetProp(HWND window, HSTRING* value, LPCSTR property, LONG index);
BOOL TevVBXAddItem(HWND window, LPCSTR text, LONG index);
BOOL TevVBXRemoveItem(HWND window, LONG index);
BOOL TevVBXRefresh(HWND window);
BOOL TevVBXSetPicture(HWND window, LONG property, LONG index, HWND from, LONG fromProperty, LONG fromIndex);
BOOL TevVBXOpenChannel(HWND window, LPCSTR name, LONG index);
BOOL TevVBXCloseChannel(HWND window, LONG index);
BOOL TevVBXGetError(HWND window, LONG* error);
BOOL TevVBXGetNumParam(HWND window, LONG number, LONG index, BYTE* value, LONG kind);
BOOL TevVBXGetStringParam(HWND window, LONG number, LONG index, HSTRING* value, LONG kind);
