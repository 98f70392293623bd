// Least forms (until the run start lands) of the run-start services the compile driver calls, until
// the run start provides them: binding the system variables and adding a
// variable's initialisation record to the stored variable list.
#pragma once

#include "model/item.h"

// Looks up hWndForm, hWndMDI, hWndItem (Window Handles) and wParam, lParam
// (Numbers) in the global scope and keeps their offsets; FALSE after box
// 3513 or 3514.
BOOL RunBindSystemVars();
BOOL RunSystemVarsBound();
// The offset of a bound system variable (0 hWndForm .. 4 lParam).
WORD RunSystemVarOffset(int which);
// Appends the variable's initialisation record, its offset increased by
// extra, to the compiler's constant area.
BOOL RunAddStoredVariable(HITEM variable, WORD extra);
