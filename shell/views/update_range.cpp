// The pending update range of the outline views.
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "shell/views/update_range.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/windows.h"

#include <algorithm>

// Tests, clears and merges four-coordinate ranges, where one without width or height counts as
// empty, and applies the pending one to the views.
BOOL EdcRangeIsEmpty(const LONG* r) { return r[2] <= r[0] || r[3] <= r[1]; }

int EdcResetUpdateRange() {
  WndClearSelectionRect();
  OedResetUpdateRange();
  return 0;
}

void EdcMergeUpdateRange(LONG* range, const LONG* other) {
  if (EdcRangeIsEmpty(other)) return;
  // An empty target is replaced, not united: 0,0,0,0 merged with 40,32,90,48 would otherwise
  // stretch back to 0,0.
  if (EdcRangeIsEmpty(range)) {
    std::copy(other, other + 4, range);
    return;
  }
  range[0] = std::min(range[0], other[0]);
  range[1] = std::min(range[1], other[1]);
  range[2] = std::max(range[2], other[2]);
  range[3] = std::max(range[3], other[3]);
}

void EdcRefreshOutline(HWND window) {
  if (window && edcLinks.selectionToHost) edcLinks.selectionToHost(window);
  OedApplyUpdateRange();
  if (inPlaceEdit) UpdateWindow(inPlaceEdit);
}
