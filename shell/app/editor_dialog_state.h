// The editor dialog state block of the find, change and statistics
// dialogs. Its owner fills and reads it; the start-up only makes and frees
// it, through these two entry points, which the owner's library sets when
// it is linked in (until then a plain zero-filled block stands in).
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kEdcDialogStateBytes = 864;

struct MaiDialogStateHooks {
  BOOL (*alloc)();
  void (*free)();
  BOOL (*present)();
};
void MaiSetDialogStateHooks(const MaiDialogStateHooks& hooks);
const MaiDialogStateHooks& MaiDialogState();
