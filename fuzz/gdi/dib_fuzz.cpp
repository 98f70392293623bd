// DIB headers and bits from untrusted files: every drawing call that reads
// them must stay inside what the header describes.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The bytes a well-formed caller must hand over for this header: the
// header, the colour table and every row. 0 when the header is unusable.
size_t needed_bytes(const uint8_t* p, size_t n) {
  if (n < 40) return 0;
  uint32_t size = tarn::get32(p);
  long long w, h, bits, colors;
  if (size == 12) {
    w = tarn::get16(p + 4);
    h = tarn::get16(p + 6);
    bits = tarn::get16(p + 10);
    colors = bits <= 8 ? (1LL << bits) * 3 : 0;
  } else if (size >= 40 && size <= 124) {
    w = tarn::gets32(p + 4);
    h = std::llabs(tarn::gets32(p + 8));
    bits = tarn::get16(p + 14);
    long long used = tarn::get32(p + 32);
    colors = bits <= 8 ? ((used > 0 && used < 256) ? used : 256) * 4 : 0;
  } else {
    return 0;
  }
  if (w <= 0 || h <= 0 || w > 512 || h > 512 || bits <= 0 || bits > 32) return 0;
  long long stride = ((w * bits + 31) / 32) * 4;
  return static_cast<size_t>(size + colors + 1024 + stride * h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    tarn::display::Config cfg;
    cfg.backend = "headless";
    cfg.width = 64;
    cfg.height = 64;
    tarn::display::open_screen(cfg);
    return true;
  }();
  (void)init;
  if (size < 44) return 0;
  int dx = static_cast<int8_t>(data[0]), dy = static_cast<int8_t>(data[1]);
  int dw = static_cast<int8_t>(data[2]), dh = static_cast<int8_t>(data[3]);
  const uint8_t* info = data + 4;
  size_t n = size - 4;
  size_t need = needed_bytes(info, n);
  if (!need) return 0;
  // The header and table as given, the bits after them padded with zeros up
  // to what the header asks for, as a caller with a valid file would pass.
  std::vector<uint8_t> buf(need, 0);
  std::memcpy(buf.data(), info, std::min(n, need));
  uint32_t hsize = tarn::get32(buf.data());
  size_t table = hsize == 12 ? 3 * 256 : 4 * 256;
  const uint8_t* bits = buf.data() + std::min(need - 1, static_cast<size_t>(hsize) + table);
  auto* bmi = reinterpret_cast<const BITMAPINFO*>(buf.data());

  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(mem, target);
  HBITMAP made = CreateDIBitmap(screen, &bmi->bmiHeader, CBM_INIT, bits, bmi, DIB_RGB_COLORS);
  StretchDIBits(mem, dx, dy, dw, dh, data[0] % 8, data[1] % 8, data[2] % 16, data[3] % 16, bits, bmi,
                DIB_RGB_COLORS, SRCCOPY);
  SetDIBitsToDevice(mem, dx, dy, 16, 16, 0, 0, data[0] % 4, data[1] % 32, bits, bmi, DIB_RGB_COLORS);
  if (made) {
    std::vector<uint8_t> info2(40 + 256 * 4, 0);
    tarn::put32(info2.data(), 40);
    auto* out = reinterpret_cast<BITMAPINFO*>(info2.data());
    GetDIBits(mem, made, 0, 0, nullptr, out, DIB_RGB_COLORS);
    int w = tarn::gets32(info2.data() + 4), h = tarn::gets32(info2.data() + 8);
    int b = tarn::get16(info2.data() + 14);
    std::vector<uint8_t> back(static_cast<size_t>(((w * b + 31) / 32) * 4) * h + 4);
    GetDIBits(mem, made, 0, static_cast<UINT>(h), back.data(), out, DIB_RGB_COLORS);
    DeleteObject(made);
  }
  SelectObject(mem, old);
  DeleteObject(target);
  DeleteDC(mem);
  DeleteDC(screen);
  return 0;
}
