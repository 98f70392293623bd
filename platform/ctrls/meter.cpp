// "KPMeter21": a bar that shows how far a task has come, the percentage
// written in its middle.
#include "platform/ctrls/kctrl_internal.h"

#include <cstdio>
#include <unordered_map>

namespace tarn::ctrls {

namespace {

// Holds each meter's range, position and bar colour by window handle; the messages change them and
// invalidate the window, and WM_PAINT turns them into a percentage, a bar and a label. The
// position is kept within the range at each change, which the painting relies on. Fonts sit in a
// table of their own, and both entries are dropped at WM_NCDESTROY.
struct Meter {
  int min = 0, max = 100, pos = 0;
  COLORREF bar = RGB(0, 0, 128);
};

std::unordered_map<HWND, Meter>& meters() {
  static auto* t = new std::unordered_map<HWND, Meter>();
  return *t;
}

// Needs min <= max, which KPMM_SETRANGE ensures by refusing a reversed range.
int clamp_pos(const Meter& m, int p) { return p < m.min ? m.min : p > m.max ? m.max : p; }

void paint(HWND hwnd, HDC dc, const Meter& m) {
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH own = apply_colors(hwnd, dc);
  HBRUSH back = own ? own : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &r, back);
  if (!own) DeleteObject(back);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int span = m.max - m.min;
  // Measured from the minimum and rounded down: in the range -50 to 50, position 0 gives 50 * 100
  // / 100 = 50. A range with equal ends has no span and shows 0, which avoids a division by zero.
  int percent = span > 0 ? (m.pos - m.min) * 100 / span : 0;
  RECT inner = r;
  // One pixel is taken off each side so that the bar does not cover the black frame.
  InflateRect(&inner, -1, -1);
  RECT filled = inner;
  filled.right = inner.left + (inner.right - inner.left) * percent / 100;
  HBRUSH bar = CreateSolidBrush(m.bar);
  FillRect(dc, &filled, bar);
  DeleteObject(bar);
  // Enough for "100%" and its terminator, as the clamped position keeps the percentage within 0 to
  // 100.
  char text[8];
  std::snprintf(text, sizeof text, "%d%%", percent);
  SetBkMode(dc, TRANSPARENT);
  ControlColors* c = find_colors(hwnd);
  if (!c || c->text == KP_CLR_NONE) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // Asks by message, so the font comes from the table that WM_SETFONT fills; with none set, the
  // DC's own font is used.
  HFONT font = static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
  DrawText(dc, text, -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old_font) SelectObject(dc, old_font);
}

std::unordered_map<HWND, HFONT>& fonts() {
  static auto* t = new std::unordered_map<HWND, HFONT>();
  return *t;
}

LRESULT meter_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      meters()[hwnd] = Meter{};
      query_colors(hwnd, KPK_METER);
      return 0;
    case WM_NCDESTROY:
      meters().erase(hwnd);
      fonts().erase(hwnd);
      drop_colors(hwnd);
      break;
    case WM_SETFONT:
      fonts()[hwnd] = static_cast<HFONT>(wp);
      if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      auto it = fonts().find(hwnd);
      return it == fonts().end() ? 0 : it->second;
    }
    case WM_ERASEBKGND:
      // Claims the erase as done because paint fills the whole client area itself, which avoids a
      // flash between the two.
      return 1;
    case WM_PAINT: {
      query_colors(hwnd, KPK_METER);
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, meters()[hwnd]);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case KPMM_SETRANGE: {
      Meter& m = meters()[hwnd];
      // The ends are signed 16-bit values, so 0xFFFF means -1.
      int lo = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp)));
      int hi = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)));
      if (hi < lo) return FALSE;
      m.min = lo;
      m.max = hi;
      // A narrower range pulls the position in with it: 80 becomes 50 when the range changes to 0
      // to 50.
      m.pos = clamp_pos(m, m.pos);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case KPMM_SETPOS: {
      Meter& m = meters()[hwnd];
      int old = m.pos;
      m.pos = clamp_pos(m, static_cast<SHORT>(wp));
      // An unchanged position, also one clamped back to the old value, causes no repaint.
      if (m.pos != old) InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case KPMM_GETPOS:
      return meters()[hwnd].pos;
    case KPMM_GETRANGE: {
      const Meter& m = meters()[hwnd];
      return MAKELONG(m.min, m.max);
    }
    case KPMM_SETCOLOR:
      meters()[hwnd].bar = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

void register_meter() { register_own_class("KPMeter21", meter_proc, 0, 0); }

}  // namespace tarn::ctrls
