// The About box.
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"

#include <cstring>

BOOL EDCDLGFNABOUT(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char text[40], version[40];
      // Both start empty, so a string that fails to load still leaves valid text to join.
      text[0] = version[0] = 0;
      LoadString(tarn::ProgramInstance(), 2744, text, sizeof(text));
      LoadString(tarn::ProgramInstance(), 2743, version, sizeof(version));
      // Leaves room for the terminator: after 12 characters of text, at most 27 of the version
      // fit.
      std::strncat(text, version, sizeof(text) - std::strlen(text) - 1);
      SetDlgItemText(dialog, kAboutVersionControl, text);
      return TRUE;
    }
    // Any command closes the box, whichever control sent it.
    case WM_COMMAND:
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL EDCDLGFNITEMSCOPE(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
