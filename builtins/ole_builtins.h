// The OLE built-ins: servers and their insertion into pictures, an
// object's verbs, packaged files, active and linked objects, and a
// picture's description.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

LONG TevOLEGetServers(LONG array);
BOOL TevOLEServerInsert(HWND picture, LPCSTR description);
BOOL TevOLEAnyLinked();
BOOL TevOLELinkProperties(HWND window);
BOOL TevOLEAnyActive(HWND window);
BOOL TevOLEUpdateActive(HWND window);
LONG TevOLEGetVerbs(HWND picture, LONG array);
BOOL TevOLEDoVerb(HWND picture, LPCSTR verb);
BOOL TevOLEFileInsert(HWND picture, LPCSTR file);
LONG TevPicGetDescription(HWND picture, HSTRING* out, LONG max);

// The enumeration callbacks the object manager calls.
BOOL TEVSERVERSENUMPROC(LPCSTR name, void* state);
BOOL TEVVERBSENUMPROC(WORD verb, WORD flags, LPCSTR name, void* state);
