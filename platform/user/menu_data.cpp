// Menus as data: handles, items, their states and texts.
#include "platform/user/menu_internal.h"

#include "platform/kernel/handle_table.h"

#include <cstring>
#include <map>

namespace tarn::user {

namespace {

// Built at first use, so it is ready whenever the first menu is made. The table owns the Menu
// records; a pointer from get_menu is borrowed and dies with the handle.
HandleTable<Menu>& table() {
  static HandleTable<Menu> t(0x0C04, 4);
  return t;
}

// MF_APPEND and MF_DELETE share their bits with MF_OWNERDRAW and
// MF_USECHECKBITMAPS; only ChangeMenu reads them as actions.
constexpr UINT kNotKept = MF_BYPOSITION | MF_REMOVE | MF_USECHECKBITMAPS | MF_HILITE;

uintptr_t arg_value(LPCSTR item) { return reinterpret_cast<uintptr_t>(item); }

// Fills an item from the arguments of AppendMenu and the like.
bool make_item(UINT flags, UINT id, LPCSTR item, MenuItem& out) {
  out = MenuItem{};
  // Position, action and check-bitmap bits do not describe the item and are dropped. Highlighting
  // lives in the separate bool, which GetMenuState merges back in.
  out.flags = flags & ~kNotKept;
  if (flags & MF_HILITE) out.hilite = true;
  if (flags & MF_SEPARATOR) {
    // A separator keeps nothing but its kind and column breaks; its id stays 0 and any text is
    // ignored.
    out.flags = MF_SEPARATOR | (flags & (MF_MENUBREAK | MF_MENUBARBREAK));
    return true;
  }
  if (flags & MF_POPUP) {
    // For MF_POPUP the id carries the submenu's handle. A dead handle fails here, before the
    // caller has changed its menu.
    Menu* sub = get_menu(static_cast<HMENU>(id));
    if (!sub) return false;
    sub->popup = true;
    out.popup = static_cast<HMENU>(id);
  }
  out.id = id;
  // The kind decides what the pointer argument means: a 16-bit bitmap handle, 32 bits of the
  // program's own data, or text. A text pointer of 0xFFFF or less is not followed and leaves the
  // text empty.
  if (flags & MF_BITMAP) out.data = static_cast<WORD>(arg_value(item));
  else if (flags & MF_OWNERDRAW) out.data = static_cast<DWORD>(arg_value(item));
  else if (item && arg_value(item) > 0xFFFF) out.text = item;
  return true;
}

// Goes depth first, testing an item before the contents of its popup, and the first match wins.
// Separators are skipped and ids compare by their low 16 bits. The depth limit ends the search if
// menus contain each other. The returned pointer points into the items vector, so an insertion or
// erasure there makes it invalid.
MenuItem* find_by_command(HMENU h, UINT id, HMENU* where, int* pos, int depth) {
  Menu* m = get_menu(h);
  if (!m || depth > 16) return nullptr;
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_SEPARATOR) && static_cast<WORD>(it.id) == static_cast<WORD>(id)) {
      if (where) *where = h;
      if (pos) *pos = static_cast<int>(i);
      return &it;
    }
    if (it.popup)
      if (MenuItem* r = find_by_command(it.popup, id, where, pos, depth + 1)) return r;
  }
  return nullptr;
}

void destroy_menu(HMENU h, int depth) {
  // The handle leaves the table before the popups are visited, so a menu that is reached again
  // through its own popups is not found and the recursion stops.
  std::unique_ptr<Menu> m = table().remove(h);
  if (!m || depth > 16) return;
  for (MenuItem& it : m->items)
    if (it.popup) destroy_menu(it.popup, depth + 1);
}

}  // namespace

Menu* get_menu(HMENU h) { return h ? table().get(h) : nullptr; }

HMENU new_menu(bool popup) {
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  return table().add(std::move(m));
}

// By position only `menu` itself is looked at; by command the popups are searched too. `where` and
// `pos` are written only when an item is found.
MenuItem* find_item(HMENU menu, UINT item, UINT flags, HMENU* where, int* pos) {
  Menu* m = get_menu(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (where) *where = menu;
    if (pos) *pos = static_cast<int>(item);
    return &m->items[item];
  }
  return find_by_command(menu, item, where, pos, 0);
}

void reset_menus() {
  table().clear();
  extern void reset_system_menus();
  reset_system_menus();
}

}  // namespace tarn::user

using namespace tarn::user;

HMENU CreateMenu() { return new_menu(false); }
HMENU CreatePopupMenu() { return new_menu(true); }

