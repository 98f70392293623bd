/*
 * Checks bitmap, DIB, icon and palette calls by drawing with known data and comparing single
 * pixels with expected colours. A small builder packs top-down pixel lists into raw DIB bytes,
 * which the tests pass to the drawing calls or load into bitmaps that are read back through a
 * memory DC. Scan order, row padding and byte order are therefore checked against bytes laid out
 * by hand. The tests share the fixture's DC and its bitmap, so selection order matters: a bitmap
 * is taken out of its DC, or the DC is deleted, before the bitmap is deleted.
 */
#include "gdi_fixture.h"

#include "platform/gdi/screen_dc.h"
#include "platform/kernel/bytes.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);

// A DIB as a resource holds it: header, colour table, rows bottom-up padded
// to 4 bytes, built byte by byte.
struct Dib {
  // 40 header bytes, then 4 bytes per colour table entry.
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  // Points into info's own storage, so it holds only while the Dib lives and info is not resized.
  const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// pixels lists w * h values from the top left, row by row. At 1, 4 and 8 bits a value is a table
// index; at 24 bits it is a COLORREF and the table stays empty. Any other depth leaves the bits
// all zero.
Dib make_dib(int w, int h, int bits, const std::vector<COLORREF>& table, const std::vector<int>& pixels) {
  Dib d;
  // Zero filling matters: header fields not written below, such as the compression, stay 0
  // (uncompressed), as does the fourth byte of each table entry.
  d.info.assign(40 + 4 * table.size(), 0);
  tarn::put32(&d.info[0], 40);
  tarn::put32(&d.info[4], static_cast<uint32_t>(w));
  // A positive height marks the rows as bottom-up, which the row arithmetic below relies on.
  tarn::put32(&d.info[8], static_cast<uint32_t>(h));
  tarn::put16(&d.info[12], 1);
  tarn::put16(&d.info[14], static_cast<uint16_t>(bits));
  // The used-colours field takes the real table size, so a 4-bit DIB can carry just two entries
  // instead of sixteen.
  tarn::put32(&d.info[32], static_cast<uint32_t>(table.size()));
  for (size_t i = 0; i < table.size(); ++i) {
    // Table entries run blue, green, red, while a COLORREF keeps red in its lowest byte, so the
    // channels are written one at a time.
    d.info[40 + 4 * i] = GetBValue(table[i]);
    d.info[41 + 4 * i] = GetGValue(table[i]);
    d.info[42 + 4 * i] = GetRValue(table[i]);
  }
  // Rounds the row up to whole 32-bit units. For w = 5 this gives 4 bytes at 1 and 4 bits, 8 bytes
  // at 8 bits (40 bits need two units) and 16 bytes at 24 bits (120 bits need four).
  int stride = ((w * bits + 31) / 32) * 4;
  d.bits.assign(static_cast<size_t>(stride) * h, 0);
  for (int y = 0; y < h; ++y)  // y counts from the top; the file stores the bottom row first
    for (int x = 0; x < w; ++x) {
      int v = pixels[y * w + x];
      // With h = 3, y = 0 lands at 2 * stride and y = 2 at offset 0.
      uint8_t* row = &d.bits[static_cast<size_t>(h - 1 - y) * stride];
      switch (bits) {
        // The leftmost pixel is the highest bit: x = 0 shifts by 7, x = 7 by 0. OR-ing pixels in
        // works because the bits start out zeroed.
        case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
        // An even x takes the high half of the byte, an odd x the low half.
        case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<uint8_t>(v); break;
        case 24:
          row[3 * x] = GetBValue(static_cast<COLORREF>(v));
          row[3 * x + 1] = GetGValue(static_cast<COLORREF>(v));
          row[3 * x + 2] = GetRValue(static_cast<COLORREF>(v));
          break;
      }
    }
  return d;
}

}  // namespace

class Bitmaps : public Canvas {};

