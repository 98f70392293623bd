// The outline frame: the environment's main window, an MDI frame of the
// class "Tarn:OutlFrame" with its MDI client and the slots of its bars,
// which routes the menu commands and closes the program.
#pragma once

#include "platform/kernel/wintypes.h"

// Set at WM_NCCREATE; -1 while the frame is being destroyed; 0 when none.
extern HWND hwndOutlineFrame;
// The client the outline views live in (the views' hwndMDIClient).
extern HWND& hwndMdiClient;
// The current file name shown in the frame's title (128 bytes).
extern char oedCurrentFileName[128];
// The views' repaint-mode pair.
extern WORD oedRepaintModes[2];

constexpr int kOedMdiClientId = 1;
constexpr UINT kOedFirstMdiChildId = 950;
// Position of the &Window popup in the frame menu.
constexpr int kOedWindowMenuPos = 7;

LRESULT OEDFRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The popup handler; the hidden owner of the attribute popups is the
// editing tools' OEDDIALOGMENUWNDPROC.
LRESULT OEDPOPUPHANDLERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND hwndDialogMenu;
extern HWND hwndPopupHandler;
// The command chosen from the last popup menu the popup handler owned.
extern UINT popupCommand;

// The frame's command dispatcher: the File, Run and Window rows here, the
// rest in shell/frame. 1 when handled; 0 to pass on (window-list entries
// go on to the default frame handling).
LRESULT OedFrameCommand(HWND hwnd, UINT id, LPARAM lParam);
