// The pending update range of the outline views.
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "windows/windows.h"

// Gathers the areas to be updated into one bounding rectangle, which a reset empties, and
// refreshes the outline through whichever hooks are set.
EdcRange edcUpdateRange = {0, 0, 0, 0};
HWND keepVisibleView = 0;

BOOL EdcRangeIsEmpty(const EdcRange& r) { return r.right <= r.left || r.bottom <= r.top; }

int EdcResetUpdateRange() {
  WndClearSelectionRect();
  edcUpdateRange = EdcRange{0, 0, 0, 0};
  keepVisibleView = 0;
  return 0;
}

void EdcMergeUpdateRange(EdcRange* range, const EdcRange* other) {
  if (EdcRangeIsEmpty(*other)) return;
  // An empty range is replaced, not widened; otherwise its zeros would pull left and top to 0.
  if (EdcRangeIsEmpty(*range)) {
    *range = *other;
    return;
  }
  // (0, 0, 10, 10) and (20, 5, 30, 8) give (0, 0, 30, 10), the gap included.
  if (other->left < range->left) range->left = other->left;
  if (other->top < range->top) range->top = other->top;
  if (other->right > range->right) range->right = other->right;
  if (other->bottom > range->bottom) range->bottom = other->bottom;
}

void EdcRefreshOutline(HWND window) {
  if (window && edcLinks.selectionToHost) edcLinks.selectionToHost(window);
  if (edcLinks.applyUpdateRange) edcLinks.applyUpdateRange();
  HWND editor = edcLinks.lineEditor ? edcLinks.lineEditor() : 0;
  if (editor) UpdateWindow(editor);
}
