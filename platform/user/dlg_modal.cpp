// Modal dialogs: the owner is disabled, a nested loop gives each message to
// the message-filter hook and then to IsDialogMessage, until EndDialog.
#include "platform/user/dlg_internal.h"
#include "platform/user/user_internal.h"

namespace tarn::user::dlg {

namespace {

HWND top_level(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

bool dialog_ended(HWND dlg) {
  DialogState* s = state(dlg);
  return !s || s->ended;
}

}  // namespace

bool modal_loop(HWND dlg, HWND owner, int filter_code, bool send_idle, bool (*done)(HWND)) {
  bool idle_sent = false;
  while (IsWindow(dlg) && !done(dlg)) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (send_idle && !idle_sent && owner) {
        idle_sent = true;
        SendMessage(owner, WM_ENTERIDLE, filter_code, dlg);
        continue;
      }
      idle_sent = false;
      // Nothing can come (tests without input): the loop gives up.
      if (!wait_for_message() && !anything_waiting()) return false;
      continue;
    }
    idle_sent = false;
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    if (CallMsgFilter(&m, filter_code)) continue;
    if (!dialog_message(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  return true;
}

int run_dialog(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init, int filter_code,
               int abandoned) {
  owner = top_level(owner);
  HWND dlg = create_from_template(inst, t, owner, proc, init, true);
  if (!dlg) return -1;
  bool disabled = false;
  DialogState* s = state(dlg);
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    disabled = true;
    if (s) s->disabled_owner = owner;
  }
  HWND old_sysmodal = 0;
  bool sysmodal = (t.style & DS_SYSMODAL) != 0;
  if (s && !s->ended) {
    if (sysmodal) old_sysmodal = SetSysModalWindow(dlg);
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
    if (!modal_loop(dlg, owner, filter_code, !(t.style & DS_NOIDLEMSG), dialog_ended)) {
      if ((s = state(dlg)) && !s->ended) {
        s->ended = true;
        s->result = abandoned;
      }
    }
    if (sysmodal) SetSysModalWindow(old_sysmodal);
  }
  s = state(dlg);
  int result = s ? s->result : abandoned;
  if (disabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  // The owner becomes active again before the dialog goes, so that the
  // activation does not wander to another window.
  if (IsWindow(owner) && GetActiveWindow() == dlg) SetActiveWindow(owner);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

}  // namespace tarn::user::dlg

using namespace tarn::user::dlg;

void EndDialog(HWND dlg, int result) {
  DialogState* s = state(dlg);
  if (!s) return;
  s->ended = true;
  s->result = result;
  if (s->modal) {
    if (s->disabled_owner && IsWindow(s->disabled_owner)) EnableWindow(s->disabled_owner, TRUE);
    if (IsWindowVisible(dlg)) ShowWindow(dlg, SW_HIDE);
    // Wakes the loop should it be waiting.
    PostMessage(dlg, WM_NULL, 0, 0);
  }
}
