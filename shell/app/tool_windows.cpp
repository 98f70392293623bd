#include "shell/app/tool_windows.h"

#include <algorithm>
#include <vector>

#include "data/data_access.h"
#include "designer/designer.h"
#include "editors/editors.h"
#include "model/run_state.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/item_flags.h"
#include "model/item_record.h"
#include "shell/app/design_system_menu.h"
#include "shell/app/frame_state.h"
#include "shell/app/options_bar.h"
#include "shell/edc/edc.h"
#include "shell/frame/frame_services.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "shell/app/outline_frame.h"
#include "shell/app/pin_button.h"
#include "shell/app/tool_bar.h"
#include "shell/command_line.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "windows/window_identity.h"

namespace {

constexpr int kPinningAutomatic = 0;
constexpr int kPinningManual = 1;
constexpr int kPinningNone = 2;
constexpr UINT kClassEditorCommand = 402;

// The frame variable may hold 0, -1 or the handle of a destroyed window; all three give 0 here.
HWND live_frame() {
  HWND frame = hwndOutlineFrame;
  return frame && frame != HWND(-1) && IsWindow(frame) ? frame : 0;
}

// The class editor follows when its sample is the window itself, its top-level window or something
// inside that.
bool companion_goes_along(HWND window, HWND top) {
  HWND editor = hwndClassEditor;
  if (!editor || !IsWindow(editor) || !WndIsOwnWindow(top)) return false;
  HWND sample = classEditorSampleWindow;
  return sample && (sample == window || sample == top || IsChild(top, sample));
}

}  // namespace

void OedShowOptionsBoxFwd() { OedShowOptionsBox(); }

void OedShowToolsBoxFwd() { OedShowToolsBox(); }

void OedShowClassEditorFwd() {
  if (HWND frame = live_frame()) OedShowClassEditor(frame, kClassEditorCommand);
}

void OedDoubleBorder(SIZE* size) {
  if (!size) return;
  size->cx = 2 * GetSystemMetrics(SM_CXBORDER);
  size->cy = 0;
}

void OedRelayoutFrame() {
  if (HWND frame = live_frame()) OedFrameLayout(frame);
}

// The present owner picks the direction, so a second call undoes the first. Callers that want a
// certain state must test EdcIsOwnedTopWindow beforehand.
void MaiPinDesignWindow(HWND window, BOOL force) {
  int pinning = MaiPrefGetInt(kPrefDesignWindowPinning);
  if (pinning == kPinningNone) return;
  if (!force && pinning != kPinningAutomatic) return;
  HWND top = EdcTopWindowOf(window);
  HWND frame = live_frame();
  if (!top || !frame || top == frame) return;
  bool companion = companion_goes_along(window, top);
  if (!EdcIsOwnedTopWindow(top)) {
    // Nothing is pinned to a minimised frame.
    if (IsIconic(frame)) return;
    // The editor is toggled just when its state differs from the one wanted, so both windows end
    // up alike. It goes first, which leaves the design window above it after the HWND_TOP call
    // below.
    if (companion && !EdcIsOwnedTopWindow(hwndClassEditor)) MaiPinDesignWindow(hwndClassEditor, TRUE);
    SetWindowWord(top, GWW_HWNDPARENT, frame);
    // Changing the owner word does not restack the window, so it is raised separately, without
    // activating it.
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  } else {
    if (companion && EdcIsOwnedTopWindow(hwndClassEditor)) MaiPinDesignWindow(hwndClassEditor, TRUE);
    SetWindowWord(top, GWW_HWNDPARENT, 0);
    if (!IsIconic(frame)) BringWindowToTop(frame);
  }
  MaiPaintPinButton(top, FALSE);
}

void MaiPinNewDesignWindow(HWND window) {
  if (!EdcIsOwnedTopWindow(window)) MaiPinDesignWindow(window, FALSE);
}

namespace {

bool live(HWND w) { return w && IsWindow(w); }
bool owned_by(HWND tool, HWND owner) { return GetWindowWord(tool, GWW_HWNDPARENT) == owner; }

}  // namespace

