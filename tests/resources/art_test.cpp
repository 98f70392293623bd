// Every picture of the program loads through the loaders that its users
// call, with the size that those users draw it at.
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen_dc.h"
#include "platform/kernel/module.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Loads the program's pictures from its own module by number or name, then checks their size,
// colour depth, sampled pixels and hot spot. Bitmaps are examined through GetObject or by
// selecting them into a memory DC and reading pixels; icons and cursors through get_icon_image or
// by drawing them. The window manager's test state is reset before and after each test, so handles
// and DCs do not carry over. The last test takes one DC reading as its reference and compares
// other first uses of a freshly loaded bitmap with it.
class ArtTest : public ::testing::Test {
 protected:
  void SetUp() override { tarn::user::reset_for_tests(); }
  void TearDown() override { tarn::user::reset_for_tests(); }
  static HINSTANCE program() { return tarn::ProgramInstance(); }
};

// The number travels in the pointer value itself, so the result is only good for resource calls
// and must not be read as a string.
LPCSTR id(int n) { return MAKEINTRESOURCE(n); }

struct BitmapCase {
  LPCSTR name;
  int width, height;
};

TEST_F(ArtTest, BitmapsLoadWithTheirSizes) {
  const BitmapCase cases[] = {
      {id(100), 12, 12},   {id(104), 32, 16},   {id(105), 32, 16}, {id(106), 32, 16},  {id(107), 32, 16},
      {id(108), 32, 16},   {id(109), 32, 16},   {id(110), 32, 16}, {id(111), 32, 16},  {id(122), 32, 16},
      {id(123), 32, 16},   {id(124), 32, 16},   {id(115), 310, 110}, {id(131), 310, 110}, {id(134), 310, 110},
      {id(135), 90, 90},   {id(120), 200, 35},  {id(121), 200, 35}, {id(125), 248, 472}, {id(130), 32, 16},
      {"tarn", 386, 249},
  };
  for (const BitmapCase& c : cases) {
    // Values up to 0xFFFF are numbers, not addresses: id(100) is traced as "100", and building a
    // std::string from it would read memory at address 100. Only a real name such as "tarn" takes
    // the other branch.
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.name) <= 0xFFFF ? std::to_string(reinterpret_cast<uintptr_t>(c.name))
                                                               : std::string(c.name));
    HBITMAP bm = LoadBitmap(program(), c.name);
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bm, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    DeleteObject(bm);
  }
  EXPECT_EQ(LoadBitmap(program(), id(9999)), 0);
}

TEST_F(ArtTest, CheckMarkIsMonochromeAndStripKeepsItsTransparentRed) {
  HBITMAP check = LoadBitmap(program(), id(100));
  BITMAP info{};
  GetObject(check, sizeof(info), &info);
  // Depth is bits per pixel times planes, so a product of 1 means both are 1.
  EXPECT_EQ(info.bmBitsPixel * info.bmPlanes, 1);

  HBITMAP strip = LoadBitmap(program(), id(125));
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, strip);
  EXPECT_EQ(GetPixel(mem, 0, 470), RGB(255, 0, 0));  // below every cell
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 0, 0));    // between cells
  // One pixel that is not the transparent red is enough; the scan covers the 15 by 14 pixels from
  // (40, 5) to (54, 18).
  bool drawn = false;  // the application cell shows something
  for (int y = 5; y < 19; ++y)
    for (int x = 40; x < 55; ++x) drawn = drawn || GetPixel(mem, x, y) != RGB(255, 0, 0);
  EXPECT_TRUE(drawn);
  // The strip has to leave the DC before it is deleted, since GDI does not delete a bitmap that is
  // still selected.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  DeleteObject(strip);
  DeleteObject(check);
}

TEST_F(ArtTest, IconsAndCursorsLoadAt32By32) {
  std::vector<int> icons = {1};
  for (int n = 11; n <= 29; ++n) icons.push_back(n);
  for (int n : icons) {
    SCOPED_TRACE(n);
    HICON icon = LoadIcon(program(), id(n));
    ASSERT_NE(icon, 0);
    tarn::gdi::IconImage image;
    ASSERT_TRUE(tarn::gdi::get_icon_image(icon, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_FALSE(image.cursor);
    DestroyIcon(icon);
  }
  // Number 1 also named an icon above. Icons and cursors are looked up by separate resource types,
  // and the cursor flag shows which kind came back.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    HCURSOR cursor = LoadCursor(program(), id(n));
    ASSERT_NE(cursor, 0);
    tarn::gdi::IconImage image;
    ASSERT_TRUE(tarn::gdi::get_icon_image(cursor, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_TRUE(image.cursor);
    DestroyCursor(cursor);
  }
  EXPECT_EQ(LoadIcon(program(), id(9999)), 0);
  EXPECT_EQ(LoadCursor(program(), id(9999)), 0);
}

TEST_F(ArtTest, IconKeepsItsTransparentCornerAndColours) {
  // The program icon: a corner lets the background through; snow on the
  // peak, water below.
  HICON icon = LoadIcon(program(), id(1));
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen DC, not from mem: a new memory DC holds a one-bit bitmap, and a bitmap
  // compatible with it would be monochrome and lose the colours tested below.
  HBITMAP bm = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(mem, bm);
  RECT r{0, 0, 32, 32};
  // The icon is drawn over a known colour, so a pixel that is still green afterwards is one the
  // icon left transparent.
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  FillRect(mem, &r, green);
  DrawIcon(mem, 0, 0, icon);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(mem, 15, 6), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 15, 25), RGB(0, 0, 255));
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteObject(green);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  DestroyIcon(icon);
}

TEST_F(ArtTest, CursorKeepsItsHotSpot) {
  HCURSOR line = LoadCursor(program(), id(1));
  tarn::gdi::IconImage image;
  ASSERT_TRUE(tarn::gdi::get_icon_image(line, image));
  EXPECT_EQ(image.hotspot.x, 20);
  EXPECT_EQ(image.hotspot.y, 0);
  DestroyCursor(line);
}

}  // namespace

