// What the query tables' conditions and links dialogs take from the
// environment, and their entries in the attribute popups.
#pragma once

void MaiInstallQueryDialogServices();
