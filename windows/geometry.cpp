/*
 * Measures windows, scroll positions, new objects and output devices, passing a window's font
 * character size to the unit conversions where form units are involved. Scroll offsets build on
 * the scroll units, and default tool sizes on FrmScalePoint. Form extents, tool sizes and tool
 * cursors also ask the host through its callback slots, so their results depend on what is
 * registered there. Nothing is remembered here between calls.
 */
#include "windows/geometry.h"

#include "windows/class_table.h"
#include "windows/fonts.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

void WndGetScrollUnits(HWND window, POINT* units) {
  *units = POINT{0, 0};
  if (WndGetItemType(window) == 1) WndGetFontCharSize(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), units);
}

BOOL WndGetScrollOffset(HWND window, int kind, POINT* offset) {
  // For another kind the offset stays unwritten, so callers must test the result before using it.
  if (kind != 1) return FALSE;
  POINT units;
  WndGetScrollUnits(window, &units);
  LONG style = GetWindowLong(window, GWL_STYLE);
  // The scroll position counts steps of one character: position 3 with a unit of 16 gives 48
  // pixels. A window without the scroll bar style is not asked and counts as unscrolled.
  offset->x = (style & WS_HSCROLL) ? GetScrollPos(window, SB_HORZ) * units.x : 0;
  offset->y = (style & WS_VSCROLL) ? GetScrollPos(window, SB_VERT) * units.y : 0;
  return TRUE;
}

void WndGetItemExtent(HWND window, WORD* pages, LONG* width, LONG* height) {
  if (WndGetItemType(window) == 1) {
    WORD w = 0, h = 0;
    // The host fills WORDs, which are widened afterwards. With no host procedure the form is one
    // page of size 0 by 0.
    WndHostFormExtent(window, pages, &w, &h);
    *width = w;
    *height = h;
    return;
  }
  *pages = 1;
  RECT r{};
  GetWindowRect(window, &r);
  POINT size;
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), &size);
  *width = WndPixelsToUnits(r.right - r.left, FALSE, size.x, size.y);
  *height = WndPixelsToUnits(r.bottom - r.top, TRUE, size.x, size.y);
}

void FrmScalePoint(const POINT* values, const POINT* factors, POINT* out) {
  // Adding 50 rounds positive products to the nearest whole: 130 at factor 8 is 1040, plus 50 is
  // 1090, giving 10. The values 0 and 32767 pass through unscaled.
  auto scale = [](int v, int f) { return (v == 0 || v == 32767) ? v : (f * v + 50) / 100; };
  out->x = scale(values->x, factors->x);
  out->y = scale(values->y, factors->y);
}

BOOL WndGetToolDefaultSize(WORD type, HWND window, WORD kind, const POINT* charSize, POINT* out) {
  if ((kind != 2 && kind != 5) || type >= WND_CLASS_TYPES) return FALSE;
  const WndTypeInfo& info = wndTypeInfo[type];
  POINT size{info.defaultWidth, info.defaultHeight};
  // The table sizes of these three types are taken as pixels; the others are hundredths of a
  // character.
  if (type != 10 && type != 11 && type != 25) FrmScalePoint(&size, charSize, &size);
  if (kind == 5) {
    WORD answer[2] = {static_cast<WORD>(WndPixelsToUnits(size.x, FALSE, charSize->x, charSize->y)),
                      static_cast<WORD>(WndPixelsToUnits(size.y, TRUE, charSize->x, charSize->y))};
    // The host sees the proposed size in form units and may overwrite it. Only when it returns
    // TRUE are the units converted back, so a refusal keeps the exact pixel size.
    if (WndHostToolQuery(type, static_cast<WORD>(window), kind, 4, answer)) {
      size.x = WndUnitsToPixels(charSize->x, charSize->y, FALSE, answer[0]);
      size.y = WndUnitsToPixels(charSize->x, charSize->y, TRUE, answer[1]);
    }
  }
  *out = size;
  return TRUE;
}

WORD WndGetDesignToolCursor(WORD kind, WORD sub, WORD type) {
  WORD answer = 0;
  // A host that returns TRUE decides, even with an answer of 0; the built-in table serves kind 1
  // alone.
  if (WndHostToolQuery(type, sub, kind, 2, &answer)) return answer;
  if (kind == 1 && type < WND_CLASS_TYPES) {
    WORD id = wndTypeInfo[type].toolCursor;
    if (id >= 11000 && id < 11000 + WND_CURSORS) return static_cast<WORD>(wndCursors[id - 11000]);
  }
  return 0;
}

int WndGetDropDownHeight(HWND combo) {
  HWND list = static_cast<HWND>(WndGetPropWord(combo, 2));
  // A list that is a child of the combo itself adds no drop-down height.
  if (!list || !IsWindow(list) || GetParent(list) == combo) return 0;
  RECT r;
  GetWindowRect(list, &r);
  return r.bottom - r.top - GetSystemMetrics(SM_CYBORDER);
}

int WndGetDeviceScale(HDC dc) {
  if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) return 1;
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  int dx = ic ? GetDeviceCaps(ic, LOGPIXELSX) : 96, dy = ic ? GetDeviceCaps(ic, LOGPIXELSY) : 96;
  if (ic) DeleteDC(ic);
  int sx = dx > 0 ? GetDeviceCaps(dc, LOGPIXELSX) / dx : 1;
  int sy = dy > 0 ? GetDeviceCaps(dc, LOGPIXELSY) / dy : 1;
  // The smaller axis ratio wins and is at least 1. A 600 by 300 dpi printer against a 96 dpi
  // screen gives 6 and 3, so the scale is 3.
  int s = sx < sy ? sx : sy;
  return s < 1 ? 1 : s;
}
