/*
 * Turns a menu command id or popup handle back into the item it was built from, then uses that
 * item to gray and check the entries of an opening popup and to find the status text of a selected
 * entry. Both kinds of lookup read the inner window's tables, and the id range decides between the
 * menu bar's table and the tracked popup's. The tables must have been filled when the menu was
 * built; an entry missing there keeps its state and shows no text.
 */
#include "windows/menu_commands.h"

#include "model/type_info.h"
#include "model/outline_items.h"
#include "platform/user/menus.h"
#include "windows/ole_objects.h"
#include "windows/windows.h"
#include "model/item_find.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "windows/form_bars.h"
#include "windows/menu_build.h"
#include "windows/menu_hooks.h"
#include "windows/menu_tables.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kVerbFirst = 0x7000, kVerbLast = 0x70FF;
constexpr WORD kTrackFirst = WND_MENU_TRACK_BASE, kTrackLast = 0x7EFF;

bool InVerbRange(UINT id) { return id >= kVerbFirst && id <= kVerbLast; }
bool InTrackRange(UINT id) { return id > kTrackFirst && id <= kTrackLast; }

UINT FirstId(HMENU popup) { return GetMenuItemID(popup, 0); }

// Ids 0x7000 to 0x70FF all stand for the one object menu entry recorded under 0x7000, so 0x7005 is
// looked up as 0x7000. Ids above 0x7EFF give 0 without a search.
HITEM FindCommand(HWND inner, WORD id, WORD table) {
  if (InVerbRange(id)) id = kVerbFirst;
  if (id > kTrackLast) return 0;
  return WndMenuTableFind(inner, table, id, WND_MENU_KEY_COMMAND);
}

// A popup: by its handle, or as the object menu entry when it holds verbs.
HITEM FindPopup(HWND inner, HMENU popup, WORD table) {
  if (InVerbRange(FirstId(popup))) return WndMenuTableFind(inner, table, kVerbFirst, WND_MENU_KEY_COMMAND);
  return WndMenuTableFind(inner, table, static_cast<DWORD>(popup), WND_MENU_KEY_POPUP);
}

// Popups of TevTrackPopupMenu count from 0x7101 and live in their own table.
WORD TableFor(UINT id) { return InTrackRange(id) ? WND_EXT_POPUP_TABLE : WND_EXT_MENU_TABLE; }

// A child of the type (a search answers the item itself for a field).
HITEM Child(HITEM item, WORD type) {
  HITEM c = item ? ItemFindChildOfType(item, type, FALSE) : 0;
  return c && ItemGetType(c) == type ? c : 0;
}

// The condition may hang directly under the item or under its MenuOptions child; the direct one
// wins.
HITEM Condition(HITEM item, WORD type) {
  if (HITEM c = Child(item, type)) return c;
  return Child(Child(item, itype::MenuOptions), type);
}

// With no condition or no installed hook the default stands: TRUE for enabled, FALSE for checked.
BOOL Evaluate(HITEM condition, BOOL def) {
  const WndMenuHooks& h = WndGetMenuHooks();
  if (!condition || !h.evalCondition) return def;
  return h.evalCondition(condition, def);
}

bool IsMenuType(WORD t) {
  return t == itype::MenuItem || t == itype::PopupMenu || t == itype::WindowsMenu || t == itype::NamedPopupMenu ||
         t == itype::PopupMenuName || t == itype::NamedWindowsMenu;
}

}  // namespace

HITEM WndMenuItemOfCommand(HWND window, WORD id, UINT menuFlags, BOOL trackedPopup) {
  if (!window || !IsWindow(window)) return 0;
  HWND inner = WndMenuInnerWindow(window);
  // The menu bar is the frame's while the tables are the inner window's, so a client child goes up
  // to its parent for GetMenu.
  HWND frame = WndIsClientChild(inner) ? GetParent(inner) : inner;
  WORD table = trackedPopup ? WND_EXT_POPUP_TABLE : WND_EXT_MENU_TABLE;
  // A tracked popup serves windows without a menu bar as well.
  if (!trackedPopup && !GetMenu(frame)) return 0;
  if (menuFlags & MF_POPUP) return FindPopup(inner, static_cast<HMENU>(id), table);
  return FindCommand(inner, id, table);
}

