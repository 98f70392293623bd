// Pictures whose pixels are made on first use: whichever use comes first,
// the picture is drawn once and reads as drawn.
#include "gdi_fixture.h"
#include "platform/gdi/late_pictures.h"

#include <vector>

namespace {

// Tests in this class must delete their picture before they end, because the drawing callback
// holds a pointer to the fixture and counts through it.
class LatePictures : public Canvas {
 protected:
  // A 6 x 4 picture: its left half red, the rest blue; counts its drawings.
  HBITMAP picture() {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Nothing is drawn here. The callback runs at first use, when the screen DC below is already
    // deleted, so it draws through the DC it is handed.
    HBITMAP bm = tarn::gdi::create_bitmap_drawn_on_use(screen, 6, 4, [this](HDC into) {
      ++drawings;
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
      // Right and bottom edges are exclusive: columns 0 to 2 turn red and 3 to 5 blue.
      RECT left{0, 0, 3, 4}, right{3, 0, 6, 4};
      FillRect(into, &left, red);
      FillRect(into, &right, blue);
      DeleteObject(red);
      DeleteObject(blue);
    });
    DeleteDC(screen);
    return bm;
  }
  int drawings = 0;
};

TEST_F(LatePictures, ADrawnPictureIsDrawnOnceOnFirstUse) {
  struct Case {
    const char* use;
    std::function<void(HBITMAP)> first;
  } cases[] = {
      {"copied from a DC that holds it",
       [this](HBITMAP bm) {
         HDC src = CreateCompatibleDC(dc);
         HGDIOBJ old = SelectObject(src, bm);
         BitBlt(dc, 0, 0, 6, 4, src, 0, 0, SRCCOPY);
         SelectObject(src, old);
         DeleteDC(src);
       }},
      {"read with GetDIBits",
       [this](HBITMAP bm) {
         BITMAPINFOHEADER hdr{};
         hdr.biSize = sizeof hdr;
         hdr.biWidth = 6;
         hdr.biHeight = 4;
         hdr.biPlanes = 1;
         hdr.biBitCount = 32;
         // 6 x 4 pixels of 32 bits each, so rows need no padding.
         std::vector<uint32_t> rows(24);
         ASSERT_EQ(GetDIBits(dc, bm, 0, 4, rows.data(), reinterpret_cast<BITMAPINFO*>(&hdr), DIB_RGB_COLORS), 4);
         // A 32-bit DIB pixel keeps red in bits 16 to 23, while a COLORREF keeps it in the low
         // byte, so RGB(255, 0, 0) reads back as 0xFF0000.
         EXPECT_EQ(rows[0], 0xFF0000u);
         EXPECT_EQ(rows[5], 0x0000FFu);
       }},
      {"made into a pattern brush",
       [](HBITMAP bm) { DeleteObject(CreatePatternBrush(bm)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    // The cases share one fixture, so the count starts again for each.
    drawings = 0;
    clear(RGB(255, 255, 255));
    HBITMAP bm = picture();
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bm, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(drawings, 0) << "its size is known without drawing it";
    c.first(bm);
    EXPECT_EQ(drawings, 1);
    // Shown afterwards, it is the same picture and is not drawn again.
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, bm);
    BitBlt(dc, 10, 10, 6, 4, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    EXPECT_EQ(drawings, 1);
    // The copy starts at (10, 10), so picture column 2 lands at x = 12, the last red one, and
    // column 3 at x = 13, the first blue one. Column 16 lies just past the copy and stays white.
    EXPECT_EQ(px(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(px(12, 13), RGB(255, 0, 0));
    EXPECT_EQ(px(13, 10), RGB(0, 0, 255));
    EXPECT_EQ(px(15, 13), RGB(0, 0, 255));
    EXPECT_EQ(px(16, 10), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(bm));
  }
}

TEST_F(LatePictures, APictureNeverUsedIsNeverDrawn) {
  HBITMAP bm = picture();
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_EQ(drawings, 0);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // A width of 0 gives no bitmap at all, so there is nothing to delete.
  EXPECT_EQ(tarn::gdi::create_bitmap_drawn_on_use(screen, 0, 4, [](HDC) {}), 0);
  DeleteDC(screen);
}

}  // namespace