// make_dib and the GetDIBits test address header fields by raw byte offset and cast the same bytes
// to BITMAPINFO, so both views must agree on these positions.
TEST_F(Bitmaps, InfoHeaderHasTheFileLayout) {
  EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biWidth), 4u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biHeight), 8u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biPlanes), 12u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biBitCount), 14u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biCompression), 16u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biSizeImage), 20u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biClrUsed), 32u);
  EXPECT_EQ(offsetof(BITMAPINFO, bmiColors), 40u);
  EXPECT_EQ(sizeof(RGBQUAD), 4u);
}

TEST_F(Bitmaps, DibsOfEveryDepthDrawTheirColours) {
  const std::vector<COLORREF> two = {RGB(0, 0, 128), RGB(255, 255, 0)};
  const std::vector<COLORREF> sixteen = {kBlack, kRed, RGB(0, 255, 0), RGB(0, 0, 255), RGB(1, 2, 3), RGB(9, 9, 9),
                                         RGB(7, 7, 7), RGB(8, 8, 8), RGB(10, 10, 10), RGB(11, 11, 11), RGB(12, 1, 1),
                                         RGB(13, 1, 1), RGB(14, 1, 1), RGB(15, 1, 1), RGB(16, 1, 1), kWhite};
  std::vector<COLORREF> many(256);
  // Red rises and green falls with the index, so no two entries are equal and a wrong index shows
  // up as a wrong colour.
  for (int i = 0; i < 256; ++i) many[i] = RGB(i, 255 - i, i / 2);
  // 5 x 3 images: the odd width makes every row need padding.
  std::vector<int> one = {1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0};
  std::vector<int> four = {0, 1, 2, 3, 15, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  // Includes indices 0 and 255 and several above 127, covering both ends of the table and values
  // with the top bit set.
  std::vector<int> eight = {0, 10, 20, 30, 40, 250, 251, 252, 253, 254, 1, 2, 3, 4, 255};
  std::vector<int> full = {int(RGB(1, 2, 3)), int(RGB(250, 0, 7)), int(kWhite), int(kBlack), int(RGB(5, 6, 7)),
                           int(RGB(8, 9, 10)), int(RGB(11, 12, 13)), int(RGB(14, 15, 16)), int(RGB(17, 18, 19)),
                           int(RGB(20, 21, 22)), int(RGB(23, 24, 25)), int(RGB(26, 27, 28)), int(RGB(29, 30, 31)),
                           int(RGB(32, 33, 34)), int(RGB(35, 36, 37))};
  struct Case {
    int bits;
    const std::vector<COLORREF>* table;
    const std::vector<int>* px;
  } cases[] = {{1, &two, &one}, {4, &sixteen, &four}, {8, &many, &eight}, {24, nullptr, &full}};
  for (const Case& c : cases) {
    static const std::vector<COLORREF> none;
    Dib d = make_dib(5, 3, c.bits, c.table ? *c.table : none, *c.px);
    // Looks the colour up in the top-down list, without going through the packed bytes, so a
    // flipped or shifted row cannot match by accident.
    auto want = [&](int x, int y) {
      int v = (*c.px)[y * 5 + x];
      return c.table ? (*c.table)[v] : static_cast<COLORREF>(v);
    };
    // Into a bitmap, then onto the DC.
    HBITMAP hb = CreateDIBitmap(dc, &d.bmi()->bmiHeader, CBM_INIT, d.bits.data(), d.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(hb, 0) << c.bits;
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ o = SelectObject(m, hb);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) ASSERT_EQ(GetPixel(m, x, y), want(x, y)) << c.bits << " bits at " << x << "," << y;
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(m, o);
    DeleteDC(m);
    DeleteObject(hb);
    // Straight onto the device, and stretched to twice the size.
    clear(kWhite);
    EXPECT_EQ(SetDIBitsToDevice(dc, 10, 10, 5, 3, 0, 0, 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 3);
    StretchDIBits(dc, 20, 20, 10, 6, 0, 0, 5, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        ASSERT_EQ(px(10 + x, 10 + y), want(x, y)) << c.bits << " bits at " << x << "," << y;
        // Each source pixel covers a 2 x 2 block, and the block's lower right pixel is sampled:
        // source (4, 2) is read at (29, 25).
        ASSERT_EQ(px(20 + 2 * x + 1, 20 + 2 * y + 1), want(x, y)) << c.bits << " bits at " << x << "," << y;
      }
    // Column 15 is the first one right of the image, so row padding must not have been drawn
    // there.
    EXPECT_EQ(px(15, 10), kWhite);
  }
}

TEST_F(Bitmaps, SetDIBitsReplacesOnlyTheScansItIsGiven) {
  // Indices past a short colour table are black.
  const std::vector<COLORREF> two = {kRed, RGB(0, 0, 255)};
  // The values 2, 3, 15 and 5 fit in 4 bits but lie past the two-entry table.
  std::vector<int> four = {0, 1, 2, 3, 15, 1, 0, 1, 0, 1, 5, 0, 1, 1, 0};
  Dib d = make_dib(5, 3, 4, two, four);
  auto want = [&](int x, int y) {
    int v = four[y * 5 + x];
    return v < 2 ? two[v] : kBlack;
  };
  HBITMAP hb = CreateCompatibleBitmap(dc, 5, 3);
  HDC m = CreateCompatibleDC(dc);
  HGDIOBJ o = SelectObject(m, hb);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) SetPixel(m, x, y, kWhite);
  // SetDIBits requires that the bitmap is not selected into a DC, hence the selecting in and out
  // around each call.
  SelectObject(m, o);
  // One scan: the DIB's first, the bitmap's bottom row.
  EXPECT_EQ(SetDIBits(dc, hb, 0, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 1);
  SelectObject(m, hb);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(GetPixel(m, x, 0), kWhite) << x;
    EXPECT_EQ(GetPixel(m, x, 1), kWhite) << x;
    EXPECT_EQ(GetPixel(m, x, 2), want(x, 2)) << x;
  }
  SelectObject(m, o);
  // Every scan.
  EXPECT_EQ(SetDIBits(dc, hb, 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 3);
  SelectObject(m, hb);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(m, x, y), want(x, y)) << x << "," << y;
  SelectObject(m, o);
  DeleteObject(hb);
  // A whole DIB into a monochrome bitmap: light colours white, dark black.
  HBITMAP mono = CreateBitmap(5, 3, 1, 1, nullptr);
  // The two greys lie close to black and white, so the result does not hinge on the exact
  // threshold.
  const std::vector<COLORREF> grey = {RGB(20, 20, 20), RGB(230, 230, 230)};
  std::vector<int> one = {1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0};
  Dib dm = make_dib(5, 3, 1, grey, one);
  EXPECT_EQ(SetDIBits(dc, mono, 0, 3, dm.bits.data(), dm.bmi(), DIB_RGB_COLORS), 3);
  SelectObject(m, mono);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(m, x, y), one[y * 5 + x] ? kWhite : kBlack) << x << "," << y;
  SelectObject(m, o);
  DeleteObject(mono);
  DeleteDC(m);
}

