// Whether a field validation runs, and the window of the innermost
// validating field (the designer's user-mode services of the window layer).
#pragma once

#include "platform/user/user.h"

BOOL FedIsValidating();
HWND FedGetValidatingWindow();
// Whether the window is on the validation stack; emptying it (run start).
BOOL FedIsOnValidateStack(HWND window);
void FedResetValidateStack();

// The field that must be validated before the focus leaves it: the old
// one is validated first (0 when that fails and nothing changed).
int FedSetPendingField(HWND field, LONG extra);
// Validates the pending field now unless it is being validated; with
// forget it is forgotten afterwards. 0 when the validation failed.
int FedValidatePendingField(HWND focus, BOOL forget);
// The edited flag of a field (a column's cell in its table's context row)
// and its setting, with the validated flag set or cleared.
BOOL FedQueryFieldEdit(HWND object);
void FedSetFieldEdit(HWND object, BOOL edited, BOOL validated);
