#include "shell/app/mai_app.h"
#include "shell/frame/line_editor.h"
#include "model/marks.h"

#include "compiler/compile_errors.h"
#include "model/catch_frame.h"
#include "model/error_at_item.h"
#include "engine/fatal_error.h"
#include "model/files/blob_store.h"
#include "model/low_memory.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/files/seg_io.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/module.h"
#include "platform/oleobj/oleobj.h"
#include "shell/views/line_edit.h"
#include "windows/containers.h"
#include "windows/ole_objects.h"
#include "platform/printer/printer.h"
#include "platform/rtsupport/rtsupport.h"
#include "shell/app/attr_menu_services.h"
#include "shell/app/class_editor_support.h"
#include "shell/app/core_routines.h"
#include "shell/app/query_dialog_services.h"
#include "shell/app/db_browser_services.h"
#include "shell/app/include_services.h"
#include "shell/app/init_chain.h"
#include "shell/app/low_memory_dialog.h"
#include "shell/app/neighbours.h"
#include "shell/app/outline_frame.h"
#include "shell/app/pin_button.h"
#include "shell/app/status_bar.h"
#include "shell/app/tab_order_tool.h"
#include "shell/app/tool_windows.h"
#include "shell/app/run_hooks.h"
#include "shell/app/shutdown.h"
#include "shell/app/start_file.h"
#include "shell/app/startup.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/debug/debug_install.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "shell/find/find.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/view_dialogs.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "model/grammar/item_type_grammar.h"
#include "shell/loop/help.h"
#include "shell/loop/loop_state.h"
#include "shell/loop/main_loop.h"
#include "shell/loop/services.h"
#include "shell/status/status_box.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_routines.h"
#include "shell/views/view_state.h"
#include "windows/window_identity.h"

namespace {

constexpr int kMessageQueueSize = 50;

HWND FrameWindow() { return hwndOutlineFrame == HWND(-1) ? 0 : hwndOutlineFrame; }
LPCSTR CurrentFileName() { return oedCurrentFileName; }
HWND LineEditor() { return inPlaceEdit; }
void RepaintViews() { MaiNeighbours().refreshViews(); }
BOOL EndLineEdit() { return EdcEndLineEdit(FALSE); }
// The designer marks the design window of a marked item; an object of
// the class open in the Class Editor is marked in the class's sample.
HWND DesignWindowOf(WORD outline, HITEM item) {
  HITEM sample = 0;
  if (OutlCall(outline, ItemIsClassWindowItem, item) && OedClassItemToSample(outline, item, &sample)) item = sample;
  HWND w = OutlCall(outline, ItemWindow, item);
  return w && IsWindow(w) && !WndIsRunMode(w) ? w : 0;
}
const OutlSelectionServices kSelectionServices{EndLineEdit, DesignWindowOf, OedToggleItemMark, LineEditor};

HWND ActiveView() { return hwndActiveView; }
HWND MdiClient() { return hwndMdiClient; }
// Find shows what it found through the views: selected and scrolled into
// view; a match in the line being edited is selected in the editor.
BOOL ShowFoundItem(HITEM item, WORD type, int position, int length) {
  if (inPlaceEdit && OutlIsCurrentItem(item, type)) return OedSelectItemTextRange(item, type, position, length);
  return OedShowFoundItem(item);
}
const MaiStatusBoxServices kStatusBoxServices{OedIsAnyOutlineView, LineEditor};
BOOL LineEditorWritable() { return lineEditWritable; }
// The editor's text begins with the line's keyword; Find counts from the value.
BOOL LineEditorShowsLabel() {
  HITEM item = inPlaceEdit ? OutlCurrentItem() : 0;
  return item && !OutlCurrentItemTypeDiffers() && OedLineShowsKeyword(item);
}
const EdcFindServices kFindServices{ActiveView, OedViewRoot, MdiClient, OedIsAnyOutlineView, LineEditor,
                                    LineEditorWritable, LineEditorShowsLabel, ShowFoundItem, EndLineEdit, OedStoreLineText, nullptr,
                                    OedRepaintAllViews};

// Compile and run-time errors at items show the item's line with the
// caret where the error is: at once for a compile error, once the loop is
// idle for a run-time one.
void ShowErrorItem(HITEM item, int position) { OedGoToItemLater(item, position); }
void ShowErrorText(HITEM item, WORD type, int, int start) {
  if (!OedSelectItemTextRange(item, type, start < 0 ? 0 : start, -1)) OedShowFoundItem(item);
}
void SelectRunErrorText(HITEM item, int start, int end) {
  OedSelectItemTextRange(item, kOwnTypeProperty, start, end < 0 ? -1 : end - start);
}
void PendingGoTo(HWND frame, HITEM item, int start, int end) { OedPendingGoTo(frame, item, start, end); }
void FocusLineEditor() {
  if (inPlaceEdit) SetFocus(inPlaceEdit);
}
const RunErrorBoxServices kErrorBoxServices{ShowErrorItem};
const CmpErrorServices kCompileErrorServices{ShowErrorText, FocusLineEditor};

void RenameClient(LPCSTR name) {
  if (maiOleClient) KOOMRENAMECLIENT(maiOleClient, name);
}

}  // namespace

const CRuntimeClass MaiApp::classMaiApp = {"MaiApp", sizeof(MaiApp), &CWinApp::classCWinApp};

