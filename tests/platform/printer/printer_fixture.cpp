/*
 * Lists the files a print job left and turns a PDF back into pixels that tests can compare.
 * pdftoppm writes one PNG per page to a scratch folder, cairo loads them, and their rows are added
 * to the caller's vector. Directory order is unspecified, so both methods sort by name; for the
 * page images that is also page order, because pdftoppm pads its numbers.
 */
#include "tests/platform/printer/printer_fixture.h"

#include <cairo.h>

#include <algorithm>

// The error code makes a missing folder give an empty list instead of an exception.
std::vector<std::string> Printer::printed() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder(), ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool Printer::rasterize(const std::string& pdf, int dpi, std::vector<PagePixels>& pages) const {
  if (tarn::FindProgram("pdftoppm").empty()) return false;
  std::string out = dir.path() + "/png";
  std::filesystem::create_directories(out);
  int code = -1;
  if (tarn::RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-png", pdf, out + "/page"}, code) != 0 || code != 0)
    return false;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(out)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(f.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return false;
    }
    cairo_surface_flush(s);
    PagePixels p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    // Cairo may pad rows, so they are found by stride, not width.
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      p.px.insert(p.px.end(), row, row + p.width);
    }
    cairo_surface_destroy(s);
    pages.push_back(std::move(p));
  }
  std::filesystem::remove_all(out);
  return true;
}
