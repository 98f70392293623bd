// What a view's system commands and activation ask of the frame above
// the views: the automatic tiling, the design windows put back in front
// of or behind the frame as the pinning preference says, and whether an
// item sits under a local section. The application installs them at
// start-up; until then each does nothing (no local section).
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

struct OedViewRoutines {
  // Re-applies the automatic tiling mode (OedAutoTile).
  void (*autoTile)() = [] {};
  // Unpins the pinned design windows, or with Manual pinning only brings
  // the frame to the top (OedUnpinDesignWindows(FALSE)).
  void (*orderDesignWindows)() = [] {};
  // The item or one of its ancestors has a local section (OedHasLocalSection).
  BOOL (*hasLocalSection)(HITEM item) = [](HITEM) -> BOOL { return FALSE; };
};

extern OedViewRoutines oedViewRoutines;
void OedInstallViewRoutines(const OedViewRoutines& from);
