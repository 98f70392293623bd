// The built-ins' routine that the model reaches (model/low_memory.h),
// installed at start-up.
#pragma once

void LibInstallModelRoutines();
