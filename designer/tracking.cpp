/*
 * Runs the mouse gestures of a design window: moving or duplicating the selection, placing a new
 * object, sizing one, and dragging a selection band. A gesture goes through start, track and end
 * calls that share the single state t, so one can run at a time. Tracking changes only an inverted
 * outline and the state; the windows or the selection change at the end, partly through host
 * callbacks. Placing, sizing and the band all use the sizing functions, and the type and the sized
 * object decide what the end does.
 */
#include "designer/tracking.h"

#include <utility>

#include "designer/caption_edit.h"
#include "designer/designer.h"
#include "designer/grid.h"
#include "designer/handles.h"
#include "designer/hit_test.h"
#include "designer/object_flags.h"
#include "designer/object_geometry.h"
#include "designer/selection.h"
#include "designer/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "windows/containers.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"
#include "windows/geometry.h"
#include "windows/windows.h"
#include "windows/window_lists.h"

namespace {

// State of the one gesture in progress. Each start function resets it whole, so an earlier gesture
// must have released its DC and region by then.
struct Tracking {
  BOOL moving = FALSE;
  BOOL sizing = FALSE;
  BOOL placing = FALSE;
  WORD type = 0;
  WORD sub = 0;
  // The form that the gesture runs in; outline rectangles are in its client coordinates.
  HWND source = 0;
  // The object being sized, 0 while placing or dragging a band.
  HWND sized = 0;
  BOOL shift = FALSE;
  HDC dc = 0;
  HWND dcOwner = 0;
  RECT rect{};
  // Which edges follow the mouse: left, top, right, bottom.
  BOOL edges[4]{};
  // The corner opposite the moving one, over which the outline flips when there is no minimum
  // size.
  POINT anchor{};
  // Mouse position minus the moving corner, subtracted while tracking so that the outline does not
  // jump to the pointer.
  POINT grab{};
  POINT snapOffset{};
  POINT minimum{};
  POINT start{}, current{};
  // Frames of the moving objects in screen coordinates, owned here until the gesture ends.
  HRGN region = 0;
  // Whether the outline is now on the screen. Drawing it again removes it, so each draw flips this
  // flag.
  BOOL drawn = FALSE;
  DWORD startTime = 0;
  BOOL moved = FALSE;
  BOOL line = FALSE;
  HCURSOR cursor = 0;
};
Tracking t;

// A press shorter than half the double-click time counts as a click and neither moves nor sizes:
// with 500 ms, anything under 250 ms.
BOOL IsClick() { return GetCurrentTime() - t.startTime < GetDoubleClickTime() / 2; }

HBRUSH PatternBrush() {
  return wndShared.patternBrushes[1] ? wndShared.patternBrushes[1] : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
}

HWND FormOf(HWND object) { return WndIsFormChildControl(object) ? GetParent(object) : object; }

POINT ToForm(HWND from, HWND form, POINT p) {
  if (from != form) MapWindowPoints(from, form, &p, 1);
  return p;
}

POINT SnapPoint(HWND form, POINT p, POINT offset) {
  return POINT{FedSnapX(p.x, form, offset.x, FALSE), FedSnapY(p.y, form, offset.y, FALSE)};
}

// The XOR outline of a placing or sizing gesture, in the design window.
void DrawOutline() {
  if (!t.dc) return;
  // Only a copy is put in order; t.rect keeps its direction, which a line needs to know its two
  // ends.
  RECT r = t.rect;
  if (t.line) {
    HPEN pen = wndShared.grayPen ? wndShared.grayPen : static_cast<HPEN>(GetStockObject(BLACK_PEN));
    HGDIOBJ old = SelectObject(t.dc, pen);
    int rop = SetROP2(t.dc, R2_NOTXORPEN);
    MoveTo(t.dc, r.left, r.top);
    LineTo(t.dc, r.right, r.bottom);
    SetROP2(t.dc, rop);
    SelectObject(t.dc, old);
    t.drawn = !t.drawn;
    return;
  }
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (t.type >= FED_TOOL_GRABBER) {
    ++r.right;
    ++r.bottom;
  }
  // For type 9 the outline's top is lowered by half a character: 8 pixels with a 16 pixel high
  // font.
  if (t.type == 9) r.top += FedFormCharSize(t.source).y / 2;
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  HGDIOBJ old = SelectObject(t.dc, PatternBrush());
  int w = r.right - r.left, h = r.bottom - r.top;
  PatBlt(t.dc, r.left, r.top, w, by, PATINVERT);
  PatBlt(t.dc, r.left, r.bottom - by, w, by, PATINVERT);
  // The sides leave out the corners that the top and bottom strips already covered; inverting
  // those pixels twice would make them vanish.
  PatBlt(t.dc, r.left, r.top + by, bx, h - 2 * by, PATINVERT);
  PatBlt(t.dc, r.right - bx, r.top + by, bx, h - 2 * by, PATINVERT);
  SelectObject(t.dc, old);
  t.drawn = !t.drawn;
}

// The move outline: the frames of the moving objects, on the screen.
void InvertMoveOutline() {
  if (!t.dc || !t.region) return;
  RECT box;
  GetRgnBox(t.region, &box);
  // Clipping to the region lets one PatBlt over its bounding box invert just the frames. The clip
  // is lifted afterwards so that the DC is left unrestricted.
  SelectClipRgn(t.dc, t.region);
  HGDIOBJ old = SelectObject(t.dc, PatternBrush());
  PatBlt(t.dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
  SelectObject(t.dc, old);
  SelectClipRgn(t.dc, 0);
  t.drawn = !t.drawn;
}

// Collects the visible selected objects first and calls f afterwards, so f may move windows
// without upsetting the walk over the siblings. Objects that fill their parent are left out, and
// each window is checked again before its call.
template <class F>
void ForEachMoving(HWND form, F f) {
  WndList* list = WndListCreate();
  if (!list) return;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsOwnWindow(c) && FedIsSelected(c) && IsWindowVisible(c) && !FedFillsParent(c)) WndListAdd(list, c);
  for (HWND c = WndListGet(list, 0); c; c = WndListGet(list, 2))
    if (IsWindow(c)) f(c);
  WndListFree(list);
}

// Joins the shapes of all moving objects; the caller owns the result. A graphic item can supply
// its own region, which is shifted from form to screen coordinates.
HRGN MoveRegion(HWND form) {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  ForEachMoving(form, [&](HWND c) {
    HRGN part = 0;
    if (WndIsGraphicItem(c)) {
      part = static_cast<HRGN>(SendMessage(c, FRM_GETREGION, 1, 0));
      if (part) {
        POINT origin{0, 0};
        MapWindowPoints(form, 0, &origin, 1);
        OffsetRgn(part, origin.x, origin.y);
      }
    }
    if (!part) {
      RECT r;
      GetWindowRect(c, &r);
      part = CreateRectRgnIndirect(&r);
      // Removing a rectangle one pixel smaller on each side leaves a frame one pixel wide.
      RECT in = r;
      InflateRect(&in, -1, -1);
      HRGN inner = CreateRectRgnIndirect(&in);
      CombineRgn(part, part, inner, RGN_DIFF);
      DeleteObject(inner);
    }
    CombineRgn(all, all, part, RGN_OR);
    DeleteObject(part);
  });
  return all;
}

// The outline shows only over the source's form (no other form takes a
// drop of objects here).
BOOL OverSource(POINT screen) {
  // Climbs from the window under the pointer through its parents, so a point over a control on the
  // form also counts.
  HWND under = WindowFromPoint(screen);
  HWND form = t.source;
  for (HWND w = under; w; w = GetParent(w))
    if (w == form) return TRUE;
  return FALSE;
}

void ReleaseTrackingDc() {
  if (t.dc) ReleaseDC(t.dcOwner, t.dc);
  t.dc = 0;
  t.dcOwner = 0;
}

// Brings back what the start functions switched off: the handles follow their objects again and
// are shown, if the form still exists.
void EndGesture(HWND window) {
  fedHandlesFollow = TRUE;
  if (window && IsWindow(window)) {
    FedShowGrabHandles(window, 0, FED_HANDLES_POSITION | FED_HANDLES_SHOW, 1);
    FedUpdatePageMarks(window);
  }
}

void ReportPositions(HWND form, WndList* changed, WORD kind) {
  auto report = reinterpret_cast<HostWindowProc>(WndGetHostCallback(15));
  if (!report) return;
  BOOL opened = FALSE;
  for (HWND c = WndListGet(changed, 0); c; c = WndListGet(changed, 2)) {
    if (!IsWindow(c)) continue;
    // The opening and closing host calls go out only when at least one window is still there to
    // report, and then as a pair.
    if (!opened) {
      WndCallHost(form, 12, 0, kind, 0, 0);
      opened = TRUE;
    }
    FedSetObjectFlags(c, FED_GEOMETRY_CHANGED, FALSE);
    report(c);
  }
  if (opened) WndCallHost(form, 13, 0, kind, 0, 0);
}

void MoveSelection(HWND form, POINT delta) {
  WndList* changed = WndListCreate();
  if (!changed) return;
  BOOL first = TRUE;
  // The window moves are gathered and take effect together at WndEndDefer; the host hears of them
  // only after that, when the positions are final.
  WndBeginDefer();
  ForEachMoving(form, [&](HWND c) {
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(0, form, reinterpret_cast<POINT*>(&r), 2);
    BOOL graphic = WndIsGraphicItem(c);
    if (graphic) {
      RECT own;
      FedGetObjectRect(c, &own);
      // A graphic item's old place on the form must be repainted, so it is invalidated before the
      // item moves.
      InvalidateRect(form, &own, TRUE);
      FedMoveItem(c, own.left + delta.x, own.top + delta.y, own.right - own.left, own.bottom - own.top, TRUE);
    } else {
      WndSetPos(c, 0, r.left + delta.x, r.top + delta.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (!(first && (GetWindowLong(c, GWL_STYLE) & WS_CLIPSIBLINGS))) InvalidateRect(form, &r, TRUE);
    }
    first = FALSE;
    // Marks the object as moved until ReportPositions reaches it and clears the mark.
    FedSetObjectFlags(c, FED_GEOMETRY_CHANGED, TRUE);
    WndListAdd(changed, c);
  });
  WndEndDefer();
  ReportPositions(form, changed, 1);
  WndListFree(changed);
}

BOOL AnySelectedFillsParent(HWND form) {
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsOwnWindow(c) && FedIsSelected(c) && FedFillsParent(c)) return TRUE;
  return FALSE;
}

// Horizontally or vertically: the moving edge follows the corner, held
// by the minimum size, or flips over the fixed edge without one.
void TrackAxis(LONG* low, LONG* high, BOOL* lowMoves, BOOL* highMoves, int corner, int anchor, int minimum) {
  // With neither edge moving, the axis stays as it is; this keeps the height or width of objects
  // that size one way only.
  if (!*lowMoves && !*highMoves) return;
  if (minimum > 0) {
    // With the right edge at 50 and a minimum of 20, a corner at 45 stops the left edge at 30.
    if (*lowMoves) *low = corner < *high - minimum ? corner : *high - minimum;
    else *high = corner > *low + minimum ? corner : *low + minimum;
    return;
  }
  // Without a minimum the edges swap roles: with the anchor at 50, a corner at 60 gives 50 to 60
  // with the high edge moving, and one at 40 gives 40 to 50 with the low edge moving.
  if (corner < anchor) {
    *low = corner;
    *high = anchor;
    *lowMoves = TRUE;
    *highMoves = FALSE;
  } else if (corner > anchor) {
    *low = anchor;
    *high = corner;
    *lowMoves = FALSE;
    *highMoves = TRUE;
  } else {
    *low = *high = anchor;
  }
}

void SetTrackingCursor() {
  if (t.type == FED_TOOL_SELECTOR || t.line) {
    if (t.cursor) SetCursor(t.cursor);
    return;
  }
  // An axis without a minimum may have flipped, so the cursor is chosen again from the edges that
  // move now.
  if (t.minimum.x <= 0 || t.minimum.y <= 0) {
    WORD id = FedFlipCursor(t.edges[1], t.edges[3], t.edges[0], t.edges[2]);
    if (t.sized || t.placing) t.cursor = FedCursorOf(id);
  }
  if (t.cursor) SetCursor(t.cursor);
}

void RemoveMouseMoves(HWND window) {
  MSG m;
  int n = 0;
  // The count bounds the loop in case new mouse moves keep arriving.
  while (n++ < 1000 && PeekMessage(&m, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE | PM_NOYIELD)) {}
}

void FinishPlacing(HWND window) {
  auto create = reinterpret_cast<HostCreateObjectProc>(WndGetHostCallback(3));
  RECT r = t.rect;
  // A line keeps its direction; other types are handed to the host with left and top as the
  // smaller values.
  if (!t.line) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
  }
  HWND made = create ? create(window, t.type, &r) : 0;
  if (made && IsWindow(made) && GetParent(made)) UpdateWindow(GetParent(made));
  // Unless the global flag is set, placing one object returns to the grabber. This comes before
  // the caption edit, which needs the new object to be still there.
  if (!WndTestGlobalFlags(1)) FedSetCurrentTool(FED_TOOL_GRABBER, 0, FALSE);
  if (made && IsWindow(made)) FedEditPlacedCaption(made);
}

}  // namespace

