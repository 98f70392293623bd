#pragma once

// Gives the engine's debugger what its stops need of the environment:
// the outline view, the Debug dialog, the main loop's translation and the
// disabling of the application's windows.
void DbgInstallShell();