namespace {

TEST_F(ArtTest, BitmapsWithoutTheirBitsOrInColourLoadSafely) {
  EXPECT_EQ(LoadBitmap(program(), id(9001)), 0) << "bits shorter than the header claims";
  HBITMAP rb = LoadBitmap(program(), id(9002));
  ASSERT_NE(rb, 0);
  BITMAP info{};
  GetObject(rb, sizeof(info), &info);
  EXPECT_GT(info.bmBitsPixel * info.bmPlanes, 1) << "two colours that are not black and white stay colours";
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, rb);
  // A set bit is blue and a clear bit red. Rows are stored bottom first, so 1111 0000 lands at y
  // 1, with blue at x 0 and red at x 7.
  EXPECT_EQ(GetPixel(mem, 0, 1), RGB(0, 0, 255));  // the bottom row, first in the file: 1111 0000
  EXPECT_EQ(GetPixel(mem, 7, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));  // the top row: 0000 1111
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  DeleteObject(rb);
}

// A loaded bitmap's pixels are made when first used: every way of reading
// them, the first use included, sees the resource's pixels.
TEST_F(ArtTest, ALoadedBitmapReadsAlikeWhateverUsesItFirst) {
  HDC screen = GetDC(0);
  // Answers the top left w by h pixels row by row, so pixel (x, y) is at y * w + x. The bitmap is
  // deselected before returning, which lets the caller delete it or use it elsewhere.
  auto pixels_in_dc = [&](HBITMAP bm, int w, int h) {
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bm);
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteDC(mem);
    return out;
  };
  for (int resource : {9002, 100, 125}) {
    SCOPED_TRACE(resource);
    HBITMAP first = LoadBitmap(program(), id(resource));
    ASSERT_NE(first, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(first, sizeof(info), &info), static_cast<int>(sizeof(info)));
    // Capped at 8 because the brush block below paints an 8 by 8 target; the pattern then starts
    // at the origin and pixel (x, y) compares directly.
    int w = std::min<int>(info.bmWidth, 8), h = std::min<int>(info.bmHeight, 8);
    // This is the reference reading. The blocks below load the resource anew, so that their own
    // call is the first use of that handle's pixels.
    const std::vector<COLORREF> expected = pixels_in_dc(first, w, h);
    DeleteObject(first);

    {  // GetDIBits before anything drew it
      HBITMAP bm = LoadBitmap(program(), id(resource));
      BITMAPINFOHEADER hdr{};
      hdr.biSize = sizeof hdr;
      hdr.biWidth = info.bmWidth;
      hdr.biHeight = info.bmHeight;  // bottom-up
      hdr.biPlanes = 1;
      hdr.biBitCount = 32;
      // At 32 bits a row needs no padding, so width times height entries hold the whole picture.
      std::vector<uint32_t> rows(static_cast<size_t>(info.bmWidth) * info.bmHeight);
      ASSERT_EQ(GetDIBits(screen, bm, 0, info.bmHeight, rows.data(), reinterpret_cast<BITMAPINFO*>(&hdr), DIB_RGB_COLORS),
                info.bmHeight);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The rows arrive bottom first: in the 472-row strip, y 0 is read from row 471. Each
          // entry has red in bits 16 to 23, while a COLORREF has it in the low byte, hence the
          // rebuild through RGB.
          uint32_t p = rows[static_cast<size_t>(info.bmHeight - 1 - y) * info.bmWidth + x];
          EXPECT_EQ(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), expected[y * w + x]) << x << "," << y;
        }
      DeleteObject(bm);
    }
    {  // a pattern brush made from it
      HBITMAP bm = LoadBitmap(program(), id(resource));
      HBRUSH brush = CreatePatternBrush(bm);
      // Deleted before the brush paints: the brush has to keep the pattern without the bitmap.
      DeleteObject(bm);
      ASSERT_NE(brush, 0);
      HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
      HDC mem = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(mem, target);
      RECT r{0, 0, 8, 8};
      FillRect(mem, &r, brush);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(GetPixel(mem, x, y), expected[y * w + x]) << x << "," << y;
      SelectObject(mem, old);
      DeleteDC(mem);
      DeleteObject(target);
      DeleteObject(brush);
    }
    {  // one row written over it before it was read: the others stay
      HBITMAP bm = LoadBitmap(program(), id(resource));
      BITMAPINFOHEADER hdr{};
      hdr.biSize = sizeof hdr;
      hdr.biWidth = info.bmWidth;
      hdr.biHeight = info.bmHeight;  // bottom-up: scan 0 is the last row
      hdr.biPlanes = 1;
      hdr.biBitCount = 32;
      std::vector<uint32_t> row(static_cast<size_t>(info.bmWidth), 0x000000);
      ASSERT_EQ(SetDIBits(screen, bm, 0, 1, row.data(), reinterpret_cast<BITMAPINFO*>(&hdr), DIB_RGB_COLORS), 1);
      std::vector<COLORREF> got = pixels_in_dc(bm, w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          EXPECT_EQ(got[y * w + x], y == info.bmHeight - 1 ? RGB(0, 0, 0) : expected[y * w + x]) << x << "," << y;
      DeleteObject(bm);
    }
  }
  ReleaseDC(0, screen);
}

}  // namespace
