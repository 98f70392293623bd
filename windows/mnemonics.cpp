/*
 * Turns a typed character into a move to, or a press of, the control whose label carries it as a
 * mnemonic. FrmIsDialogMessage is the entry: it hands other messages to the platform, asks
 * FrmFindMnemonicOwner which form or tool bar answers, and tries drawn labels through
 * FrmDrawnMnemonicKey before IsDialogMessage. The armed and arrived flags last for one message: a
 * tool-bar button reports through FrmSetMnemonicArrival, and the focus then goes back to where it
 * was.
 */
#include "windows/mnemonics.h"

#include <cstring>

#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "windows/containers.h"
#include "windows/drawn_objects.h"
#include "windows/window_identity.h"

HWND wndMnemonicButton = 0;

namespace {

constexpr WORD kForm = 1, kMdiWindow = 19, kDialog = 66, kToolBar = 270, kAccFrame = 403, kTable = 2;
constexpr int kToolBarId = 32754;
constexpr int kMnemonicTextChars = 200;
constexpr LRESULT kWantsChars = DLGC_WANTCHARS | DLGC_WANTMESSAGE;

bool armed = false;
bool arrived = false;

char Upper(char c) {
  char s[2] = {c, 0};
  AnsiUpper(s);
  return s[0];
}

bool Inside(HWND outer, HWND w) { return w && (w == outer || IsChild(outer, w)); }

bool AltDown() { return GetKeyState(VK_MENU) < 0; }

bool UsableKey(const MSG* msg) {
  if (msg->message == WM_CHAR) return true;
  // Windows also produces WM_SYSCHAR for plain keys when no window has the focus, so in that case
  // the Alt key itself is checked.
  return msg->message == WM_SYSCHAR && (GetFocus() || AltDown());
}

bool WantsChars(HWND w) { return (SendMessage(w, WM_GETDLGCODE, 0, 0) & kWantsChars) != 0; }

bool TextHasMnemonic(LPCSTR text, char upper) {
  for (const char* p = std::strchr(text, '&'); p && p[1]; p = std::strchr(p + 1, '&'))
    if (Upper(p[1]) == upper) return true;
  return false;
}

HWND ToolBarOf(HWND w) {
  HWND bar = GetDlgItem(w, kToolBarId);
  return bar && WndGetItemType(bar) == kToolBar ? bar : 0;
}

}  // namespace

void FrmSetMnemonicArrival() {
  // A report outside a tool bar's mnemonic is ignored, so it cannot affect a later message.
  if (armed) arrived = true;
}

BOOL FrmMnemonicMoveRunning() { return armed; }

BOOL FrmHasMnemonic(HWND window, char character) {
  if (!window) return FALSE;
  if (FrmHasDrawnMnemonic(window, character)) return TRUE;
  char upper = Upper(character);
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
    // The window text of such a control is its typed content, not a label, so an '&' in it is no
    // mnemonic.
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) continue;
    char text[kMnemonicTextChars + 1] = {};
    GetWindowText(c, text, sizeof text);
    if (TextHasMnemonic(text, upper)) return TRUE;
  }
  return FALSE;
}

HWND FrmFindMnemonicOwner(HWND form, HWND at, char character) {
  if (!form || !at || character == ' ') return 0;
  if (!Inside(form, at)) {
    // One case outside the form is accepted: the form is a tool bar and the message comes from the
    // table that shares its parent.
    HWND parent = WndGetItemType(form) == kToolBar ? GetParent(form) : 0;
    HWND client = parent ? WndGetClientChild(parent) : 0;
    if (!client || WndGetItemType(client) != kTable || !Inside(client, at)) return 0;
  }
  HWND candidate = 0, accBar = 0, mdiBar = 0;
  for (HWND w = at; w; w = GetParent(w)) {
    WORD type = WndGetItemType(w);
    if (type == kForm || type == kDialog) {
      // Overwritten on the way up, so the outermost form or dialog of the chain is kept.
      candidate = w;
    } else if (type == kMdiWindow) {
      mdiBar = ToolBarOf(w);
      // Nothing suitable lies below the MDI window, as when the key went to its own tool bar, so
      // the active child stands in.
      if (!candidate && !accBar) {
        HWND examined = WndGetActiveMdiChild(w);
        if (examined && WndGetItemType(examined) == kAccFrame) {
          accBar = ToolBarOf(examined);
          examined = WndGetClientChild(examined);
        }
        candidate = examined && WndGetItemType(examined) == kForm ? examined : 0;
      }
    } else if (type == kAccFrame) {
      accBar = ToolBarOf(w);
      if (!candidate) {
        HWND client = WndGetClientChild(w);
        if (client && WndGetItemType(client) == kForm) candidate = client;
      }
    }
    if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) break;
  }
  // Without a tool bar there is no choice to make, and FrmIsDialogMessage takes its plain path.
  if (!accBar && !mdiBar) return 0;
  // The order decides between equal mnemonics: one in the form hides the same letter in a tool
  // bar.
  for (HWND owner : {candidate, accBar, mdiBar})
    if (owner && IsWindowEnabled(owner) && IsWindowVisible(owner) && FrmHasMnemonic(owner, character)) return owner;
  return 0;
}