BOOL FedMovingActive() { return t.moving; }
BOOL FedSizingActive() { return t.sizing; }

void FedStartMove(HWND object, POINT point, BOOL duplicate) {
  HWND form = FormOf(object);
  t = Tracking{};
  t.moving = TRUE;
  t.source = form;
  t.type = duplicate ? FED_TOOL_DUPLICATOR : FedCurrentTool();
  SetCursor(FedCursorOf(FED_CUR_BUSY));
  // The handles go before the first outline is drawn: a change to pixels under an inverted outline
  // would leave traces when it is inverted back.
  FedShowGrabHandles(form, 0, FED_HANDLES_HIDE, 0);
  t.dc = GetDC(0);
  t.dcOwner = 0;
  // Start and end are both snapped, and the objects move by the difference, so an object off the
  // grid keeps its distance from it.
  t.start = t.current = SnapPoint(form, ToForm(object, form, point), POINT{0, 0});
  t.region = MoveRegion(form);
  t.cursor = FedCursorOf(duplicate ? FED_CUR_DUPLICATE : FED_CUR_MOVE);
  SetCursor(t.cursor);
  InvertMoveOutline();
  t.startTime = GetCurrentTime();
  SetCapture(object);
}

void FedTrackMove(HWND object, POINT point) {
  if (!t.moving) return;
  HWND form = t.source;
  POINT now = SnapPoint(form, ToForm(object, form, point), POINT{0, 0});
  // Nothing is redrawn while the pointer stays within the same snapped position, which avoids
  // flicker.
  if (now.x == t.current.x && now.y == t.current.y) return;
  // The outline must be erased while the region is still at the old place; shifted first, it would
  // invert the wrong pixels.
  if (t.drawn) InvertMoveOutline();
  if (t.region) OffsetRgn(t.region, now.x - t.current.x, now.y - t.current.y);
  t.current = now;
  POINT screen = point;
  MapWindowPoints(object, 0, &screen, 1);
  if (OverSource(screen)) InvertMoveOutline();
  SetCursor(t.cursor);
}

