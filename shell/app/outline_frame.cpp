#include "shell/app/outline_frame.h"

#include "platform/printer/printer.h"
#include "builtins/yield.h"
#include "model/outline_header.h"
#include "shell/app/app_activation.h"
#include "shell/app/command_notices.h"
#include "shell/app/frame_colours.h"
#include "shell/frame/view_set.h"
#include "shell/app/frame_caption.h"
#include "shell/app/frame_ini_change.h"
#include "shell/app/options_bar.h"
#include "shell/app/tool_windows.h"

#include "designer/designer.h"
#include "engine/engine.h"
#include "builtins/tev.h"
#include "model/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "shell/app/edit_menu_text.h"
#include "shell/app/file_open.h"
#include "shell/app/frame_state.h"
#include "shell/app/frame_status.h"
#include "shell/app/status_bar.h"
#include "shell/app/tool_bar.h"
#include "shell/app/make_executable.h"
#include "shell/app/minimize_all.h"
#include "shell/app/menu_state.h"
#include "shell/app/shutdown.h"
#include "shell/app/startup_state.h"
#include "shell/edc/edc.h"
#include "shell/find/find.h"
#include "editors/include_libs.h"
#include "editors/options_box.h"
#include "data/db_browser.h"
#include "editors/lib_browser.h"
#include "model/marks.h"
#include "model/outline.h"
#include "shell/views/line_edit.h"
#include "windows/control_procs.h"
#include "windows/ole_objects.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/view_mouse.h"
#include "shell/frame/view_dialogs.h"
#include "shell/frame/help_word.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/outline_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/prefs/pref_keys.h"
#include "shell/print/print_outline.h"
#include "shell/prefs/prefs.h"
#include "shell/prefs/dialogs/pref_dialogs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "model/error_box.h"
#include "platform/user/winhelp.h"

HWND hwndOutlineFrame = 0;
HWND& hwndMdiClient = hwndMDIClient;
HWND hwndDialogMenu = 0;
HWND hwndPopupHandler = 0;
char oedCurrentFileName[128];
WORD oedRepaintModes[2] = {0, 0};

namespace {

constexpr WORD kPointerTool = 23;

enum : UINT {
  kCmdNew = 514,
  kCmdOpen = 515,
  kCmdSave = 519,
  kCmdSaveAs = 520,
  kCmdPrint = 518,
  kCmdCompile = 526,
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
  kCmdUserMode = 525,
};

// The client starts with no size; the frame's layout places it later. MDI numbers its children
// from kOedFirstMdiChildId, so the first view gets command 950 and the second 951, and the code
// below takes any id from 950 up as a window-list entry. Without a menu the frame still works, but
// has no window list.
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

// Commands the application's run would disturb wait until it has stopped.
bool deferred(UINT id) {
  switch (id) {
    case kCmdNew: case kCmdOpen: case kCmdSave: case kCmdSaveAs: case kCmdExit:
    case kCmdMakeExecutable: case kCmdMakeRuntime: return true;
    default: return false;
  }
}

// User Mode: stops the run, or saves as asked and starts it.
void user_mode() {
  // The one command is a switch: it stops a running application and otherwise starts one.
  if (RunState.running) {
    if (dbgDebugDialog) DestroyWindow(dbgDebugDialog);
    // The running actions unwind; the main loop ends the run next turn.
    LibRequestStop();
    return;
  }
  // The flag is up only during this one query, so the queries made on closing or at the end of the
  // session do not see it. An answer of 0 leaves the application stopped.
  autoSaveOnRun = TRUE;
  int go = OedQuerySave(2006);
  autoSaveOnRun = FALSE;
  if (!go) return;
  WORD work = 0;
  RunApplication(&work);
}

// The private messages other parts post to the frame.
constexpr UINT kMsgPendingGoTo = 0x3001;
constexpr UINT kMsgAfterActivation = 0x3004;
constexpr UINT kMsgToolOwners = 0x3008;
constexpr UINT kMsgToolBarRefresh = 0x300C;

}  // namespace

