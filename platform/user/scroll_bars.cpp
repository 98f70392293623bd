// The scroll bars of a window's frame (WS_HSCROLL, WS_VSCROLL): range,
// position and whether they are shown. A range of nothing removes the bar.
#include "platform/user/user_internal.h"

#include <algorithm>

namespace tarn::user {
namespace {

ScrollInfo* bar(HWND hwnd, int which) {
  Window* w = get_window(hwnd);
  if (!w) return nullptr;
  if (which == SB_HORZ) return &w->hscroll;
  if (which == SB_VERT) return &w->vscroll;
  return nullptr;  // SB_CTL belongs to the scroll bar control
}

void show_bar(HWND hwnd, DWORD bit, bool show) {
  Window* w = get_window(hwnd);
  if (!w) return;
  bool has = (w->style & bit) != 0;
  if (has == show) return;
  if (show) w->style |= bit;
  else w->style &= ~bit;
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace
}  // namespace tarn::user

using namespace tarn::user;

int SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw) {
  ScrollInfo* s = bar(hwnd, which);
  if (!s) return 0;
  int old = s->pos;
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  if (redraw) redraw_caption(hwnd);
  return old;
}

int GetScrollPos(HWND hwnd, int which) {
  ScrollInfo* s = bar(hwnd, which);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int which, int min, int max, BOOL redraw) {
  if (which == SB_BOTH) {
    SetScrollRange(hwnd, SB_HORZ, min, max, redraw);
    SetScrollRange(hwnd, SB_VERT, min, max, redraw);
    return;
  }
  ScrollInfo* s = bar(hwnd, which);
  if (!s) return;
  s->min = min;
  s->max = max;
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  show_bar(hwnd, which == SB_HORZ ? WS_HSCROLL : WS_VSCROLL, min != max);
  if (redraw) redraw_caption(hwnd);
}

void GetScrollRange(HWND hwnd, int which, int* min, int* max) {
  ScrollInfo* s = bar(hwnd, which);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int which, BOOL show) {
  if (which == SB_HORZ || which == SB_BOTH) show_bar(hwnd, WS_HSCROLL, show != 0);
  if (which == SB_VERT || which == SB_BOTH) show_bar(hwnd, WS_VSCROLL, show != 0);
}
