// The frame's menus for MDI: the list of children in the Window menu, and
// the maximised child's system menu and restore button in the menu bar.
#include "platform/gdi/gdi.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/menus.h"

#include <string>

namespace tarn::user::mdi {

namespace {

void fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A small picture drawn once: the system menu's bar, or the restore
// button's two arrows.
HBITMAP make_bitmap(bool restore) {
  int w = GetSystemMetrics(SM_CXSIZE), h = GetSystemMetrics(SM_CYSIZE) - 2;
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome bitmap, and
  // one made to match it would have no colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, w, h};
  fill(dc, all, GetSysColor(COLOR_BTNFACE));
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  if (restore) {
    RECT hi{0, 0, w, 1}, lo{0, h - 1, w, h}, lf{0, 0, 1, h}, rt{w - 1, 0, w, h};
    fill(dc, hi, GetSysColor(COLOR_BTNHIGHLIGHT));
    fill(dc, lf, GetSysColor(COLOR_BTNHIGHLIGHT));
    fill(dc, lo, GetSysColor(COLOR_BTNSHADOW));
    fill(dc, rt, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ ob = SelectObject(dc, black);
    // Without a pen Polygon only fills, so the arrows get no outline that would widen them.
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    int cx = w / 2;
    // With w 18 and h 18 the upper arrow has its base from (5, 8) to (14, 8) and its tip at (9,
    // 3); the lower one mirrors it with its base at y 10 and its tip at y 15.
    POINT up[3] = {{cx - 4, h / 2 - 1}, {cx + 5, h / 2 - 1}, {cx, h / 2 - 6}};
    POINT down[3] = {{cx - 4, h / 2 + 1}, {cx + 5, h / 2 + 1}, {cx, h / 2 + 6}};
    Polygon(dc, up, 3);
    Polygon(dc, down, 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
  } else {
    RECT bar{3, h / 2 - 1, w - 3, h / 2 + 2};
    RECT shadow{4, h / 2 + 2, w - 2, h / 2 + 3};
    fill(dc, shadow, RGB(0, 0, 0));
    fill(dc, bar, RGB(255, 255, 255));
    FrameRect(dc, &bar, black);
  }
  DeleteObject(black);
  // The bitmap outlives the DC, so it has to be selected out before the DC goes.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

// Drawn at the first call and kept for the whole run. Menu items hold the bare handle and removing
// an item does not delete the bitmap, so one picture can serve many bars.
HBITMAP sysbox_bitmap() {
  static HBITMAP b = make_bitmap(false);
  return b;
}

HBITMAP restore_bitmap() {
  static HBITMAP b = make_bitmap(true);
  return b;
}

// Titles longer than 255 characters are cut to fit the buffer; a failed or empty read gives an
// empty string.
std::string title_of(HWND h) {
  char buf[256];
  int n = GetWindowText(h, buf, sizeof buf);
  return std::string(buf, n > 0 ? n : 0);
}

}  // namespace

// Undoes update_window_menu. If the program has already destroyed the menu, there is nothing to
// delete and only the bookkeeping is reset.
void remove_window_list(ClientState& s) {
  if (!s.window_menu || !IsMenu(s.window_menu)) {
    s.listed = 0;
    s.list_base = -1;
    return;
  }
  for (int i = 0; i < s.listed; ++i) DeleteMenu(s.window_menu, s.first_id + i, MF_BYCOMMAND);
  // The entries were appended after the separator, so deleting them first leaves its position
  // valid. The kind is checked because the program may have changed its menu since then.
  if (s.list_base >= 0 && (GetMenuState(s.window_menu, s.list_base, MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(s.window_menu, s.list_base, MF_BYPOSITION);
  s.listed = 0;
  s.list_base = -1;
}

// Rebuilds the whole list each time: the old entries go first, so repeated calls do not pile them
// up. With no live child even the separator is left out.
void update_window_menu(HWND client) {
  ClientState* s = client_state(client);
  if (!s) return;
  remove_window_list(*s);
  if (!s->window_menu || !IsMenu(s->window_menu)) return;
  int count = 0;
  for (HWND h : s->children) count += h != 0;
  if (!count) return;
  // The count before the append is the position the separator is about to get: in a menu of 5
  // items it lands at 5.
  s->list_base = GetMenuItemCount(s->window_menu);
  AppendMenu(s->window_menu, MF_SEPARATOR, 0, nullptr);
  for (size_t i = 0; i < s->children.size(); ++i) {
    HWND h = s->children[i];
    if (!h) continue;
    // The number is the slot and not a running count, so an empty slot leaves a gap. Slot 0 reads
    // "&1 Title"; from slot 9 on, as in "10 Title", there is no mnemonic.
    std::string text = (i < 9 ? "&" : "") + std::to_string(i + 1) + " " + title_of(h);
    UINT flags = MF_STRING | (h == s->active ? MF_CHECKED : MF_UNCHECKED);
    AppendMenu(s->window_menu, flags, s->first_id + static_cast<UINT>(i), text.c_str());
  }
  // Counts slots, empty ones too, because remove_window_list walks the ids from first_id up to
  // this bound.
  s->listed = static_cast<int>(s->children.size());
}

void remove_decorations(ClientState& s) {
  HMENU bar = s.decorated_menu;
  if (bar && IsMenu(bar)) {
    // RemoveMenu and not DeleteMenu: the popup is the child's own system menu, and deleting the
    // item would destroy it.
    if (GetSubMenu(bar, 0) == s.decorated_sysmenu) RemoveMenu(bar, 0, MF_BYPOSITION);
    int n = GetMenuItemCount(bar);
    if (n > 0 && GetMenuItemID(bar, n - 1) == SC_RESTORE) RemoveMenu(bar, n - 1, MF_BYPOSITION);
    if (s.frame && GetMenu(s.frame) == bar) DrawMenuBar(s.frame);
  }
  s.decorated_menu = 0;
  s.decorated_sysmenu = 0;
  s.decorated_child = 0;
}

void update_decorations(HWND client) {
  ClientState* s = client_state(client);
  if (!s || !s->frame) return;
  HMENU bar = GetMenu(s->frame);
  bool want = s->maximized && s->active && IsWindow(s->active) && bar && IsMenu(bar);
  // Decorations made for another child or another bar are stale and come off first; the code below
  // then puts up new ones if they are still wanted.
  if (s->decorated_menu && (!want || s->decorated_child != s->active || s->decorated_menu != bar))
    remove_decorations(*s);
  if (!want || s->decorated_menu) return;
  HMENU sys = GetSystemMenu(s->active, FALSE);
  if (sys) {
    // The bitmap handle travels in the text argument, where MF_BITMAP makes make_item read it as a
    // number and not as a pointer.
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, sys,
               reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(sysbox_bitmap())));
  }
  // MF_HELP makes layout_menu_bar push the button to the right end of its line.
  AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(restore_bitmap())));
  s->decorated_menu = bar;
  s->decorated_sysmenu = sys;
  s->decorated_child = s->active;
  DrawMenuBar(s->frame);
}

void update_frame_title(HWND client) {
  ClientState* s = client_state(client);
  if (!s || !s->frame) return;
  if (s->maximized && s->active && IsWindow(s->active)) {
    // Saved on the first pass only. Later the frame's text is already the composed one, and
    // reading it again would nest the brackets.
    if (!s->title_saved) {
      s->frame_title = title_of(s->frame);
      s->title_saved = true;
    }
    std::string text = s->frame_title + " - [" + title_of(s->active) + "]";
    // "Editor" with the child "a.txt" becomes "Editor - [a.txt]". SendMessage would run into the
    // WM_SETTEXT case of DefFrameProc, which would store this text as the frame's own title.
    DefWindowProc(s->frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } else if (s->title_saved) {
    s->title_saved = false;
    DefWindowProc(s->frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->frame_title.c_str()));
  }
}

}  // namespace tarn::user::mdi