BOOL IsMenu(HMENU menu) { return get_menu(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu) {
  Menu* m = get_menu(menu);
  if (!m) return FALSE;
  // A window whose bar this was keeps no stale handle.
  if (m->owner && IsWindow(m->owner) && GetMenu(m->owner) == menu) SetMenu(m->owner, 0);
  destroy_menu(menu, 0);
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item) {
  Menu* m = get_menu(menu);
  if (!m) return FALSE;
  MenuItem it;
  if (!make_item(flags, id, item, it)) return FALSE;
  HMENU where = menu;
  int at = 0;
  // A position at or past the end appends: position 7 in a menu of 3 items inserts at 3. A command
  // id that is not found fails instead.
  if ((flags & MF_BYPOSITION) && (pos == 0xFFFF || pos >= m->items.size())) {
    at = static_cast<int>(m->items.size());
  } else if (!find_item(menu, pos, flags, &where, &at)) {
    return FALSE;
  }
  // A search by command may have ended in a nested popup, and the new item then goes in there,
  // before the item found.
  Menu* target = get_menu(where);
  target->items.insert(target->items.begin() + at, std::move(it));
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item) {
  Menu* m = get_menu(menu);
  if (!m) return FALSE;
  MenuItem it;
  if (!make_item(flags, id, item, it)) return FALSE;
  m->items.push_back(std::move(it));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item) {
  MenuItem* old = find_item(menu, pos, flags);
  if (!old) return FALSE;
  MenuItem it;
  // The new item is complete before the old one is touched, so bad arguments leave the menu as it
  // was.
  if (!make_item(flags, id, item, it)) return FALSE;
  // A popup that the new item does not keep goes with it.
  if (old->popup && old->popup != it.popup) destroy_menu(old->popup, 0);
  // The program's own check marks survive the change. make_item strips their flag, so it is set
  // again here.
  it.check_off = old->check_off;
  it.check_on = old->check_on;
  if (it.check_off || it.check_on) it.flags |= MF_USECHECKBITMAPS;
  *old = std::move(it);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
  HMENU where = 0;
  int at = 0;
  MenuItem* it = find_item(menu, pos, flags, &where, &at);
  if (!it) return FALSE;
  // Copied before the erase, after which `it` no longer points to this item.
  HMENU popup = it->popup;
  Menu* m = get_menu(where);
  m->items.erase(m->items.begin() + at);
  if (popup) destroy_menu(popup, 0);
  return TRUE;
}

// Takes the item out but leaves its popup alive, so the handle can be attached again; DeleteMenu
// would destroy it.
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
  HMENU where = 0;
  int at = 0;
  if (!find_item(menu, pos, flags, &where, &at)) return FALSE;
  Menu* m = get_menu(where);
  m->items.erase(m->items.begin() + at);
  return TRUE;
}

BOOL ChangeMenu(HMENU menu, UINT cmd, LPCSTR item, UINT id, UINT flags) {
  // The action bits are taken off before the flags go on, because the functions below would read
  // some of them as item kinds.
  UINT rest = flags & ~(MF_APPEND | MF_DELETE | MF_CHANGE | MF_REMOVE);
  // The actions are tested in a fixed order and the first one present wins; with none of them the
  // call inserts.
  if (flags & MF_APPEND) return AppendMenu(menu, rest & ~MF_BYPOSITION, id, item);
  if (flags & MF_DELETE) return DeleteMenu(menu, cmd, rest);
  if (flags & MF_REMOVE) return RemoveMenu(menu, cmd, rest);
  if (flags & MF_CHANGE) return ModifyMenu(menu, cmd, rest, id, item);
  return InsertMenu(menu, cmd, rest, id, item);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = find_item(menu, item, flags);
  if (!it) return -1;
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced, so flags with neither of them enable the item. The old bits are the
  // answer, 0 for an item that was enabled, and -1 means not found.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = find_item(menu, item, flags);
  if (!it) return static_cast<DWORD>(-1);
  UINT old = it->flags & MF_CHECKED;
  // Only the check bit changes; the answer is the old one, or -1 when there is no such item.
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = find_item(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT f = it->flags | (it->hilite ? MF_HILITE : 0);
  if (it->popup) {
    Menu* sub = get_menu(it->popup);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // A popup answers its item count in the high byte and its flags in the low one: 5 items with
    // the flags 0x10 give 0x0510. Only the low 8 bits of the count fit.
    return static_cast<UINT>(((count & 0xFF) << 8) | (f & 0xFF));
  }
  return f;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags) {
  MenuItem* it = find_item(menu, item, flags);
  if (!it) return 0;
  // Without a buffer the answer is the full length, so a caller can ask for the size first.
  if (!buf || size <= 0) return static_cast<int>(it->text.size());
  // One byte is kept for the terminator: "Settings" into a buffer of 5 gives "Sett" and the answer
  // 4.
  size_t n = std::min<size_t>(it->text.size(), static_cast<size_t>(size - 1));
  memcpy(buf, it->text.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

UINT GetMenuItemID(HMENU menu, int pos) {
  Menu* m = get_menu(menu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[pos];
  // A popup has no command of its own, so it answers -1 just like a bad position; a separator
  // answers 0.
  if (it.popup) return static_cast<UINT>(-1);
  return it.id;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = get_menu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Menu* m = get_menu(menu);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return 0;
  return m->items[pos].popup;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  MenuItem* it = find_item(menu, item, flags);
  if (!it) return FALSE;
  it->check_off = unchecked;
  it->check_on = checked;
  // The flag mirrors whether either bitmap is set; passing 0 for both brings back the standard
  // tick.
  if (unchecked || checked) it->flags |= MF_USECHECKBITMAPS;
  else it->flags &= ~MF_USECHECKBITMAPS;
  return TRUE;
}

// Width in the low word, height in the high one; the popup layout takes its check column from the
// low word.
DWORD GetMenuCheckMarkDimensions() { return MAKELONG(13, 13); }
