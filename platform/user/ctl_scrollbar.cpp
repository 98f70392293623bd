// The "ScrollBar" class: horizontal and vertical scroll bar controls and
// size boxes. The bar tells its parent what the user does (WM_HSCROLL,
// WM_VSCROLL with the SB_ codes); the parent moves the thumb.
#include "platform/user/ctl_common.h"

#include <algorithm>

namespace tarn::user::ctl {

namespace {

// Implements a scroll bar control as a window procedure over per-window state in g_bars. Mouse and
// timer messages are turned by layout and part_at into a part of the bar, and notify sends the
// matching SB_ code to the parent. The stored position changes only through SBM_SETPOS or a new
// range, so a drag moves just track_pos until the parent answers. The pressed field ties the mouse
// messages together: button down sets it, moves and timer ticks read it, and button up or
// WM_CANCELMODE clears it.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstDelay = 400;  // ms before a held arrow repeats
constexpr UINT kRepeatDelay = 50;

enum Part { kNone, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };

struct ScrollBar {
  int min = 0, max = 100, pos = 0;
  Part pressed = kNone;
  bool over = false;  // the mouse is still on the pressed part
  int track_pos = 0;  // the thumb's position while dragged
  int grab = 0;       // where in the thumb the mouse holds it
  // Value 1 turns off the up or left arrow, value 2 the down or right one.
  UINT arrows_off = ESB_ENABLE_BOTH;
  bool focus = false;
};

StateTable<ScrollBar> g_bars;

bool vertical(HWND h) { return style_of(h) & SBS_VERT; }
bool size_box(HWND h) { return style_of(h) & SBS_SIZEBOX; }

// Lengths along the bar: the arrows, the track between them and the thumb.
struct Layout {
  int length = 0, arrow = 0, thumb = 0;
  int track_start() const { return arrow; }
  int track_len() const { return std::max(0, length - 2 * arrow); }
};

Layout layout(HWND hwnd) {
  RECT r = client_of(hwnd);
  Layout l;
  bool v = vertical(hwnd);
  l.length = v ? r.bottom : r.right;
  // On a short bar the arrows shrink to half the length, so they never overlap: a length of 20
  // with a metric of 16 gives two arrows of 10 and no track.
  l.arrow = std::min(v ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), l.length / 2);
  l.thumb = v ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB);
  // A thumb of 0 is the sign, tested by thumb_offset and has_thumb, that the bar has none.
  if (l.track_len() < l.thumb) l.thumb = 0;  // no room for a thumb
  return l;
}

// Maps a position to the thumb's offset from the start of the bar, scaling over the track less the
// thumb so that the thumb still ends inside the track at max. With length 200, arrows and thumb of
// 16 and range 0 to 100, the room is 168 - 16 = 152, and position 33 lands at 16 + 33 * 152 / 100
// = 66.
int thumb_offset(const Layout& l, const ScrollBar& b, int pos) {
  // An empty range must leave here, or the division below would be by zero.
  if (b.max <= b.min || l.thumb == 0) return l.track_start();
  return l.track_start() + static_cast<int>(static_cast<long>(pos - b.min) * (l.track_len() - l.thumb) / (b.max - b.min));
}

bool has_thumb(HWND hwnd, const ScrollBar& b) {
  return IsWindowEnabled(hwnd) && b.max > b.min && layout(hwnd).thumb > 0;
}

// The arrows are tested before has_thumb, so a bar with no range or no room for a thumb still has
// arrows to press while its track gives kNone.
Part part_at(HWND hwnd, const ScrollBar& b, int along) {
  Layout l = layout(hwnd);
  if (along < 0 || along >= l.length) return kNone;
  if (along < l.arrow) return kArrowUp;
  if (along >= l.length - l.arrow) return kArrowDown;
  if (!has_thumb(hwnd, b)) return kNone;
  int t = thumb_offset(l, b, b.pressed == kThumb ? b.track_pos : b.pos);
  if (along < t) return kPageUp;
  if (along >= t + l.thumb) return kPageDown;
  return kThumb;
}

