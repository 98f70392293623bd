// Moving and sizing windows in form inches: the frame of a form's client
// child moves, a child in its parent's client coordinates, a top-level
// window on the screen.
#include "builtins/geometry.h"

#include "builtins/window_control.h"
#include "engine/tools_library.h"
#include "platform/user/messages.h"
#include "windows/form_extent.h"
#include "windows/geometry.h"
#include "windows/window_identity.h"

#include <cstring>

namespace {

bool Live(HWND window) { return window && IsWindow(window); }

// A NULL measure names no place: nothing moves.
bool Given(const BYTE* a, const BYTE* b) {
  NUMBER x, y;
  std::memcpy(x.b, a, NUMBER_SIZE);
  std::memcpy(y.b, b, NUMBER_SIZE);
  return !Tools().isNull(&x) && !Tools().isNull(&y);
}

bool IsChild(HWND frame) { return (GetWindowLong(frame, GWL_STYLE) & WS_CHILD) && GetParent(frame); }

// After a move or size: the frame and a form child's parent are repainted
// and a form parent's scroll extent follows its children.
void AfterChange(HWND window, HWND frame) {
  UpdateWindow(frame);
  if (!IsChild(frame)) return;
  HWND parent = GetParent(frame);
  if (WndIsFormChildOrColumn(window)) UpdateWindow(parent);
  if (WndIsFormClass(parent)) WndUpdateFormExtent(parent);
}

}  // namespace

BOOL TevGetWindowLoc(HWND window, BYTE* x, BYTE* y) {
  if (!Live(window)) return FALSE;
  HWND frame = LibFrameOf(window);
  RECT r;
  GetWindowRect(frame, &r);
  POINT p{r.left, r.top};
  if (IsChild(frame)) ScreenToClient(GetParent(frame), &p);
  HWND font = LibUnitFontWindow(window);
  LibPixelsToInches(font, p.x, 0, x);
  LibPixelsToInches(font, p.y, 1, y);
  return TRUE;
}

BOOL TevSetWindowLoc(HWND window, const BYTE* x, const BYTE* y) {
  if (!Live(window) || !Given(x, y)) return FALSE;
  HWND frame = LibFrameOf(window);
  HWND font = LibUnitFontWindow(window);
  int px = LibInchesToPixels(font, x, 0), py = LibInchesToPixels(font, y, 1);
  SetWindowPos(frame, 0, px, py, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  AfterChange(window, frame);
  return TRUE;
}

BOOL TevGetWindowSize(HWND window, BYTE* width, BYTE* height) {
  if (window && !IsWindow(window)) return FALSE;
  HWND frame = window ? LibFrameOf(window) : GetDesktopWindow();
  RECT r;
  GetWindowRect(frame, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (window && WndIsComboBoxClass(window)) h += WndGetDropDownHeight(window);
  HWND font = LibUnitFontWindow(window);
  LibPixelsToInches(font, w, 0, width);
  LibPixelsToInches(font, h, 1, height);
  return TRUE;
}

BOOL TevSetWindowSize(HWND window, const BYTE* width, const BYTE* height) {
  if (!Live(window) || !Given(width, height)) return FALSE;
  HWND frame = LibFrameOf(window);
  // A window that is no form child measures with its own font.
  HWND font = WndIsFormChildOrColumn(window) ? GetParent(window) : window;
  int w = LibInchesToPixels(font, width, 0), h = LibInchesToPixels(font, height, 1);
  SetWindowPos(frame, 0, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  AfterChange(window, frame);
  return TRUE;
}

BOOL TevMoveWindow(HWND window, const BYTE* dx, const BYTE* dy) {
  NUMBER x, y, ox, oy;
  if (!TevGetWindowLoc(window, x.b, y.b)) return FALSE;
  std::memcpy(ox.b, dx, NUMBER_SIZE);
  std::memcpy(oy.b, dy, NUMBER_SIZE);
  if (Tools().add(&x, &x, &ox) != NUM_OK || Tools().add(&y, &y, &oy) != NUM_OK) return FALSE;
  return TevSetWindowLoc(window, x.b, y.b);
}
