// The Grid settings dialog (64): the form designer's grid size, whether it
// shows and whether objects snap to it, applied at once to the open design
// forms and written for the next start.
#include "designer/designer.h"
#include "model/error_box.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/prefs/dialogs/pref_dialogs.h"
#include "shell/prefs/prefs.h"
#include "windows/windows.h"

namespace {

constexpr int kHelpContext = 64;
constexpr WORD kFormGridVisible = 2;
constexpr WORD kFormGridActive = 4;
constexpr int kMaxGrid = 100;

void Init(HWND dlg) {
  CheckDlgButton(dlg, kGridVisibleCheck, designGridVisible != 0);
  CheckDlgButton(dlg, kGridActiveCheck, designGridActive != 0);
  SetDlgItemInt(dlg, kGridWidthEdit, designGridWidth, FALSE);
  SetDlgItemInt(dlg, kGridHeightEdit, designGridHeight, FALSE);
}

// A size of 1 to 100 from its edit; any other text is refused with its message.
bool ReadSize(HWND dlg, int id, int* size) {
  char text[16] = "";
  GetDlgItemText(dlg, id, text, sizeof text);
  int value = 0;
  bool digits = text[0] != 0;
  for (const char* p = text; *p && digits; ++p) {
    digits = *p >= '0' && *p <= '9';
    if (value <= kMaxGrid) value = value * 10 + (*p - '0');
  }
  if (digits && value >= 1 && value <= kMaxGrid) {
    *size = value;
    return true;
  }
  ErrMessageBox(dlg, kErrBadGridSize, MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dlg, id));
  return false;
}

BOOL Accept(HWND dlg) {
  int width = 0, height = 0;
  if (!ReadSize(dlg, kGridWidthEdit, &width) || !ReadSize(dlg, kGridHeightEdit, &height)) return FALSE;
  if (width != designGridWidth || height != designGridHeight) {
    designGridWidth = static_cast<WORD>(width);
    designGridHeight = static_cast<WORD>(height);
    WndSetDesignGridSize(width, height);
    EdcWriteProfileInt(kPrefGridWidth, width);
    EdcWriteProfileInt(kPrefGridHeight, height);
  }
  WORD visible = IsDlgButtonChecked(dlg, kGridVisibleCheck) ? 1 : 0;
  if (visible != (designGridVisible != 0)) {
    designGridVisible = visible;
    WndSetDesignFormFlags(kFormGridVisible, visible);
    EdcWriteProfileInt(kPrefGridShow, visible);
  }
  WORD active = IsDlgButtonChecked(dlg, kGridActiveCheck) ? 1 : 0;
  if (active != (designGridActive != 0)) {
    EdcWriteProfileInt(kPrefGrid, active);
    designGridActive = active;
    WndSetDesignFormFlags(kFormGridActive, active);
  }
  return TRUE;
}

}  // namespace

BOOL OEDDLGFNGRID(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Init(dialog); return TRUE;
    default: return PrefDialogAnswer(dialog, message, wParam, Accept, kHelpContext);
  }
}
