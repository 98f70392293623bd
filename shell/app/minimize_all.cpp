#include "shell/app/minimize_all.h"

#include <vector>

#include "model/run_state.h"
#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/app/tool_windows.h"
#include "windows/window_identity.h"

BOOL minimizedAll = FALSE;

namespace {

constexpr UINT kMinimizeAllText = 2918;

// The list is completed before any window is shown or hidden, so the walk does not depend on what
// ShowWindow does to the window order.
std::vector<HWND> own_top_level_windows() {
  std::vector<HWND> found;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != hwndOutlineFrame && WndIsOwnWindow(w) && WndIsTopLevelItem(w)) found.push_back(w);
  return found;
}

}  // namespace

void OedAddMinimizeAllItem(HWND frame) {
  HMENU menu = GetSystemMenu(frame, FALSE);
  if (!menu) return;
  char text[64] = "";
  LoadString(maiInstance, kMinimizeAllText, text, sizeof text);
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetMenuItemID(menu, i) == SC_MINIMIZE) {
      InsertMenu(menu, i + 1, MF_BYPOSITION | MF_STRING, kOedMinimizeAllCommand, text);
      return;
    }
  }
  AppendMenu(menu, MF_STRING, kOedMinimizeAllCommand, text);
}

BOOL OedCaptionButtonShown() {
  return !RunState.running && !minimizedAll && !(hwndTabOrderBox && IsWindow(hwndTabOrderBox));
}

void OedEnableMinimizeAll(HMENU systemMenu) {
  EnableMenuItem(systemMenu, kOedMinimizeAllCommand,
                 MF_BYCOMMAND | (OedCaptionButtonShown() ? MF_ENABLED : MF_GRAYED));
}

void OedShowToolWindows(BOOL show) {
  std::vector<HWND> windows = own_top_level_windows();
  for (HWND tool : {hwndToolBox, hwndClassEditor})
    if (tool && IsWindow(tool)) windows.push_back(tool);
  for (HWND w : windows) ShowWindow(w, show ? SW_SHOWNA : SW_HIDE);
}

void OedMinimizeAll() {
  OedShowToolWindows(FALSE);
  HWND frame = hwndOutlineFrame;
  // A frame that is already an icon gets no second minimize, but the flag is still set.
  if (frame && frame != HWND(-1) && !IsIconic(frame)) SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  minimizedAll = TRUE;
}

BOOL OedFrameSysCommand(HWND, WPARAM command) {
  if (command == kOedMinimizeAllCommand) {
    OedMinimizeAll();
    return TRUE;
  }
  // The system uses the low four bits of the command itself, so they are masked off. The own
  // command, 847, is compared unmasked above because the mask would turn it into 832.
  UINT kind = command & 0xFFF0;
  if ((kind == SC_MAXIMIZE || kind == SC_RESTORE) && minimizedAll) {
    OedShowToolWindows(TRUE);
    minimizedAll = FALSE;
  }
  // FALSE lets the frame's normal handling go on, so the restore or maximise itself still happens.
  return FALSE;
}
