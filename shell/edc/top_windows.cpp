// The top-level window of a window, and whether it is owned (pinned).
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "shell/edc/edc.h"

HWND EdcTopWindowOf(HWND window) {
  HWND w = window;
  while (w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD)) w = GetParent(w);
  return w;
}

BOOL EdcIsOwnedTopWindow(HWND window) {
  HWND top = EdcTopWindowOf(window);
  return top && GetWindowWord(top, GWW_HWNDPARENT) != 0;
}
