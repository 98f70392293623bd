/*
 * Brings the menu bar's enabled state in line with the conditions in the outline, and shows named
 * popup menus. For the bar, it picks the window whose menu is showing, then walks that menu's
 * outline items and the bar's positions side by side, evaluating each condition in that window's
 * context. For a popup, it finds the outline item by name, has a menu built from it, tracks it and
 * destroys it.
 */
#include "builtins/menus.h"

#include "builtins/window_control.h"
#include "engine/call_services.h"
#include "engine/dispatch.h"
#include "engine/run_context.h"
#include "engine/statements.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/strings.h"
#include "platform/user/menus.h"
#include "windows/containers.h"
#include "windows/menu_build.h"
#include "windows/window_identity.h"

namespace {

// Flag bits handled here: each replaces one coordinate by the cursor's, and both are cleared
// before TrackPopupMenu sees the flags.
constexpr UINT kCursorX = 0x100, kCursorY = 0x200;

// The entries the menu builder puts on a bar, one position each.
bool TakesBarPosition(WORD type) {
  // This must agree with what the builder places on the bar. One type too many or too few would
  // shift the position, and later conditions would act on their neighbours.
  return type == itype::MenuItem || type == itype::PopupMenu || type == itype::WindowsMenu ||
         type == itype::PopupMenuName;
}

// A popup's Enabled when is its own child; a menu item's is under its
// Menu Settings.
HITEM EnableWhenOf(HITEM entry) {
  HITEM holder = entry;
  if (ItemGetType(entry) == itype::MenuItem) {
    holder = ItemFindChildOfType(entry, itype::MenuOptions, FALSE);
    if (!holder || ItemGetType(holder) != itype::MenuOptions) return 0;
  }
  HITEM when = ItemFindChildOfType(holder, itype::EnableWhen, FALSE);
  return when && ItemGetType(when) == itype::EnableWhen ? when : 0;
}

HITEM NamedPopupOf(HITEM windowItem, LPCSTR name) {
  HITEM list = windowItem ? ItemFindChildOfType(windowItem, itype::NamedPopupMenuList, FALSE) : 0;
  if (!list || ItemGetType(list) != itype::NamedPopupMenuList) return 0;
  // Names compare without regard to case, and the first match in outline order wins.
  for (HITEM c = ItemFirstRealChild(list); c; c = ItemNextRealSibling(c)) {
    if (ItemGetType(c) != itype::NamedPopupMenu) continue;
    char text[128] = {};
    int n = 0;
    if (ItemValueTextCopy(c, FALSE, text, sizeof text, &n) && lstrcmpi(text, name) == 0) return c;
  }
  return 0;
}

}  // namespace

BOOL TevDrawMenuBar(HWND window) {
  if (!IsWindow(window)) return FALSE;
  HWND frame = LibFrameOf(window);
  HMENU bar = GetMenu(frame);
  // A frame without a bar has nothing to update, which counts as success.
  if (!bar) return TRUE;
  // An MDI window's bar belongs to its active child while that one shows its own.
  HWND context = WndMenuInnerWindow(frame);
  if (WndIsOwnWindow(context) && WndGetItemType(context) == itype::MDIWindow)
    if (HWND child = WndGetActiveMdiChild(context))
      if (WndFindMenuOf(ItemOfWindow(WndMenuInnerWindow(child)))) context = WndMenuInnerWindow(child);
  HITEM menu = WndIsOwnWindow(context) ? WndFindMenuOf(ItemOfWindow(context)) : 0;
  if (menu) {
    // The conditions must see the window that owns the menu, so it becomes the context for the
    // loop. The push has to be matched by the pop below.
    RunPushContext();
    RunSetWindowContext(context, -1);
    // A maximised MDI child puts its system menu first.
    int position = 0;
    // System commands have ids from 0xF000 up, so a first popup starting with SC_RESTORE (0xF120)
    // makes the outline's entries begin at position 1. GetMenuItemID answers -1 for an entry that
    // opens a popup; it has to be excluded, since as an unsigned value it would also exceed
    // 0xEFFF.
    if (HMENU first = GetMenuItemCount(bar) > 0 ? GetSubMenu(bar, 0) : 0) {
      UINT id = GetMenuItemCount(first) > 0 ? GetMenuItemID(first, 0) : 0;
      if (id != static_cast<UINT>(-1) && id > 0xEFFF) position = 1;
    }
    for (HITEM c = ItemFirstRealChild(menu); c; c = ItemNextRealSibling(c)) {
      if (!TakesBarPosition(ItemGetType(c))) continue;
      HITEM when = EnableWhenOf(c);
      // An entry without a condition is enabled, and it still uses up a position.
      BOOL on = when ? RunEvalCondition(when, TRUE) : TRUE;
      EnableMenuItem(bar, static_cast<UINT>(position), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
      ++position;
    }
    RunPopContext();
    RunStoreSystemVars();
  }
  // Changes to a bar's entries show only once the bar is redrawn.
  DrawMenuBar(frame);
  return TRUE;
}

BOOL TevTrackPopupMenu(HWND window, LPCSTR name, LONG flags, LONG x, LONG y) {
  if (!IsWindow(window) || !name || !*name || !WndIsOwnWindow(window)) return FALSE;
  HWND inner = WndMenuInnerWindow(LibFrameOf(window));
  HITEM popup = NamedPopupOf(ItemOfWindow(inner), name);
  if (!popup) return FALSE;
  HMENU menu = WndMenuTrackPopup(inner, popup);
  if (!menu) return FALSE;
  UINT f = static_cast<UINT>(flags);
  // With flags 0x100 the menu opens at the cursor's x and the caller's y; with 0x300 both passed
  // coordinates are ignored.
  if (f & (kCursorX | kCursorY)) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (f & kCursorX) x = cursor.x;
    if (f & kCursorY) y = cursor.y;
    f &= ~(kCursorX | kCursorY);
  }
  BOOL ok = TrackPopupMenu(menu, f, static_cast<int>(x), static_cast<int>(y), 0, inner, nullptr);
  DestroyMenu(menu);
  return ok;
}
