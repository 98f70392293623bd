/*
 * Forwards edit commands and state queries to one installed pair of routines, answering 0 or FALSE
 * where an entry is null.
 */
#include "windows/edit_commands.h"

namespace {
WndEditCommandRoutines installed;
}  // namespace

void WndInstallEditCommands(const WndEditCommandRoutines* routines) {
  installed = routines ? *routines : WndEditCommandRoutines{};
}

LONG WndEditCommand(UINT command) { return installed.command ? installed.command(command) : 0; }
BOOL WndEditCommandState(UINT command) { return installed.state ? installed.state(command) : FALSE; }
