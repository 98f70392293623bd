/*
 * Holds the one copy of the run flags, all cleared at start.
 */
#include "model/run_state.h"

RunStateRecord RunState;
BOOL runEnterToTab = FALSE;
