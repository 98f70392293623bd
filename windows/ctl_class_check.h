// Whether a custom control item's library loads and its class registers
// for the outline, with the error boxes the designer shows when not.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

constexpr UINT kErrCannotRegisterCustClass = 2076;  // "... window class: %Fs"
constexpr UINT kErrCannotLoadCustDll = 2077;        // "... DLL: %Fs"

// TRUE for an item without a DLL Name, or whose library loads and whose
// MS Windows Class (when it names one) registers. With report, a library
// that does not load shows 2077 with the DLL name and a class that does
// not register 2076 with the class name.
BOOL WndCheckCustomControlClass(WORD outline, HITEM item, BOOL report);
