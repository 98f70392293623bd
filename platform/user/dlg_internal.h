// What the dialog modules share: the state DefDlgProc keeps per dialog.
#pragma once

#include "platform/user/controls.h"
#include "platform/user/dialogs.h"

namespace tarn::user::dlg {

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;        // the template's font, or 0 for the system font
  bool own_font = false;  // made from the template, deleted with the dialog
  int base_x = 0, base_y = 0;  // dialog base units of the font
  HWND focus = 0;        // the control to give the focus back to
  WORD def_id = 0;       // the default push button's id, 0 for none
  bool modal = false;
  HWND disabled_owner = 0;  // the owner the modal loop disabled
  bool ended = false;
  int result = 0;
};

DialogState* state(HWND dlg);
DialogState* make_state(HWND dlg);

// Focus to a control of the dialog, with the default push button following
// the focus and an edit's text selected.
void set_focus_to(HWND dlg, HWND ctl, bool select_text);
// The button Enter presses: the focused push button, else the default one.
WORD enter_id(HWND dlg);
// WM_GETDLGCODE of a window (the message it is asked about may be null).
UINT dlg_code(HWND ctl, const MSG* msg = nullptr);
bool is_push_button(HWND ctl);
// IsDialogMessage without the message-filter hook (the modal loop calls the
// hook itself).
BOOL dialog_message(HWND dlg, MSG* msg);

// The template's menu, 0 for none.
HMENU load_dialog_menu(HINSTANCE inst, const DialogTemplate& t);
void destroy_dialog_menu(HMENU menu);
// Creates a dialog from a read template; 0 when a window cannot be made.
HWND create_from_template(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init,
                          bool modal);
// Makes a modal dialog, disables its owner and runs the dialog's loop until
// EndDialog; answers its result, -1 when it could not be made.
// `filter_code` goes to the message-filter hook; `abandoned` is the answer
// when the loop ends without EndDialog (WM_QUIT, or no input can come).
int run_dialog(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init,
               int filter_code = MSGF_DIALOGBOX, int abandoned = IDCANCEL);
// The message loop of a modal window: runs until `done` answers true;
// false when a WM_QUIT came or nothing can come any more.
bool modal_loop(HWND dlg, HWND owner, int filter_code, bool send_idle, bool (*done)(HWND));

}  // namespace tarn::user::dlg
