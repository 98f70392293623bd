// The window layer's routines that the model reaches through its table
// (model/window_routines.h), installed at start-up.
#pragma once

void WndInstallModelRoutines();
