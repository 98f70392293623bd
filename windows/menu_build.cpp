/*
 * Turns the Menu section of a window's item into a Windows menu bar or a tracked popup, and
 * records in the window's tables which item each command id or popup handle belongs to. A bar goes
 * from WndBuildMenuBar, which picks the menu, through WndBuildMenu to WndSetWindowMenu; popups are
 * made by WndAddPopup and WndFillPopup, which call each other for nested menus. Two file-level
 * variables carry state through that recursion: the Window menu found so far and the flag that
 * chooses the table. A table is emptied before its menu is built.
 */
#include "windows/menu_build.h"

#include <cstring>

#include "model/type_info.h"
#include "model/outline_items.h"
#include "platform/user/menus.h"
#include "windows/windows.h"
#include "compiler/class_menus.h"
#include "platform/kernel/bytes.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/mdi.h"
#include "windows/containers.h"
#include "windows/item_attrs.h"
#include "windows/lib_startup.h"
#include "windows/menu_hooks.h"
#include "windows/menu_tables.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

HMENU windowMenu = 0;
BOOL trackingPopup = FALSE;

// Records of a tracked popup go to a table of their own, so opening one leaves the menu bar's
// command records untouched.
WORD TableOffset() { return trackingPopup ? WND_EXT_POPUP_TABLE : WND_EXT_MENU_TABLE; }

HWND Live(HWND w) { return w && IsWindow(w) ? w : 0; }

bool IsPopupType(WORD t) {
  return t == itype::PopupMenu || t == itype::WindowsMenu || t == itype::NamedPopupMenu ||
         t == itype::PopupMenuName || t == itype::NamedWindowsMenu;
}

bool IsWindowsMenuType(WORD t) { return t == itype::WindowsMenu || t == itype::NamedWindowsMenu; }

// Children of a popup that describe it rather than stand in it.
bool IsPopupSetting(WORD t) {
  return t == itype::Description || t == itype::EnableWhen || t == itype::PopupMenuTitle || t == itype::StatusText;
}

// The named popup a reference stands for, recorded with the reference.
HITEM ResolveNamed(HWND window, HITEM reference) {
  const WndMenuHooks& h = WndGetMenuHooks();
  HITEM named = h.findItemByText ? h.findItemByText(reference) : 0;
  // The reference needs its own kind of key because AddNamedOrPopup goes on with the definition,
  // and the popup handle's record then holds the definition, not the reference.
  if (named) WndMenuTableAdd(window, TableOffset(), reference, WND_MENU_KEY_REFERENCE, named);
  return named;
}

// A named popup that does not exist: an empty popup titled "<name>".
BOOL AddMissingNamed(HWND window, HMENU parent, HITEM reference, UINT flags) {
  HMENU popup = CreatePopupMenu();
  if (!popup) return FALSE;
  char name[201] = {};
  ItemTextCopy(reference, 0xF00, name, sizeof name, FALSE, nullptr);
  char format[32];
  // If the string resource cannot be loaded, a built-in format puts the name in angle brackets. A
  // name has at most 200 characters and a format 31, so the result fits the 240 bytes of title.
  if (LoadString(wndInstance, 2071, format, sizeof format) <= 0) lstrcpy(format, "<%s>");
  char title[240];
  wsprintf(title, format, name);
  if (!ChangeMenu(parent, 0, reinterpret_cast<LPCSTR>(title), static_cast<UINT>(popup), MF_POPUP | MF_APPEND | flags)) {
    DestroyMenu(popup);
    return FALSE;
  }
  return WndMenuTableAdd(window, TableOffset(), static_cast<DWORD>(popup), WND_MENU_KEY_POPUP, reference);
}

BOOL AddNamedOrPopup(HWND window, HMENU parent, HITEM child, UINT flags, WORD* counter) {
  HITEM popup = child;
  if (ItemGetType(child) == itype::PopupMenuName) {
    popup = ResolveNamed(window, child);
    if (!popup) return AddMissingNamed(window, parent, child, flags);
  }
  // The counter travels as a pointer, so a nested popup continues its parent's numbering instead
  // of starting again.
  WndPopupRecord r{flags, counter, popup, parent, window};
  return WndAddPopup(&r);
}

