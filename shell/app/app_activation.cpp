/*
 * Handles activation in two steps. The first posts message 0x3004 to the frame when the program
 * becomes active and, if the module is in use more than once, hides the other instances' tool
 * windows at once. The later step restacks this instance's windows and checks included files. Both
 * walk a snapshot of the top-level windows.
 */
#include "shell/app/app_activation.h"

#include <vector>

#include "editors/editors.h"
#include "model/run_state.h"
#include "model/outline.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "platform/user/window_styles.h"
#include "shell/app/startup_state.h"
#include "shell/app/tool_windows.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/view_state.h"

namespace {

constexpr UINT kMsgAfterActivation = 0x3004;

// Holds the address of the handle, so the comparison uses the tool window's value at that moment.
struct ToolProperty {
  HWND* tool;
  LPCSTR name;
};
const ToolProperty kTools[] = {
    {&hwndToolBox, "TQ:Toolsbox"},           {&hwndOptionsBox, "TQ:OptionsBox"},
    {&hwndBrowseBox, "TQ:BrowseBox"},         {&hwndTabOrderBox, "TQ:TabOrderBox"},
    {&hwndBrowseOutlineBox, "TQ:BrowseOutlineBox"}, {&hwndClassEditor, "TQ:EditClassesBox"},
};

// Copied first, topmost window first, because moving windows changes the chain that GW_HWNDNEXT
// follows; callers recheck each handle with IsWindow.
std::vector<HWND> top_level_windows() {
  std::vector<HWND> out;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
  return out;
}

bool own_instance(HWND w) { return static_cast<HINSTANCE>(GetWindowWord(w, GWW_HINSTANCE)) == maiInstance; }

}  // namespace

void OedHideOtherInstanceTools() {
  std::vector<HWND> windows = top_level_windows();
  for (const ToolProperty& t : kTools)
    for (HWND w : windows)
      if (w != *t.tool && IsWindow(w) && GetProp(w, t.name) == static_cast<HANDLE>(1)) ShowWindow(w, SW_HIDE);
}

void OedFrameActivateApp(HWND frame, WPARAM active, LPARAM lParam) {
  if (active) PostMessage(frame, kMsgAfterActivation, active, lParam);
  // Only another running instance can own such windows.
  if (GetModuleUsage(maiInstance) > 1) OedHideOtherInstanceTools();
}

void OedAfterActivation(HWND) {
  if (!OutlCurrentHeader() || RunState.running) return;
  HWND previous = 0;
  for (HWND w : top_level_windows()) {
    if (!IsWindow(w) || !own_instance(w) || GetWindowWord(w, GWW_HWNDPARENT) || !IsWindowVisible(w)) continue;
    // With A, B, C from the top, B goes behind A, then C behind B, so foreign windows between them
    // end up below. After a topmost window the next one keeps its place.
    if (previous && !(GetWindowLong(previous, GWL_EXSTYLE) & WS_EX_TOPMOST))
      SetWindowPos(w, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = w;
  }
  if (!loadingApplication && MaiPrefGetInt(kPrefIncludeCheck)) IncCheckFilesChanged(FALSE, FALSE);
}
