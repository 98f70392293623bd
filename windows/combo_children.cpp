/*
 * Replaces the window procedures of a combo box's edit and list so that both act for the box that
 * owns them. In run mode a message passes the host's pre-filter and drag detection, then the
 * part's own cases, and at last the procedure the part had before. In design mode the designer's
 * child procedure takes over, apart from a few list messages, and is given the box as the item.
 * The parts are subclassed once the box's WM_CREATE has succeeded, and the two saved procedures
 * are shared by all boxes.
 */
#include "windows/combo_children.h"

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/numlib/text.h"
#include "platform/user/controls.h"
#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/design_hooks.h"
#include "windows/form_services.h"
#include "windows/host_callbacks.h"
#include "windows/user_mode_services.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kShowDropDown = 1039;
constexpr UINT kKillEdit = 1042;
constexpr UINT kSetCellText = 1062;
constexpr WORD kDataField = 4;

WNDPROC oldEditProc = nullptr;
WNDPROC oldListProc = nullptr;

LRESULT Old(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? CallWindowProc(proc, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

bool Keyboard(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR; }
bool Mouse(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }
bool DragMessage(UINT message) {
  return message == WM_DESTROY || message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}
bool MaskedMessage(UINT message) {
  return message == WM_SETTEXT || message == WM_KEYDOWN || message == WM_CHAR || message == WM_PASTE ||
         message == WM_CLEAR || message == kKillEdit || message == kSetCellText;
}

// On a multi-byte system the list's own search folds the case of every
// byte, trail bytes that look like letters too; the layer's search keeps
// each double-byte character whole. Non-empty texts only.
bool MultiByteSearch(UINT message, LPARAM lParam) {
  // The message is tested before the text is read, because for other messages lParam may be no
  // pointer at all.
  LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
  return TxtIsMultiByte() && (message == LB_SELECTSTRING || message == LB_FINDSTRING) && text && *text;
}

// The search starts after the item that wParam names, as the list's own.
int SearchStart(WPARAM wParam) { return static_cast<short>(wParam) + 1; }

// On a multi-byte system the edit shows the selected item's text whole.
LRESULT SetEditText(HWND edit, HWND combo, WPARAM wParam, LPARAM lParam) {
  // On a single-byte system, without a selection or when the item's length cannot be had, length
  // ends up negative and the caller's own text is set.
  int sel = TxtIsMultiByte() ? static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)) : -1;
  int length = sel >= 0 ? static_cast<int>(SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0)) : -1;
  if (length < 0) return Old(oldEditProc, edit, WM_SETTEXT, wParam, lParam);
  std::string item(static_cast<size_t>(length) + 1, '\0');
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item.data()));
  return Old(oldEditProc, edit, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(item.c_str()));
}

// Another field may be pending when the edit is destroyed, so the record is cleared only if it
// names this combo box.
void ForgetPending(HWND combo) {
  LONG value;
  if (WndGetPendingField(&value) == combo) WndClearPendingField();
}

// The steps every user-mode part shares: the host's pre-filter and drag
// detection on behalf of the combo box. TRUE when finished.
BOOL PartFilters(LRESULT* result, HWND part, HWND combo, UINT message, WPARAM wParam, LPARAM lParam, bool keys) {
  // The host is shown the combo box in place of the part. Only the edit passes keys as true; the
  // list's keyboard messages go past the pre-filter.
  if (((keys && Keyboard(message)) || Mouse(message)) && WndHostPreFilter(result, combo, message, wParam, lParam))
    return TRUE;
  return DragMessage(message) && WndUserModeServices().dragDetect(result, combo, part, message, wParam, lParam);
}

LRESULT EditUserMode(HWND edit, HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (PartFilters(&result, edit, combo, message, wParam, lParam, true)) return result;
  switch (message) {
    case WM_SETFOCUS: {
      // The old procedure takes the focus first, then the pending field is checked. When that
      // check fails, the list gets no focus, nothing scrolls and the answer is 0.
      LRESULT r = Old(oldEditProc, edit, message, wParam, lParam);
      if (!FrmValidateClick(combo)) return 0;
      if (!WndItemQuery(combo, 2))
        if (HWND list = WndGetLinkedWindow(combo)) SetFocus(list);
      WndScrollIntoView(combo);
      return r;
    }
    case WM_SETCURSOR:
      // The parent is asked first, with the combo box as the window under the cursor; only when it
      // answers 0 is the box's own cursor set. Either way the edit's old procedure is not reached
      // and cannot set another.
      if (LOWORD(lParam) == HTCLIENT && WndItemQuery(combo, 2)) {
        HWND parent = GetParent(combo);
        if (!parent || !WndSendItemMessage(parent, WM_SETCURSOR, static_cast<WPARAM>(combo), lParam))
          WndUserModeServices().setItemCursor(combo);
        return 0;
      }
      break;
    case WM_SETTEXT: return SetEditText(edit, combo, wParam, lParam);
    case WM_NCDESTROY: ForgetPending(combo); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // 0 means the check failed and the press is dropped; -1 lets it go on. The edit is the
      // target, so a button-up posted after the focus went away and back arrives here, not at the
      // box.
      if (!FrmValidatedPress(combo, edit, message, wParam, lParam)) return 0;
      break;
    default: break;
  }
  return Old(oldEditProc, edit, message, wParam, lParam);
}