RECT span(HWND hwnd, int from, int to) {
  RECT r = client_of(hwnd);
  if (vertical(hwnd)) return RECT{0, from, r.right, to};
  return RECT{from, 0, to, r.bottom};
}

// lParam pairs the position, cut to 16 bits, with the bar's handle, by which the parent can tell
// its bars apart.
void notify(HWND hwnd, int code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
              MAKELPARAM(static_cast<WORD>(pos), hwnd));
}

void draw_arrow(HDC dc, const RECT& r, bool up, bool vert, bool pressed, bool enabled) {
  frame_sys(dc, r, COLOR_WINDOWFRAME);
  RECT in = r;
  InflateRect(&in, -1, -1);
  fill_sys(dc, in, COLOR_BTNFACE);
  draw_raised(dc, in, pressed ? 1 : 2, pressed);
  int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
  int color = enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
  // A triangle four rows deep.
  for (int i = 0; i < 4; ++i) {
    // Half-width of row i: 0, 1, 2, 3 gives rows of 1, 3, 5 and 7 pixels for an up or left arrow,
    // and the reverse order points it the other way.
    int w = up ? i : 3 - i;
    if (vert) fill_sys(dc, RECT{cx - w, cy - 2 + i, cx + w + 1, cy - 1 + i}, color);
    else fill_sys(dc, RECT{cx - 2 + i, cy - w, cx - 1 + i, cy + w + 1}, color);
  }
}

void paint(HWND hwnd, HDC dc, ScrollBar& b) {
  RECT c = client_of(hwnd);
  if (size_box(hwnd)) {
    fill_sys(dc, c, COLOR_BTNFACE);
    // Diagonal grip lines in the corner.
    for (int k = 4; k < std::min(c.right, c.bottom); k += 4)
      for (int i = 0; i < k; ++i) SetPixel(dc, c.right - k + i, c.bottom - 1 - i, GetSysColor(COLOR_BTNSHADOW));
    return;
  }
  Layout l = layout(hwnd);
  bool v = vertical(hwnd);
  bool enabled = IsWindowEnabled(hwnd);
  HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_SCROLLBAR);
  RECT track = span(hwnd, l.track_start(), l.track_start() + l.track_len());
  if (bg) FillRect(dc, &track, bg);
  frame_sys(dc, c, COLOR_WINDOWFRAME);
  bool up_on = enabled && !(b.arrows_off & 1), down_on = enabled && !(b.arrows_off & 2);
  draw_arrow(dc, span(hwnd, 0, l.arrow), true, v, b.pressed == kArrowUp && b.over, up_on);
  draw_arrow(dc, span(hwnd, l.length - l.arrow, l.length), false, v, b.pressed == kArrowDown && b.over, down_on);
  if (b.pressed == kPageUp && b.over) {
    RECT r = span(hwnd, l.track_start(), thumb_offset(l, b, b.pos));
    InvertRect(dc, &r);
  } else if (b.pressed == kPageDown && b.over) {
    RECT r = span(hwnd, thumb_offset(l, b, b.pos) + l.thumb, l.track_start() + l.track_len());
    InvertRect(dc, &r);
  }
  if (has_thumb(hwnd, b)) {
    int t = thumb_offset(l, b, b.pressed == kThumb ? b.track_pos : b.pos);
    RECT th = span(hwnd, t, t + l.thumb);
    frame_sys(dc, th, COLOR_WINDOWFRAME);
    InflateRect(&th, -1, -1);
    fill_sys(dc, th, COLOR_BTNFACE);
    draw_raised(dc, th, 1, false);
  }
  if (b.focus) {
    RECT f = c;
    InflateRect(&f, -2, -2);
    DrawFocusRect(dc, &f);
  }
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The cast to SHORT keeps the sign: with the mouse captured, a point above or left of the bar
// arrives as a negative coordinate, 0xFFFB meaning -5.
int along_of(HWND hwnd, LPARAM lp) {
  return vertical(hwnd) ? static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp))) : static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp)));
}

