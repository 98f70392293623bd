// The scroll bars of a window's frame (WS_HSCROLL, WS_VSCROLL): range,
// position and whether they are shown. A range of nothing removes the bar.
// SB_CTL calls go to the scroll bar control itself as its own messages.
#include "platform/user/user_internal.h"

#include "platform/user/controls.h"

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

// Flips the style bit, then has SetWindowPos work out the frame again without moving, sizing or
// reordering the window. When the bar is already as asked, nothing happens.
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
  // The control's answer is cut to 16 bits and sign-extended, so 0xFFFF comes back as -1.
  if (which == SB_CTL)
    return static_cast<int>(static_cast<SHORT>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw)));
  ScrollInfo* s = bar(hwnd, which);
  if (!s) return 0;
  int old = s->pos;
  // A range may run backwards, and std::clamp needs its lower bound first: with 100 to 0, a
  // position of 150 becomes 100.
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  if (redraw) redraw_caption(hwnd);
  return old;
}

int GetScrollPos(HWND hwnd, int which) {
  if (which == SB_CTL) return static_cast<int>(static_cast<SHORT>(SendMessage(hwnd, SBM_GETPOS, 0, 0)));
  ScrollInfo* s = bar(hwnd, which);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int which, int min, int max, BOOL redraw) {
  if (which == SB_BOTH) {
    SetScrollRange(hwnd, SB_HORZ, min, max, redraw);
    SetScrollRange(hwnd, SB_VERT, min, max, redraw);
    return;
  }
  if (which == SB_CTL) {
    SendMessage(hwnd, SBM_SETRANGE, static_cast<WPARAM>(min), static_cast<LPARAM>(static_cast<WORD>(max)));
    return;
  }
  ScrollInfo* s = bar(hwnd, which);
  if (!s) return;
  s->min = min;
  s->max = max;
  // Narrowing the range pulls the position in with it: 80 becomes 50 when the range shrinks to 0
  // to 50.
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  // Comes after the last use of s, because SetWindowPos can run the window's own code.
  show_bar(hwnd, which == SB_HORZ ? WS_HSCROLL : WS_VSCROLL, min != max);
  if (redraw) redraw_caption(hwnd);
}

void GetScrollRange(HWND hwnd, int which, int* min, int* max) {
  if (which == SB_CTL) {
    DWORD r = static_cast<DWORD>(SendMessage(hwnd, SBM_GETRANGE, 0, 0));
    // Both ends travel in one 32-bit answer, minimum in the low word, so each is limited to -32768
    // to 32767.
    if (min) *min = static_cast<SHORT>(LOWORD(r));
    if (max) *max = static_cast<SHORT>(HIWORD(r));
    return;
  }
  ScrollInfo* s = bar(hwnd, which);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int which, BOOL show) {
  // Only the style bit changes; range and position are kept for when the bar is shown again.
  if (which == SB_HORZ || which == SB_BOTH) show_bar(hwnd, WS_HSCROLL, show != 0);
  if (which == SB_VERT || which == SB_BOTH) show_bar(hwnd, WS_VSCROLL, show != 0);
}
