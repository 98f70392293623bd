// What the database browser takes from the environment: the main window,
// the modeless and modal dialog services, its tool bar and status bar, the
// fonts, the program's profile section and help.
#pragma once

void MaiInstallDbBrowserServices();
