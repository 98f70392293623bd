#include "shell/app/include_services.h"

#include "designer/designer.h"
#include "editors/include_services.h"
#include "model/outline.h"
#include "shell/app/frame_status.h"
#include "shell/app/outline_frame.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/loop/modeless_list.h"
#include "shell/prefs/prefs.h"
#include "shell/icons/item_icons.h"
#include "shell/views/item_lists.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/design_sync.h"
#include "windows/windows.h"

namespace {

void EditorSetting(LPSTR out, int size) { MaiPrefGetString(kPrefIncludeEditor, out, size); }
// Included objects get design windows as new items do, except while
// building or running only, or while an application loads (its windows
// are all made once it is in).
BOOL CreateDesignWindow(HITEM item) {
  if (MaiRunOnlyFlag || MaiSwitches.build || loadingApplication) return TRUE;
  return WndOnItemInserted(OutlCurrentIndex(), item);
}
void RegisterDialog(HWND dialog, BOOL on) {
  if (on) MaiRegisterModelessDialog(dialog);
  else MaiUnregisterModelessDialog(dialog);
}

void ClassesChanged() {
  FedToolsBoxRefresh(0);
  WndRefreshClassInfo(OutlApplicationIndex(), 0, 1);
}

HWND LineEditor() { return inPlaceEdit; }
HWND MainWindow() { return hwndOutlineFrame != HWND(-1) && IsWindow(hwndOutlineFrame) ? hwndOutlineFrame : 0; }

// Builds and run-only starts have nobody to ask for connect values.
BOOL CanAsk() { return !MaiRunOnlyFlag && !MaiSwitches.build; }

const IncShellServices kServices{EdcItemDeleted, OedBeginViewUpdate, OedEndViewUpdate, OedSetStatusText,
                                 nullptr,        EdcEndLineEdit,     CreateDesignWindow, EditorSetting,
                                 MaiPrefsSection, RegisterDialog,    ClassesChanged,     CanAsk,
                                 OedItemIcon,     OedDrawItemLine,   OedComboSelectText, LineEditor,
                                 MainWindow};

}  // namespace

void MaiInstallIncludeServices() { IncSetShellServices(&kServices); }