void OedToolWindowsOnFrameSize(HWND frame, WPARAM sizeKind) {
  if (sizeKind == SIZE_MINIMIZED) {
    HWND tool = live(hwndToolBox) ? hwndToolBox : hwndTabOrderBox;
    if (!live(tool) || FedAnyOwnWindowOpen()) return;
    // The frame's ownership also marks the tool for the way back: on restore, a tool with another
    // owner is not shown.
    SetWindowWord(tool, GWW_HWNDPARENT, frame);
    ShowWindow(tool, SW_HIDE);
    return;
  }
  for (HWND tool : {hwndToolBox, hwndTabOrderBox})
    if (live(tool) && owned_by(tool, frame)) {
      ShowWindow(tool, SW_SHOWNA);
      return;
    }
}

void OedToolWindowsOnFrameActivate(HWND frame) {
  HWND tool = hwndToolBox;
  if (!live(tool) || !IsWindowVisible(tool) || owned_by(tool, frame) || FedAnyOwnWindowOpen()) return;
  SetWindowWord(tool, GWW_HWNDPARENT, frame);
  SetWindowPos(tool, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Unlike the size and activation handlers, this moves both tools when both exist.
void OedGiveToolsToFrame(HWND frame) {
  if (FedAnyOwnWindowOpen()) return;
  for (HWND tool : {hwndToolBox, hwndTabOrderBox}) {
    if (!live(tool)) continue;
    SetWindowWord(tool, GWW_HWNDPARENT, frame);
    if (IsIconic(frame)) ShowWindow(tool, SW_HIDE);
  }
}

void OedDestroyToolWindows() {
  // Pointers to the variables are walked so that each handle can be cleared. The liveness test is
  // repeated per window because destroying an owner also destroys the windows it owns.
  for (HWND* tool : {&hwndTabOrderBox, &hwndOptionsBox, &hwndToolBox, &hwndBrowseBox, &hwndBrowseOutlineBox,
                     &hwndClassEditor}) {
    if (live(*tool)) DestroyWindow(*tool);
    *tool = 0;
  }
}

void OedDestroyRunToolWindows() {
  for (HWND* tool : {&hwndOptionsBox, &hwndToolBox, &dbBrowserWindow, &hwndClassEditor}) {
    if (live(*tool)) DestroyWindow(*tool);
    *tool = 0;
  }
}

namespace {

std::vector<OedRunStateListener> runListeners;

}  // namespace

// A null listener or one already in the list is ignored, so a listener is told once per change.
void OedAddRunStateListener(OedRunStateListener listener) {
  if (listener && std::find(runListeners.begin(), runListeners.end(), listener) == runListeners.end())
    runListeners.push_back(listener);
}

void OedRemoveRunStateListener(OedRunStateListener listener) {
  runListeners.erase(std::remove(runListeners.begin(), runListeners.end(), listener), runListeners.end());
}

void OedNotifyRunState(BOOL running) {
  // A listener may remove itself while it is told.
  std::vector<OedRunStateListener> now = runListeners;
  // The round runs over the copy: a listener removed during it is still called if its turn was yet
  // to come, and one added during it waits for the next change.
  for (OedRunStateListener l : now) l(running);
}

namespace {

constexpr UINT kMsgToolOwners = 0x3008;
constexpr UINT kMsgToolBarRefresh = 0x300C;
// The tab-order tool follows the design window it is given (0: none).
constexpr UINT kTabOrderShow = 1526;

void follow_current_window(HWND window) {
  if (!OedIsTopLevelDesignWindow(window)) return;
  HITEM item = OedItemOfDesignWindow(window);
  if (OedIsCompilableWindowItem(item)) OedSetCurWindowItem(item);
}

}  // namespace

void OedDesignWindowEvent(HWND window, int event) {
  if (RunState.running) return;
  HWND frame = live_frame();
  // The tab-order box takes precedence over the tool box while it exists.
  HWND tool = live(hwndTabOrderBox) ? hwndTabOrderBox : hwndToolBox;
  switch (event) {
    case 1:
      // A new window becomes current just when there is no current item; activation replaces it
      // regardless.
      if (!hItemCurWindow) follow_current_window(window);
      return;
    case 2:
      if (frame) PostMessage(frame, kMsgToolBarRefresh, 2, 0);
      // Windows destroys owned windows together with their owner, so a tool owned by the closing
      // window has to be released before that happens.
      if (!live(tool) || !frame || !owned_by(tool, window)) return;
      if (tool == hwndTabOrderBox) SendMessage(tool, kTabOrderShow, 0, 0);
      SetWindowWord(tool, GWW_HWNDPARENT, 0);
      // Posted rather than called, so that OedGiveToolsToFrame asks for open design windows after
      // this event has been dealt with.
      PostMessage(frame, kMsgToolOwners, 0, 0);
      ShowWindow(tool, SW_SHOWNA);
      return;
    case 4:
      follow_current_window(window);
      if (!live(tool) || owned_by(tool, window)) return;
      if (tool == hwndTabOrderBox) FedTabOrderQueryClose(tool);
      // A window that is not an own top-level window does not take the tool while some own window
      // is open; the frame settles the owner later.
      if (!WndIsOwnWindow(window) && FedAnyOwnWindowOpen()) {
        if (frame) PostMessage(frame, kMsgToolOwners, 0, 0);
        return;
      }
      SetWindowWord(tool, GWW_HWNDPARENT, window);
      if (!IsIconic(window)) {
        SetWindowPos(tool, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        if (!IsWindowVisible(tool)) ShowWindow(tool, SW_SHOWNA);
      } else if (tool != hwndToolBox) {
        ShowWindow(tool, SW_HIDE);
      }
      if (tool == hwndTabOrderBox) {
        HITEM item = OedItemOfDesignWindow(window);
        // An included item gives no target, so the tab-order box is sent 0.
        BOOL target = FedIsDesignTopWindow(window) && item && !ItemIsIncluded(item);
        SendMessage(tool, kTabOrderShow, target ? static_cast<WPARAM>(window) : 0, 0);
      }
      return;
    default: return;
  }
}

void OedUnpinDesignWindows(BOOL always) {
  HWND frame = live_frame();
  if (!always && (RunState.running || MaiPrefGetInt(kPrefDesignWindowPinning) == kPinningManual)) {
    if (frame) BringWindowToTop(frame);
    return;
  }
  // Unpinning brings the frame to the top and so changes the order that GW_HWNDNEXT follows; the
  // windows are collected before the first one is touched.
  std::vector<HWND> pinned;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != frame && WndIsOwnWindow(w) && !WndIsRunMode(w) && EdcIsOwnedTopWindow(w)) pinned.push_back(w);
  for (HWND w : pinned) MaiPinDesignWindow(w, TRUE);
  // Tested after the loop because the editor may have been unpinned along with its sample's
  // window, and another toggle would pin it again.
  if (hwndClassEditor && IsWindow(hwndClassEditor) && EdcIsOwnedTopWindow(hwndClassEditor))
    MaiPinDesignWindow(hwndClassEditor, TRUE);
}

namespace {

// The current window item's design window when it is shown and not
// maximised, as its top-level window.
HWND current_design_window() {
  HWND w = hItemCurWindow ? ItemWindow(hItemCurWindow) : 0;
  if (!live(w) || !IsWindowVisible(w) || IsZoomed(w)) return 0;
  return EdcTopWindowOf(w);
}

}  // namespace

void OedBringForward(BOOL withDesign) {
  if (RunState.executeOnly) return;
  if (withDesign) OedToolBarRefresh(3);
  HWND frame = live_frame();
  // A run without a user, or the library editor, leaves the design
  // windows where they are.
  if (withDesign && frame && !MaiSwitches.quiet && !MaiSwitches.libraryEditor) {
    HWND design = current_design_window();
    bool automatic = MaiPrefGetInt(kPrefDesignWindowPinning) == kPinningAutomatic;
    if (live(hwndToolBox) && IsWindowVisible(hwndToolBox)) {
      SetWindowPos(hwndToolBox, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      // With Automatic pinning the tool box belongs to a design window that is not minimised;
      // otherwise to the frame, unless that is minimised.
      if (design && !IsIconic(design) && automatic)
        SetWindowWord(hwndToolBox, GWW_HWNDPARENT, design);
      else if (!IsIconic(frame))
        SetWindowWord(hwndToolBox, GWW_HWNDPARENT, frame);
    }
    if (design) {
      if (automatic && !EdcIsOwnedTopWindow(design)) MaiPinDesignWindow(design, FALSE);
      BringWindowToTop(frame);
      SetFocus(frame);
      // An unpinned design window is placed directly behind the frame, which keeps it near the top
      // without covering the frame.
      if (!EdcIsOwnedTopWindow(design))
        SetWindowPos(design, frame, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      return;
    }
  }
  if (frame) {
    BringWindowToTop(frame);
    SetFocus(frame);
  }
}
