/*
 * Carries out a running program's calls on windows: show, enable, focus, messages, timers and
 * message boxes. Calls that take a window check the handle first, and several then step from a
 * client child to its frame. Windows that WndIsOwnWindow accepts go through the window layer,
 * others straight to the system call. The list of disabled windows lives from TevAppDisable to
 * TevAppEnable and the saved cursor from TevWaitCursor(TRUE) to TevWaitCursor(FALSE);
 * LibResetWindowControlState forgets both.
 */
#include "builtins/window_control.h"

#include "builtins/services.h"
#include "builtins/tev.h"
#include "windows/fed_validating.h"
#include "windows/form_extent.h"
#include "model/catch_frame.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "windows/containers.h"
#include "windows/item_create.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

constexpr int kClientChildId = 0x7FF0;
// The answers of TevGetWindowState. A dead handle has its own value, 1, so 0 is not an answer.
enum WindowState : LONG { kInvalid = 1, kNotVisible = 2, kMaximized = 3, kMinimized = 4, kNormal = 5 };

// Nonzero while TevAppDisable is in force; the list is needed to enable the same windows again.
HLOCAL appDisableList = 0;

// previous means something only while on is TRUE.
struct WaitCursor {
  BOOL on = FALSE;
  HCURSOR previous = 0;
} waitCursor;

// The class name is compared without regard to case. A name too long for the buffer arrives cut
// and cannot equal "Button".
bool IsPushButton(HWND window) {
  if (!window) return false;
  char cls[16] = {};
  GetClassName(window, cls, sizeof cls);
  if (lstrcmpi(cls, "Button") != 0) return false;
  // The low four bits hold the button type: 0 and 1 are the push buttons, while an automatic check
  // box, 3, is refused.
  DWORD type = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsOwnWindow(HWND window) { return GetWindowInstance(window) == tarn::ProgramInstance(); }

// Posted to a form: the focus goes to the window in wParam.
constexpr UINT kPostedFocus = 0x3007;

}  // namespace


HWND LibFrameOf(HWND window) {
  if (window && GetDlgCtrlID(window) == kClientChildId && GetParent(window)) return GetParent(window);
  return window;
}

namespace {

// The frame's show or hide through the window layer, and the form that
// holds it keeps its extent. A hide from the window's own creation
// actions keeps it hidden once the creation completes.
BOOL ShowOrHide(HWND window, bool show) {
  if (!window || !IsWindow(window)) return FALSE;
  HWND frame = LibFrameOf(window);
  // Tested before the hide itself, because a window still in creation would otherwise be shown
  // when its creation completes.
  if (!show && WndIsCreatingWindow() && WndWindowBeingCreated() == frame) WndKeepCreatedWindowHidden();
  if (!WndIsOwnWindow(frame)) {
    ShowWindow(frame, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  WndShowItem(frame, show ? SW_SHOW : SW_HIDE);
  // A form whose extent follows its children scrolls over what is shown.
  HWND parent = (GetWindowLong(frame, GWL_STYLE) & WS_CHILD) ? GetParent(frame) : 0;
  if (parent && WndIsOwnWindow(parent) && WndGetItemType(parent) == 1) WndUpdateFormExtent(parent);
  return TRUE;
}

}  // namespace

BOOL TevShowWindow(HWND window) { return ShowOrHide(window, true); }
BOOL TevHideWindow(HWND window) { return ShowOrHide(window, false); }

BOOL TevEnableWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  HWND frame = LibFrameOf(window);
  if (WndIsOwnWindow(frame)) WndEnableItem(frame, TRUE);
  else EnableWindow(frame, TRUE);
  // Enabling sends messages whose handlers may destroy the window, so the handle is tested again
  // for the answer.
  return IsWindow(window);
}

BOOL TevDisableWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  HWND frame = LibFrameOf(window);
  // A disabled push button must not keep the focus.
  if (GetFocus() == frame && IsPushButton(frame)) {
    HWND parent = GetParent(frame);
    HWND next = GetNextDlgTabItem(parent, frame, FALSE);
    // The next tab item is taken only if it is a push button; otherwise the focus goes to the
    // previous tab item, whatever its class.
    SetFocus(IsPushButton(next) ? next : GetNextDlgTabItem(parent, frame, TRUE));
  }
  if (WndIsOwnWindow(frame)) WndEnableItem(frame, FALSE);
  else EnableWindow(frame, FALSE);
  return IsWindow(window);
}

// Table columns answer through their table.
BOOL TevIsWindowVisible(HWND window) {
  if (!IsWindow(window)) return FALSE;
  // Message 1073 asks the column for its state: 1 in lParam for visible, 2 for enabled. A column
  // counts as visible only if its parent is visible too.
  if (WndIsOwnWindow(window) && WndGetItemType(window) == 13)
    return IsWindowVisible(GetParent(window)) && SendMessage(window, 1073, 0, 1) ? TRUE : FALSE;
  return IsWindowVisible(window) ? TRUE : FALSE;
}
BOOL TevIsWindowEnabled(HWND window) {
  if (!IsWindow(window)) return FALSE;
  if (WndIsOwnWindow(window) && WndGetItemType(window) == 13) return SendMessage(window, 1073, 0, 2) ? TRUE : FALSE;
  return IsWindowEnabled(LibFrameOf(window)) ? TRUE : FALSE;
}

