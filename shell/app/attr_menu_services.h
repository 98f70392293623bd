// Installs the shell's routines that the attribute popups call.
#pragma once

void MaiInstallAttrMenuServices();