TEST_F(Bitmaps, StretchDIBitsTakesItsSourceFromTheBottom) {
  std::vector<int> rows = {0, 0, 1, 1, 0, 0};  // 2 x 3: only the middle row is set
  Dib d = make_dib(2, 3, 1, {kBlack, kRed}, rows);
  // The bottom row (ys 0) is black, the middle one (ys 1) red.
  StretchDIBits(dc, 0, 0, 2, 1, 0, 1, 2, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY);
  StretchDIBits(dc, 0, 1, 2, 1, 0, 0, 2, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(px(0, 0), kRed);
  EXPECT_EQ(px(0, 1), kBlack);
  // With a raster operation other than a copy.
  StretchDIBits(dc, 0, 0, 2, 1, 0, 1, 2, 1, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCINVERT);
  // The pixel was red from the first call, and red XOR red is black.
  EXPECT_EQ(px(0, 0), kBlack);
}

TEST_F(Bitmaps, GetDIBitsRoundTripsAndFillsInTheHeader) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) SetPixel(dc, x, y, RGB(x * 3, y * 5, 77));
  SelectObject(dc, old_bmp);  // a bitmap is read while selected nowhere
  // Room for the header and the largest colour table, 256 entries of 4 bytes.
  std::vector<uint8_t> info(40 + 256 * 4, 0);
  // Only the header size is set. With a bit count of 0 and no bits buffer, GetDIBits just
  // describes the bitmap, and the next call reuses that header to fetch the pixels.
  tarn::put32(&info[0], 40);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  EXPECT_EQ(GetDIBits(dc, bmp, 0, H, nullptr, bmi, DIB_RGB_COLORS), H);
  EXPECT_EQ(tarn::gets32(&info[4]), W);
  EXPECT_EQ(tarn::gets32(&info[8]), H);
  EXPECT_EQ(tarn::get16(&info[14]), 24);
  // Equals the padded size only if W is a multiple of 4, when 24-bit rows need no padding.
  EXPECT_EQ(tarn::get32(&info[20]), static_cast<uint32_t>(W * 3 * H));
  std::vector<uint8_t> bits(W * 3 * H);
  EXPECT_EQ(GetDIBits(dc, bmp, 0, H, bits.data(), bmi, DIB_RGB_COLORS), H);
  // Bottom row first, blue first.
  EXPECT_EQ(bits[0], 77);
  // Green of the bottom left pixel: y = H - 1 in the gradient, while red is 0 because x is 0.
  EXPECT_EQ(bits[1], (H - 1) * 5);
  EXPECT_EQ(bits[2], 0);
  // And back through SetDIBits into another bitmap (compatible with the
  // colour bitmap, not with the DC's default monochrome one).
  SelectObject(dc, bmp);
  HBITMAP copy = CreateCompatibleBitmap(dc, W, H);
  EXPECT_EQ(SetDIBits(dc, copy, 0, H, bits.data(), bmi, DIB_RGB_COLORS), H);
  SelectObject(dc, copy);
  EXPECT_EQ(px(10, 20), RGB(30, 100, 77));
  SelectObject(dc, bmp);
  DeleteObject(copy);

  // A 1-bit DIB of a monochrome bitmap carries a black and white table.
  HBITMAP mono = CreateBitmap(16, 2, 1, 1, nullptr);
  const BYTE pattern[4] = {0xF0, 0x0F, 0x00, 0xFF};
  // These rows are 2 bytes each, top row first: F0 0F, then 00 FF.
  SetBitmapBits(mono, 4, pattern);
  tarn::put16(&info[14], 1);
  // Each 16-pixel row needs 2 bytes but is padded to 4, so the second stored row starts at
  // mbits[4].
  std::vector<uint8_t> mbits(8);
  EXPECT_EQ(GetDIBits(dc, mono, 0, 2, mbits.data(), bmi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(mbits[0], 0x00);  // the bottom row first
  EXPECT_EQ(mbits[1], 0xFF);
  EXPECT_EQ(mbits[4], 0xF0);
  EXPECT_EQ(info[40 + 4], 0xFF);  // entry 1 is white
  DeleteObject(mono);
}

TEST_F(Bitmaps, DeviceDependentBitsRoundTrip) {
  // Monochrome rows are padded to 16 bits.
  const BYTE in[6] = {0xAA, 0xC0, 0x55, 0x40, 0xFF, 0xC0};  // 10 x 3
  HBITMAP mono = CreateBitmap(10, 3, 1, 1, in);
  BYTE out[6] = {};
  EXPECT_EQ(GetBitmapBits(mono, sizeof out, out), 6);
  EXPECT_EQ(std::memcmp(in, out, 6), 0);
  // Three bytes hold one 2-byte row and half of another, so only 2 are copied.
  EXPECT_EQ(GetBitmapBits(mono, 3, out), 2);  // whole rows only
  HDC m = CreateCompatibleDC(dc);
  SelectObject(m, mono);
  // 0xAA is 10101010 in binary: pixel 0 is set and white, pixel 1 clear and black. Pixel 9 of the
  // last row is the second highest bit of 0xC0.
  EXPECT_EQ(GetPixel(m, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(m, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(m, 9, 2), kWhite);
  DeleteDC(m);
  DeleteObject(mono);

  const BYTE colour[8] = {1, 2, 3, 0, 4, 5, 6, 0};  // 32 bits: blue, green, red, unused
  HBITMAP c = CreateBitmap(2, 1, 1, 32, colour);
  m = CreateCompatibleDC(dc);
  SelectObject(m, c);
  // Pixel 1 is stored as 4, 5, 6 in blue, green, red order, so red is 6.
  EXPECT_EQ(GetPixel(m, 1, 0), RGB(6, 5, 4));
  DeleteDC(m);
  BYTE back[8];
  EXPECT_EQ(GetBitmapBits(c, 8, back), 8);
  EXPECT_EQ(std::memcmp(back, colour, 8), 0);
  DeleteObject(c);
  // A zero width and an unsupported depth both yield no handle.
  EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), 0);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 7, nullptr), 0);
}

