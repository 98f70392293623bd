// Least form until the field built-ins keep their own validation state: a
// field being validated holds the focus while its validation runs.
#include "builtins/field_validation.h"

#include "windows/control_procs.h"

BOOL FedIsValidating() { return FrmPendingPairDepth() > 0; }
HWND FedGetValidatingWindow() { return GetFocus(); }
