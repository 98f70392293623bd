// Where a window's menu bar and system menu box lie, between the menu modules.
#pragma once

#include "platform/user/menu_internal.h"

namespace tarn::user {

bool bar_screen_rect(HWND hwnd, RECT& bar);
bool sysmenu_screen_rect(HWND hwnd, RECT& box);
// Lays out the window's bar; `bar` answers its screen rectangle.
bool layout_bar_of(HWND hwnd, RECT& bar);
void redraw_bar_item(HWND hwnd, int index);

// Tracking (menu_track.cpp). `start` is a bar position, or kSystemSlot.
constexpr int kSystemSlot = -2;
void track_menu_bar(HWND hwnd, int start, bool by_mouse, bool open, POINT pt);
// Alt+character on the bar: a mnemonic, Space for the system menu.
void track_menu_bar_key(HWND hwnd, char ch);

}  // namespace tarn::user
