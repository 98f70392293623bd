// Least forms until the designer's run-time pieces give the real ones: a
// field being validated holds the focus while its validation runs.
#include "windows/control_procs.h"
#include "windows/fed_validating.h"

BOOL FedIsValidating() { return FrmPendingPairDepth() > 0; }
HWND FedGetValidatingWindow() { return GetFocus(); }
