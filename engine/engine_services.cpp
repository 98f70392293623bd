#include "engine/engine.h"

#include <cstring>

#include "model/run_state.h"
#include "model/memory.h"
#include "model/type_info.h"

void RunTakeStringSegments() {}

