#pragma once

// Installs what the engine's run start and stop do in the outline frame.
void MaiInstallRunHooks();
