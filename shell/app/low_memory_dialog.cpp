/*
 * Runs the modal low-memory dialog between disabling and enabling the program's other windows. The
 * dialog procedure paints the hand icon itself, at the place of a control it removes at the start.
 */
#include "shell/app/low_memory_dialog.h"

#include "model/error_box.h"
#include "model/low_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "shell/app/startup_state.h"
#include "shell/loop/dialogs.h"

namespace {

// Counts the closing zero, so 30 characters of the text fit.
constexpr int kButtonTextMax = 31;
// Set at WM_INITDIALOG for WM_PAINT, in the dialog's client coordinates.
RECT g_iconPlace{0, 0, 0, 0};

}  // namespace

BOOL LOCKSEGMENTDLGFN(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowText(dialog, errProgramTitle);
      char text[kButtonTextMax] = "";
      LoadString(maiInstance, MemLowMemoryButtonTextId(), text, sizeof text);
      SetDlgItemText(dialog, 2, text);
      if (HWND place = GetDlgItem(dialog, kLowMemoryIcon)) {
        GetWindowRect(place, &g_iconPlace);
        // Converts the two corners one by one, reading left/top and right/bottom as points.
        ScreenToClient(dialog, reinterpret_cast<POINT*>(&g_iconPlace.left));
        ScreenToClient(dialog, reinterpret_cast<POINT*>(&g_iconPlace.right));
        DestroyWindow(place);
      }
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      DrawIcon(dc, g_iconPlace.left, g_iconPlace.top, LoadIcon(0, IDI_HAND));
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND:
      // The id of the control is the answer, so button 2 gives 2.
      EndDialog(dialog, wParam);
      return TRUE;
    default: return FALSE;
  }
}

int MaiRunLowMemoryDialog() {
  HLOCAL disabled = MaiDisableAppWindows(0, 0, 0);
  int answer = DialogBox(maiInstance, MAKEINTRESOURCE(kLowMemoryDialog), GetActiveWindow(), LOCKSEGMENTDLGFN);
  // Hands back what the first call returned; without it nothing is enabled again.
  if (disabled) MaiDisableAppWindows(0, 1, disabled);
  return answer;
}
