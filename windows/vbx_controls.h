// Visual Basic custom controls: custom control items whose library is a
// .VBX file. Such a file is loaded through the run-time support library's
// VBX records and the VBX support's loader; this platform has no VBX
// support, so a load fails as a missing file does and a holder window
// stands without its control.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// A custom control item (or custom control class) whose DLL Name ends in ".VBX".
BOOL VbxIsVbxItem(WORD outline, HITEM item);
// A holder window whose control lives.
BOOL VbxIsVbxWindow(HWND window);
// The module of the VBX file, loaded once; 0 when it cannot be loaded.
HINSTANCE VbxLoadFile(LPCSTR file);
// The control of the holder class's VBX class inside the holder, or 0
// after the "VBX Error" box.
HWND VbxCreateControl(LPCSTR file, LPCSTR holderClass, LPCSTR caption, int x, int y, int width, int height,
                      HWND holder, int id, HGLOBAL saved);

// The language message of a control's event: the standard events by
// their name, others by the application's System constant "VBX_" + name,
// else TVM_CustControlCmd.
UINT VbxEventMessage(WORD outline, LPCSTR eventName);
// The number of a cached VBX event constant, 0 when none.
UINT VbxLookupEventMessage(WORD outline, LPCSTR constant);
// Rewrites the outline's cache of VBX event constants.
BOOL VbxRebuildEventCache(WORD outline);
// User mode: the holder receives the event as its language message.
LRESULT VbxDeliverEvent(HWND holder, LPCSTR eventName, ATOM atom, LPARAM record);
