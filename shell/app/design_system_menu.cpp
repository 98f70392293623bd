/*
 * Extends a design window's system menu with the outline's own commands, copied from the frame's
 * menu bar. OedDesignSystemMenu checks that the menu belongs to the window and the window to the
 * current outline, then adds its fixed entries and filtered copies of three popups. The filter
 * depends on the window's type, which comes from the window itself or, failing that, from its item
 * in the outline.
 */
#include "shell/app/design_system_menu.h"

#include <cstdint>

#include "model/run_state.h"
#include "model/data_records.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/menu_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kTableWindowType = 2;
constexpr UINT kViewOutlineText = 2018;
constexpr UINT kPinnedText = 2095;
constexpr UINT kAttributesText = 21358;
constexpr UINT kGridCommand = 865;

bool frame_only(UINT id) {
  switch (id) {
    case 772: case 810: case 817: case 839: case 840: case 859: case 867: return true;
    default: return false;
  }
}

// Placing and OLE objects mean nothing on a table window.
bool form_only(UINT id) {
  return id == 600 || id == 602 || id == 806 || id == 807 || (id >= 820 && id <= 824) || id == 836;
}

// Copied commands start out enabled whatever the frame's menu shows at the moment; other bits,
// such as a check mark, are kept.
UINT enabled_state(UINT state) { return state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED); }

void delete_trailing_separators(HMENU menu) {
  for (int n = GetMenuItemCount(menu); n > 0; --n) {
    // For a popup GetMenuState returns the item count in the high byte, so one with 8 items
    // (0x0800) looks like MF_SEPARATOR. GetSubMenu tells them apart.
    if (!(GetMenuState(menu, n - 1, MF_BYPOSITION) & MF_SEPARATOR) || GetSubMenu(menu, n - 1)) break;
    DeleteMenu(menu, n - 1, MF_BYPOSITION);
  }
}

const char* load(UINT id, char* buffer, int size) {
  buffer[0] = 0;
  LoadString(maiInstance, id, buffer, size);
  return buffer;
}

}  // namespace

HITEM OedItemOfDesignWindow(HWND window) {
  if (HITEM item = ItemOfWindow(window)) return item;
  BYTE* header = OutlCurrentHeader();
  HITEM app = header ? tarn::get32(header + ohdr::ApplicationItem) : 0;
  if (!app || !window) return 0;
  // A window that has no item mapped to it is looked for among the application's direct children
  // in the current outline.
  for (HITEM c = ItemFirstRealChild(app); c; c = ItemNextRealSibling(c))
    if (ItemWindow(c) == window) return c;
  return 0;
}

WORD OedDesignWindowType(HWND window) {
  if (WORD type = WndGetItemType(window)) return type;
  HITEM item = OedItemOfDesignWindow(window);
  return item ? ItemGetType(item) : 0;
}

BOOL OedIsOfCurrentOutline(HWND window) {
  WORD outline = OutlOfWindow(window);
  // A window that is tied to no outline still belongs to the current one if its item is found
  // there.
  return outline ? outline == OutlCurrentIndex() : OedItemOfDesignWindow(window) != 0;
}

