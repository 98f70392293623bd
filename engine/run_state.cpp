#include "engine/run_state.h"

RunStateRecord RunState;

namespace {
int catchDepth = 0;
}

BOOL RunInCatchFrame() { return catchDepth > 0; }
void RunEnterCatchFrame() { ++catchDepth; }
void RunLeaveCatchFrame() {
  if (catchDepth > 0) --catchDepth;
}
