// Installs what the Class Editor needs of the shell and the designer, and
// its answers to the window layer, the engine and the attribute popups.
#pragma once

void MaiInstallClassEditorServices();
