// The class editor's routine that the model reaches (model/designer_routines.h),
// installed at start-up.
#pragma once

void OedInstallModelRoutines();
