#include "shell/app/outline_builtin_services.h"

#include "builtins/outline_builtins.h"
#include "builtins/outline_services.h"
#include "designer/alignment.h"
#include "designer/designer.h"
#include "designer/selection.h"
#include "editors/attr_menu_popup.h"
#include "editors/attr_menu_table.h"
#include "editors/editors.h"
#include "editors/value_choices.h"
#include "shell/app/outline_frame.h"
#include "shell/edc/edc.h"
#include "shell/views/line_paint.h"
#include "shell/views/update_range.h"

namespace {

HWND ItemToWindow(WORD outline, HITEM item) {
  HITEM owner = 0;
  // The owner argument is a local that is dropped; the caller gets only the window.
  return EdcItemToWindow(outline, &owner, item);
}
void ResetUpdateRange() { EdcResetUpdateRange(); }
BOOL PopupItemMenu(WORD outline, HITEM item, HWND window) { return OedPopupMenuTrack(outline, item, window, 2); }
void CheckIncludeFiles() { IncCheckFilesChanged(FALSE, TRUE); }
BOOL RefreshInclude(HITEM item) {
  IncRefreshItem(item, FALSE, FALSE);
  // A fixed answer, not taken from the refresh.
  return TRUE;
}
// The frame stays disabled while the started program runs.
BOOL RunWithFrameDisabled(BOOL (*fn)(void*), void* data) {
  HWND frame = hwndOutlineFrame;
  // The earlier state is kept so that a frame already disabled, for instance by a modal dialog, is
  // not enabled afterwards.
  BOOL wasEnabled = frame && IsWindow(frame) && IsWindowEnabled(frame);
  if (wasEnabled) EnableWindow(frame, FALSE);
  BOOL ok = fn(data);
  // The window is tested again because fn may have destroyed the frame.
  if (wasEnabled && IsWindow(frame)) EnableWindow(frame, TRUE);
  return ok;
}

}  // namespace

void MaiInstallOutlineBuiltinServices() {
  LibOutlineServices s;
  s.setCurrentTool = FedSetCurrentTool;
  s.hasMultipleSelection = FedHasMultipleSelection;
  s.alignSelection = FedAlignSelection;
  s.addToSelectionRect = FedAddToSelectionRect;
  s.showTabOrderDialog = FedShowTabOrderDialog;
  s.canMoveMarkedItems = EdcCanMoveMarkedItems;
  s.moveMarkedItems = EdcMoveMarkedItems;
  s.deleteItem = EdcDeleteItem;
  s.itemToWindow = ItemToWindow;
  s.refreshOutline = EdcRefreshOutline;
  s.resetUpdateRange = ResetUpdateRange;
  s.itemHasIcon = OedItemHasIcon;
  s.popupItemMenu = PopupItemMenu;
  s.hideMenuRow = AttrMenuHideRow;
  s.setCustomCmd = AttrMenuSetCustomCmd;
  s.clearCustomCmds = AttrMenuClearCustomCmds;
  s.buildChoices = AttrBuildChoices;
  s.freeChoices = AttrFreeBuiltChoices;
  s.checkIncludeFiles = CheckIncludeFiles;
  s.refreshInclude = RefreshInclude;
  s.runWithFrameDisabled = RunWithFrameDisabled;
  LibSetOutlineServices(s);
  LibInstallOutlineNotify();
}
