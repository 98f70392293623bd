/*
 * Converts points to display pixels, assuming 96 dpi without a usable display context, and picks a
 * character set by face name.
 */
#include "platform/gdi/gdi.h"
#include "platform/kernel/strings.h"
#include "windows/windows.h"

int WndPointsToPixels(int points) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  int dpi = ic ? GetDeviceCaps(ic, LOGPIXELSY) : 96;
  if (ic) DeleteDC(ic);
  if (dpi <= 0) dpi = 96;
  // Adding 36 rounds to nearest: 10 points at 96 dpi give 996 / 72 = 13.
  return (points * dpi + 36) / 72;
}

BYTE WndGetFontCharSet(LPCSTR face) {
  if (!face) return ANSI_CHARSET;
  if (!lstrcmpi(face, "Terminal")) return OEM_CHARSET;
  if (!lstrcmpi(face, "Symbol") || !lstrcmpi(face, "WingDings")) return SYMBOL_CHARSET;
  return ANSI_CHARSET;
}
