/*
 * Fills the hook tables through which the windows layer reaches the designer, the views, the tool
 * windows and the outline frame, then installs them. Most entries are existing functions; small
 * adapters supply fixed arguments, check window handles or keep the current outline in place. The
 * sync and geometry tables are built from zero, while the run hooks are read first and changed in
 * one entry.
 */
#include "shell/app/design_sync_services.h"

#include "builtins/dialogs.h"
#include "designer/designer.h"
#include "designer/object_geometry.h"
#include "model/app_record.h"
#include "model/outline.h"
#include "engine/engine.h"
#include "engine/formats.h"
#include "engine/run_query_columns.h"
#include "engine/run_window_services.h"
#include "editors/class_editor_state.h"
#include "editors/include_libs.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/number.h"
#include "platform/user/user.h"
#include "shell/app/class_editor_support.h"
#include "shell/app/frame_state.h"
#include "shell/app/options_bar.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/view_set.h"
#include "shell/views/update_range.h"
#include "windows/design_sync.h"
#include "windows/geometry_writeback.h"
#include "windows/run_hooks.h"

namespace {

HWND Live(HWND w) { return w && IsWindow(w) ? w : 0; }

HWND ToolWindow(WORD positionType) {
  if (positionType == itype::ToolsPosition) return Live(hwndToolBox);
  if (positionType == itype::ClassEditorPosition) return Live(hwndClassEditor);
  return 0;
}

void OpenToolWindow(WORD positionType, BOOL open) {
  // Just the tool box can be opened or closed here, though ToolWindow also finds the class editor.
  if (positionType != itype::ToolsPosition) return;
  if (open) OedShowToolsBoxFwd();
  else if (HWND tool = Live(hwndToolBox)) DestroyWindow(tool);
}

void ApplyOutlineState(WORD state) {
  if (!hwndOutlineFrame) return;
  // State 0 is maximized and 1 minimized; any other value gives the normal size.
  ShowWindow(hwndOutlineFrame, state == 0 ? SW_SHOWMAXIMIZED : state == 1 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
}

BOOL FormatSample(HWND window, WORD dataType, LPSTR buffer, int size) {
  NUMBER n{};
  char text[kValueTextBytes] = {};
  // Type 1 is shown as the date 1900-01-01, every other type as the number 1, each put into text
  // for the given window.
  BOOL ok = dataType == 1 ? FmtTextToDateTime("1900-01-01", &n) > 0 && FmtDateToText(window, text, &n)
                          : NumFromDouble(&n, 1.0) == NUM_OK && FmtFormatNumber(window, text, &n, TRUE);
  // On failure or an empty text the caller's buffer is left untouched. Otherwise it gets at most
  // size - 1 characters and a terminating zero.
  if (!ok || !text[0]) return FALSE;
  lstrcpyn(buffer, text, size);
  return TRUE;
}

// Design windows show sample values while the preference is on.
void SampleTexts(HWND window) {
  // Without an application record the samples count as switched off.
  WORD on = RunAppRecord ? tarn::get16(RunAppRecord + arShowDesignText) : 0;
  if (on) WndDesignSampleTexts(window);
}

}  // namespace

void MaiInstallDesignSyncServices() {
  WndDesignSyncHooks sync{};
  sync.destroyWindow = TevDestroyWindow;
  sync.moveObject = [](HWND object, int x, int y, int w, int h) { FedMoveItem(object, x, y, w, h, TRUE); };
  sync.updatePageMarks = FedUpdatePageMarks;
  sync.refreshItemViews = OedRemoveItemViews;
  sync.applyOptionsBoxItem = OedApplyOptionsBoxItem;
  sync.mainWindow = [] { return hwndOutlineFrame; };
  sync.applyOutlineState = ApplyOutlineState;
  sync.toolWindow = ToolWindow;
  sync.openToolWindow = OpenToolWindow;
  sync.refreshToolsBox = [] { FedToolsBoxRefresh(0); };
  sync.formatSample = FormatSample;
  sync.queryColumnKind = [](HWND column, WORD* kind) { return RunGetChildControlText(column, nullptr, 0, kind); };
  sync.refreshDesignWindow = RunRefreshDesignWindow;
  sync.refreshDesignClass = RunRefreshDesignClass;
  sync.refreshInclude = [](HITEM item) { return IncRefreshItem(item, TRUE, TRUE); };
  sync.dropEmptyViews = OedDropOrphanViews;
  WndSetDesignSyncHooks(&sync);
  WndGeometryHooks geometry{};
  // Windows of an application being opened keep the places it stored.
  geometry.restoringWindows = []() -> BOOL { return buildingDesignWindows || creatingDesignWindows; };
  geometry.classItemOfSample = [](HITEM item) -> HITEM {
    // The class editor's own placing of the sample is no design.
    if (OedClassEditor().positioning) return 0;
    // Resolving a sample item leaves the class's outline current, so the caller's index is noted
    // first and restored before returning.
    WORD outline = OutlCurrentIndex();
    HITEM cls = 0;
    if (!OedResolveClassInstance(outline, item, &cls)) return 0;
    OutlRestoreCurrent(outline);
    return cls;
  };
  geometry.endDeferredUpdate = [] { EdcResetUpdateRange(); };
  WndSetGeometryHooks(&geometry);
  // Starts from the hooks already installed, because setting a fresh table would lose the other
  // entries.
  WndRunHooks run = WndGetRunHooks();
  run.sampleTexts = SampleTexts;
  WndSetRunHooks(&run);
}
