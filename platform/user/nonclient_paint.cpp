// Drawing the frame in the Windows 3.x look: borders, thick frames, the
// caption with its system menu box and minimise and maximise boxes, the
// menu bar's ground and the window scroll bars.
#include "platform/gdi/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/paint.h"
#include "platform/user/user_internal.h"
#include "platform/user/menus.h"

namespace tarn::user {

namespace {

// A whole-window DC has its origin at the window's top-left corner, so screen rectangles are
// shifted by that corner before drawing.
RECT local(const RECT& r, const RECT& origin) {
  return RECT{r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
}

// The brush belongs to the shared cache of system colour brushes and must not be deleted here.
void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, sys_color_brush(color)); }

void frame1(HDC dc, const RECT& r, int color) { FrameRect(dc, &r, sys_color_brush(color)); }

// A raised box: face, white top-left and dark bottom-right edges.
void raised(HDC dc, const RECT& r) {
  // The order matters: the face covers everything and the edges go over it. The light edges stop
  // one pixel short, so the top-right and bottom-left corners belong to the shadow.
  fill(dc, r, COLOR_BTNFACE);
  fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
  fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
  fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
}

// A solid triangle pointing up (dir 0), down (1), left (2) or right (3).
void arrow(HDC dc, const RECT& r, int dir) {
  // Draws four one-pixel lines of 1, 3, 5 and 7 pixels, starting at the tip. For an upward arrow
  // they fill the rows from cy - 2 to cy + 1.
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    RECT line;
    switch (dir) {
      case 0: line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}; break;
      case 1: line = RECT{cx - i, cy + 2 - i, cx + i + 1, cy + 3 - i}; break;
      case 2: line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}; break;
      default: line = RECT{cx + 2 - i, cy - i, cx + 3 - i, cy + i + 1}; break;
    }
    fill(dc, line, COLOR_BTNTEXT);
  }
}

void scroll_bar(HDC dc, const RECT& r, bool vertical, const ScrollInfo& si) {
  fill(dc, r, COLOR_SCROLLBAR);
  frame1(dc, r, COLOR_WINDOWFRAME);
  int len = vertical ? r.bottom - r.top : r.right - r.left;
  int btn = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
  // A bar too short for two full buttons splits its length between them. With a length of 20 and
  // buttons of 16 each gets 10, the track becomes -10 and no thumb is drawn.
  if (len < 2 * btn) btn = len / 2;
  RECT a = vertical ? RECT{r.left, r.top, r.right, r.top + btn} : RECT{r.left, r.top, r.left + btn, r.bottom};
  RECT b = vertical ? RECT{r.left, r.bottom - btn, r.right, r.bottom} : RECT{r.right - btn, r.top, r.right, r.bottom};
  raised(dc, a);
  raised(dc, b);
  arrow(dc, a, vertical ? 0 : 2);
  arrow(dc, b, vertical ? 1 : 3);
  // The distance the thumb can travel: the length without the two buttons and without the thumb
  // itself, which is as long as a button.
  int track = len - 2 * btn - btn;
  if (track > 0 && si.max > si.min) {
    // The range test above keeps this from dividing by zero. With a length of 116, buttons of 16
    // and a range of 0 to 100, the track is 68; position 50 puts the thumb at 16 + 34 = 50, and
    // position 100 at 84, where it ends exactly at the far button.
    int off = btn + static_cast<int>(static_cast<long>(si.pos - si.min) * track / (si.max - si.min));
    RECT t = vertical ? RECT{r.left, r.top + off, r.right, r.top + off + btn}
                      : RECT{r.left + off, r.top, r.left + off + btn, r.bottom};
    raised(dc, t);
  }
}

}  // namespace