void FedEndMove(HWND object, POINT point) {
  if (!t.moving) return;
  HWND form = t.source;
  SetCursor(FedCursorOf(FED_CUR_BUSY));
  ReleaseCapture();
  // Erasing needs both the DC and the region, so they are released only after it.
  if (t.drawn) InvertMoveOutline();
  ReleaseTrackingDc();
  if (t.region) DeleteObject(t.region);
  t.region = 0;
  t.moving = FALSE;
  if (form && IsWindow(form) && !IsClick()) {
    POINT now = SnapPoint(form, ToForm(object, form, point), POINT{0, 0});
    POINT delta{now.x - t.start.x, now.y - t.start.y};
    if (delta.x || delta.y) {
      if (t.type == FED_TOOL_DUPLICATOR) {
        auto duplicate = reinterpret_cast<HostSelectionMovedProc>(WndGetHostCallback(26));
        // The host makes the copies, given the distance with x in the low word and y in the high
        // word. Nothing is duplicated if a selected object fills its parent.
        if (duplicate && !AnySelectedFillsParent(form))
          duplicate(form, MAKELONG(static_cast<WORD>(delta.x), static_cast<WORD>(delta.y)));
      } else {
        MoveSelection(form, delta);
      }
    }
    UpdateWindow(form);
  }
  EndGesture(form);
}