LRESULT WndMenuInitPopup(HWND window, HMENU popup, int, BOOL systemMenu) {
  if (systemMenu || !window || !IsWindow(window) || !WndIsRunMode(window)) return 0;
  UINT first = FirstId(popup);
  // A first id of -1 means the popup starts with a submenu or is empty, and is let through; other
  // ids above 0xEFFF, such as the system menu's 0xF000, are left alone.
  if (InVerbRange(first) || (first > 0xEFFF && first != static_cast<UINT>(-1))) return 0;
  HWND inner = WndMenuInnerWindow(window);
  WORD table = TableFor(first);
  WORD outline = WndMenuOutlineOf(inner);
  OutlCall(outline, [](HMENU popup, HWND inner, WORD table) {
    int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
      UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      if (state & (MF_SEPARATOR | MF_BITMAP)) continue;
      HITEM item = 0;
      if (HMENU sub = GetSubMenu(popup, i)) {
        item = FindPopup(inner, sub, table);
        // When the popup starts with a submenu its first id is -1, which picks the bar's table, so
        // a nested tracked popup is found only by trying the other one.
        if (!item) item = FindPopup(inner, sub, table == WND_EXT_MENU_TABLE ? WND_EXT_POPUP_TABLE : WND_EXT_MENU_TABLE);
      } else {
        item = FindCommand(inner, static_cast<WORD>(GetMenuItemID(popup, i)), table);
      }
      WORD t = item ? ItemGetType(item) : 0;
      // The object menu's entry and verbs are the OLE layer's.
      if (t == itype::ObjectMenu) OleSetObjectMenuState(popup, i, kVerbFirst, kVerbLast);
      if (!IsMenuType(t)) continue;
      BOOL enabled = Evaluate(Condition(item, itype::EnableWhen), TRUE);
      EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
      if (t == itype::MenuItem) {
        BOOL checked = Evaluate(Condition(item, itype::CheckWhen), FALSE);
        CheckMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
      }
    }
  }, popup, inner, table);
  return 0;
}

LPCSTR WndMenuStatusText(HWND window, WORD id, UINT menuFlags) {
  static char text[256];
  if (!window || !IsWindow(window)) return nullptr;
  HWND inner = WndMenuInnerWindow(window);
  HITEM item = 0;
  if (menuFlags & MF_POPUP) {
    HMENU popup = static_cast<HMENU>(id);
    item = FindPopup(inner, popup, TableFor(FirstId(popup)));
  } else {
    if (id >= 0x7F00) return nullptr;
    item = FindCommand(inner, id, TableFor(id));
  }
  if (!item) return nullptr;
  int n = OutlItemTextCopy(WndMenuOutlineOf(inner), item, itype::StatusText, text, sizeof text, FALSE, nullptr);
  return n > 0 ? text : nullptr;
}

void WndMenuSelectText(HWND window, WORD id, HMENU, UINT menuFlags) {
  LPCSTR text = nullptr;
  bool popup = (menuFlags & MF_POPUP) != 0;
  // The menu's closing report, 0xFFFF, has the MF_POPUP bit set too, so it is tested before id is
  // taken as a popup handle.
  bool none = id == 0 || menuFlags == 0xFFFF || (menuFlags & MF_SYSMENU) || (!popup && id > 0x7EFF) ||
              (popup && FirstId(static_cast<HMENU>(id)) > 0xEFFF && FirstId(static_cast<HMENU>(id)) != static_cast<UINT>(-1));
  if (!none) text = WndMenuStatusText(window, id, menuFlags);
  // An empty text is sent as well, so the last entry's text does not linger.
  FrmSetStatusText(window, text ? text : "");
}