// Draws at once, without touching the update region. Later fills cover earlier ones, so the frame
// comes first, then the caption and its boxes, then the menu and scroll bars.
void paint_frame(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w || !is_visible_chain(*w)) return;
  HDC dc = window_dc(hwnd, true, nullptr);
  NcLayout l = nc_layout(*w);
  RECT o = l.window;
  RECT all = local(l.window, o);
  // The frame never paints over the client area: a frame redrawn on its
  // own (a scroll bar's new position, a new title) leaves the contents.
  RECT client = local(l.client, o);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  bool active = w->nc_active;
  if (w->style & WS_MINIMIZE) {
    // An icon has no frame to draw, but the DC still has to go back to the pool on this path.
    release_window_dc(dc);
    return;
  }
  // Frame
  if (l.thick) {
    fill(dc, all, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    frame1(dc, all, COLOR_WINDOWFRAME);
    RECT in = local(l.inner, o);
    // Growing by one pixel puts the inner line on the frame's last row and column, not on the
    // caption or client beside it.
    InflateRect(&in, 1, 1);
    frame1(dc, in, COLOR_WINDOWFRAME);
  } else if (l.fx > 1) {
    fill(dc, all, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    frame1(dc, all, COLOR_WINDOWFRAME);
  } else if (l.fx == 1) {
    frame1(dc, all, COLOR_WINDOWFRAME);
  }
  // Caption
  if (l.has_caption) {
    RECT c = local(l.caption, o);
    fill(dc, c, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The caption's last row is a dividing line; the boxes end one row higher so that they don't
    // cover it.
    fill(dc, RECT{c.left, c.bottom - 1, c.right, c.bottom}, COLOR_WINDOWFRAME);
    // Starts as the whole caption and is narrowed by each box present, so the title is centred in
    // the space left over.
    RECT text = c;
    if (l.has_sysmenu) {
      RECT s = local(l.sysmenu, o);
      fill(dc, s, COLOR_BTNFACE);
      fill(dc, RECT{s.right - 1, s.top, s.right, s.bottom}, COLOR_WINDOWFRAME);
      int cy = (s.top + s.bottom) / 2;
      fill(dc, RECT{s.left + 4, cy - 1, s.right - 4, cy + 2}, COLOR_BTNHIGHLIGHT);
      fill(dc, RECT{s.left + 4, cy + 2, s.right - 4, cy + 3}, COLOR_BTNSHADOW);
      text.left = s.right;
    }
    if (l.has_maxbox) {
      RECT m = local(l.maxbox, o);
      raised(dc, m);
      // This column is the gap nc_layout leaves to the left of the box.
      fill(dc, RECT{m.left - 1, m.top, m.left, m.bottom}, COLOR_WINDOWFRAME);
      if (w->style & WS_MAXIMIZE) {
        // A maximised window shows two arrows, moved three pixels up and down from the centre, in
        // place of the single upward one.
        arrow(dc, RECT{m.left, m.top - 3, m.right, m.bottom - 3}, 0);
        arrow(dc, RECT{m.left, m.top + 3, m.right, m.bottom + 3}, 1);
      } else {
        arrow(dc, m, 0);
      }
      text.right = m.left - 1;
    }
    if (l.has_minbox) {
      RECT m = local(l.minbox, o);
      raised(dc, m);
      fill(dc, RECT{m.left - 1, m.top, m.left, m.bottom}, COLOR_WINDOWFRAME);
      arrow(dc, m, 1);
      // The minimise box lies to the left of the maximise box when both exist, so overwriting the
      // earlier limit is right.
      text.right = m.left - 1;
    }
    if (!w->text.empty()) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
      DrawText(dc, w->text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      // Puts the former font back before the DC returns to the pool.
      SelectObject(dc, old);
    }
  }
  if (l.has_menu) {
    RECT m = local(l.menu, o);
    fill(dc, m, COLOR_MENU);
    fill(dc, RECT{m.left, m.bottom - 1, m.right, m.bottom}, COLOR_WINDOWFRAME);
    // Runs after the ground and the bottom line are filled, since those fills would wipe out the
    // items.
    paint_menu_bar(hwnd, dc, m);
  }
  if (l.has_vscroll && w->vscroll.shown) scroll_bar(dc, local(l.vscroll, o), true, w->vscroll);
  else if (l.has_vscroll) scroll_bar(dc, local(l.vscroll, o), true, w->vscroll);
  if (l.has_hscroll) scroll_bar(dc, local(l.hscroll, o), false, w->hscroll);
  if (l.has_grip) fill(dc, local(l.grip, o), COLOR_BTNFACE);
  release_window_dc(dc);
}

}  // namespace tarn::user
