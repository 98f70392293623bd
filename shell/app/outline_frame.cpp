#include "shell/app/outline_frame.h"

#include "designer/designer.h"
#include "engine/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/edit_menu_text.h"
#include "shell/app/file_open.h"
#include "shell/app/make_executable.h"
#include "shell/app/startup_state.h"
#include "shell/edc/edc.h"
#include "shell/find/find.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/help_word.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/outline_commands.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/views/view_state.h"

HWND hwndOutlineFrame = 0;
HWND& hwndMdiClient = hwndMDIClient;
HWND hwndDialogMenu = 0;
HWND hwndPopupHandler = 0;
char oedCurrentFileName[128];
WORD oedAnimationInterval = 0;
WORD oedRepaintModes[2] = {0, 0};

namespace {

constexpr WORD kPointerTool = 23;

enum : UINT {
  kCmdNew = 514,
  kCmdOpen = 515,
  kCmdSave = 519,
  kCmdSaveAs = 520,
  kCmdExit = 770,
  kCmdAbout = 500,
  kCmdTileHorizontally = 812,
  kCmdTileVertically = 843,
  kCmdCascade = 813,
  kCmdArrangeIcons = 814,
  kCmdFind = 800,
  kCmdChange = 801,
  kCmdRepeatFind = 802,
  kCmdStatistics = 528,
  kCmdMakeExecutable = 589,
  kCmdMakeRuntime = 588,
};

BOOL CreateMdiClient(HWND frame) {
  CLIENTCREATESTRUCT ccs{};
  HMENU menu = GetMenu(frame);
  ccs.hWindowMenu = menu ? GetSubMenu(menu, kOedWindowMenuPos) : 0;
  ccs.idFirstChild = kOedFirstMdiChildId;
  hwndMdiClient = CreateWindow("mdiclient", "",
                               WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0,
                               0, 0, 0, frame, kOedMdiClientId, maiInstance, &ccs);
  if (!hwndMdiClient) return FALSE;
  ShowWindow(hwndMdiClient, SW_SHOW);
  return TRUE;
}

void PlaceMdiClient(HWND frame) {
  if (!hwndMdiClient) return;
  RECT r;
  GetClientRect(frame, &r);
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  InflateRect(&r, bx, by);
  SetWindowPos(hwndMdiClient, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

}  // namespace

LRESULT OedFrameCommand(HWND hwnd, UINT id, LPARAM lParam) {
  switch (id) {
    case kCmdNew:
      OedNewApplication(FALSE);
      OedForgetUndo();
      return 1;
    case kCmdOpen:
      OedFileOpen(nullptr, FALSE, FALSE);
      OedForgetUndo();
      return 1;
    case kCmdSave: OedSaveApplication(FALSE); return 1;
    case kCmdSaveAs: OedSaveApplication(TRUE); return 1;
    case kCmdExit: SendMessage(hwnd, WM_CLOSE, 0, 0); return 1;
    case kCmdAbout: MaiRunModalDialog(MAKEINTRESOURCE(kAboutDialog), hwnd, EDCDLGFNABOUT); return 1;
    case kCmdFind: EdcShowFindDialog(hwnd, OEDDLGFNSEARCH); return 1;
    case kCmdChange: EdcShowChangeDialog(hwnd, OEDDLGFNREPLACE); return 1;
    case kCmdRepeatFind: EdcRepeatFind(hwnd); return 1;
    case kCmdStatistics: MaiRunModalDialog(MAKEINTRESOURCE(kStatsDialog), hwnd, EDCDLGFNSTATS); return 1;
    case kCmdTileHorizontally: SendMessage(hwndMdiClient, WM_MDITILE, MDITILE_HORIZONTAL, 0); return 1;
    case kCmdTileVertically: SendMessage(hwndMdiClient, WM_MDITILE, MDITILE_VERTICAL, 0); return 1;
    case kCmdCascade: SendMessage(hwndMdiClient, WM_MDICASCADE, 0, 0); return 1;
    case kCmdArrangeIcons: SendMessage(hwndMdiClient, WM_MDIICONARRANGE, 0, 0); return 1;
    case kCmdMakeExecutable: OedMakeExecutable(TRUE); return 1;
    case kCmdMakeRuntime: OedMakeExecutable(FALSE); return 1;
    default: return OedOutlineCommand(hwnd, id, lParam);
  }
}

LRESULT OEDFRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT clip = 0;
  if (OedClipboardOwnerMessage(hwnd, message, wParam, lParam, &clip)) return clip;
  switch (message) {
    case WM_NCCREATE:
      hwndOutlineFrame = hwnd;
      FedSetCurrentTool(kPointerTool, 0, FALSE);
      cfOutline = maiOutlineClipFormat;
      OedResetEditState();
      temporaryPositioning = FALSE;
      oedEditItemWhole = OedEditItemWhole;
      if (!CreateMdiClient(hwnd)) return 0;
      break;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) PlaceMdiClient(hwnd);
      return 0;
    case WM_COMMAND:
      if (OedFrameCommand(hwnd, wParam, lParam)) return 0;
      break;
    case WM_INITMENUPOPUP:
      if (GetMenuItemID(reinterpret_cast<HMENU>(wParam), 0) == kEditMenuFirstId) {
        HMENU popup = reinterpret_cast<HMENU>(wParam);
        OedSetEditMenuLabels(popup);
        OedSetEditMenuText(popup, kEditMenuFirstId, OedUndoLabelId(hwnd));
        OedEditMenuEnable(hwnd, popup);
      }
      break;
    case kMaiHelpMessage:
      OedHelpOnCurrentWord();
      return 0;
    case WM_CLOSE:
      if (!OedQuerySave(2006)) return 0;
      // The frame's own end: everything it owns goes with it, and so does
      // the program.
      hwndOutlineFrame = HWND(-1);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      OedForgetUndo();
      hwndMdiClient = 0;
      hwndOutlineFrame = 0;
      PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefFrameProc(hwnd, hwndMdiClient, message, wParam, lParam);
}

LRESULT OEDDIALOGMENUWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT OEDPOPUPHANDLERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}
