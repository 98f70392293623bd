// Accelerator tables and their translation into WM_COMMAND or WM_SYSCOMMAND.
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"
#include "platform/user/menu_internal.h"

#include <cstring>

namespace tarn::user {

namespace {

constexpr size_t kEntry = 5;
constexpr BYTE kLast = 0x80;

bool key_down(int vk) { return GetKeyState(vk) < 0; }

// Does entry (flags, key) stand for this key message?
bool matches(BYTE flags, UINT key, const MSG& msg) {
  bool alt_down = (msg.lParam >> 29) & 1;
  if (flags & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (static_cast<WORD>(msg.wParam) != key) return false;
    if (((flags & FSHIFT) != 0) != key_down(VK_SHIFT)) return false;
    if (((flags & FCONTROL) != 0) != key_down(VK_CONTROL)) return false;
    return ((flags & FALT) != 0) == (alt_down || key_down(VK_MENU));
  }
  // A character: WM_CHAR, or WM_SYSCHAR when the entry asks for Alt.
  UINT want = (flags & FALT) ? WM_SYSCHAR : WM_CHAR;
  if (msg.message != want) return false;
  return (static_cast<WORD>(msg.wParam) & 0xFF) == (key & 0xFF);
}

// Sends the command of a matched entry the way its menu item allows.
void send_command(HWND hwnd, UINT cmd) {
  // Every window with a system menu box has the standard items at least.
  HMENU sys = (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(hwnd, FALSE) : existing_system_menu(hwnd);
  HMENU bar = GetMenu(hwnd);
  bool iconic = IsIconic(hwnd);
  HMENU where = 0;
  if (sys && find_item(sys, cmd, MF_BYCOMMAND, &where)) {
    if (iconic) return;
    SendMessage(hwnd, WM_INITMENU, sys, 0);
    init_system_menu_state(hwnd, sys);
    MenuItem* it = find_item(sys, cmd, MF_BYCOMMAND);
    if (it && !(it->flags & (MF_GRAYED | MF_DISABLED))) SendMessage(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(0, 1));
    return;
  }
  if (bar && find_item(bar, cmd, MF_BYCOMMAND, &where)) {
    if (iconic) return;
    // The program brings the item's state up to date before it is read.
    SendMessage(hwnd, WM_INITMENU, bar, 0);
    if (where != bar) {
      Menu* m = get_menu(bar);
      for (size_t i = 0; m && i < m->items.size(); ++i) {
        HMENU sub = m->items[i].popup;
        if (sub && (sub == where || find_item(sub, cmd, MF_BYCOMMAND)))
          SendMessage(hwnd, WM_INITMENUPOPUP, sub, MAKELPARAM(i, 0));
      }
    }
    MenuItem* it = find_item(bar, cmd, MF_BYCOMMAND);
    if (!it || (it->flags & (MF_GRAYED | MF_DISABLED))) return;
    SendMessage(hwnd, WM_COMMAND, cmd, MAKELPARAM(0, 1));
    return;
  }
  SendMessage(hwnd, WM_COMMAND, cmd, MAKELPARAM(0, 1));
}

}  // namespace

}  // namespace tarn::user

using namespace tarn::user;

HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name) {
  HRSRC res = FindResource(inst, name, RT_ACCELERATOR);
  if (!res) return 0;
  DWORD size = SizeofResource(inst, res);
  HGLOBAL loaded = LoadResource(inst, res);
  if (!loaded) return 0;
  const void* data = LockResource(loaded);
  HGLOBAL copy = (data && size >= kEntry) ? GlobalAlloc(GMEM_MOVEABLE, size) : 0;
  if (copy) {
    void* p = GlobalLock(copy);
    memcpy(p, data, size);
    GlobalUnlock(copy);
  }
  UnlockResource(loaded);
  FreeResource(loaded);
  return copy;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(accel));
  if (!p) return 0;
  DWORD size = GlobalSize(accel);
  int found = -1;
  for (DWORD off = 0; off + kEntry <= size; off += kEntry) {
    BYTE flags = p[off];
    if (matches(flags, tarn::get16(p + off + 1), *msg)) {
      found = tarn::get16(p + off + 3);
      break;
    }
    if (flags & kLast) break;
  }
  GlobalUnlock(accel);
  if (found < 0) return 0;
  send_command(hwnd, static_cast<UINT>(found));
  return 1;
}
