// What the frame's commands ask of the application's own windows above
// them (the tool windows, the pinning of design windows, the tab-order
// tool, the status bar, the pin buttons' titles). The application installs
// them at start-up; until then each does nothing.
#pragma once

#include "platform/kernel/wintypes.h"

struct OedAppRoutines {
  // The status bar repainted at once.
  void (*updateFrameNow)() = [] {};
  // Unpins every pinned design window (OedUnpinDesignWindows).
  void (*unpinDesignWindows)(BOOL always) = [](BOOL) {};
  // Toggles the pinning of the window's top-level window (MaiPinDesignWindow).
  void (*pinDesignWindow)(HWND window, BOOL force) = [](HWND, BOOL) {};
  // The frame to the top, with the current design window (OedBringForward).
  void (*bringForward)(BOOL withDesign) = [](BOOL) {};
  // The tab-order tool opened for the current design window.
  void (*showTabOrder)() = [] {};
  // The window's title redrawn with its pin button.
  void (*refreshTitle)(HWND window) = [](HWND) {};
};

// What the commands call; each entry left null keeps its least answer.
extern OedAppRoutines oedAppRoutines;
void OedInstallAppRoutines(const OedAppRoutines& from);
