// A scratch Windows directory with the PDF printer installed, a headless
// screen, and helpers to turn a printed PDF back into pixels.
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/exec.h"
#include "platform/kernel/profile.h"
#include "platform/printer/printer.h"
#include "tests/platform/kernel/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct PagePixels {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

class Printer : public testing::Test {
 protected:
  void SetUp() override {
    tarn::display::Config cfg;
    cfg.backend = "headless";
    cfg.width = 320;
    cfg.height = 240;
    tarn::display::open_screen(cfg);
    tarn::printer::RegisterPrinters();
  }

  std::string folder() const { return dir.path() + "/Printed"; }
  std::vector<std::string> printed() const;
  // The PDF's pages through pdftoppm at dpi; false when it cannot run.
  bool rasterize(const std::string& pdf, int dpi, std::vector<PagePixels>& pages) const;

  tarn_test::ScratchDir dir;
};
