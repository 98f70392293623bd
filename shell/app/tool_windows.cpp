#include "shell/app/tool_windows.h"

#include <vector>

#include "editors/editors.h"
#include "engine/run_state.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "shell/app/outline_frame.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "windows/window_identity.h"

HWND hwndToolBox = 0;
HWND hwndOptionsBox = 0;
HWND hwndBrowseBox = 0;
HWND hwndTabOrderBox = 0;
HWND hwndBrowseOutlineBox = 0;
HWND hwndClassEditor = 0;

namespace {

constexpr int kPinningAutomatic = 0;
constexpr int kPinningManual = 1;
constexpr int kPinningNone = 2;

HWND live_frame() {
  HWND frame = hwndOutlineFrame;
  return frame && frame != HWND(-1) && IsWindow(frame) ? frame : 0;
}

bool companion_goes_along(HWND window, HWND top) {
  HWND editor = hwndClassEditor;
  if (!editor || !IsWindow(editor) || !WndIsOwnWindow(top)) return false;
  HWND sample = classEditorSampleWindow;
  return sample && (sample == window || sample == top || IsChild(top, sample));
}

}  // namespace

HWND EdcTopWindowOf(HWND window) {
  HWND w = window;
  while (w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD)) w = GetParent(w);
  return w;
}

BOOL EdcIsOwnedTopWindow(HWND window) {
  HWND top = EdcTopWindowOf(window);
  return top && GetWindowWord(top, GWW_HWNDPARENT) != 0;
}

void MaiPinDesignWindow(HWND window, BOOL force) {
  int pinning = MaiPrefGetInt(kPrefDesignWindowPinning);
  if (pinning == kPinningNone) return;
  if (!force && pinning != kPinningAutomatic) return;
  HWND top = EdcTopWindowOf(window);
  HWND frame = live_frame();
  if (!top || !frame || top == frame) return;
  bool companion = companion_goes_along(window, top);
  if (!EdcIsOwnedTopWindow(top)) {
    if (IsIconic(frame)) return;
    if (companion && !EdcIsOwnedTopWindow(hwndClassEditor)) MaiPinDesignWindow(hwndClassEditor, TRUE);
    SetWindowWord(top, GWW_HWNDPARENT, frame);
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  } else {
    if (companion && EdcIsOwnedTopWindow(hwndClassEditor)) MaiPinDesignWindow(hwndClassEditor, TRUE);
    SetWindowWord(top, GWW_HWNDPARENT, 0);
    if (!IsIconic(frame)) BringWindowToTop(frame);
  }
}

void OedUnpinDesignWindows(BOOL always) {
  HWND frame = live_frame();
  if (!always && (RunState.running || MaiPrefGetInt(kPrefDesignWindowPinning) == kPinningManual)) {
    if (frame) BringWindowToTop(frame);
    return;
  }
  std::vector<HWND> pinned;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != frame && WndIsOwnWindow(w) && !WndIsRunMode(w) && EdcIsOwnedTopWindow(w)) pinned.push_back(w);
  for (HWND w : pinned) MaiPinDesignWindow(w, TRUE);
  if (hwndClassEditor && IsWindow(hwndClassEditor) && EdcIsOwnedTopWindow(hwndClassEditor))
    MaiPinDesignWindow(hwndClassEditor, TRUE);
}
