// Tiling and cascading the client's children; icons keep a row at the
// bottom.
#include "platform/user/mdi_internal.h"

#include <algorithm>
#include <cmath>

namespace tarn::user::mdi {

namespace {

// The children to arrange, top of the z-order first: visible, not icons,
// and (when asked) not disabled. A maximised child is restored first.
std::vector<HWND> arrangeable(HWND client, UINT flags) {
  ClientState* s = client_state(client);
  std::vector<HWND> v;
  if (!s) return v;
  if (s->maximized && s->active) ShowWindow(s->active, SW_SHOWNOACTIVATE);
  s = client_state(client);
  if (!s) return v;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (std::find(s->children.begin(), s->children.end(), h) == s->children.end()) continue;
    if (!IsWindowVisible(h) || IsIconic(h)) continue;
    if ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(h)) continue;
    v.push_back(h);
  }
  return v;
}

// The client area less a row for icons when there are any.
RECT arrange_area(HWND client) {
  RECT r;
  GetClientRect(client, &r);
  ClientState* s = client_state(client);
  if (!s) return r;
  for (HWND h : s->children)
    if (h && IsIconic(h) && IsWindowVisible(h)) {
      ArrangeIconicWindows(client);
      r.bottom -= GetSystemMetrics(SM_CYICONSPACING);
      break;
    }
  if (r.bottom < r.top + 1) r.bottom = r.top + 1;
  return r;
}

}  // namespace

void tile(HWND client, UINT flags) {
  std::vector<HWND> v = arrangeable(client, flags);
  int n = static_cast<int>(v.size());
  if (!n) return;
  RECT area = arrange_area(client);
  int w = area.right - area.left, h = area.bottom - area.top;
  // Vertical tiling puts windows side by side in rows, horizontal tiling
  // stacks them in columns; the later lines take one window more.
  bool vertical = !(flags & MDITILE_HORIZONTAL);
  int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
  int base = n / lines, extra = n % lines;
  HDWP dwp = BeginDeferWindowPos(n);
  int k = 0;
  for (int line = 0; line < lines; ++line) {
    int in_line = base + (line >= lines - extra ? 1 : 0);
    for (int i = 0; i < in_line; ++i, ++k) {
      int x, y, cx, cy;
      if (vertical) {
        y = area.top + h * line / lines;
        cy = area.top + h * (line + 1) / lines - y;
        x = area.left + w * i / in_line;
        cx = area.left + w * (i + 1) / in_line - x;
      } else {
        x = area.left + w * line / lines;
        cx = area.left + w * (line + 1) / lines - x;
        y = area.top + h * i / in_line;
        cy = area.top + h * (i + 1) / in_line - y;
      }
      dwp = DeferWindowPos(dwp, v[k], 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  EndDeferWindowPos(dwp);
}

void cascade(HWND client, UINT flags) {
  std::vector<HWND> v = arrangeable(client, flags);
  int n = static_cast<int>(v.size());
  if (!n) return;
  RECT area = arrange_area(client);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int w = area.right - area.left, h = area.bottom - area.top;
  int cx = std::max(w - step * (n - 1), w * 2 / 3);
  int cy = std::max(h - step * (n - 1), h * 2 / 3);
  // The bottom window goes first, so that the top one ends at the front
  // and furthest down.
  for (int i = 0; i < n; ++i) {
    HWND hwnd = v[n - 1 - i];
    int room = std::min(w - cx, h - cy);
    int off = room > 0 ? (i * step) % (room + 1) : 0;
    SetWindowPos(hwnd, HWND_TOP, area.left + off, area.top + off, cx, cy, SWP_NOACTIVATE);
  }
}

}  // namespace tarn::user::mdi