// An inner client window is a child window, which cannot carry a menu bar, so the bar belongs to
// its parent.
HWND FrameOf(HWND window) { return WndIsClientChild(window) ? GetParent(window) : window; }

}  // namespace

HMENU WndCurrentWindowMenu() { return windowMenu; }

HWND WndMenuInnerWindow(HWND window) {
  if (Live(window) && WndGetItemType(window) == itype::AccFrame)
    if (HWND inner = GetDlgItem(window, WND_CLIENT_CHILD_ID)) return inner;
  return window;
}

// An own menu with entries wins, then the menu of the class a compiled record names, then an
// inherited section. An own menu without entries is the last resort, so the result can be empty
// and callers that need entries must test for them.
HITEM WndFindMenuOf(HITEM item) {
  if (!item) return 0;
  // A search answers the item itself for a type kept as its field.
  HITEM own = ItemFindChildOfType(item, itype::Menu, FALSE);
  if (own && ItemGetType(own) != itype::Menu) own = 0;
  if (own && ItemFirstRealChild(own)) return own;
  // A compiled item names the class its menu comes from (empty: none).
  WORD len = 0;
  // Once a record is found, the inheritance search below is not reached: a record that is too
  // short, or a supplier that is zero or has no menu, gives the empty own menu.
  if (const BYTE* record = own ? ItemFindAttr(item, DK_STRUCT, &len) : nullptr) {
    HITEM supplier = len >= kCmpMenuRecordBytes ? tarn::get32(record) : 0;
    HITEM menu = supplier ? ItemFindChildOfType(supplier, itype::Menu, FALSE) : 0;
    return menu && ItemGetType(menu) == itype::Menu ? menu : own;
  }
  HITEM inherited = ItemFindInheritedSection(item, 0, itype::Menu, TRUE);
  if (inherited && ItemGetType(inherited) == itype::Menu) return inherited;
  return own;
}

BOOL WndAddMenuEntry(HWND window, HMENU menu, HITEM item, WORD id, UINT flags, BOOL withAccelerator) {
  char text[512] = {};
  // The text is limited to 255 characters although the buffer holds 512, which leaves room for the
  // tab and a key of 63 characters: 255 + 1 + 63 + 1 = 320.
  ItemTextCopy(item, 0xF00, text, 256, FALSE, nullptr);
  if (withAccelerator) {
    char key[64] = {};
    ItemTextCopy(item, itype::KbdMenu, key, sizeof key, FALSE, nullptr);
    // Windows aligns what follows a tab in a column of its own, so Save with the key Ctrl+S shows
    // both apart. A key text that starts with a parenthesis is not shown.
    if (key[0] && key[0] != '(') {
      size_t n = std::strlen(text);
      text[n] = '\t';
      lstrcpyn(text + n + 1, key, static_cast<int>(sizeof text - n - 1));
    }
  }
  if (!ChangeMenu(menu, 0, text, id, MF_APPEND | flags)) return FALSE;
  return WndMenuTableAdd(window, TableOffset(), id, WND_MENU_KEY_COMMAND, item);
}

