// The values of a window's parameters: copied at its creation from the
// argument block of TevCreateWindow or TevModalDialog into the window's
// instance data at each parameter's offset, and released when it goes.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Bytes each parameter takes in the argument block, in outline order.
DWORD LibWindowParamsBlockSize(HITEM tmpl);
// Copies each parameter into data (size bytes): a receive parameter the
// caller's variable's address, a handle 2 bytes, a Number or Date/Time 13,
// a String a new handle of its own, an object 8. A parameter whose place
// lies outside the data is skipped. FALSE when nothing was given.
BOOL LibCopyWindowParams(HITEM tmpl, LPBYTE data, DWORD size, const void* args);
// Releases the Strings the parameters hold (not the receive ones).
void LibReleaseWindowParams(HITEM tmpl, LPBYTE data, DWORD size);
// The caller's String arguments in the block: their references end with
// the creation, whether or not a window took a copy.
void LibDropWindowParamArgs(HITEM tmpl, const void* args);
// The window layer's storeParameters hook: the instance data of the new
// window through the engine's window services.
BOOL LibStoreWindowParams(HWND window, const void* args);
