// Bring to Front and Send to Back: the marked window items of a parent
// become its first or last children.
#include "model/error_box.h"
#include "model/files/clip_block.h"
#include "model/files/subtree_ops.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "windows/windows.h"

#include <vector>

namespace {

HITEM root_item() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
}

// The marked window items, in outline order, collected before anything
// changes: the copies that the paste adds come out marked as well.
std::vector<HITEM> marked_window_items() {
  std::vector<HITEM> items;
  for (HITEM h = ItemNextMarkedWindowItem(root_item()); h; h = ItemNextMarkedWindowItem(h)) items.push_back(h);
  return items;
}

// The last child of the parent that is not marked, or 0 when all are.
HITEM last_unmarked_child(HITEM parent) {
  HITEM h = ItemLastChild(parent);
  while (h && ItemIsMarked(h)) h = ItemPrevSibling(h);
  return h;
}

HITEM move_marked(WORD outline, BOOL toFront, bool wasCurrent) {
  HGLOBAL block = OutlCutSelection();
  if (!block) {
    ErrBox(0, 2102);
    return 0;
  }
  HITEM parent = ItemParent(ItemNextMarkedWindowItem(root_item()));
  HITEM after = 0;
  if (!toFront) {
    after = last_unmarked_child(parent);
    if (!after) {
      OutlFreeSharedBlock(block);
      return 0;
    }
  }
  if (OutlPasteSubtrees(block, kPasteAfter, parent, after, FALSE) == 1) {
    std::vector<HITEM> originals = marked_window_items();
    // The copies go in first; only when they are all in place do the
    // originals go. A paste that fails takes back what it placed, so the
    // outline is then as it was.
    if (OutlPasteSubtrees(block, kPasteAfter, parent, after, TRUE) == 1) {
      for (HITEM item : originals) {
        if (wasCurrent && edcLinks.removeItemViews) edcLinks.removeItemViews(item, 1);
        ItemDelete(item);
      }
      HITEM owner = 0;
      HWND window = EdcItemToWindowEx(outline, &owner, parent);
      if (window && IsWindow(window) && edcLinks.sortGraphicObjects) edcLinks.sortGraphicObjects(window);
      if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] |= ohdr::fModified;
    }
  }
  OutlFreeSharedBlock(block);
  return parent;
}

}  // namespace

HITEM EdcMoveMarkedItems(WORD outline, BOOL toFront) {
  WORD saved = OutlCurrentIndex();
  if (!OutlMakeCurrent(outline)) return 0;
  HCURSOR cursor = edcLinks.setWaitCursor ? edcLinks.setWaitCursor() : SetCursor(LoadCursor(0, IDC_WAIT));
  itemMovingFlag = TRUE;
  HITEM parent = move_marked(outline, toFront, saved == outline);
  itemMovingFlag = FALSE;
  OutlRestoreCurrent(saved);
  SetCursor(cursor);
  return parent;
}

void EdcCanMoveMarkedItems(WORD outline, BOOL* canFront, BOOL* canBack) {
  WORD saved = OutlCurrentIndex();
  BOOL ok = FALSE;
  if (OutlMakeCurrent(outline)) {
    HITEM h = ItemNextMarkedWindowItem(root_item());
    ok = h != 0;
    for (; h && ok; h = ItemNextMarkedWindowItem(h)) ok = WndIsGraphicType(ItemGetType(h));
    OutlRestoreCurrent(saved);
  }
  *canFront = *canBack = ok;
}
