/*
 * Chooses the handler for a message of an item window from the window's item type and from whether
 * it is in run or design mode. WndPostFilterByType is the entry: container types go to
 * WndContainerFilter, table types to the host's table handlers, and other types to
 * WndRunControlFilter or the host's design control handler. The host's routines sit in one shared
 * table, which WndSetRoutingHost replaces, and empty entries are tested for before a call. TRUE
 * ends the processing with the answer in *result, while FALSE leaves the message to the caller.
 */
#include "windows/routing.h"

#include "platform/kernel/module.h"
#include "windows/containers.h"
#include "windows/form_bars.h"
#include "windows/item_create.h"
#include "windows/menu_build.h"
#include "windows/menu_commands.h"
#include "windows/window_identity.h"

namespace {

WndRoutingHost host{};

// The range includes both ends, from WM_DDE_INITIATE at 0x3E0 to WM_DDE_EXECUTE at 0x3E8.
constexpr UINT kDdeFirst = 0x3E0;
constexpr UINT kDdeLast = 0x3E8;
constexpr UINT kHelpCommand = 0x83FF;
constexpr WORD kCustControl = 22;
constexpr UINT TVM_CustControlCmd = 0x2039;
constexpr UINT TVM_Activate = 0x2041;

bool IsDde(UINT message) { return message >= kDdeFirst && message <= kDdeLast; }

// A DDE message names its sender in wParam; only a window of this program
// may hold a conversation with the application's windows.
bool SenderIsOwn(WPARAM wParam) {
  HWND sender = static_cast<HWND>(wParam);
  return sender && IsWindow(sender) && GetWindowWord(sender, GWW_HINSTANCE) == tarn::ProgramInstance();
}

// An empty handler counts as not handled, and *result keeps what it had.
BOOL Call(WndMessageHandler h, LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return h ? h(result, window, message, wParam, lParam) : FALSE;
}

BOOL Dde(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Call(host.ddeWindowProc, result, window, message, wParam, lParam);
}

BOOL MayClose(HWND window) { return host.mayClose ? host.mayClose(window) : TRUE; }

// WM_DDE_INITIATE goes to every child first: a conversation may be meant
// for a control of the form.
void InitiateToChildren(HWND window, WPARAM wParam, LPARAM lParam) {
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsOwnWindow(c)) SendMessage(c, kDdeFirst, wParam, lParam);
}

// TRUE swallows the command. The host's design-window procedure is asked first, in run mode too.
BOOL SysCommand(LRESULT* result, HWND window, WORD type, BOOL user, WPARAM wParam, LPARAM lParam) {
  if (Call(host.designWindowProc, result, window, WM_SYSCOMMAND, wParam, lParam)) return TRUE;
  // Windows uses the low four bits of a system command itself, so they are masked off: 0xF012
  // compares as SC_MOVE, 0xF010.
  WORD command = static_cast<WORD>(wParam & 0xFFF0);
  HWND frame = GetParent(window);
  // A user-mode window inside a type 403 frame hands these commands to the frame, which is the
  // window to be moved, sized or closed.
  if (user && WndIsClientChild(window) && frame && WndGetItemType(frame) == 403) {
    switch (command) {
      case SC_SIZE: case SC_MOVE: case SC_MINIMIZE: case SC_MAXIMIZE: case SC_NEXTWINDOW: case SC_PREVWINDOW:
      case SC_CLOSE: case SC_ARRANGE: case SC_RESTORE: case SC_TASKLIST:
        // A refused close returns TRUE, so default processing never sees it.
        if (command == SC_CLOSE && !MayClose(frame)) return TRUE;
        *result = SendMessage(frame, WM_SYSCOMMAND, wParam, lParam);
        return TRUE;
      default: break;
    }
  }
  (void)type;
  // Outside the frame case a refused close is the one command swallowed here.
  return command == SC_CLOSE && !MayClose(window);
}

// The window or the frame around it has a status bar (an MDI child's own
// frame has none: the status bar is its MDI window's).
bool ShowsStatusBar(HWND window) {
  HWND frame = FrmGetBarFrame(window, TRUE);
  return frame && GetDlgItem(frame, WND_STATUSBAR_ID);
}

}  // namespace

void WndSetRoutingHost(const WndRoutingHost* h) { host = h ? *h : WndRoutingHost{}; }
const WndRoutingHost& WndRouting() { return host; }

BOOL WndPostFilterByType(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (host.yieldHoldsAll && host.yieldHoldsAll()) return FALSE;
  // WM_GETMINMAXINFO can arrive even before WM_NCCREATE, and WM_NCDESTROY is a window's last
  // message, so these three pass without a look at the item type.
  if (message == WM_NCCREATE || message == WM_GETMINMAXINFO || message == WM_NCDESTROY) return FALSE;
  // Showing the menu text does not consume the message; it still goes to the handler for its type
  // below.
  if (message == WM_MENUSELECT && ShowsStatusBar(window))
    WndMenuSelectText(window, static_cast<WORD>(wParam), static_cast<HMENU>(HIWORD(lParam)), LOWORD(lParam));
  WORD type = WndGetItemType(window);
  bool user = WndIsRunMode(window);
  switch (type) {
    case 1: case 19: case 66: case 270: case 403:
      return WndContainerFilter(result, window, message, wParam, lParam);
    case 2: case 3: case 13:
      return Call(user ? host.runTableMessage : host.designTableMessage, result, window, message, wParam, lParam);
    default:
      if (user) return WndRunControlFilter(result, window, message, wParam, lParam);
      return Call(host.designControlMessage, result, window, message, wParam, lParam);
  }
}

