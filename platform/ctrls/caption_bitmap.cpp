// Command buttons whose caption names a bitmap resource and the colour of
// it that lets the face show through.
#include "platform/kernel/resource.h"
#include "platform/ctrls/kctrl_internal.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace tarn::ctrls {

namespace {

// The DIB of a bitmap resource as a bitmap; 0 for a layout this does not
// read or bytes that are cut short.
HBITMAP bitmap_from_dib(const BYTE* data, DWORD size) {
  BITMAPINFOHEADER h{};
  if (size < sizeof h) return 0;
  std::memcpy(&h, data, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biWidth > 4096 || h.biHeight == 0 ||
      h.biHeight > 4096 || h.biHeight < -4096 || h.biPlanes != 1 || h.biCompression != 0)
    return 0;
  DWORD colors = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return 0;
  if (colors > 256) return 0;
  DWORD stride = ((static_cast<DWORD>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  DWORD rows = static_cast<DWORD>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  DWORD bits_at = h.biSize + colors * 4;
  if (bits_at > size || size - bits_at < stride * rows) return 0;
  HDC screen = GetDC(0);
  HBITMAP bmp = CreateDIBitmap(screen, &h, CBM_INIT, data + bits_at, reinterpret_cast<const BITMAPINFO*>(data),
                               DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  return bmp;
}

}  // namespace

HBITMAP load_caption_bitmap(HWND button, COLORREF& transparent) {
  transparent = KP_CLR_NONE;
  char text[128];
  int n = GetWindowText(button, text, sizeof text);
  if (n <= 0) return 0;
  std::string caption(text, static_cast<size_t>(n));
  std::string name = caption.substr(0, caption.find('|'));
  if (name.empty()) return 0;
  HINSTANCE inst = GetWindowInstance(button);
  if (!inst) inst = GetModuleHandle(nullptr);  // a window made without an instance: the program's
  HRSRC res = FindResource(inst, name.c_str(), RT_BITMAP);
  if (!res) return 0;
  HGLOBAL loaded = LoadResource(inst, res);
  const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  HBITMAP bmp = data ? bitmap_from_dib(data, SizeofResource(inst, res)) : 0;
  if (loaded) FreeResource(loaded);
  size_t bar = caption.find('|');
  if (bmp && bar != std::string::npos) {
    char* end = nullptr;
    unsigned long c = std::strtoul(caption.c_str() + bar + 1, &end, 0);
    if (end && end != caption.c_str() + bar + 1) transparent = static_cast<COLORREF>(c & 0xFFFFFF);
  }
  return bmp;
}

}  // namespace tarn::ctrls
