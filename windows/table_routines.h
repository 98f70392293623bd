// What the window layer asks of the table window's library: its classes
// registered with the layer's own, and the property blocks and hooks of a
// table made from an item. The table library installs these routines at
// start-up; until it does there is no table class and nothing to attach.
#pragma once

#include "platform/user/user.h"

struct WndCreateParams;

struct WndTableRoutines {
  BOOL (*registerClasses)(HINSTANCE instance);                          // TblRegisterTableClasses
  BOOL (*attachItemWindow)(HWND table, const WndCreateParams* params);  // TblAttachItemWindow
  void (*attachItemColumns)(HWND table, BOOL run);                      // TblAttachItemColumns
  void (*installItemHooks)(HWND table, BOOL run);                       // TblInstallItemHooks
};

// Installs the routines; null entries (or a null record) keep the least answers.
void WndInstallTableRoutines(const WndTableRoutines* routines);
const WndTableRoutines& WndTables();
