// The multiple-document interface with the Windows 3.x calls: the
// "MDIClient" class inside a frame window, its child windows, the frame's
// Window menu and the maximised child's controls in the frame's menu bar.
#pragma once

#include "platform/user/user.h"

struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;  // where the list of children goes (0: none)
  UINT idFirstChild;  // the command id of the first child; the others follow
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

struct MDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  LONG style;
  LPARAM lParam;
};
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

// Client style: children keep the styles they ask for.
#define MDIS_ALLCHILDSTYLES 0x0001

// WM_MDITILE and WM_MDICASCADE flags
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

// Messages to the client (the numbers are in messages.h):
//  WM_MDICREATE      lParam MDICREATESTRUCT*; answers the child
//  WM_MDIDESTROY     wParam the child
//  WM_MDIACTIVATE    wParam the child; a child hears it with wParam TRUE
//                    when it gains the activation, lParam MAKELONG(gaining,
//                    losing)
//  WM_MDIGETACTIVE   answers MAKELONG(active child, TRUE when maximised)
//  WM_MDINEXT        wParam the child (0: the active), lParam 0 next, else
//                    previous
//  WM_MDIMAXIMIZE, WM_MDIRESTORE   wParam the child
//  WM_MDITILE, WM_MDICASCADE       wParam MDITILE_ flags
//  WM_MDIICONARRANGE
//  WM_MDISETMENU     wParam TRUE: only refresh the Window menu; lParam
//                    MAKELONG(frame menu, Window menu), 0 keeps either;
//                    answers the old frame menu

// The client's class name; its procedure may be copied into a class of the
// program's own (GetClassInfo, then RegisterClass under another name).
#define MDICLIENT_CLASS "MDIClient"

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp);
// Ctrl+F4 closes the active child, Ctrl+F6 (and Ctrl+Tab) go to the next,
// with Shift to the previous; TRUE when the key was taken.
BOOL TranslateMDISysAccel(HWND client, MSG* msg);

namespace tarn::user {
// Registers "MDIClient" (once); the window manager's start-up calls it.
void register_mdi_client_class();
}  // namespace tarn::user