// *result starts at 0, so a branch that returns TRUE without setting it answers 0.
BOOL WndContainerFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  *result = 0;
  WORD type = WndGetItemType(window);
  bool user = WndIsRunMode(window);
  if (user && IsDde(message)) {
    if (!SenderIsOwn(wParam)) return FALSE;
    if (message == kDdeFirst) InitiateToChildren(window, wParam, lParam);
    // A child's DDE handling may have destroyed this window; TRUE then keeps the dead handle from
    // further use.
    if (!IsWindow(window)) return TRUE;
    return Dde(result, window, message, wParam, lParam);
  }
  switch (message) {
    case WM_DESTROY:
      // A parent gets WM_DESTROY before its children, so destroying the inner window here makes it
      // go before the frame's own handling ends.
      if (type == 403)
        if (HWND inner = GetDlgItem(window, WND_CLIENT_CHILD_ID)) DestroyWindow(inner);
      if (type != 403 && type != 270) {
        if (host.windowDestroyed) host.windowDestroyed(window);
        if (host.endModal) host.endModal(window, 0);
      }
      if (user && WndIsMdiChildItem(window)) WndDestroyOwnedDialogs(window);
      return FALSE;
    case WM_MOVE: case WM_SETTEXT: case WM_NCPAINT: case WM_NCACTIVATE: case WM_KEYDOWN: case WM_KEYUP:
    case WM_INITMENUPOPUP: case WM_MENUSELECT:
      if (user) return FALSE;
      return Call(host.designFormMessage, result, window, message, wParam, lParam);
    case WM_SIZE:
      // Sizing during creation leaves the owned dialogs alone; later, minimising hides them and
      // restoring or maximising brings them back.
      if (!WndIsCreatingWindow()) {
        if (user && WndIsMdiChildItem(window)) {
          if (wParam == SIZE_MINIMIZED) WndShowOwnedDialogs(window, FALSE);
          else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) WndShowOwnedDialogs(window, TRUE);
        }
      }
      if (user) return FALSE;
      return Call(host.designFormMessage, result, window, message, wParam, lParam);
    case WM_CLOSE:
      // TRUE keeps default processing from destroying the window a second time.
      if (host.destroyWindow) host.destroyWindow(window);
      else DestroyWindow(window);
      return TRUE;
    case WM_COMMAND:
      if (user) {
        // The low word of lParam is the control and the high word its notification code, which is
        // passed on as the wParam of the action message.
        HWND control = static_cast<HWND>(LOWORD(lParam));
        if (control && IsWindow(control) && WndIsOwnWindow(control) && WndGetItemType(control) == kCustControl &&
            host.sendToActions)
          host.sendToActions(control, TVM_CustControlCmd, HIWORD(lParam), 0);
        return FALSE;
      }
      // A zero low word means a menu or accelerator command and not a control. For type 19, ids
      // from 0x1000 up are left to the caller, so 0x1005 returns FALSE.
      if (LOWORD(lParam) == 0 && !(type == 19 && wParam >= 0x1000))
        return Call(host.designWindowProc, result, window, message, wParam, lParam);
      return FALSE;
    case WM_SYSCOMMAND:
      return SysCommand(result, window, type, user, wParam, lParam);
    case WM_MDIACTIVATE:
      // The menu bar is rebuilt when a child becomes active, or when one is deactivated and no
      // other follows. If another follows, its own activation does the rebuilding.
      if (wParam || !LOWORD(lParam))
        if (HWND frame = WndGetContainerFrame(window)) WndBuildMenuBar(frame, wParam == 0);
      [[fallthrough]];
    case WM_ACTIVATE:
      if (!user) return Call(host.designFormMessage, result, window, message, wParam, lParam);
      if (wParam && host.resetFloatingPoint) host.resetFloatingPoint();
      // For a type 403 frame the actions that run are those of its inner window.
      if (host.sendToActions) host.sendToActions(WndInnerWindow(window), TVM_Activate, wParam, 0);
      return FALSE;
    case kHelpCommand:
      if (user) return FALSE;
      if (host.helpContents) host.helpContents();
      return TRUE;
    default:
      // The host may take a design window's message (its caption button's presses).
      return !user && Call(host.designWindowProc, result, window, message, wParam, lParam);
  }
}

// Freeing the format data does not consume WM_DESTROY, so the control's destruction goes on as
// usual.
BOOL WndRunControlFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WORD type = WndGetItemType(window);
  if (message == WM_DESTROY && (type == 4 || type == 5 || type == 21) && host.freeFormatData)
    host.freeFormatData(window);
  if (IsDde(message) && SenderIsOwn(wParam)) return Dde(result, window, message, wParam, lParam);
  return FALSE;
}