TEST_F(Bitmaps, StretchBltScalesAndMirrors) {
  HBITMAP src = CreateCompatibleBitmap(dc, 2, 2);
  HDC m = CreateCompatibleDC(dc);
  SelectObject(m, src);
  SetPixel(m, 0, 0, kRed);
  SetPixel(m, 1, 0, kBlack);
  SetPixel(m, 0, 1, RGB(0, 255, 0));
  SetPixel(m, 1, 1, RGB(0, 0, 255));
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, m, 0, 0, 2, 2, SRCCOPY));
  expect_image([](int x, int y) {
    if (x >= 8 || y >= 8) return kWhite;
    if (y < 4) return x < 4 ? kRed : kBlack;
    return x < 4 ? RGB(0, 255, 0) : RGB(0, 0, 255);
  });
  clear(kWhite);
  // A negative width runs leftwards from x = 3, filling columns 2 and 1: source column 0 lands on
  // 2 and column 1 on 1.
  StretchBlt(dc, 3, 0, -2, 2, m, 0, 0, 2, 2, SRCCOPY);  // mirrored left to right
  EXPECT_EQ(px(1, 0), kBlack);
  EXPECT_EQ(px(2, 0), kRed);
  // Overlapping copies within one bitmap read the source before writing.
  clear(kWhite);
  for (int x = 0; x < 10; ++x) SetPixel(dc, x, 0, RGB(x, 0, 0));
  // Source columns 0 to 9 and target columns 2 to 11 overlap. Copying in place from the left would
  // repeat the first two colours, putting RGB(0, 0, 0) at column 4 instead of RGB(2, 0, 0).
  BitBlt(dc, 2, 0, 10, 1, dc, 0, 0, SRCCOPY);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(px(x + 2, 0), RGB(x, 0, 0));
  DeleteDC(m);
  DeleteObject(src);
}

