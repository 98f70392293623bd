// Least form of the form extent until window creation stores it: the
// stored extent (property long #22) is read as it is, and with no side
// marked computed (word #34) an update changes nothing.
#include "windows/form_extent.h"

#include "windows/fonts.h"
#include "windows/prop_block.h"
#include "windows/windows.h"

namespace {
constexpr WORD kPropExtent = 22;
constexpr WORD kPropComputed = 34;
}  // namespace

DWORD WndGetFormExtent(HWND form) { return form && IsWindow(form) ? WndGetPropLongAt(form, kPropExtent) : 0; }

DWORD WndGetFormScrollRange(HWND form) {
  DWORD extent = WndGetFormExtent(form);
  WORD computed = form && IsWindow(form) ? WndGetPropWordAt(form, kPropComputed) : 0;
  LONG width = LOWORD(extent), height = HIWORD(extent);
  POINT cs;
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0)), &cs);
  if ((computed & 0x00FF) && width)
    width -= WndPixelsToUnits(2 * GetSystemMetrics(SM_CXVSCROLL), FALSE, cs.x, cs.y);
  if ((computed & 0xFF00) && height)
    height -= WndPixelsToUnits(2 * GetSystemMetrics(SM_CYHSCROLL), TRUE, cs.x, cs.y);
  return MAKELONG(width > 0 ? width : 0, height > 0 ? height : 0);
}

void WndUpdateFormExtent(HWND) {}
