// The end of the session: Windows asks every top-level window, then tells
// each the outcome. Here the session is the program: ExitWindows ends it.
#include "platform/user/user_internal.h"

namespace tarn::user {

// True when every window agreed; the program is then told to quit.
bool end_session_request() {
  std::vector<HWND> tops = desktop().children;
  bool agreed = true;
  for (HWND h : tops) {
    if (!IsWindow(h)) continue;
    if (!SendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
      agreed = false;
      break;
    }
  }
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
  if (agreed) PostQuitMessage(0);
  return agreed;
}

}  // namespace tarn::user

BOOL ExitWindows(DWORD, UINT) {
  // Windows never returns from a successful ExitWindows; the program here
  // returns and leaves through its message loop.
  return tarn::user::end_session_request() ? TRUE : FALSE;
}
