// Keyboard navigation inside a view: the arrows move through the outline,
// Home to the parent, End to the last line below, Shift extends the
// selection among siblings.
#include "editors/attr_menu_popup.h"
#include "model/display_lines.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_order.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/update_range.h"
#include "shell/views/view_input.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"
#include "windows/windows.h"

namespace {

// Turns key presses in a view into a new selection or a scroll. OedViewKeyDown derives a starting
// item and an anchor from the marked siblings, picks a target by key, confines it to the view's
// subtree and selects it, then applies the update range and refreshes the frame. Scrolling keys
// return early and leave the selection as it is. OedViewEnterChar instead opens the attribute menu
// beside the one selected line.
constexpr UINT kCtrl = 0x100;

// Takes the last child again and again until there is none; an item without line children is its
// own answer.
HITEM LastLineDescendant(HITEM item) {
  HITEM t = item;
  for (HITEM c = ItemLastLineChild(t); c; c = ItemLastLineChild(t)) t = c;
  return t;
}

// End shows the whole subtree of an item that shows none of it.
void ExpandFully(HITEM item) {
  // A subtree that already shows some lines is left as it is, so End then goes to the last line
  // shown.
  if (ItemSubtreeLines(item) > 0 || !ItemFirstLineChild(item)) return;
  OedBeginViewUpdate();
  ItemRecountLines(item, kLinesExpandAll);
  OedInvalidateViews(OedChangedLine(item));
  OedEndViewUpdate(1);
}

int ClientWidth(HWND view) {
  RECT r;
  GetClientRect(view, &r);
  return r.right - r.left;
}

}  // namespace

LRESULT OedViewKeyDown(HWND view, WPARAM vk) {
  if (vk == VK_SHIFT || vk == VK_CONTROL) return 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  // Virtual-key codes fit in one byte, so the added bit cannot collide: VK_HOME, 0x24, becomes
  // 0x124 with Ctrl. Ctrl with a key that has no such case ends in the default branch.
  UINT key = vk + (ctrl ? kCtrl : 0);
  int cw = maiDisplay.outlineCharWidth;

  HITEM outlineRoot = OedOutlineRoot();
  HITEM first = ItemNextMarked(outlineRoot);
  HITEM last = first ? OutlLastMarkedSibling() : 0;
  bool fromLast = key == VK_END || key == VK_RIGHT || key == VK_DOWN;
  HITEM current = fromLast ? last : first;
  HITEM anchor = current;
  // The anchor is the far end of the marked run. With siblings B, C and D marked, Down starts at D
  // and anchors at B, so Shift+Down marks B to E; Up starts at B and anchors at D.
  if (fromLast) {
    for (HITEM p = anchor ? ItemPrevSibling(anchor) : 0; p && ItemIsMarked(p); p = ItemPrevSibling(p)) anchor = p;
  } else {
    for (HITEM n = anchor ? ItemNextSibling(anchor) : 0; n && ItemIsMarked(n); n = ItemNextSibling(n)) anchor = n;
  }
  // Only current gets a substitute. The anchor stays 0, so Shift selects the target alone when
  // nothing was marked.
  if (!first) current = ItemFirstChild(outlineRoot);
  EdcResetUpdateRange();

  HITEM target = 0;
  switch (key) {
    case VK_LEFT: target = ItemPrevInOrder(current); break;
    case VK_RIGHT: target = ItemNextInOrder(current); break;
    case VK_UP: target = ItemPrevLineSibling(current); break;
    case VK_DOWN: target = ItemNextLineSibling(current); break;
    case VK_HOME:
      target = ItemParent(current);
      // The outline's root is no target for Home, so a top-level item ends in the beep below.
      if (target == outlineRoot) target = 0;
      break;
    case VK_END:
      ExpandFully(current);
      target = LastLineDescendant(current);
      break;
    case VK_HOME + kCtrl:
      target = OedViewRoot(view);
      if (!target) return 0;
      if (target == outlineRoot) target = ItemFirstLineChild(outlineRoot);
      break;
    case VK_TAB:
      // A value is edited in its value editor; an item without one stays.
      if (ItemTypeValueKind(ItemGetType(current)) != 0) {
        if (oedEditItemWhole && current) oedEditItemWhole(view, current);
        return 0;
      }
      target = current;
      break;
    case VK_CLEAR:
      // Sideways scrolling is switched on for this key alone and must be switched off again before
      // returning.
      keepVisibleScroll = WS_VSCROLL | WS_HSCROLL;
      if (first) OedShowItemSelection(view, first, FALSE, TRUE);
      OedApplyUpdateRange();
      keepVisibleScroll = WS_VSCROLL;
      return 0;
    case VK_PRIOR:
    case VK_NEXT:
    {
      LONG n = shift ? 1 : OedViewPageLines(view);
      OedScrollViewTo(view, OedViewTopLine(view) + (key == VK_PRIOR ? -n : n));
      return 0;
    }
    case VK_PRIOR + kCtrl:
    case VK_NEXT + kCtrl: {
      // Half the client width in whole characters: 640 pixels at 8 per character scroll by 40.
      int n = cw > 0 ? (ClientWidth(view) / 2) / cw : 0;
      WndScrollItem(view, 0, nullptr, 0, 50, key == VK_PRIOR + kCtrl ? -n : n, cw);
      return 0;
    }
    default: return 0;
  }

  HITEM root = OedViewRoot(view);
  if (target && !ItemIsFlag80(target) && root && !OedItemUnderRoot(root, target)) {
    // A target outside the view's subtree is refused with a beep if the root is shown and the
    // selection already lies under it; otherwise the root itself is selected.
    if (ItemIsShown(root) && first && OedItemUnderRoot(root, first)) target = 0;
    else target = root;
  }
  if (!target || ItemIsFlag80(target)) {
    MessageBeep(0);
    return 0;
  }
  // A range can only span children of one parent; any other target is selected alone, even with
  // Shift.
  if (shift && anchor && ItemParent(anchor) == ItemParent(target)) OedSelectSiblingRange(view, anchor, target, TRUE);
  else OutlSelectItem(target, TRUE, TRUE, TRUE, 1);
  EdcRefreshOutline(0);
  OedRefreshActiveView();
  return 1;
}

void OedViewEnterChar(HWND view) {
  HITEM first = ItemNextMarked(OedOutlineRoot());
  // Exactly one line selected, and drawn with an icon.
  if (!first || OutlLastMarkedSibling() != first || !OedItemHasIcon(OutlCurrentIndex(), first)) return;
  RECT label, text;
  OedItemLineRects(view, first, &label, &text, TRUE);
  // Below the icon: its right edge and the line's bottom, two pixels on.
  int cw = maiDisplay.outlineCharWidth > 0 ? maiDisplay.outlineCharWidth : 8;
  int lh = maiDisplay.outlineLineHeight > 0 ? maiDisplay.outlineLineHeight : 16;
  // With label.left 40, 8-pixel characters and 16-pixel lines, x is 40 + 24 + 16 = 80, and 82
  // after the shift that follows the conversion to screen coordinates.
  POINT at{label.left + 3 * cw + lh, label.bottom};
  ClientToScreen(view, &at);
  at.x += 2;
  at.y += 2;
  AttrMenuSetPopupPoint(at);
  OedPopupMenuTrack(OutlCurrentIndex(), first, 0, kAttrTrackAtStoredPoint);
}
