/*
 * Turns the mouse messages of an outline view into selection, in-place editing, expanding, the
 * attribute menu and range drags. OedViewMouse first ends a running line edit, then hit-tests the
 * point and takes the first action that fits. A left press that reaches its end fills the one
 * shared drag record, captures the mouse and starts the timer. Moves and timer ticks then extend
 * the range through DragTo until the button's release clears the record through EndDrag.
 */
#include "shell/frame/view_mouse.h"

#include "editors/attr_menu_popup.h"
#include "model/run_state.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/frame/attribute_box.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/outline_commands.h"
#include "shell/views/line_edit.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_input.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"

namespace {

// The one drag in progress. A non-zero anchor means that it is on; last stays 0 until the press
// has become a real drag, and marks tells whether the range is being marked or unmarked.
struct Drag {
  HWND view;
  HITEM anchor, last;
  LONG anchorLine, lastLine;
  bool marks;
  DWORD start;
} drag{};

// The fallback also keeps OedLineFromY from dividing by zero before the display is measured.
int LineHeight() { return maiDisplay.outlineLineHeight > 0 ? maiDisplay.outlineLineHeight : 16; }
int IconWidth() { return LineHeight(); }
int CharWidth() { return maiDisplay.outlineCharWidth > 0 ? maiDisplay.outlineCharWidth : 8; }

// Does no harm when no drag is on, and releases the capture only if this view still has it, so
// another window's capture survives.
void EndDrag() {
  if (drag.view) {
    KillTimer(drag.view, kOedDragTimer);
    if (GetCapture() == drag.view) ReleaseCapture();
  }
  drag = Drag{};
}

// Only looks: the release stays in the queue and still arrives as its own message to end the drag.
bool ButtonUpQueued(HWND view) {
  MSG m;
  return PeekMessage(&m, view, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE | PM_NOYIELD) != 0;
}

HITEM Sibling(HITEM item, bool next) { return next ? ItemNextSibling(item) : ItemPrevSibling(item); }

// Extends the range to the item under the pointer. Until the first extension, moves within half
// the double-click time of the press are ignored (250 ms of 500), unless the pointer is below the
// client.
void DragTo(HWND view, POINT pt, HITEM item, LONG line) {
  if (ButtonUpQueued(view)) return;
  RECT client;
  GetClientRect(view, &client);
  // A short press stays a click, however the mouse trembles.
  if (!drag.last && pt.y < client.bottom && GetCurrentTime() - drag.start < GetDoubleClickTime() / 2) return;
  // A range runs among the anchor's siblings only; over a child, another branch or no item it
  // stays as it is.
  if (!item || ItemParent(item) != ItemParent(drag.anchor)) return;
  if (item == drag.last) return;
  bool down = line > drag.anchorLine;
  if (drag.marks && drag.last) {
    LONG before = drag.lastLine - drag.anchorLine, now = line - drag.anchorLine;
    bool back = (before > 0 && now < before) || (before < 0 && now > before);
    if (back) {
      HITEM from = Sibling(item, before > 0);
      if (from) OedSelectSiblingRange(view, from, drag.last, FALSE);
    }
  }
  (void)down;
  // The whole range from the anchor is set again, which covers lines that a fast pointer jumped
  // over and restores the anchor after a drag across it.
  OedSelectSiblingRange(view, drag.anchor, item, drag.marks);
  OedSetViewCaret(view, item, FALSE);
  OedRefreshActiveView();
  drag.last = item;
  drag.lastLine = line;
}

// The caret position in the editor that a click at the point places.
void ClickIntoEditor(POINT pt, HWND view) {
  // Replays the click in the editor's own coordinates, going through the screen's, so that the
  // caret lands under the pointer.
  if (!inPlaceEdit) return;
  POINT at = pt;
  ClientToScreen(view, &at);
  ScreenToClient(inPlaceEdit, &at);
  SendMessage(inPlaceEdit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessage(inPlaceEdit, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

LRESULT ViewMouseHook(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep coordinates negative when a captured mouse is above or left of the
  // client.
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  OedViewMouse(view, pt, message, wParam);
  return 0;
}

BOOL ViewCursorHook(HWND view) {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(view, &pt);
  OedViewSetCursor(view, pt);
  return TRUE;
}

}  // namespace

LONG OedLineFromY(HWND view, int y) {
  int h = LineHeight();
  int row = y >= 0 ? y / h : -((-y + h - 1) / h);
  return OedViewTopLine(view) + row + 1;
}

// Returns 0 off the lines, yet still fills in the hit's line, with empty rectangles. An item
// without an icon keeps an empty icon rectangle, which no point lies in.
HITEM OedHitTestLine(HWND view, POINT pt, OedLineHit* hit) {
  OedLineHit h{};
  h.line = OedLineFromY(view, pt.y);
  int offset = 0;
  HITEM item = h.line >= 1 ? ItemAtLine(h.line, &offset) : 0;
  if (item) {
    OedMeasureLine(view, item, h.line - offset, &h.label, &h.text, TRUE);
    if (OedItemHasIcon(OutlCurrentIndex(), item)) {
      h.icon = h.label;
      h.icon.left = h.label.left + 3 * CharWidth();
      h.icon.right = h.icon.left + IconWidth();
    }
  }
  if (hit) *hit = h;
  return item;
}

void OedViewSetCursor(HWND view, POINT pt) {
  OedLineHit hit;
  HITEM item = OedHitTestLine(view, pt, &hit);
  if (!item) {
    SetCursor(LoadCursor(0, IDC_ARROW));
    return;
  }
  // The same test as for editing in OedViewMouse: during a run or on an included item the text
  // cannot be edited, so the outline cursor covers it as well as the label.
  int boundary = RunState.running || ItemIsIncluded(item) ? hit.text.right : hit.label.right;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(view, GWW_HINSTANCE));
  HCURSOR outline = LoadCursor(instance, MAKEINTRESOURCE(1));
  if (pt.x < boundary) SetCursor(outline ? outline : LoadCursor(0, IDC_ARROW));
  else if (pt.x >= hit.text.right) SetCursor(LoadCursor(0, IDC_ARROW));
  else SetCursor(LoadCursor(0, ItemTypeValueKind(ItemGetType(item)) ? IDC_IBEAM : IDC_ARROW));
}

void OedViewMouse(HWND view, POINT pt, UINT message, WPARAM keys) {
  // Tested before the line edit is ended, or merely moving the mouse would close the editor.
  if ((message == WM_MOUSEMOVE || message == WM_LBUTTONUP) && !drag.anchor) return;
  // Cleared first, so that afterwards it tells whether ending the edit showed an error. Such a
  // click may still select, but starts neither an edit nor a drag.
  errShownFlag = 0;
  if (!EdcEndLineEdit(FALSE)) return;
  bool errorShown = errShownFlag != 0;
  if (errorShown) OedActivateView(view);
  OedLineHit hit;
  HITEM item = OedHitTestLine(view, pt, &hit);
  if (item && !ItemIsFlag80(item) && !OedViewShowsItem(view, item, nullptr)) item = 0;
  if (message == WM_MOUSEMOVE) {
    DragTo(view, pt, item, hit.line);
    return;
  }
  if (message == WM_LBUTTONUP) {
    EndDrag();
    return;
  }
  if (message == WM_LBUTTONDOWN) SetFocus(view);
  if (!item) {
    MessageBeep(0);
    return;
  }
  BOOL replace = !(keys & MK_SHIFT);
  // The attribute menu: a double click on the icon, or the right button on
  // the line's icon or left of its text, at the pointer.
  bool onIcon = PtInRect(&hit.icon, pt) != 0;
  // The empty-rectangle test is needed because the point could otherwise count as left of the text
  // on lines without an icon.
  bool beforeText = !IsRectEmpty(&hit.icon) && pt.x < hit.text.left;
  if ((message == WM_LBUTTONDBLCLK && onIcon) || (message == WM_RBUTTONDOWN && (onIcon || beforeText))) {
    OedSelectItem(item, 1, view);
    OedPopupMenuTrack(OutlCurrentIndex(), item, 0, TPM_RIGHTBUTTON);
    return;
  }
  if (message == WM_LBUTTONDBLCLK) {
    OedSelectItem(item, 1, view);
    // An item with lines below it passes 0 and one without passes 1, so repeated double clicks
    // switch between the two.
    OedExpandCollapse(ItemSubtreeLines(item) > 0 ? 0 : 1);
    return;
  }
  // Pressing the left and right buttons together stands in for a middle button.
  if (message == WM_MBUTTONDOWN || (keys & (MK_LBUTTON | MK_RBUTTON)) == (MK_LBUTTON | MK_RBUTTON)) {
    OedSelectItem(item, 1, view);
    OedSetViewCaret(view, item, TRUE);
    return;
  }
  if (!RunState.running && !errorShown && !ItemIsIncluded(item) && (pt.x >= hit.text.left || message == WM_RBUTTONDOWN)) {
    if (pt.x < hit.text.right) {
      bool right = message == WM_RBUTTONDOWN;
      if (!replace) OutlSelectItem(item, TRUE, FALSE, FALSE, 1);
      if (OedEditItemInPlace(view, item, right ? 0 : 0, right ? 0x7FFF : 0, TRUE, TRUE) && !right)
        ClickIntoEditor(pt, view);
    }
    // A click past the end of editable text ends here too and changes nothing.
    return;
  }
  if (replace) OedEditItemInPlace(view, item, 0, 0, FALSE, FALSE);
  else {
    OutlSelectItem(item, TRUE, FALSE, FALSE, 1);
    OedRefreshActiveView();
  }
  if (errorShown || message != WM_LBUTTONDOWN) return;
  EndDrag();
  drag.view = view;
  drag.anchor = item;
  drag.anchorLine = hit.line;
  // With Shift the drag spreads the state that the anchor has after the click above, so it can
  // unmark as well as mark.
  drag.marks = replace ? true : ItemIsMarked(item) != 0;
  drag.start = GetCurrentTime();
  SetCapture(view);
  SetTimer(view, kOedDragTimer, kOedDragPeriod, nullptr);
}

void OedViewDragTick(HWND view) {
  // A tick with no drag in this view stops its own timer.
  if (!drag.anchor || drag.view != view) {
    KillTimer(view, kOedDragTimer);
    return;
  }
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(view, &pt);
  OedViewMouse(view, pt, WM_MOUSEMOVE, MK_LBUTTON);
}

BOOL OedViewDragging() { return drag.anchor != 0; }

void OedInstallViewMouse() {
  oedViewMouse = ViewMouseHook;
  oedViewSetCursor = ViewCursorHook;
  oedViewDragTick = OedViewDragTick;
}
