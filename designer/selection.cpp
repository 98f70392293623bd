#include "designer/selection.h"

#include "designer/designer.h"
#include "designer/handles.h"
#include "designer/object_flags.h"
#include "designer/object_geometry.h"
#include "platform/gdi/gdi.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"

namespace {

constexpr int kBand = 5;
constexpr UINT kColumnFlags = 1074;
constexpr WORD kColumnSelected = 4;
BOOL settingColumn = FALSE;

BOOL IsContainer(HWND w) {
  return WndIsFormClass(w) || WndIsTableClass(w) || WndIsMdiClientClass(w);
}

BOOL IsControlOnForm(HWND w) { return WndIsFormChildControl(w) && WndIsOwnWindow(w); }

// The child of the container that may own its handles alone.
BOOL MayOwnHandles(HWND child, HWND leaving) {
  return child != leaving && IsControlOnForm(child) && IsWindowVisible(child) && !FedFillsParent(child) &&
         WndGetItemType(child) != 13;
}

// Gives the only selected child, or 0 when the container itself is selected or hidden, when two
// children are selected, or when the one found may not own handles. The leaving child is passed
// over as if already gone.
HWND SingleOwner(HWND container, HWND leaving) {
  if (FedIsSelected(container) || !IsWindowVisible(container)) return 0;
  HWND only = 0;
  for (HWND c = GetWindow(container, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == leaving || !WndIsOwnWindow(c) || !FedIsSelected(c)) continue;
    if (only || !MayOwnHandles(c, leaving)) return 0;
    only = c;
  }
  return only;
}

// The mark is drawn at once but taken away by invalidating, so that the window's own painting
// restores what lay below.
void ContainerBand(HWND window, BOOL on) {
  HWND target = WndGetItemType(window) == 19 ? WndGetClientChild(window) : window;
  if (!target) return;
  if (!on) {
    FedInvalidateBorderBand(target, TRUE);
    return;
  }
  HDC dc = GetDC(target);
  FedDrawContainerMark(target, dc);
  ReleaseDC(target, dc);
}

}  // namespace

