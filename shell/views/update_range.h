// The pending update range of the outline views. Update ranges are four
// signed coordinates: left, top, right, bottom (the pending one is the
// views' keepVisibleRect).
#pragma once

#include "platform/kernel/wintypes.h"

BOOL EdcRangeIsEmpty(const LONG* range);
int EdcResetUpdateRange();
void EdcMergeUpdateRange(LONG* range, const LONG* other);
void EdcRefreshOutline(HWND window);
