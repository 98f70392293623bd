/*
 * Holds the shared maiDisplay set, the system font height and the outline frame handle, and turns
 * preference colour indexes into colours.
 */
#include "platform/gdi/gdi.h"
#include "shell/display/display_resources.h"

MaiDisplayResources maiDisplay{};

namespace {
int g_sysFontHeight = 0;
HWND g_outlineFrame = 0;

// The colour list of the preference dialogs.
constexpr COLORREF kIndexColors[] = {
    RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),   RGB(0, 255, 255), RGB(0, 0, 255),
    RGB(255, 0, 255), RGB(0, 0, 0),     RGB(192, 192, 192), RGB(128, 128, 128),
};
}  // namespace

void MaiSetSystemFontHeight(int pixels) { g_sysFontHeight = pixels; }

int MaiSystemFontHeight() {
  // The height measured below is not stored, so each call measures again until a positive one is
  // set.
  if (g_sysFontHeight > 0) return g_sysFontHeight;
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return 16;
  HGDIOBJ old = SelectObject(ic, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  // The context gets its old font back before it is deleted.
  SelectObject(ic, old);
  DeleteDC(ic);
  return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

void MaiSetOutlineFrame(HWND frame) { g_outlineFrame = frame; }
HWND MaiOutlineFrame() { return g_outlineFrame; }

COLORREF MaiColorOfIndex(int index) {
  if (index < 0 || index >= static_cast<int>(sizeof kIndexColors / sizeof kIndexColors[0])) return RGB(0, 0, 0);
  return kIndexColors[index];
}
