// The menu bar in a window's non-client area: drawing it, finding its
// items, highlighting them.
#include "platform/gdi/gdi.h"
#include "platform/user/menu_bar.h"
#include "platform/user/nonclient.h"
#include "platform/user/paint.h"

namespace tarn::user {

// Answers in screen coordinates, and writes `bar` only when the result is true. Child windows are
// refused before their menu is asked for.
bool bar_screen_rect(HWND hwnd, RECT& bar) {
  Window* w = get_window(hwnd);
  if (!w || (w->style & WS_CHILD) || !GetMenu(hwnd)) return false;
  NcLayout l = nc_layout(*w);
  if (!l.has_menu) return false;
  bar = l.menu;
  return true;
}

bool sysmenu_screen_rect(HWND hwnd, RECT& box) {
  Window* w = get_window(hwnd);
  if (!w) return false;
  NcLayout l = nc_layout(*w);
  if (!l.has_sysmenu) return false;
  box = l.sysmenu;
  return true;
}

// Runs the layout anew on each call, so the item rectangles match the present width and texts
// before anyone draws or hit-tests with them.
bool layout_bar_of(HWND hwnd, RECT& bar) {
  HMENU menu = GetMenu(hwnd);
  Menu* m = get_menu(menu);
  if (!m || !bar_screen_rect(hwnd, bar)) return false;
  // DestroyMenu reads this owner to take the menu off the window before the handle dies.
  m->owner = hwnd;
  layout_menu_bar(hwnd, menu, bar.right - bar.left);
  return true;
}

void paint_menu_bar(HWND hwnd, HDC dc, const RECT& bar) {
  HMENU menu = GetMenu(hwnd);
  Menu* m = get_menu(menu);
  if (!m) return;
  m->owner = hwnd;
  layout_menu_bar(hwnd, menu, bar.right - bar.left);
  FillRect(dc, &bar, sys_color_brush(COLOR_MENU));
  // The lowest pixel row is the line under the bar; draw_bar_item clips items one row short so
  // that they do not paint over it.
  RECT line{bar.left, bar.bottom - 1, bar.right, bar.bottom};
  FillRect(dc, &line, sys_color_brush(COLOR_WINDOWFRAME));
  for (size_t i = 0; i < m->items.size(); ++i) draw_bar_item(dc, hwnd, menu, static_cast<int>(i), bar);
}

void redraw_bar_item(HWND hwnd, int index) {
  RECT bar;
  if (!layout_bar_of(hwnd, bar)) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // A window DC has its origin at the window's corner: a bar at screen x 104 in a window at x 100
  // is drawn at 4.
  OffsetRect(&bar, -wr.left, -wr.top);
  HDC dc = GetWindowDC(hwnd);
  draw_bar_item(dc, hwnd, GetMenu(hwnd), index, bar);
  ReleaseDC(hwnd, dc);
}

// Takes a screen point and gives the position of the first item under it, or -1 when there is no
// bar or no item there.
int menu_bar_item_at(HWND hwnd, POINT pt) {
  RECT bar;
  if (!layout_bar_of(hwnd, bar)) return -1;
  Menu* m = get_menu(GetMenu(hwnd));
  // Item rectangles count from the bar's corner, so the point is moved there first.
  POINT local{pt.x - bar.left, pt.y - bar.top};
  for (size_t i = 0; i < m->items.size(); ++i)
    if (PtInRect(&m->items[i].rect, local)) return static_cast<int>(i);
  return -1;
}

}  // namespace tarn::user

using namespace tarn::user;

void DrawMenuBar(HWND hwnd) {
  RECT bar;
  if (!layout_bar_of(hwnd, bar)) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  OffsetRect(&bar, -wr.left, -wr.top);
  HDC dc = GetWindowDC(hwnd);
  paint_menu_bar(hwnd, dc, bar);
  ReleaseDC(hwnd, dc);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  Menu* m = get_menu(menu);
  if (!m) return FALSE;
  int pos = -1;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return FALSE;
    pos = item;
  } else {
    // Searches this menu's own items only, not its popups, and compares the low 16 bits of the
    // ids.
    for (size_t i = 0; i < m->items.size(); ++i)
      if (!(m->items[i].flags & MF_SEPARATOR) && static_cast<WORD>(m->items[i].id) == static_cast<WORD>(item))
        pos = static_cast<int>(i);
    if (pos < 0) return FALSE;
  }
  bool on = flags & MF_HILITE;
  // An item already in the wanted state is not redrawn, which avoids flicker, yet the call still
  // succeeds. A menu that is not this window's bar changes its state without any drawing.
  if (m->items[pos].hilite != on) {
    m->items[pos].hilite = on;
    if (IsWindow(hwnd) && GetMenu(hwnd) == menu) redraw_bar_item(hwnd, pos);
  }
  return TRUE;
}
