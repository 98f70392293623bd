// What the menus of item windows ask of the running application: its
// conditions, its named menus, its dispatcher for accelerators and its
// keyboard settings. The engine and the built-ins install them at
// start-up; with a routine missing its caller takes the condition's
// default, finds no named menu and runs no accelerator.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

struct WndMenuHooks {
  // An Enabled When or Checked When item evaluated (the engine's current
  // item being that item meanwhile); def when it has no code.
  BOOL (*evalCondition)(HITEM condition, BOOL def);
  // The named popup menu that a Named Menu reference stands for, or 0.
  HITEM (*findItemByText)(HITEM reference);
  // WM_COMMAND of an accelerator through the dispatcher; TRUE when the
  // menu item's Enabled When allowed it.
  BOOL (*dispatchAccelerator)(HWND window, WORD id);
  // TRUE while the application maps Enter to Tab.
  BOOL (*enterToTab)();
  // The title of the window's OLE object menu entry (at most size - 1
  // characters); 0 when there is none.
  int (*objectMenuTitle)(HWND window, LPSTR buffer, int size);
  // Redraws the window's menu bar in user mode.
  void (*drawMenuBar)(HWND window);
};

// The table is copied; null installs nothing.
void WndSetMenuHooks(const WndMenuHooks* hooks);
const WndMenuHooks& WndGetMenuHooks();
