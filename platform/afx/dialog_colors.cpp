// Dialog colours: the dialog class's procedure is wrapped once, so that
// every dialog of the program answers WM_CTLCOLOR for itself, its static
// controls, buttons and message boxes with the chosen colours, unless its
// own dialog procedure chose a brush.
#include "platform/afx/afx.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs.h"

namespace {

struct DialogColors {
  bool set = false;
  COLORREF background = RGB(192, 192, 192);
  COLORREF text = RGB(0, 0, 0);
  HBRUSH brush = 0;
};

DialogColors colors;
WNDPROC dialogClassProc = nullptr;  // the procedure the dialog class had
bool vbxEnabled = false;

bool TakesDialogColors(WORD type) {
  return type == CTLCOLOR_DLG || type == CTLCOLOR_STATIC || type == CTLCOLOR_BTN || type == CTLCOLOR_MSGBOX;
}

LRESULT DialogColorProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = CallWindowProc(dialogClassProc ? dialogClassProc : DefDlgProc, dlg, msg, wp, lp);
  if (msg != WM_CTLCOLOR || !colors.set || !colors.brush) return r;
  if (!TakesDialogColors(HIWORD(static_cast<DWORD>(lp)))) return r;
  // The window manager's default brush means the dialog procedure left the
  // colours alone (asked without a device context, so nothing is set).
  if (r != DefWindowProc(dlg, WM_CTLCOLOR, 0, lp)) return r;
  HDC dc = static_cast<HDC>(wp);
  SetTextColor(dc, colors.text);
  SetBkColor(dc, colors.background);
  return colors.brush;
}

// Wraps the dialog class's procedure unless it is wrapped already (the
// window manager may have registered the class anew since).
void WrapDialogClass(HINSTANCE instance) {
  HWND probe = CreateWindow(MAKEINTRESOURCE(DIALOG_CLASS_ATOM), "", WS_POPUP, 0, 0, 0, 0, 0, 0, instance, nullptr);
  if (!probe) return;
  WNDPROC current = GetClassProc(probe);
  if (current != DialogColorProc) dialogClassProc = SetClassProc(probe, DialogColorProc);
  DestroyWindow(probe);
}

}  // namespace

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) {
  if (colors.brush) DeleteObject(colors.brush);
  colors.brush = CreateSolidBrush(background);
  colors.background = background;
  colors.text = text;
  colors.set = true;
  WrapDialogClass(m_hInstance);
}

void CWinApp::EnableVBX() { vbxEnabled = true; }

BOOL AfxVbxEnabled() { return vbxEnabled ? TRUE : FALSE; }

namespace tarn::afx {

bool DialogColorsSet() { return colors.set; }
COLORREF DialogBkColor() { return colors.background; }
COLORREF DialogTextColor() { return colors.text; }

void ResetForTests() {
  if (colors.brush) DeleteObject(colors.brush);
  colors = DialogColors{};
  vbxEnabled = false;
}

}  // namespace tarn::afx
