// The services the engine's opcode handlers call (field texts, radio
// checks, the SQL yield context, symbols in windows, globals by name) and
// the array store's built-ins.
#pragma once

void MaiInstallEngineHandlerServices();
