// The button panel of a design query table window ("Tarn:VantorPanel"):
// without an object it offers to insert a query or a table object, with one
// it opens the object's server. It sits in the table's data area, centred
// while there is no object and in the bottom-right corner once there is.
#pragma once

#include "platform/user/user.h"

#define QRY_PANEL_ID 0x7000

// Loads the panel's bitmaps and registers its class; FALSE when either
// failed.
BOOL QryPanelRegister(HINSTANCE instance);
void QryPanelFree();
// A visible panel for a query table window; TRUE without one for other
// windows, FALSE when it cannot be made.
BOOL QryPanelCreate(HWND table);
void QryPanelLayout(HWND table);
// Layout again and repaint the table and its panel at once (the window's
// object changed).
void QryPanelRefresh(HWND table);
// The panel of a table, 0 when it has none.
HWND QryPanelOf(HWND table);
// What a press of the panel's button (1-4) does, as a click does it.
void QryPanelPress(HWND table, int button);
// The window layer reaches the panel and the engine's object making
// through these.
void QryInstallPanelHooks();