MaiApp::MaiApp() : CWinApp("Tarnwick") {}
MaiApp::~MaiApp() = default;
const CRuntimeClass* MaiApp::GetRuntimeClass() const { return &classMaiApp; }

void MaiStartPlatformLibraries() {
  tarn::printer::RegisterPrinters();
  tarn::rtsupport::RegisterRtSupport();
  AppFileInstallSegReaders();
  ItemPicturesInstall();
  RegisterCommonDialogs();
}

void MaiConnectShellLibraries() {
  OedAppRoutines app;
  app.updateFrameNow = OedUpdateFrameNow;
  app.unpinDesignWindows = OedUnpinDesignWindows;
  app.pinDesignWindow = MaiPinDesignWindow;
  app.bringForward = OedBringForward;
  app.showTabOrder = OedShowTabOrder;
  app.refreshTitle = EdcRefreshTitle;
  OedInstallAppRoutines(app);
  OedViewRoutines views;
  views.autoTile = OedAutoTile;
  views.orderDesignWindows = [] { OedUnpinDesignWindows(FALSE); };
  views.hasLocalSection = OedHasLocalSection;
  OedInstallViewRoutines(views);
  edcLinks.outlineFrame = FrameWindow;
  edcLinks.currentFileName = CurrentFileName;
  edcLinks.renameClient = RenameClient;
  edcLinks.setWaitCursor = MaiSetWaitCursor;
  edcLinks.pendingGoTo = PendingGoTo;
  edcLinks.removeItemViews = OedRemoveItemViews;
  edcLinks.releaseObject = OleReleaseItemObject;
  edcLinks.selectionToHost = [](HWND window) { WndSelectionToHost(window); };
  edcLinks.viewNumber = OedViewNumber;
  edcLinks.viewListEntryName = OedViewListEntryName;
  MaiLoopWindows.outlineFrame = &hwndOutlineFrame;
  MaiLoopWindows.mdiClient = &hwndMdiClient;
  MaiLoopWindows.inPlaceEdit = &inPlaceEdit;
  MaiHelpFile = maiHelpFile;
  OutlSetSelectionServices(&kSelectionServices);
  // Long reads of the model report to the status box; find and the box
  // reach the views through these.
  MaiStatusBoxInstall();
  MaiStatusBoxSetServices(&kStatusBoxServices);
  EdcSetFindServices(&kFindServices);
  MaiInstallAttrMenuServices();
  MaiInstallQueryDialogServices();
  MaiInstallDbBrowserServices();
  MaiInstallIncludeServices();
  RunSetErrorBoxServices(&kErrorBoxServices);
  CmpSetErrorServices(&kCompileErrorServices);
  // Giving up in the low-memory dialog throws to the loop's frame.
  MemSetLowMemoryDialogRunner(MaiRunLowMemoryDialog);
  MemSetDeferredRepaint(RepaintViews);
  MemSetTopLevelCatch(&MaiTopCatchBuf);
  // A throw with no engine frame on the stack reaches the loop's frame.
  RunSetTopLevelCatch(&MaiTopCatchBuf);
  // A fatal run-time error brings the outline frame forward.
  RunShellHooks hooks;
  hooks.outlineFrame = [] { return hwndOutlineFrame; };
  hooks.activateWindow = [](HWND w) { SetActiveWindow(w); };
  hooks.selectItemTextRange = SelectRunErrorText;
  RunSetShellHooks(hooks);
  MaiInstallRunHooks();
  DbgInstallShell(FrameWindow);
  MaiInstallCoreRoutines();
}

BOOL MaiApp::InitInstance() {
  maiInstance = m_hInstance;
  maiPrevInstance = m_hPrevInstance;
  // A start that ends before the loop has failed unless a build says so.
  maiExitStatus = 1;
  MaiStartPlatformLibraries();
  MaiConnectShellLibraries();
  if (!MaiInitChain()) return FALSE;
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  EnableVBX();
  HCURSOR previous = MaiSetWaitCursor();
  if (!SetMessageQueue(kMessageQueueSize)) {
    MaiFreeChain();
    return FALSE;
  }
  BOOL started = MaiStartup(m_hPrevInstance, &m_lpCmdLine, m_nCmdShow);
  if (started && MaiSwitches.makeRunFile) started = MaiMakeRunFile();
  if (!started) {
    SetCursor(previous);
    ExitInstance();
    MaiFreeChain();
    m_nInitExitCode = maiExitStatus;
    return FALSE;
  }
  maiExitStatus = 0;
  MaiInstallHelpHook(maiInstance);
  SetCursor(previous);
  mainWindow_.m_hWnd = hwndOutlineFrame;
  m_pMainWnd = &mainWindow_;
  return TRUE;
}

int MaiApp::Run() { return MaiRunLoop(*this); }

BOOL MaiApp::PreTranslateMessage(MSG* msg) { return OedNoMessageFilter(msg); }

int MaiApp::ExitInstance() {
  MaiExitAll();
  if (MaiSwitches.exitWindows) ExitWindows(0, 0);
  MaiRemoveHelpHook();
  MaiFreeChain();
  m_pMainWnd = nullptr;
  return maiExitStatus ? maiExitStatus : CWinApp::ExitInstance();
}

MaiApp& MaiTheApp() {
  static MaiApp app;
  return app;
}
