// Windows created from their outline items, the modal dialog loop, the
// end of a run's windows and a window's parent as the language sees it.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Fatal run-time errors of creation.
constexpr UINT kErrMdiChildParent = 2917;
constexpr UINT kErrWindowParamsByName = 3154;
constexpr UINT kErrMultipleInstances = 3630;

HWND TevCreateWindow(HITEM tmpl, HWND parent, const void* params);
HWND TevCreateWindowFromStr(LPCSTR name, HWND parent);
LONG TevModalDialog(HITEM tmpl, HWND owner, const void* params);
LONG TevModalDialogFromStr(LPCSTR name, HWND owner, const void* params);
BOOL TevEndDialog(HWND window, LONG result);
BOOL LibEndModalWindow(HWND window, LONG result, BOOL alreadyDestroying);
BOOL TevDestroyWindow(HWND window);
BOOL LibDestroyUserWindows();
HWND TevParentWindow(HWND window);
HWND LibParentWindowNoOwner(HWND window);
// A window of the running application: made by these built-ins or an
// item window of the window layer.
BOOL LibIsAppWindow(HWND window);
// Paints at once what waits to be painted in the program's top-level
// windows (after a dialog that covered them).
void LibUpdateOwnWindows();
