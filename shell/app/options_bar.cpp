#include "shell/app/options_bar.h"

#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "shell/app/menu_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"

namespace {

constexpr UINT kOptionsBarText = 2908;
constexpr int kViewPopup = 2;
constexpr int kItemPos = 2;

}  // namespace

void OedSyncOptionsBarItem(WORD settingsFlags) {
  HWND frame = hwndOutlineFrame;
  HMENU bar = frame && frame != HWND(-1) ? GetMenu(frame) : 0;
  if (!bar) return;
  bool present = GetMenuState(bar, kOedOptionsBarCommand, MF_BYCOMMAND) != UINT(-1);
  if (!present && (settingsFlags & kOptDockedBar)) {
    HMENU view = GetSubMenu(bar, OedMenuPos(kViewPopup));
    if (!view) return;
    char text[41] = "";
    LoadString(maiInstance, kOptionsBarText, text, sizeof text);
    InsertMenu(view, kItemPos, MF_BYPOSITION | MF_STRING, kOedOptionsBarCommand, text);
  } else if (present && (settingsFlags & kOptFloatingBox)) {
    DeleteMenu(bar, kOedOptionsBarCommand, MF_BYCOMMAND);
  }
}
