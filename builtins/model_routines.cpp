#include "builtins/model_routines.h"

#include "builtins/tev.h"
#include "model/low_memory.h"

void LibInstallModelRoutines() { MemSetApplicationQuit(TevQuit); }