void FedDrawContainerMark(HWND target, HDC dc) {
  RECT client;
  GetClientRect(target, &client);
  HBRUSH brush = wndShared.patternBrushes[1] ? wndShared.patternBrushes[1]
                                             : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RECT strips[4] = {{client.left, client.top, client.right, client.top + kBand},
                    {client.left, client.bottom - kBand, client.right, client.bottom},
                    {client.left, client.top, client.left + kBand, client.bottom},
                    {client.right - kBand, client.top, client.right, client.bottom}};
  for (const RECT& s : strips) FillRect(dc, &s, brush);
  // The one-pixel frame lies on the innermost pixel of the band: in a client area of 100 by 80 the
  // strips are 5 wide and the frame runs from 4,4 to 96,76.
  RECT inner = client;
  InflateRect(&inner, -(kBand - 1), -(kBand - 1));
  FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

namespace {

// Draws the mark when the object needs one now, else takes it away.
void RedrawMark(HWND object) {
  if (!object || !IsWindow(object)) return;
  WORD type = WndGetItemType(object);
  BOOL on = FedNeedsSelectionMark(object);
  if (type == 403) return;
  if (type == 13) {
    FedSetColumnSelected(object, FedIsSelected(object));
  } else if (IsContainer(object) || type == 19) {
    ContainerBand(object, on);
  } else {
    FedDrawObjectHandles(object, 0, !on);
  }
}

}  // namespace

BOOL FedIsSelected(HWND object) { return FedHasFlag(object, FED_SELECTED); }

BOOL FedNeedsSelectionMark(HWND object) {
  if (!FedIsSelected(object)) return FALSE;
  if (WndGetItemType(object) == 13) return TRUE;
  if (!FedHasFlag(object, FED_VISIBLE) && !IsWindowVisible(object)) return FALSE;
  if (!WndHostHandleVisible(object)) return FALSE;
  // The owner of the handles needs no mark, since its grab handles already show that it is
  // selected.
  if (IsControlOnForm(object)) {
    HWND form = GetParent(object);
    return IsWindowVisible(form) && FedGetHandleOwner(form) != object;
  }
  return !IsIconic(object);
}

// Returns whether the object was selected before the call, and FALSE as well for a window that is
// gone or has no property block.
BOOL FrmSetObjectState(HWND o, BOOL s, int mode) {
  if (!o || !IsWindow(o) || !WndHasPropBlock(o)) return FALSE;
  s = s != 0;
  BOOL column = WndGetItemType(o) == 13;
  // Whether the object itself may be drawn now. A minimised object is left alone, and a hidden one
  // is left alone when being selected.
  BOOL direct = !(IsIconic(o) || mode == FRM_STATE_REAPPLY || mode == FRM_STATE_FLAG_ONLY || mode == FRM_STATE_DROP) &&
                (!s || IsWindowVisible(o));
  HWND c = IsControlOnForm(o) ? GetParent(o) : WndIsFormClass(o) ? o : 0;
  BOOL was = FedIsSelected(o);
  // An unchanged state ends here, except for columns and for the two modes that ask for the work
  // to be repeated.
  if (was == s && !column && mode != FRM_STATE_REAPPLY && mode != FRM_STATE_REMARK) return was;
  // Must be read before the flags change, because clearing the selection also clears the reference
  // flag.
  BOOL wasReference = !s && FedHasFlag(o, FED_REFERENCE);
  FedSetObjectFlags(o, FED_SELECTED, s);
  if (!s) FedSetObjectFlags(o, FED_REFERENCE, FALSE);
  if (mode == FRM_STATE_FLAG_ONLY) return was;
  if (!c) {
    if (direct) RedrawMark(o);
    return was;
  }
  HWND leaving = mode == FRM_STATE_DROP ? o : 0;
  HWND e = FedGetHandleOwner(c);
  HWND f = SingleOwner(c, leaving);
  // Stored before any redraw: FedNeedsSelectionMark compares the object with this owner to decide
  // between mark and handles.
  FedSetHandleOwner(c, f);
  if (f) {
    FedSetObjectFlags(f, FED_REFERENCE, TRUE);
  } else if (wasReference) {
    // The reference was deselected and no single owner follows, so the first selected child in
    // window order takes over.
    for (HWND k = GetWindow(c, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
      if (k != leaving && WndIsOwnWindow(k) && FedIsSelected(k)) {
        FedSetObjectFlags(k, FED_REFERENCE, TRUE);
        RedrawMark(k);
        break;
      }
  }
  // Marks of the other selected children change only when a single owner appears or disappears.
  // With A selected alone, adding B turns the owner from A to 0, and both get marks; dropping B
  // makes A the owner again, and both marks go.
  if ((e == 0) != (f == 0)) {
    for (HWND k = GetWindow(c, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
      if (!WndIsOwnWindow(k) || k == c || (!FedIsSelected(k) && k != o)) continue;
      // Left out are the object when it may not be drawn, a new owner on selecting and the old
      // owner on deselecting.
      if ((k == o && (mode == FRM_STATE_DROP || !direct)) || (s && k == f) || (!s && k == e && k != o)) continue;
      RedrawMark(k);
    }
    if (c == o && direct) RedrawMark(c);
  }
  // With no owner before or after, as when a third control joins two, only this object's mark
  // changes.
  if (!e && !f && direct) RedrawMark(o);
  FedShowGrabHandles(c, f, f ? (FED_HANDLES_POSITION | FED_HANDLES_SHOW) : FED_HANDLES_HIDE, 1);
  return was;
}

// Deselecting does not shrink the selection rectangle; it has to be cleared and gathered again.
void FedSelectItem(HWND object, BOOL on) {
  if (!object || !IsWindow(object)) return;
  FrmSetObjectState(object, on, FRM_STATE_CHANGE);
  if (on) FedAddToSelectionRect(object);
}

// The window layer keeps the rectangle, so that it can show the selection.
void FedAddToSelectionRect(HWND window) { WndAddToSelectionRect(window); }
void FedGetSelectionRect(RECT* out) { WndGetSelectionRect(out); }
void FedClearSelectionRect() { WndClearSelectionRect(); }

// The caption edit goes first; if it refuses, the line edit is not asked to end.
BOOL FedEndPendingEdits() {
  if (!FedEndCaptionEdit()) return FALSE;
  return WndHostEndLineEdit();
}

// Host events 1 and 2 bracket the change, and 2 is sent even if an open edit refuses to end. In
// that case callback 6 is not called and the object gets no new mark from here.
void FedSelectObject(HWND object, BOOL exclusive) {
  if (!object || !IsWindow(object)) return;
  HWND parent = GetParent(object);
  if (!exclusive && WndGetHostCallback(24) && WndIsFormChildOrColumn(object) && FedIsSelected(object) &&
      !WndHostDesignPermission(parent, FED_MAY_SELECT_MANY)) {
    // Such a form keeps one selected child: a second click does not drop it.
    if (object == FedGetHandleOwner(parent) || !FedHasMultipleSelection(parent, 0)) return;
  }
  WndCallHost(object, 1, 0, 0, 0, 0);
  if (exclusive)
    if (auto alone = reinterpret_cast<HostWindowProc>(WndGetHostCallback(7))) alone(WndGetTopLevelItem(object));
  if (FedEndPendingEdits())
    if (auto mark = reinterpret_cast<HostWindowProc>(WndGetHostCallback(6))) mark(object);
  WndCallHost(object, 2, 0, 0, 0, 0);
}

void FedSelectWindowAlone(HWND window) {
  WndCallHost(window, 1, 0, 0, 0, 0);
  if (auto alone = reinterpret_cast<HostWindowProc>(WndGetHostCallback(7))) alone(window);
  WndCallHost(window, 2, 0, 0, 0, 0);
}

// With FED_MAY_SELECT_MANY one selected child is enough, as if counting the one about to join it;
// other codes need two. A window in run mode answers FALSE.
BOOL FedHasMultipleSelection(HWND window, WORD code) {
  if (!window || !IsWindow(window) || WndIsRunMode(window)) return FALSE;
  int n = 0;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsOwnWindow(c) && FedIsSelected(c)) ++n;
  return n > 1 || (code == FED_MAY_SELECT_MANY && n >= 1);
}

// The selected state stays as it is; the reapply mode gets past the early return so that a control
// shown or hidden gains or loses the handles.
void FedSyncVisibleFlag(HWND object, BOOL visible) {
  if (!object || !IsWindow(object) || !WndHasPropBlock(object)) return;
  if (FedHasFlag(object, FED_VISIBLE) == (visible != 0)) return;
  FedSetObjectFlags(object, FED_VISIBLE, visible);
  if (IsControlOnForm(object) && !IsWindowVisible(GetParent(object))) return;
  FrmSetObjectState(object, FedIsSelected(object), FRM_STATE_REAPPLY);
}

void FedInvalidateBorderBand(HWND window, BOOL erase) {
  if (!window || !IsWindow(window)) return;
  RECT client;
  GetClientRect(window, &client);
  // InvalidateRgn copies what it needs, so both regions are still owned here and must be deleted.
  HRGN outer = CreateRectRgnIndirect(&client);
  InflateRect(&client, -kBand, -kBand);
  HRGN inner = CreateRectRgnIndirect(&client);
  CombineRgn(outer, outer, inner, RGN_DIFF);
  InvalidateRgn(window, outer, erase);
  DeleteObject(inner);
  DeleteObject(outer);
}

BOOL FedSetColumnSelected(HWND column, BOOL on) {
  // SendMessage returns only after the table has handled the message, so the flag covers
  // notifications sent meanwhile.
  settingColumn = TRUE;
  BOOL answer = static_cast<BOOL>(SendMessage(column, kColumnFlags, on != 0, kColumnSelected));
  settingColumn = FALSE;
  return answer;
}

BOOL FedSettingColumn() { return settingColumn; }

// Selected flags on the objects themselves are not touched.
void FedResetSelection() {
  fedSelectedWindow = 0;
  FedClearSelectionRect();
}
