// The window manager's calls that error boxes use.
#include "model/error_box.h"
#include "platform/user/user.h"

// Wraps the window manager's calls in one static table, so the returned pointer stays valid and
// each call hands out the same table.
const ErrWindowServices* ErrUserServices() {
  static const ErrWindowServices services = {
      [](HWND w) { return IsWindow(w); },
      [] { return GetFocus(); },
      [] { return GetActiveWindow(); },
      [](HWND w) -> HINSTANCE { return GetWindowWord(w, GWW_HINSTANCE); },
      [] { return GetSysModalWindow(); },
      [](HWND w) { SetSysModalWindow(w); },
  };
  return &services;
}