namespace {

LRESULT DispatchCommand(HWND hwnd, UINT id, LPARAM lParam) {
  if (deferred(id) && OedDeferWhileRunning(hwnd, id, lParam, FALSE)) return 1;
  // A window-list entry activates its view only once the edit has ended.
  if (id >= kOedFirstMdiChildId) return EdcEndLineEdit(FALSE) ? 0 : 1;
  switch (id) {
    case kCmdUserMode: user_mode(); return 1;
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
    case kCmdFind: case kCmdChange: case kCmdRepeatFind: return OedFindCommand(hwndActiveView, id);
    case kCmdStatistics: MaiRunModalDialog(MAKEINTRESOURCE(kStatsDialog), hwnd, EDCDLGFNSTATS); return 1;
    case kCmdTileHorizontally: SendMessage(hwndMdiClient, WM_MDITILE, MDITILE_HORIZONTAL, 0); return 1;
    case kCmdTileVertically: SendMessage(hwndMdiClient, WM_MDITILE, MDITILE_VERTICAL, 0); return 1;
    case kCmdCascade: SendMessage(hwndMdiClient, WM_MDICASCADE, 0, 0); return 1;
    case kCmdArrangeIcons: SendMessage(hwndMdiClient, WM_MDIICONARRANGE, 0, 0); return 1;
    case kCmdMakeExecutable: OedMakeExecutable(TRUE); return 1;
    case kCmdMakeRuntime: OedMakeExecutable(FALSE); return 1;
    // Tools: a new top-level window item.
    case 403: OedNewTopLevelWindowItem(1); return 1;
    case 405: OedNewTopLevelWindowItem(2); return 1;
    case 406: OedNewTopLevelWindowItem(66); return 1;
    case 407: OedNewTopLevelWindowItem(19); return 1;
    case 408: OedNewTopLevelWindowItem(274); return 1;
    case 861: OedDefineToolbar(); return 1;
    // The Options menu's settings dialogs.
    case 741: if (EdcEndLineEdit(FALSE)) MaiRunModalDialog(MAKEINTRESOURCE(kPrefGeneralDialog), hwnd, OEDDLGFNPREFERENCES); return 1;
    case 868: MaiRunModalDialog(MAKEINTRESOURCE(kPrefOutlineTextDialog), hwnd, OEDDLGFNOUTLINETEXT); return 1;
    case 865: MaiRunModalDialog(MAKEINTRESOURCE(kPrefGridDialog), GetActiveWindow(), OEDDLGFNGRID); return 1;
    case 866: MaiRunModalDialog(MAKEINTRESOURCE(kOptSettingsDialog), hwnd, OEDDLGFNOPTSSETTINGSBOX); return 1;
    case 816: OedNewViewCommand(hwnd); return 1;
    case 608: OedHideShowCommand(hwnd, TRUE); return 1;
    case 609: OedHideShowCommand(hwnd, FALSE); return 1;
    case 518: OedPrintOutlineCommand(hwnd); return 1;
    case 803: OedPrinterSetup(hwnd); return 1;
    // The Libraries commands.
    // Views left without a root by a library read again find it by title.
    case 517:
      IncRefreshAll();
      OedDropOrphanViews();
      return 1;
    case 521:
      IncMergeIntoApplication();
      OedDropOrphanViews();
      return 1;
    case 522: IncShowLibrary(OutlCurrentItem()); return 1;
    case 523: IncRunEditor(OutlCurrentItem()); return 1;
    case 810: OedShowLibraryBrowser(hwnd); return 1;
    case 840: DbShowBrowser(); return 1;
    case 772:
      if (RunState.running) {
        MessageBeep(0);
        return 1;
      }
      OedUnpinDesignWindows(FALSE);
      OedShowOptionsBox();
      return 1;
    case 804:
      if (RunState.running) MessageBeep(0);
      else OedShowToolsBox();
      return 1;
    default: return OedOutlineCommand(hwnd, id, lParam);
  }
}

// After the active view's selection changed, outside user mode: the
// current item's path in the status bar and the tool bar's buttons (the
// frame not minimised), and the section views following the current
// object. The bar is refreshed once the key or click is done: a burst of
// selections (a held arrow key, a drag) repaints it once.
void RefreshFrameParts() {
  HWND frame = hwndOutlineFrame;
  if (RunState.running || !frame || frame == HWND(-1)) return;
  if (!IsIconic(frame)) {
    OedShowCurrentItemPath();
    PostMessage(frame, kMsgToolBarRefresh, 3, 0);
  }
  HWND view = hwndActiveView;
  HITEM root = OedOutlineRoot();
  if (view && OedViewCanBeCurObject(view) && root && ItemNextMarked(root)) OedSectionViewsFollow();
}

}  // namespace