namespace {

struct LabelSearch {
  char upper;
  HWND at;        // the message's window
  HWND kept;      // the label target kept
  bool matched;
  bool ended;
  HWND form;
};

BOOL LabelStep(HWND, FrmDrawnRecord* rec, const RECT*, LPARAM param) {
  auto* s = reinterpret_cast<LabelSearch*>(param);
  if (rec->Type() != 12 || !(rec->Style() & FRM_DRAWN_VISIBLE) || (rec->Style() & FRM_DRAWN_DISABLED)) return TRUE;
  const char* amp = std::strchr(rec->Text(), '&');
  if (!amp || !amp[1] || Upper(amp[1]) != s->upper) return TRUE;
  s->matched = true;
  HWND target = rec->Label();
  if (!target || !IsWindow(target)) target = GetWindow(s->form, GW_CHILD);
  // Each match replaces the one before. With two labels for the same letter and the focus in the
  // first one's field, the walk goes on and keeps the second label's field.
  s->kept = target;
  // The walk ends at the first match whose target lies after the focus.
  for (HWND w = target; w; w = GetWindow(w, GW_HWNDNEXT))
    if (Inside(w, s->at)) return TRUE;
  return FALSE;
}

}  // namespace

BOOL FrmDrawnMnemonicKey(HWND form, MSG* msg) {
  if (!form || !msg || !WndIsOwnWindow(form) || msg->hwnd == form || !Inside(form, msg->hwnd)) return FALSE;
  if (!UsableKey(msg) || msg->wParam == ' ') return FALSE;
  if (msg->message == WM_CHAR && WantsChars(msg->hwnd)) return FALSE;
  LabelSearch s{Upper(static_cast<char>(msg->wParam)), msg->hwnd, 0, false, false, form};
  FrmEnumDrawnObjects(form, LabelStep, reinterpret_cast<LPARAM>(&s), FALSE);
  if (!s.matched) return FALSE;
  HWND control = 0;
  // GetNextDlgTabItem looks after the window it is given, so it gets the sibling before the
  // target; the target itself can then be the answer, or the next tab stop if it is none.
  HWND before = s.kept && IsWindow(s.kept) ? GetWindow(s.kept, GW_HWNDPREV) : 0;
  if (before) {
    control = GetNextDlgTabItem(form, before, FALSE);
  } else {
    control = GetWindow(form, GW_CHILD);
    if (control && IsWindowVisible(control) && IsWindowEnabled(control) &&
        !(GetWindowLong(control, GWL_STYLE) & WS_TABSTOP))
      control = GetNextDlgTabItem(form, control, FALSE);
  }
  if (!control) return FALSE;
  if (CallMsgFilter(msg, 0)) return TRUE;
  LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
  if (!(code & DLGC_BUTTON)) {
    if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFE));
    SetFocus(control);
  } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    // Setting and clearing the state shows the press. The form then gets the command as from a
    // click, with BN_CLICKED (0) in the high word, and the focus does not move.
    SendMessage(control, BM_SETSTATE, 1, 0);
    SendMessage(control, BM_SETSTATE, 0, 0);
    SendMessage(form, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, 0));
  } else {
    // Set only around the SetFocus call, so code that runs inside that call can read it.
    wndMnemonicButton = control;
    SetFocus(msg->hwnd);
    wndMnemonicButton = 0;
    SendMessage(control, BM_SETCHECK, 1, 0);
  }
  return TRUE;
}

BOOL FrmIsDialogMessage(HWND form, MSG* msg) {
  if (!form || !msg || !WndIsOwnWindow(form)) return FALSE;
  if (msg->message != WM_CHAR && msg->message != WM_SYSCHAR) return IsDialogMessage(form, msg);
  if (msg->message == WM_SYSCHAR && !GetFocus() && !AltDown()) return FALSE;
  // Plain characters must reach an edit field as text. WM_SYSCHAR is not tested here, so Alt with
  // a letter still works from such a field.
  if (msg->message == WM_CHAR && msg->hwnd && WantsChars(msg->hwnd)) return FALSE;
  HWND owner = msg->hwnd ? FrmFindMnemonicOwner(form, msg->hwnd, static_cast<char>(msg->wParam)) : 0;
  // A form without tool bars still answers its drawn labels' mnemonics,
  // which the platform's dialog keys do not know.
  if (!owner) return FrmDrawnMnemonicKey(form, msg) || IsDialogMessage(form, msg);
  HWND remembered = 0;
  if (WndGetItemType(owner) == kToolBar) {
    remembered = GetFocus();
    armed = true;
    arrived = false;
  }
  BOOL handled;
  if (!Inside(owner, msg->hwnd)) {
    MSG copy = *msg;
    // FrmDrawnMnemonicKey refuses a message whose window is not below the form it is given, so a
    // copy is addressed to the owner's first child. An owner without children consumes the key.
    copy.hwnd = GetWindow(owner, GW_CHILD);
    handled = !copy.hwnd || FrmDrawnMnemonicKey(owner, &copy) || IsDialogMessage(owner, &copy);
  } else {
    handled = FrmDrawnMnemonicKey(form, msg) || IsDialogMessage(form, msg);
  }
  // The focus returns only if a button reported during the move and the remembered window still
  // exists.
  if (handled && armed && arrived && remembered && IsWindow(remembered)) SetFocus(remembered);
  armed = false;
  arrived = false;
  return handled;
}
