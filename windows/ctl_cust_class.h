// The layer's superclass of a custom control's class: the control
// procedure of item windows over the library's class (or, for VBX
// controls, over the holder class "KVB").
#pragma once

#include "platform/user/user.h"

// Registers name in the layer's instance over the base class of the given
// instance; an existing class of that name in the layer's instance is
// accepted. FALSE when the base class does not exist.
BOOL WndRegisterCustClass(LPCSTR name, HINSTANCE instance, LPCSTR baseName);
