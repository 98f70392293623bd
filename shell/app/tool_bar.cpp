#include "shell/app/tool_bar.h"

#include "designer/designer.h"
#include "model/run_state.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/define_toolbar.h"
#include "shell/app/frame_state.h"
#include "shell/app/frame_status.h"
#include "shell/app/menu_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/app/tool_bar_fill.h"
#include "shell/app/toolbar_config.h"
#include "shell/display/display_resources.h"
#include "shell/loop/dialogs.h"
#include "shell/views/view_state.h"
#include "windows/button_bar.h"

namespace {

constexpr UINT kCmdUserMode = 525;
constexpr UINT kHelpPrompt = 5050;
constexpr UINT kStatusTextBase = 4000;

HWND frame_bar() {
  HWND frame = hwndOutlineFrame;
  if (!frame || frame == HWND(-1)) return 0;
  return GetDlgItem(frame, kOedToolBarId);
}

bool is_sister_tool(UINT id) { return id == 841 || id == 842 || id == 869; }
// 918 lies between the two ranges and is not an arranging command, so it is answered from the
// menu.
bool is_arranging(UINT id) { return (id >= 910 && id <= 917) || (id >= 919 && id <= 921); }
bool is_edit_command(UINT id) { return id == 503 || id == 505 || id == 506 || id == 516 || id == 524; }

}  // namespace

BOOL OedToolBarCreate(HWND parent, int controlId) {
  HWND bar = CreateWindow("Tarn:OutlToolBar", "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                          static_cast<HMENU>(controlId), maiInstance, nullptr);
  if (!bar) return FALSE;
  // hwndOutlineFrame must already be set when the frame's own bar is created; under another parent
  // the bar stays empty.
  if (parent == hwndOutlineFrame) OedToolBarFillOutline(bar, oedToolGroupList);
  return TRUE;
}

void OedToolBarRefresh(WORD flags) {
  HWND bar = frame_bar();
  if (!bar || loadingApplication) return;
  if (!IsWindowVisible(bar) && !(flags & 0x10)) return;
  // BBN_QUERYSTATE during the repaint reads the menu without updating it, so a stale menu would
  // paint stale buttons.
  if (flags & 2) OedUpdateMenuState(2);
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
}

BOOL OedToolBarCommandEnabled(UINT command, BOOL forClick) {
  if (is_sister_tool(command)) return TRUE;
  if (is_arranging(command))
    return (forClick || !loadingApplication) && !RunState.running && FedCanAlign(910);
  if (is_edit_command(command)) return !RunState.running;
  if (forClick) OedUpdateMenuState(2);
  HWND frame = hwndOutlineFrame;
  HMENU menu = frame && frame != HWND(-1) ? GetMenu(frame) : 0;
  if (!menu) return FALSE;
  // A command the menu does not hold answers as grayed.
  return (GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

BOOL OedToolBarNotify(HWND frame, HWND bar, WORD code) {
  UINT command = static_cast<UINT>(SendMessage(bar, BBM_GETCURRENTID, 0, 0));
  switch (code) {
    // Command 514, for example, shows string 4514.
    case BBN_PRESSED: OedSetStatusTextId(command + kStatusTextBase); return TRUE;
    case BBN_COMMAND:
      // OedToolBarCommandEnabled answers edit commands from the run state alone, so the menu state
      // is updated here before the command is sent.
      if (is_edit_command(command)) OedUpdateMenuState(1);
      if (OedToolBarCommandEnabled(command, TRUE))
        SendMessage(frame, WM_COMMAND, command, 0);
      else
        MessageBeep(0);
      return TRUE;
    case BBN_CANCELLED: OedSetStatusTextId(kHelpPrompt); return TRUE;
    case BBN_QUERYSTATE:
      SendMessage(bar, BBM_ENABLE, command, OedToolBarCommandEnabled(command, FALSE) ? 1 : 0);
      if (command == kCmdUserMode) {
        HMENU menu = GetMenu(frame);
        // GetMenuState returns -1 for a command the menu lacks; that value has the MF_CHECKED bit
        // set too, hence the second test.
        BOOL checked = menu && (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) &&
                       GetMenuState(menu, command, MF_BYCOMMAND) != UINT(-1);
        SendMessage(bar, BBM_LATCH, command, checked ? 1 : 0);
      }
      return TRUE;
    case BBN_BEFOREPAINT:
      SendMessage(bar, WM_SETFONT, reinterpret_cast<WPARAM>(maiDisplay.hfontList), FALSE);
      return TRUE;
    case BBN_DBLCLKOUTSIDE: OedDefineToolbar(); return TRUE;
    case BBN_DISABLEDPRESS:
      OedSetStatusTextId(command + kStatusTextBase);
      statusIsTransient = TRUE;
      return TRUE;
    default: return FALSE;
  }
}

void OedDefineToolbar() {
  MaiRunModalDialog(MAKEINTRESOURCE(kDefineToolbarDialog), hwndOutlineFrame, OedDefineToolbarDlgProc);
}
