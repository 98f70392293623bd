// The maker's 3-D controls library (module "KCTRL21"), reached by ordinal:
// the colours of its controls and the 3-D frames of controls on etched
// forms. Without the library nothing is drawn and no colour is given.
#pragma once

#include "platform/user/user.h"

// The library's colour query, sent by its controls to their parent.
#define WND_KCTRL_QUERYCOLORS 4032

// The 3-D frame of a field, list box or custom control: WM_NCPAINT draws
// it, a hide or a move or size erases it first; other messages do nothing.
void FedCtl3dFrameMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a combo box and its drop-down list; TRUE when the message
// is answered (0) here.
BOOL WndComboCtl3dFrameMsg(HWND combo, HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Gives a control of the library its text colour and brush.
void WndKctrlSetColors(HWND control, COLORREF text, HBRUSH brush);
