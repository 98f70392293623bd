// Moving about a dialog from the keyboard: the tab order and groups,
// IsDialogMessage with Tab, Shift+Tab, the arrow keys, mnemonics, Enter and
// Escape.
#include "platform/user/dlg_internal.h"

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

namespace tarn::user::dlg {

namespace {

// Keyboard input for a dialog runs from IsDialogMessage, which offers the message to the filter
// hooks, into dialog_message, which asks the focused control what keys it wants and turns the rest
// into focus moves, button presses or WM_COMMAND. What is not used up goes on to TranslateMessage
// and DispatchMessage. The tab, group and mnemonic searches share one method: list the dialog's
// direct children in sibling order, find the current one and step round the list with wrap-around.
// The list is taken anew for each search, so nothing is remembered between calls.
DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

bool usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

std::vector<HWND> children(HWND dlg) {
  std::vector<HWND> v;
  for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
  return v;
}

int index_of(const std::vector<HWND>& v, HWND h) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == h) return static_cast<int>(i);
  return -1;
}

// The direct child of the dialog that holds `h` (a control's own children
// stand for it).
HWND item_of(HWND dlg, HWND h) {
  while (h && GetParent(h) != dlg) h = GetParent(h);
  return h;
}

// The mnemonic of a text: the character after a single &.
int mnemonic_of(const std::string& s) {
  // The bound leaves out a trailing &, which marks nothing. A doubled && is a literal ampersand
  // and is stepped over as a pair, so "A && B &c" gives 'C'. Zero means there is no mnemonic.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::toupper(static_cast<unsigned char>(s[i + 1]));
  }
  return 0;
}

std::string text_of(HWND h) {
  char buf[256];
  int n = GetWindowText(h, buf, sizeof buf);
  return std::string(buf, n > 0 ? n : 0);
}

// A button click as the space bar gives it.
void press(HWND ctl) {
  SendMessage(ctl, WM_KEYDOWN, VK_SPACE, 0);
  // Bits 30 and 31 say that the key was down before and is now going up, as in a real release.
  SendMessage(ctl, WM_KEYUP, VK_SPACE, 0xC0000000L);
}

void command(HWND dlg, WORD id, HWND ctl) { SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(ctl, BN_CLICKED)); }

// Enter and Escape press a button by its id; a disabled one only beeps.
void press_id(HWND dlg, WORD id) {
  // A missing control does not stop the command: the id is still sent, with a null handle, so
  // Escape reaches a dialog that has no Cancel button.
  HWND ctl = GetDlgItem(dlg, id);
  if (ctl && !IsWindowEnabled(ctl)) {
    MessageBeep(0);
    return;
  }
  command(dlg, id, ctl);
}

bool activate_mnemonic(HWND dlg, HWND focus, int ch) {
  ch = std::toupper(ch);
  std::vector<HWND> v = children(dlg);
  if (v.empty()) return false;
  // The search begins after the focused control, so that controls sharing a letter take turns, and
  // comes to the focused one last. With 4 children and the focus on 2 the order is 3, 0, 1, 2. A
  // focus outside the dialog gives -1, and the search then begins at child 0.
  int start = index_of(v, item_of(dlg, focus));
  int n = static_cast<int>(v.size());
  for (int k = 1; k <= n; ++k) {
    HWND h = v[(start + k + n) % n];
    if (!usable(h)) continue;
    UINT code = dlg_code(h);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) continue;
    char cls[16];
    GetClassName(h, cls, sizeof cls);
    bool is_static = (code & DLGC_STATIC) != 0;
    // The style bit has this meaning only for the Static class, hence the check of the class name.
    if (is_static && strcasecmp(cls, "Static") == 0 && (style_of(h) & SS_NOPREFIX)) continue;
    if (mnemonic_of(text_of(h)) != ch) continue;
    if (is_static) {
      // A label gives the focus to the control that follows it.
      int i = index_of(v, h);
      // The search wraps and passes over further labels. If no control can take the focus, the key
      // still counts as used.
      for (int j = 1; j < n; ++j) {
        HWND next = v[(i + j) % n];
        if (usable(next) && !(dlg_code(next) & DLGC_STATIC)) {
          set_focus_to(dlg, next, true);
          return true;
        }
      }
      return true;
    }
    // Push buttons send their command without taking the focus; other buttons get the focus and a
    // space press, so that they change their own check state.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      command(dlg, static_cast<WORD>(GetDlgCtrlID(h)), h);
    } else {
      set_focus_to(dlg, h, false);
      press(h);
    }
    return true;
  }
  return false;
}

}  // namespace