BOOL OedIsTopLevelDesignWindow(HWND window) {
  if (WndIsTopLevelItem(window)) return TRUE;
  // A window with a type of its own has been judged by the test above. Only untyped windows
  // without WS_CHILD go on to be judged by their item.
  if (WndGetItemType(window) || (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) return FALSE;
  WORD type = OedDesignWindowType(window);
  return type == 1 || type == 2 || type == 19 || type == 66 || type == 274;
}

void OedCopyMenuItems(WORD windowType, HMENU target, HMENU source) {
  bool appendedSinceSeparator = false;
  int count = GetMenuItemCount(source);
  for (int i = 0; i < count; ++i) {
    char text[101] = "";
    GetMenuString(source, i, text, sizeof text, MF_BYPOSITION);
    // Popups are handled before the state is read, since their state holds a count where
    // separators have a flag.
    if (HMENU sub = GetSubMenu(source, i)) {
      HMENU copy = OedCopyPopup(windowType, sub);
      if (!copy) continue;
      AppendMenu(target, MF_POPUP, static_cast<UINT>(static_cast<uintptr_t>(copy)), text);
      appendedSinceSeparator = true;
      continue;
    }
    UINT state = GetMenuState(source, i, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      // A separator is added only after a copied entry, so left-out commands cause neither a
      // leading separator nor two in a row. One left at the end is removed after the loop.
      if (appendedSinceSeparator) AppendMenu(target, MF_SEPARATOR, 0, nullptr);
      appendedSinceSeparator = false;
      continue;
    }
    UINT id = GetMenuItemID(source, i);
    if (frame_only(id) || (windowType == kTableWindowType && form_only(id))) continue;
    if (state & MF_BITMAP) {
      // A bitmap entry has no text to copy; AppendMenu takes the bitmap's handle in place of the
      // string pointer.
      HBITMAP bitmap = OedArrangeBitmap(id);
      AppendMenu(target, enabled_state(state), id, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(bitmap)));
    } else {
      AppendMenu(target, enabled_state(state), id, text);
    }
    appendedSinceSeparator = true;
  }
  delete_trailing_separators(target);
}

HMENU OedCopyPopup(WORD windowType, HMENU source) {
  HMENU popup = CreatePopupMenu();
  if (popup) OedCopyMenuItems(windowType, popup, source);
  return popup;
}

void OedDesignSystemMenu(HWND window, HMENU systemMenu) {
  if (!systemMenu || !OedIsOfCurrentOutline(window)) return;
  // Other popups of the window must not get these entries, so the handle has to be that of its own
  // system menu.
  if (GetSystemMenu(window, FALSE) != systemMenu) return;
  char text[41];
  if (!MaiRunOnlyFlag) AppendMenu(systemMenu, MF_SEPARATOR, 0, nullptr);
  // While the application runs, the outline entry is the only command added, and with
  // MaiRunOnlyFlag set nothing is.
  if (RunState.running) {
    if (!MaiRunOnlyFlag) AppendMenu(systemMenu, MF_STRING, 1, load(kViewOutlineText, text, sizeof text));
    return;
  }
  AppendMenu(systemMenu, MF_STRING, 2, load(kAttributesText, text, sizeof text));
  AppendMenu(systemMenu, MF_STRING, 1, load(kViewOutlineText, text, sizeof text));
  AppendMenu(systemMenu, MF_STRING, 3, load(kPinnedText, text, sizeof text));
  HWND frame = hwndOutlineFrame;
  HMENU bar = frame && frame != HWND(-1) ? GetMenu(frame) : 0;
  if (!bar) return;
  WORD type = OedDesignWindowType(window);
  for (int n : {1, 2, 4}) {
    int pos = OedMenuPos(n);
    HMENU source = GetSubMenu(bar, pos);
    if (!source) continue;
    HMENU copy = OedCopyPopup(type, source);
    if (!copy) continue;
    // The buffer is used again for each title, which works because AppendMenu keeps its own copy
    // of the text.
    GetMenuString(bar, pos, text, sizeof text, MF_BYPOSITION);
    AppendMenu(systemMenu, MF_POPUP, static_cast<UINT>(static_cast<uintptr_t>(copy)), text);
  }
  UINT grid = GetMenuState(bar, kGridCommand, MF_BYCOMMAND);
  char gridText[41] = "";
  GetMenuString(bar, kGridCommand, gridText, sizeof gridText, MF_BYCOMMAND);
  // A state of -1 means that the menu bar has no such command, and then no entry is added.
  if (grid != UINT(-1)) AppendMenu(systemMenu, enabled_state(grid), kGridCommand, gridText);
}