LONG TevGetWindowState(HWND window) {
  if (!IsWindow(window)) return kInvalid;
  HWND frame = LibFrameOf(window);
  // Tested before the zoomed and iconic states, so a hidden maximized window answers 2, not 3.
  if (!IsWindowVisible(frame)) return kNotVisible;
  if (IsZoomed(frame)) return kMaximized;
  if (IsIconic(frame)) return kMinimized;
  return kNormal;
}

BOOL TevBringWindowToTop(HWND window) {
  if (!IsWindow(window)) return FALSE;
  if (WndIsOwnWindow(window)) WndBringItemToTop(window);
  else BringWindowToTop(window);
  return TRUE;
}

BOOL TevInvalidateWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  // Only marks the client area for repainting, background included; TevUpdateWindow forces the
  // paint at once.
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

BOOL TevUpdateWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  if (WndIsOwnWindow(window) && WndIsMdiOrAccFrame(WndGetItemType(window))) {
    // The frame's parts are painted one by one in this order, and a part that does not exist is
    // passed over.
    for (int id : {0x7FF2, 0x7FF0, 0x7FF1})
      if (HWND part = GetDlgItem(window, id)) UpdateWindow(part);
    return TRUE;
  }
  UpdateWindow(LibFrameOf(window));
  return TRUE;
}

BOOL TevIsButtonChecked(HWND window) {
  if (!IsWindow(window)) return FALSE;
  // Any nonzero check state counts, so the grayed state of a three-state box, 2, also answers
  // TRUE.
  return SendMessage(window, BM_GETCHECK, 0, 0) ? TRUE : FALSE;
}

BOOL TevMapEnterToTab(BOOL on) {
  runEnterToTab = on ? TRUE : FALSE;
  return TRUE;
}

LONG TevWindowHandleToNumber(HWND window) { return window; }
HWND TevNumberToWindowHandle(LONG value) { return static_cast<HWND>(value); }

// The code is ignored: -1 is thrown whatever the caller gave. Control leaves through the throw, so
// no answer is returned.
BOOL TevAbort(LONG) { RunThrow(-1); }

BOOL TevMessageBeep(LONG type) {
  MessageBeep(static_cast<UINT>(type));
  return TRUE;
}

// Ten passes of a sparse red and green dot pattern over the client area,
// then the caption flash.
BOOL TevFlashWindow(HWND window, BOOL invert) {
  if (!IsWindow(window)) return FALSE;
  RECT r;
  GetClientRect(window, &r);
  if (HDC dc = GetDC(window)) {
    // Even passes are red and odd ones green on the same dots, so the last pass, 9, leaves green.
    // A 200 by 100 client area takes 50 by 25, or 1250, dots a pass.
    for (int pass = 0; pass < 10; ++pass) {
      COLORREF colour = pass % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0);
      for (int x = 0; x < r.right; x += 4)
        for (int y = 0; y < r.bottom; y += 4) SetPixel(dc, x, y, colour);
    }
    ReleaseDC(window, dc);
  }
  // FlashWindow answers whether the window was active before the call, so FALSE here need not mean
  // failure.
  return FlashWindow(window, invert);
}

// -1 broadcasts to every top-level window; 0 is the application's own
// windowless post, which only the main loop's mark lets through to its
// actions.
BOOL TevPostMsg(HWND window, LONG message, LONG wParam, LONG lParam) {
  UINT msg = static_cast<UINT>(message);
  WPARAM wp = static_cast<WPARAM>(wParam);
  // Must come before the IsWindow test, which would refuse 0.
  if (window == 0) return LibPostToAppActions(msg, wp, lParam);
  if (window != HWND_BROADCAST && !IsWindow(window)) return FALSE;
  return PostMessage(window, msg, wp, lParam);
}

LONG TevSendMsg(HWND window, LONG message, LONG wParam, LONG lParam) {
  // The 0 for a dead window looks the same as a 0 answered by the window's own handler.
  if (window != HWND_BROADCAST && !IsWindow(window)) return 0;
  return static_cast<LONG>(SendMessage(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam), lParam));
}

// WM_TIMER is the language's TVM_Timer: the window's actions get it as it is.
BOOL TevTimerSet(HWND window, LONG id, LONG milliseconds) {
  // A negative time would turn into a huge interval in the unsigned cast.
  if (!IsWindow(window) || milliseconds < 0) return FALSE;
  return SetTimer(window, static_cast<UINT>(id), static_cast<UINT>(milliseconds), nullptr) ? TRUE : FALSE;
}