void FedStartPlacing(HWND window, POINT point, WPARAM keys) {
  WORD tool = FedCurrentTool();
  WORD sub = static_cast<WORD>(WndGetDesignTool());
  t = Tracking{};
  t.sizing = TRUE;
  t.placing = TRUE;
  t.type = tool;
  t.sub = sub;
  t.source = window;
  t.shift = (keys & MK_SHIFT) != 0;
  FedShowGrabHandles(window, 0, FED_HANDLES_HIDE, 0);
  fedHandlesFollow = FALSE;
  // Shift keeps the present selection, and the selector leaves it to FedSelectInRect at the end.
  if (!t.shift && tool != FED_TOOL_SELECTOR) FedSelectWindowAlone(window);
  SetCapture(window);
  t.dc = GetDC(window);
  t.dcOwner = window;
  FedToolSizes sizes{};
  FedGetToolSizes(tool, sub, FedFormCharSize(window), &sizes);
  t.minimum = sizes.minimumSize;
  t.line = tool == 17;
  POINT corner = SnapPoint(window, point, t.snapOffset);
  POINT size = sizes.defaultSize;
  // The outline starts at the default size, so a release without further tracking places an object
  // of that size.
  t.rect = RECT{corner.x, corner.y, corner.x + size.x, corner.y + size.y};
  t.edges[2] = t.edges[3] = TRUE;
  t.anchor = corner;
  WORD cursorId = FedPlacingCursorId(tool);
  // The cursor follows from the sides that may change; with neither, there is nothing to drag.
  if (!sizes.widthSizable && !sizes.heightSizable) cursorId = 0;
  else if (!sizes.widthSizable) cursorId = FED_CUR_SIZE_BOTTOM;
  else if (!sizes.heightSizable) cursorId = FED_CUR_SIZE_RIGHT;
  POINT track{t.rect.right, t.rect.bottom};
  if (!t.line && cursorId == FED_CUR_SIZE_RIGHT) {
    // The pointer goes near the middle of the right side: at a height of 22 that is 22 / 2 + 1 =
    // 12 pixels above the bottom. The bottom edge is fixed.
    track.y -= size.y / 2 + 1;
    t.edges[3] = FALSE;
  } else if (!t.line && cursorId == FED_CUR_SIZE_BOTTOM) {
    track.x -= size.x / 2 + 1;
    t.edges[2] = FALSE;
  }
  // In that example grab.y is -12, so subtracting it from the mouse position gives the bottom edge
  // again.
  t.grab = POINT{track.x - t.rect.right, track.y - t.rect.bottom};
  t.cursor = cursorId ? FedCursorOf(cursorId) : 0;
  t.minimum.x = t.line ? 0 : t.minimum.x;
  t.minimum.y = t.line ? 0 : t.minimum.y;
  DrawOutline();
  t.startTime = GetCurrentTime();
  // Without a cursor there is no drag: the gesture ends at once, and the object gets the default
  // rectangle.
  if (!cursorId) {
    FedEndSizing(window, track);
    return;
  }
  SetCursor(t.cursor);
  if (FedIsObjectToolType(tool)) {
    POINT screen = track;
    ClientToScreen(window, &screen);
    // The pointer jumps to the corner that it will drag. Moves queued before the jump carry old
    // positions and would pull the outline back, so they are removed.
    SetCursorPos(screen.x, screen.y);
    RemoveMouseMoves(window);
  }
}