TEST_F(Bitmaps, PatternBrushesFromMonochromeBitmapsTakeTheDCColours) {
  HBITMAP zero = CreateBitmap(8, 8, 1, 1, nullptr);  // all 0
  HBRUSH b = CreatePatternBrush(zero);
  DeleteObject(zero);  // the brush keeps its own copy
  SelectObject(dc, b);
  // Set after the brush was made, so the 0 bits must take the text colour at painting time, not at
  // creation.
  SetTextColor(dc, RGB(10, 20, 30));
  PatBlt(dc, 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(px(1, 1), RGB(10, 20, 30));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
  EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 4, SRCCOPY));  // needs a source
}

TEST_F(Bitmaps, IconsCombineTheirMasks) {
  // 16 x 1 masks (rows of 2 bytes): AND 1 keeps the screen, XOR 1 inverts it.
  BYTE and_bits[2] = {0xF0, 0x00}, xor_bits[2] = {0xCC, 0xCC};
  // 0xF0 sets AND for pixels 0 to 3, and 0xCC sets XOR for 0, 1, 4 and 5 of the first eight, so
  // pixels 0, 2, 4 and 6 show the four combinations.
  HICON icon = CreateIcon(0, 16, 1, 1, 1, and_bits, xor_bits);
  ASSERT_NE(icon, 0);
  for (int x = 0; x < 16; ++x) SetPixel(dc, x, 0, RGB(0, 0, 255));
  ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_EQ(px(0, 0), RGB(255, 255, 0));  // AND 1, XOR 1: inverted
  EXPECT_EQ(px(2, 0), RGB(0, 0, 255));    // AND 1, XOR 0: unchanged
  EXPECT_EQ(px(4, 0), kWhite);            // AND 0, XOR 1: white
  EXPECT_EQ(px(6, 0), kBlack);            // AND 0, XOR 0: black
  EXPECT_EQ(px(16, 0), kWhite);
  // An icon goes away only through DestroyIcon; the two refused calls must leave it intact for
  // that one to succeed.
  EXPECT_FALSE(DeleteObject(icon));
  EXPECT_FALSE(DestroyCursor(icon));
  EXPECT_TRUE(DestroyIcon(icon));
  HCURSOR cur = CreateCursor(0, 3, 4, 16, 1, and_bits, xor_bits);
  tarn::gdi::IconImage img;
  ASSERT_TRUE(tarn::gdi::get_icon_image(cur, img));
  EXPECT_TRUE(img.cursor);
  EXPECT_EQ(img.hotspot.x, 3);
  EXPECT_EQ(img.width, 16);
  // As a pointer shape: AND 1 and XOR 0 transparent, AND 0 opaque.
  tarn::display::PointerImage ptr;
  ASSERT_TRUE(tarn::gdi::pointer_image(cur, ptr));
  EXPECT_EQ(ptr.hot_y, 4);
  ASSERT_EQ(ptr.argb.size(), 16u);
  EXPECT_EQ(ptr.argb[2], 0u);            // AND 1, XOR 0
  // A fixed ARGB pixel cannot express inverting whatever is beneath it, so this combination needs
  // a substitute colour.
  EXPECT_EQ(ptr.argb[0], 0xFF000000u);   // AND 1, XOR 1: shown black
  EXPECT_EQ(ptr.argb[4], 0xFFFFFFFFu);   // AND 0, XOR 1: white
  EXPECT_EQ(ptr.argb[6], 0xFF000000u);   // AND 0, XOR 0: black
  tarn::display::screen().set_pointer(ptr);
  EXPECT_EQ(tarn::display::screen().pointer().hot_x, 3);
  EXPECT_TRUE(DestroyCursor(cur));
  // The handle is stale after DestroyCursor, and the lookup must report that.
  EXPECT_FALSE(tarn::gdi::pointer_image(cur, ptr));
}

