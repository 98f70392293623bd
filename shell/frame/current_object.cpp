// The current object of the outline views and its design window: the
// Window menu's Current Object, the View menu's Show Current Window, and
// the tests the menu state asks of them.
#include "shell/frame/current_object.h"

#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/class_props.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"
#include "windows/design_sync.h"

namespace {

constexpr WORD kChoiceYes = 1;

HWND live(HWND window) { return window && IsWindow(window) ? window : 0; }

// The current object's design window, made (as Show Window makes it) when
// it has none yet.
HWND current_design_window(HITEM item) {
  if (HWND own = live(ItemWindow(item))) return own;
  BYTE yes[2];
  tarn::put16(yes, kChoiceYes);
  if (ItemSetAttrNotify(item, itype::DesignVisible, DK_LIST, yes, 2))
    ItemNotifyChanged(ItemGetType(item), item, itype::DesignVisible, FALSE);
  ItemRefreshViews(item, itype::DesignVisible);
  return live(ItemWindow(item));
}

}  // namespace

void OedActivateCurrentObjectView() {
  HWND view = live(hwndCurObjectView);
  if (!view || !hwndMDIClient) return;
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(view), 0);
  if (IsIconic(view)) OedRestoreIconicView(view);
  oedAppRoutines.unpinDesignWindows(FALSE);
}

void OedShowCurrentWindow() {
  if (!OedCanShowCurrentWindow()) return;
  HWND window = current_design_window(hItemCurWindow);
  if (!window) return;
  if (!EdcIsOwnedTopWindow(window)) oedAppRoutines.pinDesignWindow(window, TRUE);
  WndBringItemToTop(window);
}

BOOL OedSectionCommandEnabled(UINT) { return TRUE; }

BOOL OedCurObjectViewExists() { return live(hwndCurObjectView) != 0; }

BOOL OedCanShowCurrentWindow() { return !RunState.running && hItemCurWindow && ItemPtr(hItemCurWindow); }

BOOL OedClassEditorEnabled() { return TRUE; }
