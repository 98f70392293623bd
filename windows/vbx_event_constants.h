// The application's VBX event constants: NumberVar items "VBX_<event> = n"
// in Global Declarations > Constants > System, by which a control's
// non-standard events reach its actions as that message.
#pragma once

#include "model/item.h"

// The constant of that whole name (case ignored); 0 when none.
HITEM VbxFindEventConstant(WORD outline, LPCSTR name);
// Appends "name = number"; FALSE after error box 2103 when it cannot.
BOOL VbxAddEventConstant(WORD outline, LPCSTR name, int number);
BOOL VbxDeleteEventConstant(WORD outline, LPCSTR name);