int code_of(Part p) {
  switch (p) {
    case kArrowUp: return SB_LINEUP;
    case kArrowDown: return SB_LINEDOWN;
    case kPageUp: return SB_PAGEUP;
    case kPageDown: return SB_PAGEDOWN;
    default: return -1;
  }
}

// Inverts thumb_offset for a drag: grab is taken off so the thumb does not jump to the mouse, and
// the offset is held within the room. Adding room / 2 rounds to the nearest position, which makes
// up for the truncation there: with the numbers given at thumb_offset, offset 50 gives (5000 + 76)
// / 152 = 33, where plain division would give 32.
int track_position(HWND hwnd, const ScrollBar& b, int along) {
  Layout l = layout(hwnd);
  int room = l.track_len() - l.thumb;
  if (room <= 0) return b.pos;
  int off = std::clamp(along - b.grab - l.track_start(), 0, room);
  return b.min + static_cast<int>((static_cast<long>(off) * (b.max - b.min) + room / 2) / room);
}

// The pressed part sends its code again while the mouse stays on it.
void repeat(HWND hwnd, ScrollBar& b) {
  if (b.pressed == kNone || b.pressed == kThumb) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  // The part is looked up afresh on a tick because the parent may have moved the thumb since; once
  // the thumb reaches the mouse, part_at no longer gives the pressed part and paging stops.
  Part now = part_at(hwnd, b, vertical(hwnd) ? p.y : p.x);
  RECT c = client_of(hwnd);
  b.over = now == b.pressed && PtInRect(&c, p);
  if (b.over) notify(hwnd, code_of(b.pressed));
  redraw(hwnd);
}

void set_range(HWND hwnd, ScrollBar& b, int min, int max, bool redraw_now) {
  b.min = min;
  b.max = max;
  // min may be above max, and std::clamp needs its bounds in order, so they are sorted here.
  b.pos = std::clamp(b.pos, std::min(min, max), std::max(min, max));
  if (redraw_now) redraw(hwnd);
}

