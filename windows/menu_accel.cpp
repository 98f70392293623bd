// The running application's keyboard accelerators: Keyboard Accelerator
// settings of menu items and push buttons, looked up as the main loop takes
// a key-down from the queue.
#include <vector>

#include "model/type_info.h"
#include "model/outline_items.h"
#include "platform/user/menus.h"
#include "windows/windows.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/user/controls.h"
#include "platform/user/mdi.h"
#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/item_attrs.h"
#include "windows/item_create.h"
#include "windows/menu_build.h"
#include "windows/menu_hooks.h"
#include "windows/menu_tables.h"
#include "windows/prop_block.h"
#include "windows/run_hooks.h"
#include "windows/run_keyboard.h"
#include "windows/window_identity.h"

// What PressButton sends to the actions of a button reached by its key.
#define TVM_Click 0x2006

namespace {

// A code is the virtual key plus an offset for its modifiers: Ctrl+F1 is 0x1100 + 0x70 = 0x1170.
// Virtual keys stay below 0x100, so the ranges do not meet, and Alt+Backspace, 0x1208, lies
// between the Ctrl and Ctrl+Shift ranges.
constexpr WORD kShift = 0x1000, kCtrl = 0x1100, kCtrlShift = 0x1300, kAltBackspace = 0x1208;
constexpr LPARAM kAltDown = 0x20000000;

// GetKeyState gives the state as of the message last taken from the queue, not the key's state at
// this moment.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// The accelerator code of a key-down, 0 when the key is never an accelerator.
WORD KeyCode(const MSG* msg) {
  WORD vk = static_cast<WORD>(msg->wParam);
  // F10 also arrives as WM_SYSKEYDOWN, but without the Alt bit, so it goes on to the ordinary test
  // below.
  if (msg->message == WM_SYSKEYDOWN && (msg->lParam & kAltDown)) return vk == VK_BACK ? kAltBackspace : 0;
  bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
  // Letters count only with Shift or Ctrl, so plain typing passes through, and Escape only without
  // either.
  bool considered = vk == VK_RETURN || (vk == VK_ESCAPE && !shift && !ctrl) || vk == VK_INSERT || vk == VK_DELETE ||
                    vk == VK_ADD || vk == VK_SUBTRACT || (vk >= 'A' && vk <= 'Z' && (shift || ctrl)) ||
                    (vk >= VK_F1 && vk <= VK_F1 + 11);
  if (!considered) return 0;
  WORD code = vk;
  if (shift && ctrl) code = static_cast<WORD>(code + kCtrlShift);
  else if (ctrl) code = static_cast<WORD>(code + kCtrl);
  else if (shift) code = static_cast<WORD>(code + kShift);
  return code;
}

struct MenuSearch {
  HWND window;
  WORD code;
  bool found = false;
};

// One level of a menu, numbered as the builder numbers it.
void SearchPopup(MenuSearch& s, HITEM popup, WORD* counter);

// The id must be the one the menu builder gave this entry, since it is all that the dispatch hook
// gets besides the window.
void SearchEntry(MenuSearch& s, HITEM c, WORD id, WORD* counter) {
  switch (ItemGetType(c)) {
    case itype::MenuItem:
      if (WndAttrChoice(c, itype::KbdMenu) == s.code) {
        const WndMenuHooks& h = WndGetMenuHooks();
        // When the hook declines, the search goes on, so a later item with the same key still gets
        // its turn.
        if (h.dispatchAccelerator && h.dispatchAccelerator(s.window, id)) s.found = true;
      }
      break;
    case itype::PopupMenu:
    case itype::WindowsMenu: SearchPopup(s, c, counter); break;
    case itype::PopupMenuName: {
      // The table filled while building is asked first; the search by text serves references that
      // were not recorded there.
      HITEM named = WndMenuTableFind(s.window, WND_EXT_MENU_TABLE, c, WND_MENU_KEY_REFERENCE);
      if (!named && WndGetMenuHooks().findItemByText) named = WndGetMenuHooks().findItemByText(c);
      if (named) SearchPopup(s, named, counter);
      break;
    }
    default: break;
  }
}

void SearchPopup(MenuSearch& s, HITEM popup, WORD* counter) {
  HITEM c = ItemFirstRealChild(popup);
  // Leading settings are skipped without being counted, as WndFillPopup does; counting them would
  // shift every id after them.
  while (c) {
    WORD t = ItemGetType(c);
    if (t != itype::Description && t != itype::EnableWhen && t != itype::PopupMenuTitle && t != itype::StatusText) break;
    c = ItemNextRealSibling(c);
  }
  for (; c && !s.found; c = ItemNextRealSibling(c)) {
    // Separators and columns use up a number too, and a nested popup goes on with the same
    // counter. From 0x300, an item gets 0x301, a nested popup 0x302 and that popup's first entry
    // 0x303.
    ++*counter;
    SearchEntry(s, c, *counter, counter);
  }
}

bool SearchMenu(HWND window, WORD code) {
  // The Menu item that WndBuildMenuBar noted on the window, which for an MDI window can be that of
  // its active child.
  HITEM menu = static_cast<HITEM>(WndGetPropLongAt(window, WND_EXT_MENU_ITEM));
  if (!menu) return false;
  MenuSearch s{window, code};
  WORD id = WND_MENU_FIRST_ID;
  for (HITEM c = ItemFirstRealChild(menu); c && !s.found; c = ItemNextRealSibling(c)) {
    WORD counter = id;
    SearchEntry(s, c, id, &counter);
    // Each child of the bar takes a step of 0x100, menu rows included, to keep in step with
    // WndBuildMenu.
    id = static_cast<WORD>(id + 0x100);
  }
  return s.found;
}

bool Matches(HWND button, WORD code) {
  if (WndGetItemType(button) != itype::PushButton) return false;
  HITEM item = ItemOfWindow(button);
  // The setting is read in the outline the button belongs to, which need not be the current one.
  if (item && OutlCall(WndMenuOutlineOf(button), [](HITEM i) { return WndAttrChoice(i, itype::KbdButton); }, item) == code)
    return true;
  // Plain Enter also fits the default push button, whatever its own accelerator is.
  return code == VK_RETURN && (SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
}

HWND FindButton(HWND parent, WORD code) {
  if (!parent) return 0;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (Matches(c, code)) return c;
  return 0;
}

// Looks in the form itself, then in the tool bar beside it, then in the MDI window's tool bar; the
// first match wins. A button that was found uses up the key even if validation fails or it is
// disabled.
bool PressButton(HWND active, WORD code) {
  HWND target = WndMenuInnerWindow(active);
  bool mdi = WndGetItemType(active) == itype::MDIWindow;
  if (mdi) target = WndMenuInnerWindow(WndGetActiveMdiChild(active));
  HWND button = 0;
  if (target && WndIsFormClass(target)) button = FindButton(target, code);
  if (!button && target && WndIsClientChild(target)) button = FindButton(GetDlgItem(GetParent(target), WND_TOOLBAR_ID), code);
  if (!button && mdi) button = FindButton(GetDlgItem(active, WND_TOOLBAR_ID), code);
  if (!button) return false;
  if (FrmValidatePending(button) && IsWindowEnabled(button))
    if (WndGetRunHooks().sendToActions) WndGetRunHooks().sendToActions(button, TVM_Click, 0, 0);
  return true;
}

bool IsMultilineField(HWND w) {
  return w && WndIsOwnWindow(w) && WndGetItemType(w) == itype::MultilineText;
}

}  // namespace

// TRUE means the key has been dealt with. Menu items are tried before buttons, so an item wins
// over a button with the same key.
BOOL WndTranslateAppAccel(MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  HWND active = GetActiveWindow();
  if (!active || !WndIsOwnWindow(active) || !WndIsRunMode(active)) return FALSE;
  if (WndGetItemType(active) == itype::MDIWindow)
    if (HWND client = GetDlgItem(active, WND_CLIENT_CHILD_ID))
      if (TranslateMDISysAccel(client, msg)) return TRUE;
  WORD code = KeyCode(msg);
  if (!code) return FALSE;
  const WndMenuHooks& h = WndGetMenuHooks();
  if (code == VK_RETURN && h.enterToTab && h.enterToTab()) {
    PostMessage(msg->hwnd, WM_KEYDOWN, VK_TAB, msg->lParam);
    return TRUE;
  }
  // Enter and Ctrl+Enter put a line break in a multiline field; without this, Enter would go on to
  // press the default button.
  if ((code == VK_RETURN || code == kCtrl + VK_RETURN) && IsMultilineField(msg->hwnd)) {
    SendMessage(msg->hwnd, WM_CHAR, 10, 0);
    return TRUE;
  }
  HWND menuWindow = WndMenuInnerWindow(active);
  if (OutlCall(WndMenuOutlineOf(menuWindow), [](HWND w, WORD c) { return SearchMenu(w, c); }, menuWindow, code))
    return TRUE;
  return PressButton(active, code) ? TRUE : FALSE;
}
