// The value boxes of multi-byte systems: a small modal dialog that edits
// one attribute value in place of the in-place editors.
#include <string>

#include "editors/attr_menu_popup.h"
#include "editors/attr_services.h"
#include "editors/value_choices.h"
#include "editors/value_editors.h"
#include "model/data_records.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_labels.h"
#include "model/outline.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "windows/window_identity.h"

namespace {

constexpr int kValueBox = 62;
constexpr int kEditId = 6201;
constexpr int kComboId = 6202;

// On a screen 1024 wide, a dialog 300 wide gets x = (1024 - 300) / 2 = 362. The zero sizes are
// ignored because of SWP_NOSIZE.
void Centre(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

void Caption(HWND dialog, const AttrMenuRow& row) {
  // The buffer starts zeroed, so a label that cannot be loaded gives an empty caption.
  char text[101] = {};
  LoadString(tarn::ProgramInstance(), row.label, text, sizeof text);
  SetWindowText(dialog, text);
}

bool Blocked() { return !AttrPopup().editable || AttrEditor().readOnly; }

std::string DisplayText(const AttrMenuRow& row) {
  int len = 0;
  BOOL classDefault = FALSE;
  LPCSTR t = OutlCall(AttrPopup().outline, ItemDisplayText, row.attrItem, AttrRowType(row), static_cast<BOOL>(TRUE),
                      &len, &classDefault);
  // The text is copied by its returned length, and a null result becomes an empty string.
  return std::string(t ? t : "", t ? static_cast<size_t>(len) : 0);
}

HWND ComboEdit(HWND combo) {
  // Returns 0 for a combo without an edit child, so callers must check before sending it messages.
  for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsEditClass(c)) return c;
  return 0;
}

// Runs one box from start to end. The editor state must be filled before the dialog opens, because
// both dialog procedures read the row and the read-only flag from it. It is cleared again once the
// modal call returns.
void Run(AttrMenuRow* row, DLGPROC proc) {
  AttrEditorState& ed = AttrEditor();
  ed = AttrEditorState{};
  ed.row = row;
  ed.readOnly = AttrRowKind(*row) == kAttrKindReadOnly;
  AttrPopupState& s = AttrPopup();
  HITEM item = s.item;
  const AttrShellServices& sv = AttrServices();
  // The mapped item serves only to find the owner window; the value is still edited on the row's
  // own item.
  if (sv.mapClassToSample) item = sv.mapClassToSample(s.outline, item);
  HWND owner = OutlCall(s.outline, ItemWindow, item);
  if (!owner) owner = sv.outlineFrame ? sv.outlineFrame() : 0;
  HLOCAL disabled = sv.disableAppWindows ? sv.disableAppWindows(0, 0, 0) : 0;
  // Passes the row's index, so row must point into AttrMenuTable.
  DialogBoxParam(tarn::ProgramInstance(), MAKEINTRESOURCE(kValueBox), owner, proc,
                 static_cast<LPARAM>(row - AttrMenuTable));
  // The handle from the first call goes back here to undo the disabling, and it is skipped if
  // nothing was returned.
  if (sv.disableAppWindows && disabled) sv.disableAppWindows(0, 1, disabled);
  if (sv.updateOwnWindows) sv.updateOwnWindows();
  ed = AttrEditorState{};
}

}  // namespace

void AttrValueBoxEdit(AttrMenuRow* row) { Run(row, OEDCASCADEDEDITPROC_DB); }
void AttrValueBoxCombo(AttrMenuRow* row) { Run(row, OEDCASCADEDCOMBOPROC_DB); }

BOOL OEDCASCADEDEDITPROC_DB(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  AttrEditorState& ed = AttrEditor();
  switch (message) {
    case WM_INITDIALOG: {
      Centre(dialog);
      // Both boxes share one dialog template that holds an edit and a combo, so each procedure
      // hides the control it does not use.
      ShowWindow(GetDlgItem(dialog, kComboId), SW_HIDE);
      HWND edit = GetDlgItem(dialog, kEditId);
      if (ed.row && ItemTypeIsMultiline(AttrRowType(*ed.row))) {
        RECT r;
        GetWindowRect(edit, &r);
        // Doubles the height for multiline values, for example from 20 to 40 pixels, while width
        // and position stay.
        SetWindowPos(edit, 0, 0, 0, r.right - r.left, 2 * (r.bottom - r.top), SWP_NOMOVE | SWP_NOZORDER);
      }
      if (ed.row) {
        Caption(dialog, *ed.row);
        SetWindowText(edit, DisplayText(*ed.row).c_str());
      }
      // Filling the control is not a user's change, so the flag is cleared and reflects only later
      // edits.
      SendMessage(edit, EM_SETMODIFY, FALSE, 0);
      // Start 0 with end -1 selects the whole text, so typing replaces it.
      SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
      if (Blocked()) {
        SendMessage(edit, EM_SETREADONLY, TRUE, 0);
        return TRUE;
      }
      // A dialog procedure that sets the focus itself must return FALSE from WM_INITDIALOG, or the
      // dialog manager moves it to the default control. The read-only branch above leaves the
      // focus to the manager.
      SetFocus(edit);
      return FALSE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        // The text is stored before the dialog ends, while the control still exists.
        AttrStoreEditText(GetDlgItem(dialog, kEditId));
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

BOOL OEDCASCADEDCOMBOPROC_DB(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  AttrEditorState& ed = AttrEditor();
  HWND combo = GetDlgItem(dialog, kComboId);
  switch (message) {
    case WM_INITDIALOG: {
      Centre(dialog);
      ShowWindow(GetDlgItem(dialog, kEditId), SW_HIDE);
      HWND edit = ComboEdit(combo);
      if (ed.row) {
        Caption(dialog, *ed.row);
        AttrFillCombo(AttrPopup().outline, ed.row->attrItem, AttrRowType(*ed.row), combo, edit);
      }
      // A combo without an edit child has nothing to set read-only, hence the second test.
      if (Blocked() && edit) SendMessage(edit, EM_SETREADONLY, TRUE, 0);
      SetFocus(combo);
      return FALSE;
    }
    // The open list is a window of its own and would stay behind when the dialog moves, so it is
    // closed.
    case WM_MOVE: SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0); break;
    case WM_COMMAND:
      if (wParam == IDOK) {
        AttrStoreComboText(combo);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}
