// What the PDF printer wrote into a folder: its pages counted, and a
// printed page rendered back to count its dark pixels.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/exec.h"
#include "tests/support/png_image.h"

namespace printtest {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Pages of every PDF in the folder.
inline int PdfPages(const std::string& folder) {
  int pages = 0;
  if (!std::filesystem::exists(folder)) return 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) {
    std::string pdf = Slurp(e.path().string());
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  return pages;
}

// Dark pixels of the first page of the folder's one PDF at 100 dpi, the
// folder emptied afterwards; -1 when no renderer is installed.
inline int DarkPixels(const std::string& folder, const std::string& scratch) {
  if (tarn::FindProgram("pdftoppm").empty()) return -1;
  std::string pdf;
  for (auto& e : std::filesystem::directory_iterator(folder)) pdf = e.path().string();
  int code = -1;
  std::string out = scratch + "/page";
  if (tarn::RunProgram({"pdftoppm", "-r", "100", "-png", "-singlefile", pdf, out}, code) != 0 || code != 0) return -1;
  testsupport::Image img;
  if (!testsupport::ReadPng(out + ".png", img)) return -1;
  int dark = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) dark += (img.at(x, y) & 0xFF) < 128;
  std::filesystem::remove_all(folder);
  return dark;
}

}  // namespace printtest