BOOL WndAddPopup(const WndPopupRecord* r) {
  HMENU popup = CreatePopupMenu();
  if (!popup) return FALSE;
  WORD type = ItemGetType(r->popup);
  // Claimed before the popup is filled, so an outer windows menu wins over one nested inside it,
  // and later ones find the variable taken. Both failure paths below give the claim back before
  // the handle is destroyed.
  if (IsWindowsMenuType(type) && !windowMenu) windowMenu = popup;
  if (!WndFillPopup(r->window, popup, r->popup, r->counter)) {
    // A popup not yet in its parent is ours to free.
    if (windowMenu == popup) windowMenu = 0;
    // DestroyMenu also frees the submenus already appended, so nested popups need no cleanup of
    // their own.
    DestroyMenu(popup);
    return FALSE;
  }
  char title[256] = {};
  // A named definition keeps its title in a separate child; the other types show their own text.
  if (type == itype::NamedPopupMenu || type == itype::NamedWindowsMenu)
    ItemTextCopy(r->popup, itype::PopupMenuTitle, title, sizeof title, FALSE, nullptr);
  else
    ItemTextCopy(r->popup, 0xF00, title, sizeof title, FALSE, nullptr);
  if (!ChangeMenu(r->parent, 0, title, static_cast<UINT>(popup), MF_POPUP | MF_APPEND | r->flags)) {
    if (windowMenu == popup) windowMenu = 0;
    DestroyMenu(popup);
    return FALSE;
  }
  return WndMenuTableAdd(r->window, TableOffset(), static_cast<DWORD>(popup), WND_MENU_KEY_POPUP, r->popup);
}

BOOL WndFillPopup(HWND window, HMENU menu, HITEM popup, WORD* counter) {
  HITEM c = ItemFirstRealChild(popup);
  // Leading settings are passed over without taking a number. One that stands after the first
  // entry reaches the default case below and does use one up.
  if (IsPopupType(ItemGetType(popup)))
    while (c && IsPopupSetting(ItemGetType(c))) c = ItemNextRealSibling(c);
  UINT flags = 0;
  for (; c; c = ItemNextRealSibling(c)) {
    // Raised before use: in a bar popup with id 0x500 the first child gets 0x501. If the second is
    // a nested popup it takes 0x502, its only child 0x503, and the next outer entry 0x504.
    // Separators and column breaks use up numbers too.
    ++*counter;
    WORD t = ItemGetType(c);
    BOOL ok = TRUE;
    switch (t) {
      case itype::MenuColumn:
        // The break belongs to the next entry made. Because continue skips the reset at the loop's
        // end, the flag waits, even past ignored children, until an entry uses it.
        flags = MF_MENUBARBREAK;
        continue;
      case itype::MenuItem: ok = WndAddMenuEntry(window, menu, c, *counter, flags, TRUE); break;
      case itype::MenuSeparator: ok = ChangeMenu(menu, 0, nullptr, 0, MF_SEPARATOR | MF_APPEND | flags); break;
      case itype::PopupMenu:
      case itype::WindowsMenu:
      case itype::PopupMenuName: ok = AddNamedOrPopup(window, menu, c, flags, counter); break;
      case itype::ObjectMenu: {
        char title[101] = {};
        const WndMenuHooks& h = WndGetMenuHooks();
        if (h.objectMenuTitle) h.objectMenuTitle(window, title, sizeof title);
        // This entry has a fixed id instead of the counter's value, though the counter has moved
        // on. Without the hook its title is empty.
        ok = ChangeMenu(menu, 0, title, WND_MENU_OBJECT_ID, MF_APPEND | flags) &&
             WndMenuTableAdd(window, TableOffset(), WND_MENU_OBJECT_ID, WND_MENU_KEY_COMMAND, c);
        break;
      }
      default: continue;
    }
    flags = 0;
    // Entries made so far stay in the menu; the caller destroys it as a whole.
    if (!ok) return FALSE;
  }
  return TRUE;
}

BOOL WndSetWindowMenu(HWND window, HMENU menu, HMENU winMenu, BOOL isMdi) {
  HWND frame = FrameOf(window);
  HMENU old = GetMenu(frame);
  if (isMdi && menu) {
    HWND client = GetDlgItem(frame, WND_CLIENT_CHILD_ID);
    // The low word carries the frame's menu and the high word the Window menu, where the MDI
    // client lists its children. The message does not repaint the bar, hence the redraw below.
    if (client) SendMessage(client, WM_MDISETMENU, 0, MAKELONG(menu, winMenu));
    else SetMenu(frame, menu);
    const WndMenuHooks& h = WndGetMenuHooks();
    if (WndIsRunMode(frame) && h.drawMenuBar) h.drawMenuBar(frame);
    else DrawMenuBar(frame);
  } else {
    SetMenu(frame, menu);
  }
  // SetMenu does not free the menu it replaces. The old handle was read before the switch and is
  // destroyed only after it, unless the same menu was set again.
  if (old && old != menu) DestroyMenu(old);
  return TRUE;
}