TEST_F(Bitmaps, PalettesOnATrueColourScreen) {
  // LOGPALETTE already declares one entry, so two more make three. A plain byte array has no
  // alignment guarantee for the struct, hence the alignas.
  alignas(LOGPALETTE) unsigned char buf[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)];
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf);
  lp->palVersion = 0x300;
  lp->palNumEntries = 3;
  lp->palPalEntry[0] = {10, 20, 30, 0};
  PALETTEENTRY* e = lp->palPalEntry;
  e[1] = {200, 0, 0, 0};
  e[2] = {0, 0, 200, 0};
  HPALETTE pal = CreatePalette(lp);
  ASSERT_NE(pal, 0);
  HPALETTE old = SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(dc), 0u);
  // No DC is passed here; the index becomes a colour through the palette selected into dc, giving
  // entry 2.
  HBRUSH b = CreateSolidBrush(PALETTEINDEX(2));
  RECT r{0, 0, 2, 2};
  FillRect(dc, &r, b);
  EXPECT_EQ(px(0, 0), RGB(0, 0, 200));
  DeleteObject(b);
  // The colour is 10 off entry 1 in each channel, but at least 180 off the others in red alone.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(190, 10, 10)), 1u);
  // A plain RGB value comes back unchanged although the palette lacks it, while a palette index is
  // translated.
  EXPECT_EQ(GetNearestColor(dc, RGB(12, 34, 56)), RGB(12, 34, 56));
  EXPECT_EQ(GetNearestColor(dc, PALETTEINDEX(0)), RGB(10, 20, 30));
  PALETTEENTRY got[3];
  // Five entries are asked for from index 1, but only entries 1 and 2 exist.
  EXPECT_EQ(GetPaletteEntries(pal, 1, 5, got), 2u);
  EXPECT_EQ(got[0].peRed, 200);
  EXPECT_FALSE(DeleteObject(pal));  // still selected
  SelectPalette(dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(pal));
}