BOOL dialog_message(HWND dlg, MSG* m) {
  if (!m || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  HWND ctl = m->hwnd;
  switch (m->message) {
    case WM_KEYDOWN: {
      UINT code = dlg_code(ctl, m);
      if (code & DLGC_WANTMESSAGE) break;
      bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (m->wParam) {
        case VK_TAB:
          // This break leaves only the inner switch; the one after it leaves the outer, and the
          // key is dispatched to the control that asked for it.
          if (code & DLGC_WANTTAB) break;
          SendMessage(dlg, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          HWND from = item_of(dlg, GetFocus());
          HWND to = GetNextDlgGroupItem(dlg, from, m->wParam == VK_LEFT || m->wParam == VK_UP);
          if (to && to != from) {
            set_focus_to(dlg, to, true);
            // In a radio group the selection follows the focus, so the button reached is pressed
            // as well.
            if (dlg_code(to) & DLGC_RADIOBUTTON) press(to);
          }
          return TRUE;
        }
        case VK_RETURN: case VK_EXECUTE:
          press_id(dlg, enter_id(dlg));
          return TRUE;
        case VK_ESCAPE: case VK_CANCEL:
          press_id(dlg, IDCANCEL);
          return TRUE;
        default: break;
      }
      break;
    }
    case WM_CHAR: {
      UINT code = dlg_code(ctl, m);
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      // Tab and Enter characters belong to the keys handled above.
      if (m->wParam == '\t' || m->wParam == '\r' || m->wParam == 27) return TRUE;
      if (activate_mnemonic(dlg, GetFocus(), static_cast<int>(m->wParam))) return TRUE;
      break;
    }
    // Unlike WM_CHAR, this does not ask the control first, so Alt with a letter works even from a
    // control that wants characters.
    case WM_SYSCHAR:
      if (activate_mnemonic(dlg, GetFocus(), static_cast<int>(m->wParam))) return TRUE;
      break;
    default: break;
  }
  // Translating here is what makes the WM_CHAR and WM_SYSCHAR that the cases above wait for. TRUE
  // tells the caller not to dispatch the message again.
  TranslateMessage(m);
  DispatchMessage(m);
  return TRUE;
}

}  // namespace tarn::user::dlg

using namespace tarn::user::dlg;

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
  if (!msg || !IsWindow(dlg)) return FALSE;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  // The hooks are called here and not in dialog_message, because modal_loop calls them itself
  // before it goes there.
  if (CallMsgFilter(msg, MSGF_DIALOGBOX)) return TRUE;
  return dialog_message(dlg, msg);
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> v = children(dlg);
  int n = static_cast<int>(v.size());
  if (!n) return 0;
  // Without a current control the start is placed so that the first step lands on an end of the
  // list: backwards from 0 to the last child, forwards from n - 1 to child 0.
  int start = ctl ? index_of(v, item_of(dlg, ctl)) : (previous ? 0 : n - 1);
  if (start < 0) start = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with n = 5, one step back from 0 gives -1, then 4.
    HWND h = v[((previous ? start - k : start + k) % n + n) % n];
    if ((style_of(h) & WS_TABSTOP) && usable(h)) return h;
  }
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> v = children(dlg);
  int i = index_of(v, item_of(dlg, ctl));
  if (i < 0) return v.empty() ? 0 : v[0];
  int n = static_cast<int>(v.size());
  // The group runs from its WS_GROUP control up to the next one.
  int first = i;
  while (first > 0 && !(style_of(v[first]) & WS_GROUP)) --first;
  int last = i;
  while (last + 1 < n && !(style_of(v[last + 1]) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int k = 1; k < size; ++k) {
    // Offsets wrap inside the group. For a group at 2 to 5 with the current item at 2, one step
    // back gives offset 3, the child at 5.
    int off = ((i - first + (previous ? -k : k)) % size + size) % size;
    HWND h = v[first + off];
    if (usable(h)) return h;
  }
  return v[i];
}