BOOL WndBuildMenu(WORD outline, HITEM item, HWND window) {
  if (!item || !Live(window)) return FALSE;
  window = WndMenuInnerWindow(window);
  // An MDI child carries no bar of its own, which counts as success. The frame is checked as well
  // because window may now be an inner one.
  if (WndIsMdiChildItem(window) || WndIsMdiChildItem(FrameOf(window))) return TRUE;
  return OutlCall(outline, [](HITEM item, HWND window) -> BOOL {
    windowMenu = 0;
    HITEM menuItem = WndFindMenuOf(item);
    // Leaving before the table is reset means that the window keeps the bar and records it already
    // had.
    if (!menuItem || ItemGetType(item) == itype::ChildTable) return TRUE;
    BOOL isMdi = WndGetItemType(window) == itype::MDIWindow;
    WndMenuTableReset(window, WND_EXT_MENU_TABLE);
    HMENU bar = CreateMenu();
    if (!bar) {
      WndSetWindowMenu(window, 0, 0, isMdi);
      return FALSE;
    }
    WORD id = WND_MENU_FIRST_ID;
    UINT flags = 0;
    BOOL ok = TRUE;
    int entries = 0;
    for (HITEM c = ItemFirstRealChild(menuItem); c && ok; c = ItemNextRealSibling(c)) {
      WORD counter = id;
      switch (ItemGetType(c)) {
        case itype::MenuItem:
          ok = WndAddMenuEntry(window, bar, c, id, flags, FALSE);
          flags = 0;
          ++entries;
          break;
        case itype::MenuRow: flags = MF_MENUBREAK; break;
        case itype::PopupMenu:
        case itype::WindowsMenu:
        case itype::PopupMenuName:
          ok = AddNamedOrPopup(window, bar, c, flags, &counter);
          flags = 0;
          ++entries;
          break;
        default: break;
      }
      // Each child of the menu uses up a block of 0x100 ids, even a row break: after a popup at
      // 0x400 and a MenuRow at 0x500, an item gets 0x600.
      id = static_cast<WORD>(id + 0x100);
    }
    if (ok && entries) {
      WndSetWindowMenu(window, bar, windowMenu, isMdi);
    } else {
      // An empty menu and a failed build both destroy the bar with its attached popups and leave
      // the window without a menu; only the result tells them apart.
      DestroyMenu(bar);
      WndSetWindowMenu(window, 0, 0, isMdi);
    }
    return ok;
  }, item, window);
}

BOOL WndBuildMenuBar(HWND window, BOOL own) {
  if (!Live(window)) return TRUE;
  WORD outline = WndMenuOutlineOf(window);
  window = WndMenuInnerWindow(window);
  if (WndIsMdiChildItem(window) || WndIsMdiChildItem(FrameOf(window))) return TRUE;
  return OutlCall(outline, [](HWND window, BOOL own, WORD outline) -> BOOL {
    WORD type = WndGetItemType(window);
    HITEM menu = 0;
    HWND childUsed = 0;
    if (type == itype::MDIWindow && !own) {
      if (HWND child = WndGetActiveMdiChild(window)) {
        HWND inner = WndMenuInnerWindow(child);
        HITEM m = WndFindMenuOf(ItemOfWindow(inner));
        if (m && ItemFirstRealChild(m)) menu = m, childUsed = inner;
      }
    }
    if (type == itype::DialogBox) return TRUE;
    if (!menu) menu = WndFindMenuOf(ItemOfWindow(window));
    if (!menu) return TRUE;
    WndSetPropLongAt(window, WND_EXT_MENU_ITEM, menu);
    // Holds the inner window of the child that supplied the menu, or 0 when the MDI window shows
    // its own.
    if (type == itype::MDIWindow) WndSetPropWordAt(window, WND_EXT_MENU_TARGET, static_cast<WORD>(childUsed));
    // WndBuildMenu expects the item that holds the menu and searches it again, so the menu's
    // parent is passed.
    return WndBuildMenu(outline, ItemParent(menu), window);
  }, window, own, outline);
}

