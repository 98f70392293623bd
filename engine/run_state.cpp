/*
 * Defines the single run state record, started from its header's defaults.
 */
#include "engine/run_state.h"

RunStateRecord RunState;