// Snaps the new control to the system's bar thickness on the edge its style names. For right or
// bottom alignment the far edge stays put: x 10 with cx 100 and a width of 16 becomes x 94, still
// ending at 110. The kind is tested before the alignment because in Windows the alignment styles
// of the three kinds share values.
void align(HWND hwnd, const CREATESTRUCT& cs) {
  DWORD s = cs.style;
  int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
  if (s & SBS_SIZEBOX) {
    int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
    if (s & SBS_SIZEBOXTOPLEFTALIGN) cx = w, cy = h;
    else if (s & SBS_SIZEBOXBOTTOMRIGHTALIGN) x += cx - w, y += cy - h, cx = w, cy = h;
    else return;
  } else if (s & SBS_VERT) {
    int w = GetSystemMetrics(SM_CXVSCROLL);
    if (s & SBS_LEFTALIGN) cx = w;
    else if (s & SBS_RIGHTALIGN) x += cx - w, cx = w;
    else return;
  } else {
    int h = GetSystemMetrics(SM_CYHSCROLL);
    if (s & SBS_TOPALIGN) cy = h;
    else if (s & SBS_BOTTOMALIGN) y += cy - h, cy = h;
    else return;
  }
  SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT scrollbar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    g_bars.make(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  // The shared pointer keeps the state alive until this call returns, even if the parent destroys
  // the bar while handling a notification and g_bars drops its entry.
  std::shared_ptr<ScrollBar> hold = g_bars.get(hwnd);
  ScrollBar* bp = hold.get();
  if (!bp) return DefWindowProc(hwnd, msg, wp, lp);
  ScrollBar& b = *bp;
  if (msg == WM_NCDESTROY) {
    g_bars.drop(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE: align(hwnd, *reinterpret_cast<CREATESTRUCT*>(lp)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, b);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS: b.focus = true; redraw(hwnd); return 0;
    case WM_KILLFOCUS: b.focus = false; redraw(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (size_box(hwnd)) {
        // The size box sizes the window it is in from the corner.
        HWND top = GetParent(hwnd);
        while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
        POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))};
        ClientToScreen(hwnd, &p);
        // SC_SIZE + 8 means sizing from the bottom right corner, the same command a press on
        // HTBOTTOMRIGHT leads to.
        if (top) SendMessage(top, WM_SYSCOMMAND, SC_SIZE + 8, MAKELPARAM(p.x, p.y));
        return 0;
      }
      if ((style_of(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
      int along = along_of(hwnd, lp);
      Part p = part_at(hwnd, b, along);
      if ((p == kArrowUp && (b.arrows_off & 1)) || (p == kArrowDown && (b.arrows_off & 2))) p = kNone;
      if (p == kNone) return 0;
      // These are set before notify, since the parent may send messages back into this procedure
      // while it handles the code.
      b.pressed = p;
      b.over = true;
      SetCapture(hwnd);
      if (p == kThumb) {
        Layout l = layout(hwnd);
        b.grab = along - thumb_offset(l, b, b.pos);
        b.track_pos = b.pos;
      } else {
        notify(hwnd, code_of(p));
        SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
      }
      redraw(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (b.pressed == kThumb) {
        int pos = track_position(hwnd, b, along_of(hwnd, lp));
        if (pos != b.track_pos) {
          b.track_pos = pos;
          redraw(hwnd);
          notify(hwnd, SB_THUMBTRACK, pos);
        }
      } else if (b.pressed != kNone) {
        // Sliding off the part lifts its pressed look and pauses the repeat; pressed is kept, so
        // sliding back resumes it.
        POINT pt{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))};
        RECT c = client_of(hwnd);
        bool over = PtInRect(&c, pt) && part_at(hwnd, b, along_of(hwnd, lp)) == b.pressed;
        if (over != b.over) {
          b.over = over;
          redraw(hwnd);
        }
      }
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimer) {
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        repeat(hwnd, b);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: {
      if (b.pressed == kNone) return 0;
      Part p = b.pressed;
      // Cleared before the capture is released and the parent told, so messages these cause find
      // the press already ended, and a second release or WM_CANCELMODE returns at once.
      b.pressed = kNone;
      KillTimer(hwnd, kRepeatTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      // The final place goes out before SB_ENDSCROLL. Since pos is unchanged here, a parent that
      // does not answer with SBM_SETPOS sees the thumb return to where the drag began.
      if (p == kThumb) notify(hwnd, SB_THUMBPOSITION, b.track_pos);
      notify(hwnd, SB_ENDSCROLL);
      redraw(hwnd);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      switch (wp) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code >= 0 && !size_box(hwnd)) {
        notify(hwnd, code);
        notify(hwnd, SB_ENDSCROLL);
      }
      return 0;
    }
    case SBM_SETPOS: {
      int old = b.pos;
      // The position travels as a signed word, so 0xFFFF means -1 before it is clamped into the
      // range.
      b.pos = std::clamp(static_cast<int>(static_cast<SHORT>(wp)), std::min(b.min, b.max), std::max(b.min, b.max));
      if (lp && b.pos != old) redraw(hwnd);
      return old;
    }
    case SBM_GETPOS: return b.pos;
    case SBM_SETRANGE:
      set_range(hwnd, b, static_cast<SHORT>(wp), static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), true);
      return 0;
    case SBM_GETRANGE: return MAKELRESULT(static_cast<WORD>(b.min), static_cast<WORD>(b.max));
    case SBM_ENABLE_ARROWS:
      b.arrows_off = wp & ESB_DISABLE_BOTH;
      redraw(hwnd);
      return TRUE;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

void register_scrollbar() { register_system("ScrollBar", scrollbar_proc, CS_DBLCLKS, LoadCursor(0, IDC_ARROW)); }

}  // namespace tarn::user::ctl
