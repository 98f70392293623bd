// Validation of the field that is losing the focus: the field entered
// becomes pending once the one before it passed its validation.
#pragma once

#include "platform/user/user.h"

int FedRunSetPendingField(HWND field, LONG extra);
int FedRunValidatePendingField(HWND focus, BOOL forget);
BOOL FedRunIsValidating();
BOOL FedRunIsOnValidateStack(HWND window);
HWND FedRunValidatingWindow();
void FedRunResetValidateStack();