HMENU WndMenuTrackPopup(HWND window, HITEM popup) {
  if (!Live(window) || !popup) return 0;
  // Routes the records made during the fill to the popup table. It must be cleared before
  // returning, or the next bar build would write its records there too.
  trackingPopup = TRUE;
  window = WndMenuInnerWindow(window);
  WndMenuTableReset(window, WND_EXT_POPUP_TABLE);
  HMENU menu = CreatePopupMenu();
  // The first child gets 0x7101, since the counter is raised before use.
  WORD counter = WND_MENU_TRACK_BASE;
  if (menu && !WndFillPopup(window, menu, popup, &counter)) {
    DestroyMenu(menu);
    menu = 0;
  }
  trackingPopup = FALSE;
  return menu;
}

namespace {

bool InNamedDefinition(HITEM item) {
  for (HITEM p = item; p; p = ItemParent(p)) {
    WORD t = ItemGetType(p);
    if (t == itype::NamedPopupMenu || t == itype::NamedWindowsMenu) return true;
  }
  return false;
}

// Under Global Declarations and before any window item.
bool UnderGlobals(HITEM item) {
  for (HITEM p = item; p; p = ItemParent(p)) {
    WORD t = ItemGetType(p);
    if (t == itype::Globals) return true;
    if (WndIsTopLevelType(t) || t == itype::MDIWindow) return false;
  }
  return false;
}

// The window of the nearest ancestor that has one (an inner window's
// frame, an MDI child's MDI window).
HWND WindowOfAncestor(HITEM item) {
  for (HITEM p = item; p; p = ItemParent(p)) {
    HWND w = Live(ItemWindow(p));
    if (!w) continue;
    if (WndIsClientChild(w)) w = GetParent(w);
    if (WndIsMdiChildItem(w)) {
      HWND client = GetParent(w);
      w = client ? GetParent(client) : w;
    }
    return w;
  }
  return 0;
}

struct RebuildScope {
  BOOL all;
};

BOOL CALLBACK RebuildOne(HWND w, LPARAM p) {
  const RebuildScope* s = reinterpret_cast<const RebuildScope*>(p);
  // Each path returns TRUE, because FALSE would end EnumWindows before the remaining windows are
  // seen.
  if (!WndIsOwnWindow(w) || !WndIsTopLevelItem(w) || WndIsRunMode(w)) return TRUE;
  HWND inner = WndMenuInnerWindow(w);
  if (!GetMenu(w) && !WndMenuTableExists(inner, WND_EXT_MENU_TABLE)) return TRUE;
  // A window that has a bar but no table is rebuilt only when all is set.
  if (s->all || WndMenuTableExists(inner, WND_EXT_MENU_TABLE)) WndBuildMenuBar(w, FALSE);
  return TRUE;
}

}  // namespace

BOOL WndRebuildMenusForItem(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) -> BOOL {
    WORD t = ItemGetType(item);
    if (HWND w = WindowOfAncestor(item)) {
      // An edit inside a named definition does not give a bar to a window without a menu table;
      // the definition list and references are exempt from this test.
      if (InNamedDefinition(item) && t != itype::NamedPopupMenuList && t != itype::PopupMenuName &&
          !WndMenuTableExists(WndMenuInnerWindow(w), WND_EXT_MENU_TABLE))
        return TRUE;
      return WndBuildMenuBar(w, FALSE);
    }
    if (UnderGlobals(item)) return WndRebuildDesignMenus(t == itype::PopupMenuName);
    return TRUE;
  }, item);
}

BOOL WndRebuildDesignMenus(BOOL all) {
  RebuildScope s{all};
  // EnumWindows makes its calls before it returns, so passing the address of a local is valid.
  EnumWindows(RebuildOne, reinterpret_cast<LPARAM>(&s));
  return TRUE;
}
