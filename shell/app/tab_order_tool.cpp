#include "shell/app/tab_order_tool.h"

#include "designer/designer.h"
#include "model/data_records.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/window_maps.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "shell/app/options_bar.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/frame_services.h"
#include "windows/containers.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kFormToolBar = 270;
constexpr WORD kTabOrderFlag = 2;
BOOL reopenToolBox = FALSE;

bool live(HWND w) { return w && IsWindow(w); }

}  // namespace

// Climbs from the first marked item through its parents to the nearest live top-level window,
// passing over form tool bars. For an MDI child the result is the window two levels up, beyond the
// MDI client. Returns 0 when nothing fits.
HWND OedTabOrderTarget() {
  for (HITEM item = FirstMarked(); item; item = ItemParent(item)) {
    HWND w = ItemWindow(item);
    if (!live(w) || !WndIsTopLevelItem(w) || WndGetItemType(w) == kFormToolBar) continue;
    if (WndIsMdiChildItem(w) && GetParent(w)) return GetParent(GetParent(w));
    return w;
  }
  return 0;
}

void OedShowTabOrder() {
  HWND active = GetActiveWindow();
  // An active window of the designed application wins over the marked item.
  HWND target = live(active) && WndIsOwnWindow(active) ? active : OedTabOrderTarget();
  if (target && WndIsClientChild(target)) target = GetParent(target);
  if (!target) {
    MessageBeep(0);
    return;
  }
  HWND frame = hwndOutlineFrame && hwndOutlineFrame != HWND(-1) && IsWindow(hwndOutlineFrame) ? hwndOutlineFrame : 0;
  HWND box = FedShowTabOrderDialog(target, target ? target : frame, nullptr);
  // Without a dialog nothing has been changed yet, so the tool box stays open.
  if (!box) return;
  hwndTabOrderBox = box;
  // Must be noted before WM_CLOSE is sent, as the window may be gone afterwards.
  reopenToolBox = live(hwndToolBox);
  if (reopenToolBox) SendMessage(hwndToolBox, WM_CLOSE, 0, 0);
  SetProp(box, "TQ:TabOrderBox", static_cast<HANDLE>(1));
  WndSetGlobalFlags(kTabOrderFlag, TRUE);
  if (frame) SetWindowPos(frame, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

void OedTabOrderEnded(BOOL toolsWereHidden) {
  hwndTabOrderBox = 0;
  BOOL reopen = reopenToolBox && toolsWereHidden;
  reopenToolBox = FALSE;
  if (reopen) OedShowToolsBoxFwd();
  OedTabOrderClosedHook();
  HWND frame = hwndOutlineFrame && hwndOutlineFrame != HWND(-1) && IsWindow(hwndOutlineFrame) ? hwndOutlineFrame : 0;
  if (frame) SetWindowPos(frame, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}
