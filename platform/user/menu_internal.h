// The records behind menu handles, shared by the menu modules.
#pragma once

#include "platform/user/menus.h"

#include <string>
#include <vector>

namespace tarn::user {

struct MenuItem {
  UINT flags = 0;   // MF_ state and kind bits, as given (without the action bits)
  UINT id = 0;      // the command; for a popup, its menu handle
  std::string text;
  HMENU popup = 0;
  DWORD data = 0;   // MF_BITMAP: the bitmap; MF_OWNERDRAW: the program's data
  HBITMAP check_off = 0, check_on = 0;
  bool hilite = false;
  RECT rect{};      // laid out: in the bar's or popup's own coordinates
};

struct Menu {
  bool popup = false;  // made by CreatePopupMenu (or a popup of a template)
  bool system = false;
  std::vector<MenuItem> items;
  HWND owner = 0;      // the window whose bar or system menu this is
  int width = 0, height = 0;  // a popup's laid-out size
};

Menu* get_menu(HMENU h);
HMENU new_menu(bool popup);
// The item `item` of `menu` by position or by command (searching popups);
// `where` answers the menu that holds it.
MenuItem* find_item(HMENU menu, UINT item, UINT flags, HMENU* where = nullptr, int* pos = nullptr);
// The system menu of a window when it has one made already (no copy is made).
HMENU existing_system_menu(HWND hwnd);
// The standard state of a system menu's items for its window.
void init_system_menu_state(HWND hwnd, HMENU sys);

// Layout (menu_layout.cpp)
int menu_text_width(HDC dc, const std::string& text);
void layout_popup(HWND owner, HMENU menu);
// Lays out the bar of `hwnd` for a bar `width` wide; answers its height.
int layout_menu_bar(HWND hwnd, HMENU menu, int width);
void draw_popup_items(HDC dc, HWND owner, HMENU menu);
void draw_bar_item(HDC dc, HWND owner, HMENU menu, int index, const RECT& bar);

}  // namespace tarn::user
