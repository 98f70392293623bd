// Form inches, form units and pixels.
#include "builtins/geometry.h"

#include <cstdint>
#include <cstring>

#include "engine/tools_library.h"
#include "platform/user/messages.h"
#include "windows/fonts.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// A null or dead window leaves the font at 0, which selects the default character size.
POINT CharSizeOf(HWND fontWindow) {
  HFONT font = fontWindow && IsWindow(fontWindow)
                   ? static_cast<HFONT>(SendMessage(fontWindow, WM_GETFONT, 0, 0))
                   : static_cast<HFONT>(0);
  POINT size{};
  WndGetFontCharSize(font, &size);
  return size;
}

}  // namespace

LONG LibNumberToFormUnits(const BYTE* number, BOOL scale) {
  // Works on a copy, because the shift changes its operand and the caller's Number must stay as it
  // is.
  NUMBER n;
  std::memcpy(n.b, number, NUMBER_SIZE);
  // Shifting by three decimal places before the conversion keeps the thousandths: 1.25 becomes
  // 1250. A failure answers 0, just as a true zero does.
  if (scale && Tools().shift(&n, 3) != NUM_OK) return 0;
  int32_t v = 0;
  return Tools().toLong(&n, &v) == NUM_OK ? v : 0;
}

void LibFormUnitsToNumber(BYTE* number, LONG value, BOOL scale) {
  NUMBER n;
  // Zero is made directly and skips the scaling. Other values are shifted back, so 1250 becomes
  // 1.25.
  if (value == 0) {
    Tools().fromShort(&n, 0);
  } else {
    Tools().fromLong(&n, value);
    if (scale) Tools().shift(&n, -3);
  }
  std::memcpy(number, n.b, NUMBER_SIZE);
}

int LibInchesToPixels(HWND fontWindow, const BYTE* inches, int axis) {
  POINT size = CharSizeOf(fontWindow);
  // The result is narrowed to a signed 16-bit pixel coordinate, so negative positions keep their
  // sign.
  return static_cast<SHORT>(WndUnitsToPixels(size.x, size.y, axis != 0, LibNumberToFormUnits(inches, TRUE)));
}

void LibPixelsToInches(HWND fontWindow, int pixels, int axis, BYTE* inches) {
  POINT size = CharSizeOf(fontWindow);
  // Mind the argument order: here the axis comes before the character size, while WndUnitsToPixels
  // takes it after.
  LibFormUnitsToNumber(inches, WndPixelsToUnits(pixels, axis != 0, size.x, size.y), TRUE);
}

// The font rule: a form child or column measures with its parent's font.
HWND LibUnitFontWindow(HWND window) {
  return window && WndIsFormChildOrColumn(window) ? GetParent(window) : static_cast<HWND>(0);
}

BYTE* TevPixelsToFormUnits(HWND window, LONG pixels, BOOL vertical, BYTE* result) {
  // A null window is allowed and measures with the default size. A dead one yields zero, and
  // result is still filled and returned.
  if (window && !IsWindow(window)) {
    LibFormUnitsToNumber(result, 0, FALSE);
    return result;
  }
  LibPixelsToInches(LibUnitFontWindow(window), pixels, vertical ? 1 : 0, result);
  return result;
}

LONG TevFormUnitsToPixels(HWND window, const BYTE* inches, BOOL vertical) {
  if (window && !IsWindow(window)) return 0;
  return LibInchesToPixels(LibUnitFontWindow(window), inches, vertical ? 1 : 0);
}
