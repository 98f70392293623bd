// The dialog class and DefDlgProc: the dialog procedure first, then the
// dialog manager's defaults (default button, focus kept across activation,
// WM_NEXTDLGCTL, closing by IDCANCEL).
#include "platform/gdi/gdi.h"
#include "platform/user/dlg_internal.h"
#include "platform/user/user_internal.h"

#include <memory>
#include <unordered_map>

namespace tarn::user::dlg {

namespace {

std::unordered_map<HWND, std::unique_ptr<DialogState>>& states() {
  static std::unordered_map<HWND, std::unique_ptr<DialogState>> m;
  return m;
}

// Messages whose answer is the dialog procedure's own return value rather
// than DWL_MSGRESULT.
bool answers_directly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLOR: case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default: return false;
  }
}

void save_focus(HWND dlg, DialogState& s) {
  HWND f = GetFocus();
  if (f && IsChild(dlg, f)) s.focus = f;
}

// FALSE when the dialog has no control to give the focus to.
bool restore_focus(HWND dlg, DialogState& s) {
  HWND f = s.focus;
  if (!f || !IsWindow(f) || !IsChild(dlg, f)) f = GetNextDlgTabItem(dlg, 0, FALSE);
  if (f) set_focus_to(dlg, f, false);
  return f != 0;
}

// The child that looks like the default button at this moment.
HWND shown_default(HWND dlg) {
  for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (dlg_code(h) & DLGC_DEFPUSHBUTTON) return h;
  return 0;
}

void set_button_look(HWND h, bool is_default) {
  if (!h) return;
  UINT code = dlg_code(h);
  if (is_default && (code & DLGC_UNDEFPUSHBUTTON)) SendMessage(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  if (!is_default && (code & DLGC_DEFPUSHBUTTON)) SendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

void next_control(HWND dlg, WPARAM wp, LPARAM lp) {
  HWND target;
  if (LOWORD(static_cast<DWORD>(lp))) {
    target = static_cast<HWND>(wp);
  } else {
    HWND f = GetFocus();
    if (f && !IsChild(dlg, f)) f = 0;
    target = GetNextDlgTabItem(dlg, f, wp != 0);
  }
  if (target && IsChild(dlg, target)) set_focus_to(dlg, target, true);
}

LRESULT defaults(HWND dlg, DialogState* s, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = static_cast<HDC>(wp);
      HBRUSH b = static_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLOR, dc, MAKELPARAM(dlg, CTLCOLOR_DLG)));
      RECT r;
      GetClientRect(dlg, &r);
      if (b) FillRect(dc, &r, b);
      return 1;
    }
    case WM_SHOWWINDOW:
      if (!wp && s) save_focus(dlg, *s);
      return DefWindowProc(dlg, msg, wp, lp);
    case WM_ACTIVATE:
      // A window of the dialog class made without a template keeps the
      // control that had the focus too, from its first deactivation on.
      if (!s && LOWORD(static_cast<DWORD>(wp)) == WA_INACTIVE) s = make_state(dlg);
      if (!s) return DefWindowProc(dlg, msg, wp, lp);
      if (LOWORD(static_cast<DWORD>(wp)) == WA_INACTIVE) save_focus(dlg, *s);
      else if (!HIWORD(static_cast<DWORD>(lp)) && !restore_focus(dlg, *s)) return DefWindowProc(dlg, msg, wp, lp);
      return 0;
    case WM_SETFOCUS:
      if (s) restore_focus(dlg, *s);
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case WM_NEXTDLGCTL:
      next_control(dlg, wp, lp);
      return 0;
    case DM_GETDEFID:
      if (s && s->def_id) return MAKELONG(s->def_id, DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (s) {
        HWND old = s->def_id ? GetDlgItem(dlg, s->def_id) : 0;
        HWND now = wp ? GetDlgItem(dlg, static_cast<int>(wp)) : 0;
        // The focused push button keeps the default look while it has the focus.
        HWND f = GetFocus();
        bool focus_on_push = f && IsChild(dlg, f) && is_push_button(f);
        if (!focus_on_push) {
          set_button_look(old, false);
          set_button_look(now, true);
        }
        s->def_id = static_cast<WORD>(wp);
      }
      return TRUE;
    case WM_GETFONT:
      return s ? s->font : 0;
    case WM_NCDESTROY: {
      if (s && s->own_font) DeleteObject(s->font);
      states().erase(dlg);
      return DefWindowProc(dlg, msg, wp, lp);
    }
    default: return DefWindowProc(dlg, msg, wp, lp);
  }
}

}  // namespace

DialogState* state(HWND dlg) {
  auto it = states().find(dlg);
  return it == states().end() ? nullptr : it->second.get();
}

DialogState* make_state(HWND dlg) {
  auto& p = states()[dlg];
  p = std::make_unique<DialogState>();
  return p.get();
}

UINT dlg_code(HWND ctl, const MSG* msg) {
  return static_cast<UINT>(SendMessage(ctl, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

bool is_push_button(HWND ctl) { return dlg_code(ctl) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

void set_focus_to(HWND dlg, HWND ctl, bool select_text) {
  DialogState* s = state(dlg);
  UINT code = dlg_code(ctl);
  if (s) {
    HWND shown = shown_default(dlg);
    HWND def = s->def_id ? GetDlgItem(dlg, s->def_id) : 0;
    // A push button with the focus is the default for as long as it has it.
    HWND want = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? ctl : def;
    if (shown != want) {
      set_button_look(shown, false);
      set_button_look(want, true);
    }
  }
  if (select_text && (code & DLGC_HASSETSEL)) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  SetFocus(ctl);
}

WORD enter_id(HWND dlg) {
  HWND f = GetFocus();
  if (f && IsChild(dlg, f) && is_push_button(f)) return static_cast<WORD>(GetDlgCtrlID(f));
  DWORD def = static_cast<DWORD>(SendMessage(dlg, DM_GETDEFID, 0, 0));
  if (HIWORD(def) == DC_HASDEFID) return LOWORD(def);
  return IDOK;
}

}  // namespace tarn::user::dlg

namespace tarn::user {

bool is_dialog(HWND hwnd) { return dlg::state(hwnd) != nullptr; }

void register_dialog_class() {
  if (find_class(MAKEINTRESOURCE(DIALOG_CLASS_ATOM), 0)) return;
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = MAKEINTRESOURCE(DIALOG_CLASS_ATOM);
  register_class(wc, true);
}

}  // namespace tarn::user

using namespace tarn::user::dlg;

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  DialogState* s = state(dlg);
  if (s && s->proc) {
    SetWindowLong(dlg, DWL_MSGRESULT, 0);
    BOOL r = s->proc(dlg, msg, wp, lp);
    if (!IsWindow(dlg)) return 0;
    s = state(dlg);  // the procedure may have ended the dialog's state
    if (r) return answers_directly(msg) ? static_cast<LRESULT>(r) : GetWindowLong(dlg, DWL_MSGRESULT);
  }
  return defaults(dlg, s, msg, wp, lp);
}
