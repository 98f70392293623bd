// The end of a program that nobody can be asked about: its display went
// away or the system told it to end. Unsaved changes are kept in a
// recovery copy, as the fault guard keeps them.
#pragma once

#include "platform/display/display.h"

// The screen's end handler (tarn::display::set_end_handler): with unsaved
// changes writes the recovery copy and says where on stderr.
void MaiOnProgramEnd(tarn::display::EndReason why);
// Installs it and catches SIGTERM; main calls it once the screen is open.
void MaiCatchProgramEnd();
