// Whether a field validation runs, and the window of the innermost
// validating field (the designer's run-time pieces of the window layer).
#pragma once

#include "platform/user/user.h"

BOOL FedIsValidating();
HWND FedGetValidatingWindow();
