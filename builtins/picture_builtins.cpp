#include "builtins/picture_builtins.h"

#include "windows/apply_pictures.h"
#include "windows/frame_windows.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

// Picture windows, push buttons and option buttons show pictures.
bool IsPictureWindow(HWND window) {
  if (!window || !IsWindow(window)) return false;
  WORD type = WndGetItemType(window);
  return type == 18 || type == 6 || type == 20;
}

}  // namespace

BOOL TevPicSetFile(HWND window, LPCSTR file) {
  if (!IsPictureWindow(window) || !file) return FALSE;
  return PicSetContent(window, PIC_FROM_FILE, file, 0, TRUE);
}

BOOL TevPicClear(HWND window) {
  if (!IsPictureWindow(window)) return FALSE;
  return PicSetContent(window, PIC_CLEAR, nullptr, 0, TRUE);
}

BOOL TevPicSetFit(HWND window, LONG fit, LONG xScale, LONG yScale) {
  if (!IsPictureWindow(window)) return FALSE;
  WPARAM mode = 0;
  switch (fit) {
    case PIC_FitSizeToFit: mode = PIC_FIT_STRETCH; break;
    case PIC_FitBestFit: mode = PIC_FIT_BEST; break;
    case PIC_FitScale: mode = PIC_FIT_SCALE; break;
    default: return FALSE;
  }
  SendMessage(window, FRM_INVALBORDER, 1, 0);
  SendMessage(window, PIC_SETFIT, mode, MAKELPARAM(static_cast<WORD>(xScale), static_cast<WORD>(yScale)));
  return TRUE;
}