LRESULT ListUserMode(HWND list, HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (PartFilters(&result, list, combo, message, wParam, lParam, false)) return result;
  // SearchStart turns a wParam of 65535 into -1 and so begins at item 0. After item 4 it begins at
  // 5, and FrmFindListString wraps to 0 at the end of the list.
  if (MultiByteSearch(message, lParam))
    return FrmFindListString(list, SearchStart(wParam), reinterpret_cast<LPCSTR>(lParam), message == LB_SELECTSTRING,
                             FALSE);
  switch (message) {
    case WM_KILLFOCUS:
      // A simple box that cannot be edited loses the focus with its list.
      if ((GetWindowLong(combo, GWL_STYLE) & 3) == CBS_SIMPLE && !WndItemQuery(combo, 2))
        WndSendItemMessage(combo, message, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (!FrmValidatedPress(combo, list, message, wParam, lParam)) return 0;
      break;
    default: break;
  }
  return Old(oldListProc, list, message, wParam, lParam);
}

// The frame a dropped list-only box draws around itself, open towards its
// button.
void FrameDroppedBox(HWND combo) {
  RECT r;
  GetClientRect(combo, &r);
  HDC dc = GetDC(combo);
  if (!dc) return;
  // For a client area of 100 by 20 the line runs from (99,0) to (0,0), (0,19) and towards (99,19),
  // whose pixel LineTo leaves out. The right edge gets no line.
  MoveTo(dc, r.right - 1, r.top);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.left, r.bottom - 1);
  LineTo(dc, r.right - 1, r.bottom - 1);
  ReleaseDC(combo, dc);
}

// In design mode a drop-down list lives beside its box in the form, so
// that it shows among the form's objects.
void KeepListInParent(HWND combo) {
  HWND list = WndGetLinkedWindow(combo);
  HWND parent = GetParent(combo);
  if (!list || !parent || GetParent(list) == combo) return;
  DWORD style = static_cast<DWORD>(GetWindowLong(list, GWL_STYLE));
  // The style is changed before SetParent, which leaves WS_CHILD and WS_POPUP as they are. A list
  // already beside the box skips both steps and is only placed again.
  if (!(style & WS_CHILD) || GetParent(list) != parent) {
    // A pop-up's parent is its owner, the box's top-level window.
    SetWindowLong(list, GWL_STYLE, static_cast<LONG>((style & ~WS_POPUP) | WS_CHILD));
    SetParent(list, parent);
    // Below the form's objects while hidden; dropping it brings it up.
    SetWindowPos(list, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  WndPlaceComboList(combo);
}

}  // namespace

LRESULT FEDCOMBOEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  if (!combo || !WndIsComboBoxClass(combo)) return Old(oldEditProc, edit, message, wParam, lParam);
  LRESULT result = 0;
  // In run mode the mask comes first, so a message it handles reaches neither the pre-filter nor
  // the edit.
  if (MaskedMessage(message) && WndIsRunMode(combo) &&
      WndUserModeServices().inputMaskFormat(&result, combo, edit, message, wParam, lParam, kDataField))
    return result;
  if (!WndIsRunMode(combo)) return WndDesigner().childDesignProc(edit, message, wParam, lParam, oldEditProc, combo);
  return EditUserMode(edit, combo, message, wParam, lParam);
}

LRESULT FEDCOMBOLISTBOXWNDPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = WndGetComboOfList(list);
  // This comes before the test of the combo box, so the property is removed even when the box is
  // already gone.
  if (message == WM_NCDESTROY) {
    RemoveProp(list, "FedCombo");
    return Old(oldListProc, list, message, wParam, lParam);
  }
  if (!combo || !IsWindow(combo)) return Old(oldListProc, list, message, wParam, lParam);
  if (WndIsRunMode(combo)) return ListUserMode(list, combo, message, wParam, lParam);
  if (message == CB_GETCURSEL) return 0;
  if (message == WM_LBUTTONUP) return Old(oldListProc, list, message, wParam, lParam);
  return WndDesigner().childDesignProc(list, message, wParam, lParam, oldListProc, combo);
}

void FedSubclassComboParts(HWND combo) {
  if (!combo || !IsWindow(combo)) return;
  // A part that already has the new procedure is left alone. Recording that procedure as the old
  // one would make Old call back into it without end.
  if (HWND edit = WndGetComboEditWindow(combo); edit && GetWindowProc(edit) != FEDCOMBOEDITWNDPROC) {
    WNDPROC was = SetWindowProc(edit, FEDCOMBOEDITWNDPROC);
    if (!oldEditProc) oldEditProc = was;
  }
  if (HWND list = WndGetLinkedWindow(combo); list && GetWindowProc(list) != FEDCOMBOLISTBOXWNDPROC) {
    WNDPROC was = SetWindowProc(list, FEDCOMBOLISTBOXWNDPROC);
    if (!oldListProc) oldListProc = was;
  }
}

LRESULT FrmComboAfterDefault(HWND combo, UINT message, WPARAM, LPARAM, LRESULT result) {
  switch (message) {
    case WM_PAINT:
      if ((GetWindowLong(combo, GWL_STYLE) & 3) == CBS_DROPDOWNLIST)
        if (HWND list = WndGetLinkedWindow(combo); list && IsWindowVisible(list)) FrameDroppedBox(combo);
      break;
    case WM_CREATE:
      if (result == -1) break;
      FedSubclassComboParts(combo);
      if (!WndIsRunMode(combo)) KeepListInParent(combo);
      break;
    case WM_MOVE:
      if (WndIsRunMode(combo)) WndSendItemMessage(combo, kShowDropDown, FALSE, 0);
      break;
    case WM_GETTEXT:
      // A failure of -1 becomes 0, so a caller that takes the answer as a length sees an empty
      // text.
      if (result == -1) return 0;
      break;
    default: break;
  }
  return result;
}
