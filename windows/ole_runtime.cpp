// Objects of running pictures: new objects of a server, pending objects,
// refreshes, active objects under a window, and the object menu.
#include "platform/oleobj/oleobj.h"
#include "platform/user/menus.h"
#include "windows/frame_painter.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"
#include "windows/pic_commands.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kPicture = 18;

DWORD WindowValue(HWND window) { return static_cast<DWORD>(window); }
HWND WindowOf(DWORD object) {
  return static_cast<HWND>(KOOMGETLONG(object, OLE_LONG_WINDOW));
}

bool Pending(DWORD object) { return (KOOMGETLONG(object, OLE_LONG_STATE) & OLE_STATE_PENDING) != 0; }

// The window or one of its descendants (every window for 0).
bool Under(HWND window, HWND shown) {
  // The null test on shown keeps objects without a window out of a search below a given window.
  return !window || (shown && (shown == window || IsChild(window, shown)));
}

}  // namespace

DWORD OleClientOf(HWND window) {
  if (!window) return 0;
  // A form's control uses the client of its form; one without a parent is asked about itself.
  HWND asked = WndIsFormChildControl(window) && GetParent(window) ? GetParent(window) : window;
  return static_cast<DWORD>(WndHostOleClient(asked));
}

// Starts a new object for a running picture and leaves it pending until WndOleNotify shows it. The
// older pending object is deleted after the new one exists, so a failed insert leaves it in place,
// and before the new one gets its window and pending bit, or it would be deleted too.
BOOL OleServerInsert(HWND window, DWORD client, LPCSTR server) {
  if (!client) return FALSE;
  DWORD object = KOOMINSERTOBJECT(window, client, server, 0);
  if (!object) return FALSE;
  OleDeleteWindowPending(window);
  KOOMSETLONG(object, WindowValue(window), OLE_LONG_WINDOW);
  KOOMSETLONG(object, KOOMGETLONG(object, OLE_LONG_STATE) | OLE_STATE_PENDING, OLE_LONG_STATE);
  return TRUE;
}

BOOL OleDeleteWindowPending(HWND window) {
  DWORD client = OleClientOf(window);
  BOOL deleted = FALSE;
  OleForEachObject(client, [&](DWORD o) {
    if (Pending(o) && WindowOf(o) == window) deleted |= KOOMDELETEOBJECT(o);
  });
  return deleted;
}

// A stateBit of 0 accepts the window's first object in any state.
DWORD OleFindWindowObject(HWND window, DWORD stateBit) {
  DWORD client = OleClientOf(window);
  for (DWORD o = KOOMENUMOBJECTS(client, 0); o; o = KOOMENUMOBJECTS(client, o))
    if (WindowOf(o) == window && (!stateBit || (KOOMGETLONG(o, OLE_LONG_STATE) & stateBit))) return o;
  return 0;
}

void OleRefreshWindow(HWND window) {
  // The window value comes from the object and may name a window that has since been destroyed.
  if (!IsWindow(window)) return;
  // The size is taken again first, so the repainting that follows uses the object's new bounds.
  SendMessage(window, PIC_QUERYBOUNDS, 0, 0);
  SendMessage(window, FRM_INVALBORDER, 1, 0);
  if (HWND parent = GetParent(window)) UpdateWindow(parent);
  // At design time the work ends here; the modified mark and the parent's notification belong to
  // running applications.
  if (!WndIsRunMode(window)) return;
  SendMessage(window, PIC_SETMODIFIED, 1, 0);
  if (HWND parent = GetParent(window))
    SendMessage(parent, WM_COMMAND, GetDlgCtrlID(window), MAKELPARAM(window, PIC_NOTIFY_CHANGED));
}

BOOL OleAnyActive(HWND window, DWORD client) {
  BOOL any = FALSE;
  OleForEachObject(client, [&](DWORD o) {
    // The callback cannot end the enumeration, so once one is found the remaining objects are
    // skipped without being asked.
    if (!any && KOOMISOBJECTACTIVE(o) && Under(window, WindowOf(o))) any = TRUE;
  });
  return any;
}

BOOL OleUpdateActive(HWND window, DWORD client) {
  OleForEachObject(client, [&](DWORD o) {
    if (KOOMISOBJECTACTIVE(o) && Under(window, WindowOf(o))) KOOMUPDATEOBJECT(o);
  });
  return TRUE;
}

// Lets the object manager write its entry into a temporary menu and reads the text back from
// position 0. The buffer is emptied first, so it holds a valid string even on failure.
int OleObjectMenuText(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  HMENU scratch = CreatePopupMenu();
  if (!scratch) return 0;
  int n = 0;
  if (KOOMSETMENUSTATE(scratch, OleClientOf(window), 0, 0, 0, 10)) n = GetMenuString(scratch, 0, buffer, size, MF_BYPOSITION);
  DestroyMenu(scratch);
  return n;
}

BOOL OleSetObjectMenuState(HMENU menu, int position, UINT first, UINT last) {
  HWND focus = GetFocus();
  DWORD client = OleClientOf(focus);
  if (!client || !WndIsFormChildControl(focus)) return FALSE;
  DWORD object = 0;
  if (WndGetItemType(focus) == kPicture && SendMessage(focus, PIC_GETKIND, 0, 0) == PIC_KIND_OBJECT &&
      (GetWindowLong(focus, 0) & FRM_OS_CLICK_FOCUS))
    object = static_cast<DWORD>(SendMessage(focus, PIC_GETHANDLE, 0, 0));
  // The last argument is a count: commands 0x7000 to 0x70FF give 256. Object 0 is passed when the
  // focused window is not a picture holding an object or lacks the focus style.
  return KOOMSETMENUSTATE(menu, client, object, position, static_cast<WORD>(first), static_cast<WORD>(last - first + 1));
}

BOOL OleMenuVerb(UINT command, UINT base) {
  HWND focus = GetFocus();
  if (!focus || WndGetItemType(focus) != kPicture || !WndIsFormChildControl(focus) || !OleClientOf(focus) ||
      command < base)
    return FALSE;
  return SendMessage(focus, PIC_DOVERB, command - base, 0) != 0;
}

// Run time: a pending object is shown once its server reports; a shown one
// is refreshed.
int WndOleNotify(DWORD, int code, DWORD object) {
  if (code != OLE_CHANGED && code != OLE_SAVED) return 1;
  HWND window = WindowOf(object);
  if (!Pending(object)) {
    OleRefreshWindow(window);
    return 1;
  }
  // Cleared before the picture takes the object, so later reports lead to a refresh instead of
  // setting the content again.
  KOOMSETLONG(object, KOOMGETLONG(object, OLE_LONG_STATE) & ~OLE_STATE_PENDING, OLE_LONG_STATE);
  if (!IsWindow(window)) return 1;
  DWORD handle = object;
  PicNewContent n{static_cast<WORD>(0x800 | PIC_KIND_OBJECT), &handle, 4};
  LRESULT shown = SendMessage(window, PIC_SETCONTENT, 1, reinterpret_cast<LPARAM>(&n));
  if (shown) {
    SendMessage(window, FRM_INVALBORDER, 1, 0);
    if (HWND parent = GetParent(window))
      SendMessage(parent, WM_COMMAND, GetDlgCtrlID(window), MAKELPARAM(window, PIC_NOTIFY_CHANGED));
  }
  // The result is 0 when the picture refused the object; the other paths return 1.
  return static_cast<int>(shown);
}
