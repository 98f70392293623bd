/*
 * Sets and reads colours by dispatching on an index: cell text goes to the table code, transparent
 * colours go to picture windows as messages, and window and text colours go to the frame and
 * window layers. An invalid window or an unknown index gives FALSE or 0. The RGB helpers work on
 * the value alone and need no window.
 */
#include "builtins/colour_builtins.h"

#include "builtins/contract.h"
#include "builtins/services.h"
#include "windows/colours.h"
#include "windows/frame_windows.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

// The table built-ins live above the built-ins; they are reached by number.
constexpr WORD kTblSetCellTextColor = 419;
constexpr int kSysColorCount = 19;
constexpr WORD kTableColumn = 13;
constexpr UINT kColumnGetCellColor = 1093;

bool IsPictureWindow(HWND window) {
  if (!window || !IsWindow(window)) return false;
  WORD type = WndGetItemType(window);
  return type == 18 || type == 6 || type == 20;
}

}  // namespace

BOOL TevColorSet(HWND window, LONG index, LONG colour) {
  if (!window || !IsWindow(window)) return FALSE;
  switch (index) {
    case COLOR_IndexCellText:
      // LibCallBuiltin builds the function type from these arguments, so their types must match
      // the implementation exactly; hence the cast of FALSE to LONG.
      return LibCallBuiltin<LONG>(kTblSetCellTextColor, window, colour, static_cast<LONG>(FALSE)) != 0;
    case COLOR_IndexTransparent:
      if (!IsPictureWindow(window)) return FALSE;
      SendMessage(window, FRM_INVALBORDER, 1, 0);
      return SendMessage(window, PIC_SETTRANSPARENT, 0, colour) != 0;
    case COLOR_IndexWindow:
    case COLOR_IndexWindowText: {
      // Both colours are set together below, so the current pair is read first and the one not
      // asked for keeps its value.
      DWORD text = WND_COLOR_DEFAULT, background = WND_COLOR_DEFAULT;
      WndGetItemColors(window, &text, &background);
      if (index == COLOR_IndexWindow) background = static_cast<DWORD>(colour);
      else text = static_cast<DWORD>(colour);
      return FrmSetObjectColors(window, text, background, TRUE);
    }
    default: return FALSE;
  }
}

LONG TevColorGet(HWND window, LONG index) {
  if (!window || !IsWindow(window)) return 0;
  switch (index) {
    case COLOR_IndexCellText:
      // The 0 given for other window types is also the value of black.
      return WndGetItemType(window) == kTableColumn ? static_cast<LONG>(SendMessage(window, kColumnGetCellColor, 0, 0)) : 0;
    case COLOR_IndexTransparent:
      return IsPictureWindow(window) ? static_cast<LONG>(SendMessage(window, PIC_GETTRANSPARENT, 0, 0)) : 0;
    case COLOR_IndexWindow:
    case COLOR_IndexWindowText: {
      COLORREF text = 0, background = 0;
      FrmGetWindowColors(window, &text, &background);
      return static_cast<LONG>(index == COLOR_IndexWindow ? background : text);
    }
    default: return 0;
  }
}

BOOL TevColorToRGB(LONG colour, LONG* red, LONG* green, LONG* blue) {
  // Red is the lowest byte: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0.
  DWORD c = static_cast<DWORD>(colour);
  if (red) *red = static_cast<LONG>(c & 0xFF);
  if (green) *green = static_cast<LONG>((c >> 8) & 0xFF);
  if (blue) *blue = static_cast<LONG>((c >> 16) & 0xFF);
  return TRUE;
}

LONG TevColorFromRGB(LONG red, LONG green, LONG blue) {
  // Each part is cut to its low byte, so 300 counts as 44.
  return static_cast<LONG>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

LONG TevColorGetSysColor(LONG index) {
  if (index < 0 || index >= kSysColorCount) return 0;
  return static_cast<LONG>(GetSysColor(static_cast<int>(index)));
}
