/*
 * Converts 32-bit pixels to 8-bit RGB one row at a time and streams them through libpng into a
 * file, reporting any failure as false.
 */
#include "platform/display/display.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace tarn::display {

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int stride_pixels) {
  if (width <= 0 || height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> line(static_cast<size_t>(width) * 3);
  bool ok = false;
  // libpng reports errors by longjmp; nothing with a destructor lives between
  // here and the calls below.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      // The stride counts pixels, not bytes: with a stride of 128, row 2 starts at pixel 256 even
      // if width is 100.
      const uint32_t* src = pixels + static_cast<size_t>(y) * stride_pixels;
      for (int x = 0; x < width; ++x) {
        // The casts keep the low 8 bits, so 0x00112233 becomes 0x11, 0x22, 0x33.
        line[x * 3] = static_cast<png_byte>(src[x] >> 16);
        line[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
        line[x * 3 + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached after success and after a libpng error alike.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Closing flushes buffered data, so a write error may first show here.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool write_png(const std::string& path, const Framebuffer& fb) {
  return write_png(path, fb.data(), fb.width(), fb.height(), fb.width());
}

}  // namespace tarn::display
