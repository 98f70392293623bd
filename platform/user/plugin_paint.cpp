/*
 * Paints simple fills, frames and centred text on a device context the caller supplies, freeing
 * its own brushes and restoring the text colour and background mode; a null rectangle or text
 * draws nothing.
 */
#include "platform/user/plugin_paint.h"

#include "platform/gdi/gdi.h"

namespace tarn {

void PluginFill(HDC dc, const RECT* r, DWORD colour) {
  if (!r) return;
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, r, b);
  DeleteObject(b);
}

void PluginFrame(HDC dc, const RECT* r, DWORD colour) {
  if (!r) return;
  HBRUSH b = CreateSolidBrush(colour);
  FrameRect(dc, r, b);
  DeleteObject(b);
}

void PluginCentredText(HDC dc, const RECT* r, const char* text, DWORD colour) {
  if (!r || !text) return;
  RECT box = *r;
  COLORREF old = SetTextColor(dc, colour);
  int mode = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, mode);
  SetTextColor(dc, old);
}

}  // namespace tarn
