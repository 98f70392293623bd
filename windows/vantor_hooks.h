// What a query table window asks of the layers above it while the designer
// works on it: the engine makes its object from the item's stored content,
// the data layer keeps its button panel. Not installed: nothing is done.
#pragma once

#include "platform/user/user.h"

struct WndVantorHooks {
  // Design mode: the window's object from its item (RunCreateWindowOleObject).
  BOOL (*createObject)(HWND window);
  // Design mode: the button panel of a new window (QryCreatePanel), and its
  // layout and paint again once the window's object changed (QryPanelRefresh).
  BOOL (*createPanel)(HWND window);
  void (*refreshPanel)(HWND window);
};

// The table is copied; null installs nothing.
void WndSetVantorHooks(const WndVantorHooks* hooks);
const WndVantorHooks& WndGetVantorHooks();
