// Whether a field validation runs, and the window of the innermost field
// being validated (the field built-ins own validation).
#pragma once

#include "platform/user/user.h"

BOOL FedIsValidating();
HWND FedGetValidatingWindow();