BOOL TevTimerKill(HWND window, LONG id) {
  if (!IsWindow(window)) return FALSE;
  return KillTimer(window, static_cast<UINT>(id));
}

LONG TevMessageBox(LPCSTR text, LPCSTR caption, LONG style) {
  UINT type = static_cast<UINT>(style);
  HWND sysModal = GetSysModalWindow();
  // While a system-modal window is up other windows get no input, so the box must be system-modal
  // as well to be answered.
  if (sysModal && IsWindow(sysModal)) type |= MB_SYSTEMMODAL;
  HWND active = GetActiveWindow();
  HWND owner = active && IsOwnWindow(active) ? active : 0;
  HLOCAL list = 0;
  // MessageBox disables only its owner; the program's other windows are disabled here so that they
  // take no input while the box is open.
  if (!(type & MB_SYSTEMMODAL)) list = LibDisableAppWindows(owner, 0, 0);
  int answer = MessageBox(owner, text ? text : "", caption ? caption : "", type);
  if (list) LibDisableAppWindows(0, 1, list);
  if ((type & MB_SYSTEMMODAL) && GetSysModalWindow()) InvalidateRect(0, nullptr, TRUE);
  return answer;
}

BOOL TevAppDisable() {
  // A second disable is refused, which keeps the saved list from being overwritten. Calls
  // therefore do not nest: one TevAppEnable ends the state.
  if (appDisableList) return FALSE;
  appDisableList = LibDisableAppWindows(0, 0, 0);
  return TRUE;
}

BOOL TevAppEnable() {
  if (!appDisableList) return FALSE;
  LibDisableAppWindows(0, 1, appDisableList);
  appDisableList = 0;
  return TRUE;
}

namespace {

// The WS_CHILD test is needed because GetParent answers the owner for a popup; without it the
// climb would run on past a dialog to its owner.
HWND TopOf(HWND window) {
  while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) window = GetParent(window);
  return window;
}

}  // namespace

HWND TevSetFocus(HWND window) {
  // Looks at the window's own visible bit only; a hidden parent does not stop the call.
  if (!IsWindow(window) || !(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)) return 0;
  // A focus change inside a field's validation would re-enter it: the form
  // gets it posted and the host sets it once the validation is over.
  HWND validating = FedIsValidating() ? WndGetPendingField(nullptr) : 0;
  if (validating && GetActiveWindow() == TopOf(validating)) {
    HWND form = WndIsOwnWindow(window) ? WndGetTopLevelItem(window) : 0;
    // The focus has not moved yet, so the answer is the window that holds it now.
    PostMessage(form ? form : TopOf(window), kPostedFocus, window, 0);
    return GetFocus();
  }
  // Read before the form is brought to the top, since that can activate it and move the focus.
  HWND old = GetFocus();
  if (WndIsOwnWindow(window))
    if (HWND form = WndGetTopLevelItem(window)) TevBringWindowToTop(form);
  HWND parent = GetParent(window);
  bool buttons = IsPushButton(window) || IsPushButton(old);
  // Between a push button and another control of the same parent, WM_NEXTDLGCTL is sent so that
  // the default-button border follows the focus. Without a push button, without a parent, or when
  // the old button belongs to another parent, plain SetFocus is enough.
  if (!buttons || (IsPushButton(old) && GetParent(old) != parent) || !parent) {
    SetFocus(window);
  } else {
    SendMessage(parent, WM_NEXTDLGCTL, window, TRUE);
  }
  return old;
}

HWND TevGetFocus() {
  HWND focus = GetFocus();
  HWND parent = focus ? GetParent(focus) : 0;
  if (!parent) return focus;
  // A cell editor stands for the table's focus column.
  for (HWND w = parent; w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD); w = GetParent(w)) {
    if (!WndIsTableClass(w)) continue;
    LONG row = 0;
    HWND column = 0;
    if (LibTableFocus(w, &row, &column) && column) return column;
    // Only the nearest table is asked; if it names no focus column, the combo box test below still
    // runs.
    break;
  }
  // The edit inside a combo box stands for the combo box.
  char cls[16] = {};
  GetClassName(parent, cls, sizeof cls);
  if (WndIsComboBoxClass(parent) || lstrcmpi(cls, "ComboBox") == 0) return parent;
  return focus;
}

BOOL TevWaitCursor(BOOL on) {
  if (on) {
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    // A repeated call sets the hourglass again but must not save it as the previous cursor, or
    // switching off would restore an hourglass.
    if (waitCursor.on) return FALSE;
    waitCursor.previous = previous;
    waitCursor.on = TRUE;
    return TRUE;
  }
  if (!waitCursor.on) return FALSE;
  SetCursor(waitCursor.previous);
  waitCursor = WaitCursor{};
  return TRUE;
}

BOOL LibWaitCursorIsOn() { return waitCursor.on; }

// Only forgets the state: it enables no window and sets no cursor.
void LibResetWindowControlState() {
  appDisableList = 0;
  waitCursor = WaitCursor{};
  runEnterToTab = FALSE;
}