void FedStartSizing(HWND object, WORD cursorId, POINT point) {
  HWND window = FormOf(object);
  if (!window || !IsWindow(window)) return;
  POINT p = ToForm(object, window, point);
  WORD type = WndGetItemType(object);
  t = Tracking{};
  t.sizing = TRUE;
  t.type = type;
  t.source = window;
  t.sized = object;
  FedShowGrabHandles(window, 0, FED_HANDLES_HIDE, 0);
  fedHandlesFollow = FALSE;
  FedGetObjectRect(object, &t.rect);
  if (type == 15 && cursorId >= FED_CUR_SIZE_BOTTOM && cursorId <= FED_CUR_SIZE_BOTTOMRIGHT &&
      WndGetDropDownHeight(object) <= 0) {
    // A closed combo box is sized by its whole extent, list included.
    RECT whole;
    WndGetItemRect(object, &whole);
    t.rect.bottom = whole.bottom;
    // The pointer is taken to the new bottom edge as well, so that the grab distance is measured
    // from there.
    p.y = whole.bottom;
    POINT screen = p;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
  }
  t.line = type == 17;
  if (t.line) {
    // The end being dragged is kept in right and bottom. Unless the second end was grabbed, the
    // ends are swapped, and tracking then need not tell them apart.
    if (cursorId != FED_CUR_LINE_END2) {
      std::swap(t.rect.left, t.rect.right);
      std::swap(t.rect.top, t.rect.bottom);
    }
    t.grab = POINT{p.x - t.rect.right, p.y - t.rect.bottom};
  } else {
    FedEdgesOf(cursorId, t.edges);
    // An axis without a moving edge uses 0; TrackAxis ignores its corner value.
    POINT corner{t.edges[0] ? t.rect.left : t.edges[2] ? t.rect.right : 0,
                 t.edges[1] ? t.rect.top : t.edges[3] ? t.rect.bottom : 0};
    // How far the corner lies from its snapped place, passed to later snapping: if 13 snaps to 16,
    // the offset is -3.
    t.snapOffset = POINT{corner.x - FedSnapX(corner.x, window, 0, FALSE), corner.y - FedSnapY(corner.y, window, 0, FALSE)};
    t.grab = POINT{p.x - corner.x, p.y - corner.y};
    // On each axis the anchor is the edge that stays put.
    t.anchor = POINT{t.edges[0] ? t.rect.right : t.rect.left, t.edges[1] ? t.rect.bottom : t.rect.top};
    FedToolSizes sizes{};
    FedGetToolSizes(type, 0, FedFormCharSize(window), &sizes);
    t.minimum = sizes.minimumSize;
    // A borderless data field may be as low as one line of text.
    if (type == 4 && !WndHasInsetEditRect(object)) t.minimum.y = FedFormCharSize(window).y;
  }
  t.cursor = FedCursorOf(cursorId);
  SetCapture(window);
  t.dc = GetDC(window);
  t.dcOwner = window;
  DrawOutline();
  t.startTime = GetCurrentTime();
}

