/*
 * Brings a window that starts beyond the right or bottom screen edge back flush with that edge,
 * and one above the top down to 0, without activating it.
 */
#include "windows/select_marks.h"

void FrmKeepWindowOnScreen(HWND window) {
  if (!window || !IsWindow(window)) return;
  RECT r;
  GetWindowRect(window, &r);
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  int dx = 0, dy = 0;
  int minRight = GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME);
  if (r.left >= cx) dx = cx - r.right;
  else if (r.left >= 0 && r.right < minRight) dx = minRight - r.right;
  if (r.top >= cy) dy = cy - r.bottom;
  else if (r.top < 0) dy = -r.top;
  if (!dx && !dy) return;
  SetWindowPos(window, 0, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
