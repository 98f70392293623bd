// What painting the system does by itself: backgrounds, frames, what a
// move uncovers, the drag outline and the caret.
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen_dc.h"
#include "platform/user/paint.h"
#include "platform/user/test_support.h"
#include "platform/user/user_internal.h"

namespace tarn::user {

using gdi::Region;

namespace {
// One slot per colour index, with COLOR_ENDCOLORS itself included, hence the extra one. Zero means
// not created yet.
HBRUSH g_brushes[COLOR_ENDCOLORS + 1];
}  // namespace

HBRUSH sys_color_brush(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  if (!g_brushes[index]) g_brushes[index] = CreateSolidBrush(GetSysColor(index));
  return g_brushes[index];
}

// Empties the cache, so the next request creates a brush in the new colour. Brush handles fetched
// earlier are dead after this call.
void sys_color_brushes_changed() {
  for (auto& b : g_brushes) {
    if (b) DeleteObject(b);
    b = 0;
  }
}

// A class brush of COLOR_x + 1 stands for the system colour.
static HBRUSH real_brush(HBRUSH b) {
  // The added one lets 0 mean no brush at all: a value of 6 stands for colour index 5, while 0 is
  // returned unchanged.
  if (b && b <= COLOR_ENDCOLORS + 1) return sys_color_brush(b - 1);
  return b;
}

// Reports through `handled` whether the message was one of these; for others it is false and the
// result means nothing.
LRESULT def_paint_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM, bool& handled) {
  Window* w = get_window(hwnd);
  handled = true;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // For an ordinary window this call does all the work: it sends the frame and erase messages
      // and validates. Only an icon has something left to draw.
      HDC dc = BeginPaint(hwnd, &ps);
      if (w->style & WS_MINIMIZE) {
        HICON icon = w->cls->icon;
        if (icon) DrawIcon(dc, 0, 0, icon);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = real_brush(w->cls->background);
      // Without a class brush the answer is 0, which BeginPaint passes on as fErase.
      if (!b) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wp), &r, b);
      return 1;
    }
    case WM_ICONERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wp), &r, sys_color_brush(COLOR_BACKGROUND));
      return 1;
    }
    case WM_NCPAINT: paint_frame(hwnd); return 0;
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wp);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return sys_color_brush(COLOR_WINDOW);
    }
    default: handled = false; return 0;
  }
}

void expose_after_change(HWND hwnd, const RECT& old_screen, bool was_visible, UINT flags, bool client_changed) {
  Window* w = get_window(hwnd);
  if (!w) return;
  bool now_visible = is_visible_chain(*w);
  RECT now = window_rect_screen(*w);
  Window* parent = get_window(w->parent);
  if (was_visible && parent) {
    Region gone = Region::from_rect(old_screen);
    // Only what the new position no longer covers is exposed: moving from 0..100 to 30..130
    // sideways uncovers the strip 0..30.
    if (now_visible) gone = gone - Region::from_rect(now);
    // What the window left shows the parent and the siblings again.
    invalidate_screen(parent->hwnd, gone, true, false, false);
    std::vector<HWND> siblings = parent->children;
    for (HWND h : siblings)
      if (h != hwnd) invalidate_screen(h, gone, true, true, true);
  }
  if (!now_visible) return;
  bool moved = old_screen.left != now.left || old_screen.top != now.top;
  bool sized = (old_screen.right - old_screen.left) != (now.right - now.left) ||
               (old_screen.bottom - old_screen.top) != (now.bottom - now.top);
  if (!was_visible || moved || sized || client_changed || (flags & SWP_FRAMECHANGED)) {
    // Moving or resizing repaints the whole window, as no pixels are carried over from the old
    // place here.
    invalidate_window_all(hwnd, true);
  } else if (!(flags & SWP_NOZORDER)) {
    // Raised: what was covered by windows above it.
    invalidate_window_all(hwnd, true);
  }
}

void redraw_everything() {
  Window& d = desktop();
  invalidate_window_all(d.hwnd, true);
}

void redraw_caption(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w || !is_visible_chain(*w)) return;
  // Paints immediately instead of marking the frame as pending.
  if ((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_MINIMIZE)) paint_frame(hwnd);
}

// Inverts the pixels under the outline, so a second call with the same arguments removes it.
void draw_drag_frame(const RECT& r, bool thick) {
  HDC dc = window_dc(desktop_hwnd(), true, nullptr);
  int t = thick ? GetSystemMetrics(SM_CXFRAME) : 1;
  int w = r.right - r.left, h = r.bottom - r.top;
  PatBlt(dc, r.left, r.top, w, t, DSTINVERT);
  PatBlt(dc, r.left, r.bottom - t, w, t, DSTINVERT);
  // The side bars leave out the corners, which the top and bottom bars have already inverted; a
  // second inversion would cancel the first.
  PatBlt(dc, r.left, r.top + t, t, h - 2 * t, DSTINVERT);
  PatBlt(dc, r.right - t, r.top + t, t, h - 2 * t, DSTINVERT);
  release_window_dc(dc);
}

void draw_caret(const CaretState& c) {
  HDC dc = GetDC(c.owner);
  // Inverting means the same call both shows and hides the caret, so calls must alternate with the
  // position and size unchanged between them.
  PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  ReleaseDC(c.owner, dc);
}

void message_beep() {}

}  // namespace tarn::user

using namespace tarn::user;


void MessageBeep(UINT) {}
