// The window classes a control library offers: a DLL's are the system's
// classes registered by its module (the tool-help class walk), a VBX's
// those its file registers. They fill the Open Control Library dialog's
// class list and the MS Windows Class combo of the attribute popups.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Adds, with `message` (a list's or combo's add-string), the name of
// every registered class of the module; the count added.
int CtlAddModuleClasses(HINSTANCE module, HWND window, UINT message);
// Loads the DLL, lists its classes into the list box, frees the DLL.
// FALSE when the DLL does not load.
BOOL CtlListDllClasses(LPCSTR file, HWND list);
// The DLL file name of a custom control item into out, and its library
// loaded for the outline: the module, or a value below 32 (31 when the
// item names no library).
HINSTANCE CtlGetDllName(WORD outline, HITEM item, LPSTR out, int size);
// The control class names of a VBX control item into a combo box.
void VbxFillClassNames(WORD outline, HITEM item, HWND combo);
