/*
 * Checks the window handle before handing the work to the form layer's status bar and tool bar
 * functions; a null or dead window gives FALSE or 0.
 */
#include "builtins/bars.h"

#include <string>

#include "builtins/string_buffers.h"
#include "windows/form_bars.h"

BOOL TevStatusSetText(HWND window, LPCSTR text) {
  if (!window || !IsWindow(window)) return FALSE;
  return FrmSetStatusText(window, text ? text : "");
}

LONG TevStatusGetText(HWND window, HSTRING* out, LONG max) {
  if (max <= 0 || !out || !window || !IsWindow(window)) return 0;
  // A bar's text fits a 16-bit length; a larger maximum asks for nothing more.
  max = LibCapTextMax(max);
  // One byte beyond max holds the terminator: max 10 gives 11 bytes.
  std::string text(static_cast<size_t>(max) + 1, '\0');
  int n = FrmGetStatusText(window, text.data(), static_cast<int>(max) + 1);
  // A negative count becomes 0, so the receive String is still set.
  if (n < 0) n = 0;
  return LibStrSetText(out, text.c_str(), static_cast<DWORD>(n)) ? n : 0;
}

BOOL TevStatusSetVisible(HWND window, BOOL show) {
  if (!window || !IsWindow(window)) return FALSE;
  return FrmShowStatusBar(window, show);
}

BOOL TevTBarSetVisible(HWND window, BOOL show) {
  if (!window || !IsWindow(window)) return FALSE;
  return FrmShowToolBar(window, show);
}
