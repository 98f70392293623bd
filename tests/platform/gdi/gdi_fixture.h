// A memory DC with a colour bitmap to draw into, on a headless screen.
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class Canvas : public testing::Test {
 protected:
  static constexpr int W = 64, H = 48;
  void SetUp() override {
    tarn::display::Config cfg;
    cfg.backend = "headless";
    cfg.width = 320;
    cfg.height = 240;
    tarn::display::open_screen(cfg);
    dc = CreateCompatibleDC(0);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    bmp = CreateCompatibleBitmap(screen, W, H);
    DeleteDC(screen);
    old_bmp = SelectObject(dc, bmp);
    clear(RGB(255, 255, 255));
  }
  void TearDown() override {
    SelectObject(dc, old_bmp);
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteDC(dc));
  }
  void clear(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, W, H};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  COLORREF px(int x, int y) const { return GetPixel(dc, x, y); }
  int count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += px(x, y) == c;
    return n;
  }
  // The pixels of a colour as text rows ('#' for it), to show in failures.
  std::string picture(COLORREF c, int w = W, int h = H) const {
    std::string s;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s += px(x, y) == c ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  // Every pixel has the colour that `want` gives for it.
  void expect_image(const std::function<COLORREF(int, int)>& want) const {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        COLORREF w = want(x, y);
        ASSERT_EQ(px(x, y), w) << "at " << x << "," << y << "\n" << picture(w);
      }
  }
  // Every pixel for which `inside` holds has colour c and every other one
  // has colour `other`.
  void expect_only(COLORREF c, COLORREF other, const std::function<bool(int, int)>& inside) const {
    expect_image([&](int x, int y) { return inside(x, y) ? c : other; });
  }
  HDC dc = 0;
  HBITMAP bmp = 0;
  HGDIOBJ old_bmp = 0;
};
