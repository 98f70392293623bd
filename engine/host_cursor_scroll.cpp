// The cursor while the application holds the wait cursor, and the scroll
// ranges of forms and scroll-bar controls that the layer asks the host for.
#include "engine/upper_routines.h"
#include "engine/host_callbacks.h"
#include "platform/user/user.h"
#include "windows/fonts.h"
#include "windows/form_extent.h"
#include "windows/windows.h"

BOOL RunHostWaitCursor(HWND window, LPARAM hit) {
  if (!RunBuiltins().waitCursorIsOn()) return FALSE;
  // The window the yield pump serves stays usable.
  bool wait = HIWORD(hit) != 0 && window != RunBuiltins().yieldWindow();
  SetCursor(LoadCursor(0, wait ? IDC_WAIT : IDC_ARROW));
  return TRUE;
}

BOOL RunHostSetCursor(HWND window, WPARAM, LPARAM hit) { return RunHostWaitCursor(window, hit); }

void RunHostScrollExtent(HWND form, WORD* width, WORD* height) {
  if (!form || !IsWindow(form)) return;
  DWORD range = WndGetFormScrollRange(form);
  POINT cs;
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &cs);
  if (width) *width = static_cast<WORD>(WndUnitsToPixels(cs.x, cs.y, FALSE, LOWORD(range)));
  if (height) *height = static_cast<WORD>(WndUnitsToPixels(cs.x, cs.y, TRUE, HIWORD(range)));
}

void RunHostScrollRange(HWND bar, int* minimum, int* maximum, int* line, int* page) {
  LONG lo = 0, hi = 0, ln = 0, pg = 0;
  if (!RunBuiltins().scrollGetRange(bar, &lo, &hi, &ln, &pg)) return;
  if (minimum) *minimum = static_cast<int>(lo);
  if (maximum) *maximum = static_cast<int>(hi);
  if (line) *line = static_cast<int>(ln);
  if (page) *page = static_cast<int>(pg);
}