void FedTrackSizing(HWND window, POINT point) {
  if (!t.sizing || window != t.source) return;
  // Erased with the old rectangle before it changes, because the same pixels must be inverted
  // again.
  if (t.drawn) DrawOutline();
  // With the mouse at 105 and a grab of 2, the corner is 103 before snapping.
  POINT corner = SnapPoint(window, POINT{point.x - t.grab.x, point.y - t.grab.y}, t.snapOffset);
  if (t.line) {
    t.rect.right = corner.x;
    t.rect.bottom = corner.y;
  } else {
    TrackAxis(&t.rect.left, &t.rect.right, &t.edges[0], &t.edges[2], corner.x, t.anchor.x, t.minimum.x);
    TrackAxis(&t.rect.top, &t.rect.bottom, &t.edges[1], &t.edges[3], corner.y, t.anchor.y, t.minimum.y);
  }
  if (t.type != FED_TOOL_SELECTOR) SetTrackingCursor();
  DrawOutline();
  t.moved = TRUE;
}

// The release point is not used: the result is the rectangle of the last FedTrackSizing call, or
// of the start if there was none.
void FedEndSizing(HWND window, POINT point) {
  if (!t.sizing) return;
  (void)point;
  if (GetCapture() == window) ReleaseCapture();
  if (t.drawn) DrawOutline();
  ReleaseTrackingDc();
  // Cleared before the host is called, so that a nested call to end or track the gesture returns
  // at once.
  t.sizing = FALSE;
  HWND source = t.source;
  if (source && IsWindow(source)) {
    // From the grabber up the types are not objects, so the rectangle is a selection band.
    if (t.type >= FED_TOOL_GRABBER) {
      RECT band = t.rect;
      if (band.left > band.right) std::swap(band.left, band.right);
      if (band.top > band.bottom) std::swap(band.top, band.bottom);
      FedSelectInRect(source, &band, t.shift);
    } else if (t.sized) {
      HWND object = t.sized;
      if (IsWindow(object) && !IsClick()) {
        RECT r = t.rect;
        // The move and the report to the host lie between calls 12 and 13, the same pair that
        // ReportPositions uses, here with kind 2.
        WndCallHost(source, 12, 0, 2, 0, 0);
        FedMoveItem(object, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        if (auto report = reinterpret_cast<HostWindowProc>(WndGetHostCallback(15))) report(object);
        WndCallHost(source, 13, 0, 2, 0, 0);
      }
    } else {
      FinishPlacing(source);
    }
  }
  t.sized = 0;
  EndGesture(source);
}

// Selects what the band touches. Without shift, objects outside are deselected; with shift, the
// band only adds. If a pending edit cannot be ended, the selection stays as it was.
void FedSelectInRect(HWND window, const RECT* band, BOOL shift) {
  if (!FedEndPendingEdits()) return;
  WndCallHost(window, 1, 0, 0, 0, 0);
  FedClearSelectionRect();
  auto toggle = reinterpret_cast<HostWindowProc>(WndGetHostCallback(6));
  auto alone = reinterpret_cast<HostWindowProc>(WndGetHostCallback(7));
  BOOL mayClear = WndHostDesignPermission(window, FED_MAY_SELECT_MANY);
  WndList* hit = WndListCreate();
  WndList* outside = WndListCreate();
  BOOL anySelected = FALSE;
  for (HWND c = GetWindow(window, GW_CHILD); c && hit && outside; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c) || !IsWindowVisible(c)) continue;
    if (FedIsSelected(c)) anySelected = TRUE;
    RECT r, meet;
    FedGetObjectRect(c, &r);
    if (WndGetItemType(c) == 17) {
      // A line's rectangle may run backwards and may have no width or height, so it is put in
      // order and widened by one pixel before the test.
      if (r.left > r.right) std::swap(r.left, r.right);
      if (r.top > r.bottom) std::swap(r.top, r.bottom);
      ++r.right;
      ++r.bottom;
    }
    WORD type = WndGetItemType(c);
    BOOL hollow = type == 9 || WndIsGraphicType(type) || (type == 22 && WndTestCustomFlags(c, 1));
    // A hollow object that surrounds the whole band is not hit, so a band can pick objects inside
    // a frame without taking the frame too.
    BOOL encloses = r.left <= band->left && r.top <= band->top && r.right >= band->right && r.bottom >= band->bottom;
    // IntersectRect finds nothing for an empty band, so the second test widens it by one pixel: a
    // band at x 10 to 10 still meets an object from 5 to 30.
    BOOL meets = IntersectRect(&meet, &r, band) || (r.left < band->right + 1 && band->left < r.right &&
                                                    r.top < band->bottom + 1 && band->top < r.bottom);
    if (meets && !(hollow && encloses)) WndListAdd(hit, c);
    else WndListAdd(outside, c);
  }
  if (hit && WndListCount(hit)) {
    if (!anySelected && !shift && mayClear && alone) alone(window);
    HWND owner = FedGetHandleOwner(window);
    // A handle owner outside the band is deselected first, before the objects hit are added.
    if (!shift && owner && toggle) {
      BOOL ownerHit = FALSE;
      for (HWND c = WndListGet(hit, 0); c; c = WndListGet(hit, 2)) ownerHit |= c == owner;
      if (!ownerHit && FedIsSelected(owner)) toggle(owner);
    }
    for (HWND c = WndListGet(hit, 0); c; c = WndListGet(hit, 2))
      if (IsWindow(c) && !FedIsSelected(c) && toggle) toggle(c);
    // Since the callback toggles, each object's state is checked just before the call; otherwise
    // an unselected one would be switched on.
    if (!shift)
      for (HWND c = WndListGet(outside, 0); c; c = WndListGet(outside, 2))
        if (IsWindow(c) && FedIsSelected(c) && toggle) toggle(c);
  } else if (!shift && mayClear && alone) {
    alone(window);
  }
  if (hit) WndListFree(hit);
  if (outside) WndListFree(outside);
  WndCallHost(window, 2, 0, 0, 0, 0);
  UpdateWindow(window);
}

void FedCancelTracking() {
  // The region and the DC are released before the reset, because t holds the only handles to them.
  if (t.region) DeleteObject(t.region);
  ReleaseTrackingDc();
  t = Tracking{};
  fedHandlesFollow = TRUE;
}