LRESULT OedFrameCommand(HWND hwnd, UINT id, LPARAM lParam) {
  // A key brings its window forward; a tool key leaves it where it is.
  if (HIWORD(lParam) == 1 && !OedIsToolCommand(id) && hwnd && IsWindow(hwnd))
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (id >= kOedFirstMdiChildId) OedUnpinDesignWindows(FALSE);
  // The long commands say in the status bar that they are done.
  BYTE* hdr = OutlCurrentHeader();
  BOOL wasCurrent = hdr && (hdr[ohdr::Flags] & ohdr::fStringsAttached);
  const std::string printedBefore = id == kCmdPrint ? tarn::printer::LastPdfDocument() : std::string();
  LRESULT handled = DispatchCommand(hwnd, id, lParam);
  if (id == kCmdCompile) OedNoticeCompiled(wasCurrent);
  if (id == kCmdPrint && tarn::printer::LastPdfDocument() != printedBefore) OedNoticePrinted();
  // The buttons follow what the command changed; the disabled notices
  // leave the bar alone.
  if (handled && id != 750 && id != 751 && id < kOedFirstMdiChildId) OedToolBarRefresh(3);
  return handled;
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
      minimizedAll = FALSE;
      hItemCurWindow = 0;
      oedEditItemWhole = OedEditItemWhole;
      oedRefreshFrameParts = RefreshFrameParts;
      oedMarksToggled = OedForgetPasteUndo;
      OedInstallViewMouse();
      if (!CreateMdiClient(hwnd)) return 0;
      if (!OedCreateStatusBar(hwnd, kOedStatusBarId, 0)) return 0;
      SetDlgItemText(hwnd, kOedStatusBarId, "");
      if (MaiPrefGetInt(kPrefShowStatusBar)) ShowWindow(GetDlgItem(hwnd, kOedStatusBarId), SW_SHOWNA);
      if (!OedToolBarCreate(hwnd, kOedToolBarId)) return 0;
      if (MaiPrefGetInt(kPrefShowToolBar)) ShowWindow(GetDlgItem(hwnd, kOedToolBarId), SW_SHOWNA);
      break;
    case WM_CREATE:
      OedBuildArrangeMenus(hwnd);
      OedAddMinimizeAllItem(hwnd);
      break;
    case WM_INITMENU:
      OedInitFrameMenu(hwnd, reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_SETTEXT:
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      LRESULT r = 0;
      if (OedFramePaintCaption(&r, hwnd, message, wParam, lParam)) return r;
      break;
    }
    case WM_NCLBUTTONDOWN:
      // A sizing border or a system box: an open line edit ends first, and
      // a refused one swallows the press.
      if (inPlaceEdit && wParam >= HTMINBUTTON && wParam <= HTBOTTOMRIGHT) {
        errShownFlag = 0;
        if (!EdcEndLineEdit(FALSE) || errShownFlag) return 0;
      }
      // A press on the caption brings the frame in front of the design
      // windows it holds pinned, as activating a view does.
      if (wParam == HTCAPTION && !RunState.running) OedUnpinDesignWindows(FALSE);
      [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      LRESULT r = 0;
      if (OedFrameCaptionPress(&r, hwnd, message, wParam, lParam)) return r;
      break;
    }
    case WM_NCLBUTTONDBLCLK:
      // The box of a maximised view in the menu bar closes that view.
      if (WndMdiNcDoubleClick(hwnd, hwndMdiClient, wParam, lParam)) return 0;
      break;
    case WM_MENUSELECT:
      OedFrameMenuSelect(wParam, LOWORD(lParam));
      break;
    case WM_SETCURSOR: {
      BOOL handled = FALSE;
      LRESULT r = OedFrameSetCursor(hwnd, reinterpret_cast<HWND>(wParam), lParam, &handled);
      if (handled) return r;
      break;
    }
    case WM_TIMER:
      OedFrameTimer(hwnd, wParam);
      break;
    case WM_SIZE:
      OedToolWindowsOnFrameSize(hwnd, wParam);
      // The frame's own layout; the default MDI sizing would undo it.
      if (wParam != SIZE_MINIMIZED) OedFrameLayout(hwnd);
      OedRecordFrameState(hwnd, message, wParam);
      return 0;
    case WM_MOVE:
      if (!OedRecordFrameState(hwnd, message, wParam)) return 0;
      break;
    case WM_ACTIVATE:
      if (wParam && !RunState.running && !IsIconic(hwnd)) OedToolWindowsOnFrameActivate(hwnd);
      break;
    case WM_SYSCOMMAND:
      // Pinned windows would go with the frame; they stay where they are.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) OedUnpinDesignWindows(TRUE);
      if (OedFrameSysCommand(hwnd, wParam)) return 0;
      if ((wParam & 0xFFF0) == SC_MINIMIZE && OedRefuseWhileStopped()) return 0;
      if ((wParam & 0xFFF0) == SC_CLOSE && OedDeferWhileRunning(hwnd, wParam, lParam, TRUE)) return 0;
      {
        // A size or move loop runs with the running application's pump
        // kept out.
        BOOL yielding = TevYieldQueryState();
        HWND yieldWindow = LibYieldGetWindow();
        if (yielding) TevYieldEnable(FALSE);
        LRESULT r = DefFrameProc(hwnd, hwndMdiClient, message, wParam, lParam);
        if (yielding && yieldWindow && IsWindow(yieldWindow)) TevYieldStartMessages(yieldWindow);
        else if (yielding) TevYieldEnable(TRUE);
        return r;
      }
    case kMsgPendingGoTo:
      OedRunPendingGoTo();
      return 0;
    case kMsgToolOwners:
      OedGiveToolsToFrame(hwnd);
      return 0;
    case kMsgAfterActivation: OedAfterActivation(hwnd); break;
    case WM_ACTIVATEAPP: OedFrameActivateApp(hwnd, wParam, lParam); break;
    case kMsgToolBarRefresh: {
      // Only the last of a burst counts.
      MSG queued;
      while (PeekMessage(&queued, hwnd, kMsgToolBarRefresh, kMsgToolBarRefresh, PM_REMOVE)) {
      }
      OedToolBarRefresh(static_cast<WORD>(wParam));
      break;
    }
    case WM_QUERYENDSESSION:
      if (OedRefuseWhileStopped()) return 0;
      return OedQuerySave(2006);
    case WM_ENDSESSION:
      // Windows ends: the program's clean-up runs now, the frame with it.
      if (wParam) MaiExitAll();
      if (!IsWindow(hwnd)) return 0;
      break;
    case WM_WININICHANGE: OedFrameIniChange(hwnd, reinterpret_cast<LPCSTR>(lParam)); break;
    case WM_SYSCOLORCHANGE: OedFrameSysColorChange(hwnd); break;
    case WM_ERASEBKGND: return 0;
    case WM_COMMAND:
      if (wParam == kOedToolBarId && LOWORD(lParam)) {
        if (OedToolBarNotify(hwnd, reinterpret_cast<HWND>(LOWORD(lParam)), HIWORD(lParam))) return 0;
        break;
      }
      if (OedFrameCommand(hwnd, wParam, lParam)) return 0;
      if (wParam >= kOedFirstMdiChildId) {
        // A view chosen from the window list takes its place in the tiling.
        LRESULT r = DefFrameProc(hwnd, hwndMdiClient, message, wParam, lParam);
        OedAutoTile();
        return r;
      }
      break;
    case WM_INITMENUPOPUP:
      if (GetMenuItemID(reinterpret_cast<HMENU>(wParam), 0) == kEditMenuFirstId) {
        OedEditMenuInitPopup(hwnd, reinterpret_cast<HMENU>(wParam));
      } else if (HIWORD(lParam)) {
        OedEnableMinimizeAll(reinterpret_cast<HMENU>(wParam));
      }
      break;
    case kMaiHelpMessage:
      OedHelpOnCurrentWord();
      return 0;
    case WM_CLOSE:
      if (OedRefuseWhileStopped()) return 0;
      if (!OedQuerySave(2006)) return 0;
      if (OutlApplicationIndex()) OutlCall(OutlApplicationIndex(), [](WORD) { OleCloseAppObjects(); }, OutlApplicationIndex());
      if (dbgDebugDialog) DestroyWindow(dbgDebugDialog);
      if (dbBrowserWindow && IsWindow(dbBrowserWindow)) DestroyWindow(dbBrowserWindow);
      OedDestroyToolWindows();
      OedCloseSisterTools();
      MAIWINHELP(HELP_QUIT, 0);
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

// The handler does not clear this: after a menu closes without a choice it still holds the earlier
// id, so whoever shows a menu must reset it first to tell the two apart.
UINT popupCommand = 0;

// The owner of the tool palette's popup menus keeps the command chosen.
LRESULT OEDPOPUPHANDLERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    popupCommand = static_cast<UINT>(wParam);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
