// The system menu: one standard menu, and a window's own copy once the
// program asks for it to change it.
#include "platform/user/menu_internal.h"

#include <map>

namespace tarn::user {

namespace {

// Maps a window to its own system menu. An entry can outlast its window or menu, so GetSystemMenu
// looks through existing_system_menu, which drops stale entries.
std::map<HWND, HMENU>& copies() {
  static std::map<HWND, HMENU> m;
  return m;
}

HMENU build_system_menu(HWND hwnd) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  if (Menu* r = get_menu(m)) {
    r->system = true;
    r->owner = hwnd;
  }
  return m;
}

}  // namespace

HMENU existing_system_menu(HWND hwnd) {
  auto it = copies().find(hwnd);
  if (it == copies().end()) return 0;
  if (!IsWindow(hwnd) || !IsMenu(it->second)) {
    copies().erase(it);
    return 0;
  }
  return it->second;
}

// Sets the items by command id, so their positions don't matter. A maximized window with both
// boxes gets Restore and Minimize enabled and Move, Size and Maximize grayed; Close is not
// touched.
void init_system_menu_state(HWND hwnd, HMENU sys) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  bool icon = style & WS_MINIMIZE, max = style & WS_MAXIMIZE;
  auto set = [&](UINT cmd, bool on) { EnableMenuItem(sys, cmd, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, icon || max);
  set(SC_MOVE, !max);
  set(SC_SIZE, (style & WS_THICKFRAME) && !icon && !max);
  set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !icon);
  set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !max);
}

void menus_forget_window(HWND hwnd) {
  auto it = copies().find(hwnd);
  if (it != copies().end()) {
    DestroyMenu(it->second);
    copies().erase(it);
  }
  HMENU bar = GetMenu(hwnd);
  // The bar is destroyed only if this window is its recorded owner; a menu with another owner
  // survives.
  if (Menu* m = get_menu(bar); m && m->owner == hwnd) DestroyMenu(bar);
}

void reset_system_menus() { copies().clear(); }

}  // namespace tarn::user

using namespace tarn::user;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return 0;
  HMENU have = existing_system_menu(hwnd);
  // Reverting only discards the copy and returns 0; the next call without revert builds a new
  // standard menu.
  if (revert) {
    if (have) {
      DestroyMenu(have);
      copies().erase(hwnd);
    }
    return 0;
  }
  if (have) return have;
  // The style matters only for building: an existing copy has been returned above even if
  // WS_SYSMENU is now clear.
  if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) return 0;
  HMENU m = build_system_menu(hwnd);
  copies()[hwnd] = m;
  return m;
}
