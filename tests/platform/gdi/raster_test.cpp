/*
 * Checks the arithmetic of drawing by computing the expected pixel separately, from a Boolean
 * formula or a saved image, and comparing it with what GDI leaves behind. Raster operations are
 * tried on a row of pixels or a single one, with the source in a second memory DC and the pattern
 * in a brush. Later tests draw a scene twice to see it cancel out, convert between monochrome and
 * colour, and clip. A colour has 24 bits, so formulas that use a complement are masked before the
 * comparison.
 */
#include "gdi_fixture.h"

#include <random>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// The Boolean function of a raster operation index, applied bit by bit:
// bit (P << 2 | S << 1 | D) of the index is the result.
DWORD by_definition(int index, DWORD p, DWORD s, DWORD d) {
  DWORD r = 0;
  // The upper byte of a COLORREF carries no colour, so it is left at 0 and never compared as part
  // of the result.
  for (int bit = 0; bit < 24; ++bit) {
    // With P = 1, S = 1 and D = 0, k is 6. Index 0xCC is 11001100 and its bit 6 is set, so the
    // result is 1, equal to S, as a source copy demands.
    int k = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<DWORD>((index >> k) & 1) << bit;
  }
  return r;
}

// Repeats `colors` in each of `height` rows. `like` must have a colour bitmap selected, as a fresh
// memory DC would yield a monochrome one. The caller owns the result.
HBITMAP row_bitmap(HDC like, const std::vector<COLORREF>& colors, int height = 1) {
  HBITMAP b = CreateCompatibleBitmap(like, static_cast<int>(colors.size()), height);
  HDC m = CreateCompatibleDC(like);
  HGDIOBJ old = SelectObject(m, b);
  for (int y = 0; y < height; ++y)
    for (size_t x = 0; x < colors.size(); ++x) SetPixel(m, static_cast<int>(x), y, colors[x]);
  // A bitmap can be in just one DC at a time, so b is released here for the caller to select or
  // turn into a brush.
  SelectObject(m, old);
  DeleteDC(m);
  return b;
}

}  // namespace

class Raster : public Canvas {};

TEST_F(Raster, EveryTernaryOperationFollowsItsBooleanDefinition) {
  // A fixed seed gives the same colours on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<COLORREF> p(8), s(8), d(8);
  for (int i = 0; i < 8; ++i) {
    // Pixels 0-7 cover the eight input combinations in every bit; more
    // pixels would not add any.
    p[i] = (i & 4) ? 0xFFFFFF : 0;
    // Pixel i holds the inputs with P << 2 | S << 1 | D equal to i. Pixel 5, for example, has P
    // and D all ones and S zero, so it shows bit 5 of the index directly.
    s[i] = (i & 2) ? 0xFFFFFF : 0;
    d[i] = (i & 1) ? 0xFFFFFF : 0;
  }
  // And eight random colours, so that bits of different value meet.
  for (int i = 0; i < 8; ++i) {
    p.push_back(rng() & 0xFFFFFF);
    s.push_back(rng() & 0xFFFFFF);
    d.push_back(rng() & 0xFFFFFF);
  }
  const int n = static_cast<int>(p.size());
  HBITMAP src = row_bitmap(dc, s);
  HDC sdc = CreateCompatibleDC(dc);
  HGDIOBJ sold = SelectObject(sdc, src);
  for (int index = 0; index < 256; ++index) {
    // The blit overwrites the destination, so D is laid down again for each index.
    for (int i = 0; i < n; ++i) SetPixel(dc, i, 0, d[i]);
    // A pattern brush aligned so that pixel i of row 0 reads p[i] (one
    // brush per eight pixels; the second half uses its own brush).
    for (int half = 0; half < 2; ++half) {
      // The slice is repeated in 8 rows to make a full 8 x 8 brush, so its rows are alike and the
      // vertical alignment makes no difference.
      HBITMAP pat = row_bitmap(dc, std::vector<COLORREF>(p.begin() + 8 * half, p.begin() + 8 * half + 8), 8);
      HBRUSH br = CreatePatternBrush(pat);
      // An origin of 8 is a whole pattern width, so pixel 8 reads column 0 of the second brush.
      SetBrushOrg(dc, 8 * half, 0);
      HGDIOBJ ob = SelectObject(dc, br);
      // The index goes into the high word and the low word stays 0, so the outcome must follow
      // from the index alone.
      ASSERT_TRUE(BitBlt(dc, 8 * half, 0, 8, 1, sdc, 8 * half, 0, static_cast<DWORD>(index) << 16));
      SelectObject(dc, ob);
      DeleteObject(br);
      DeleteObject(pat);
    }
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(px(i, 0), by_definition(index, p[i], s[i], d[i])) << "index 0x" << std::hex << index << " pixel " << i;
  }
  SelectObject(sdc, sold);
  DeleteDC(sdc);
  DeleteObject(src);
}

TEST_F(Raster, NamedRasterOperations) {
  struct Case {
    DWORD rop;
    // The arguments are pattern, source and destination, in that order.
    std::function<DWORD(DWORD, DWORD, DWORD)> f;
  } cases[] = {
      {SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
      {SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
      {SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
      {SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
      {SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
      {NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
      {NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
      {MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
      {MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
      {PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
      {PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
      {PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
      {DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
      {BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD(0); }},
      {WHITENESS, [](DWORD, DWORD, DWORD) { return DWORD(0xFFFFFF); }},
  };
  // P comes to 0xF000F0. The three values differ, so using one operand in place of another gives a
  // wrong colour in most operations.
  const DWORD P = 0x00F0F0F0 & 0xFF00FF, S = 0x3366CC, D = 0x55AA0F;
  HBITMAP src = row_bitmap(dc, {S});
  HDC sdc = CreateCompatibleDC(dc);
  HGDIOBJ sold = SelectObject(sdc, src);
  HBRUSH br = CreateSolidBrush(P);
  HGDIOBJ ob = SelectObject(dc, br);
  for (const Case& c : cases) {
    // Each case changes this pixel, so the next one needs D back.
    SetPixel(dc, 0, 0, D);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 1, 1, sdc, 0, 0, c.rop));
    // SRCINVERT, for example, must give 0x3366CC ^ 0x55AA0F = 0x66CCC3. The mask removes the upper
    // byte that ~ sets in the formulas.
    EXPECT_EQ(px(0, 0), c.f(P, S, D) & 0xFFFFFF) << std::hex << c.rop;
  }
  SelectObject(dc, ob);
  DeleteObject(br);
  SelectObject(sdc, sold);
  DeleteDC(sdc);
  DeleteObject(src);
}

TEST_F(Raster, EveryRop2ModeActsOnPenAndDestination) {
  // In each byte the two values meet in all four bit combinations: 0x0F over 0x3C gives 00, 01, 11
  // and 10, two bits each. No two of the sixteen modes can therefore give the same colour.
  const DWORD P = 0x0FF00F, D = 0x3C3C99;
  // Listed in the order of the R2_ constants, which start at 1, hence the index mode - 1.
  std::function<DWORD(DWORD, DWORD)> modes[16] = {
      [](DWORD, DWORD) { return DWORD(0); },          [](DWORD p, DWORD d) { return ~(p | d); },
      [](DWORD p, DWORD d) { return ~p & d; },        [](DWORD p, DWORD) { return ~p; },
      [](DWORD p, DWORD d) { return p & ~d; },        [](DWORD, DWORD d) { return ~d; },
      [](DWORD p, DWORD d) { return p ^ d; },         [](DWORD p, DWORD d) { return ~(p & d); },
      [](DWORD p, DWORD d) { return p & d; },         [](DWORD p, DWORD d) { return ~(p ^ d); },
      [](DWORD, DWORD d) { return d; },               [](DWORD p, DWORD d) { return ~p | d; },
      [](DWORD p, DWORD) { return p; },               [](DWORD p, DWORD d) { return p | ~d; },
      [](DWORD p, DWORD d) { return p | d; },         [](DWORD, DWORD) { return DWORD(0xFFFFFF); },
  };
  HPEN pen = CreatePen(PS_SOLID, 1, P);
  HGDIOBJ op = SelectObject(dc, pen);
  HBRUSH br = CreateSolidBrush(P);
  HGDIOBJ ob = SelectObject(dc, br);
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    // The mode of the previous round is still set here, so this relies on FillRect ignoring the
    // ROP2 mode.
    clear(D);
    SetROP2(dc, mode);
    MoveTo(dc, 0, 0);
    LineTo(dc, 5, 0);
    Rectangle(dc, 10, 10, 14, 14);  // frame and fill in the same mode
    DWORD want = modes[mode - 1](P, D) & 0xFFFFFF;
    EXPECT_EQ(px(0, 0), want) << "mode " << mode;
    EXPECT_EQ(px(4, 0), want) << "mode " << mode;
    EXPECT_EQ(px(5, 0), D) << "the end point is not drawn, mode " << mode;
    // (10, 10) lies on the frame, drawn by the pen, and (12, 12) inside, filled by the brush.
    EXPECT_EQ(px(10, 10), want) << "mode " << mode;
    EXPECT_EQ(px(12, 12), want) << "mode " << mode;
  }
  SetROP2(dc, R2_COPYPEN);
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(pen);
  DeleteObject(br);
}

TEST_F(Raster, XorDrawingTwiceRestores) {
  // A scene to draw over.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) SetPixel(dc, x, y, RGB(x * 4, y * 5, (x * y) & 0xFF));
  // Stored row by row, so pixel (x, y) is at y * W + x.
  std::vector<COLORREF> before;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) before.push_back(px(x, y));

  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0x55, 0xAA, 0x0F));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10));
  SelectObject(dc, pen);
  SelectObject(dc, hatch);
  SetROP2(dc, R2_XORPEN);
  SetBkMode(dc, TRANSPARENT);
  POINT star[] = {{30, 2}, {40, 40}, {5, 15}, {55, 15}, {20, 40}};
  // The second pass must repeat the first exactly: XOR with the same value cancels, and so does
  // inverting twice. A pixel that a shape touched twice within one call would cancel in both
  // passes alike.
  for (int pass = 0; pass < 2; ++pass) {
    Rectangle(dc, 3, 3, 30, 20);
    Ellipse(dc, 10, 5, 60, 45);
    RoundRect(dc, 2, 20, 40, 46, 12, 12);
    Polygon(dc, star, 5);
    Pie(dc, 0, 0, 40, 40, 40, 20, 20, 0);
    MoveTo(dc, 0, 47);
    LineTo(dc, 63, 0);
    RECT fr{5, 5, 50, 30};
    DrawFocusRect(dc, &fr);
    InvertRect(dc, &fr);
    PatBlt(dc, 7, 7, 20, 20, PATINVERT);
    if (pass == 0) {
      // Without this check the test would also pass if nothing were drawn at all.
      EXPECT_NE(px(30, 25), before[25 * W + 30]);
    }
  }
  SetROP2(dc, R2_COPYPEN);
  // The handles replaced earlier were not kept, so stock objects take the places of pen and hatch
  // before those are deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(hatch);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(px(x, y), before[y * W + x]) << x << "," << y;
}

TEST_F(Raster, MonochromeAndColourConversions) {
  // Monochrome to colour: 0 takes the text colour, 1 the background colour.
  HBITMAP mono = CreateBitmap(8, 1, 1, 1, nullptr);
  const BYTE bits[2] = {0xF0, 0x00};  // four white, four black
  SetBitmapBits(mono, 2, bits);
  HDC mdc = CreateCompatibleDC(dc);
  HGDIOBJ mold = SelectObject(mdc, mono);
  SetTextColor(dc, RGB(10, 20, 30));
  SetBkColor(dc, RGB(200, 100, 50));
  // The text and background colours come from the destination, dc; those of mdc play no part.
  BitBlt(dc, 0, 0, 8, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(px(0, 0), RGB(200, 100, 50));
  EXPECT_EQ(px(7, 0), RGB(10, 20, 30));

  // Colour to monochrome: the source's background colour becomes white,
  // every other colour black.
  SetPixel(dc, 0, 1, RGB(1, 2, 3));
  // Nearly white, yet it must become black: the conversion compares with the background colour and
  // does not judge brightness.
  SetPixel(dc, 1, 1, RGB(255, 255, 254));
  // This time dc is the source, so its background colour decides which pixel turns white.
  SetBkColor(dc, RGB(1, 2, 3));
  BitBlt(mdc, 0, 0, 2, 1, dc, 0, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);

  // A memory DC starts monochrome, and so do bitmaps made compatible with it.
  HDC fresh = CreateCompatibleDC(0);
  EXPECT_EQ(GetDeviceCaps(fresh, BITSPIXEL), 1);
  HBITMAP compat = CreateCompatibleBitmap(fresh, 4, 4);
  BITMAP bm;
  ASSERT_EQ(GetObject(compat, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Four one-bit pixels fit one byte, and a row is padded to 2.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  DeleteObject(compat);
  DeleteDC(fresh);

  SelectObject(mdc, mold);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST_F(Raster, ClippingLeavesOutsidePixelsAlone) {
  HRGN clip = CreateEllipticRgn(10, 10, 50, 40);
  SelectClipRgn(dc, clip);
  // Cuts columns 25 to 29 out of the ellipse. The strip lies inside it, so the clip box still runs
  // from 10 to 50.
  ExcludeClipRect(dc, 25, 0, 30, H);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, red);
  SelectObject(dc, GetStockObject(NULL_PEN));
  PatBlt(dc, 0, 0, W, H, PATCOPY);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 50);
  EXPECT_EQ(GetPixel(dc, 0, 0), static_cast<COLORREF>(0xFFFFFFFF));  // outside the clipping
  // GetPixel fails outside the clipping, so the clip has to go before the whole image is read.
  SelectClipRgn(dc, 0);
  // ExcludeClipRect changed the clipping of dc and not the region `clip`, so the strip has to be
  // excluded again here.
  expect_only(RGB(255, 0, 0), kWhite, [&](int x, int y) { return PtInRegion(clip, x, y) && (x < 25 || x >= 30); });

  // Drawing calls of every kind stay inside too.
  clear(kWhite);
  SelectClipRgn(dc, 0);
  IntersectClipRect(dc, 20, 20, 30, 30);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Ellipse(dc, 0, 0, W, H);
  MoveTo(dc, 0, 0);
  LineTo(dc, W, H);
  RECT all{0, 0, W, H};
  // Filled after the ellipse and the line, so the pixel checked at (25, 25) is red whatever they
  // drew there.
  FillRect(dc, &all, red);
  SetPixel(dc, 5, 5, RGB(0, 255, 0));
  SelectClipRgn(dc, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (x < 20 || x >= 30 || y < 20 || y >= 30) {
        ASSERT_EQ(px(x, y), kWhite) << x << "," << y;
      }
    }
  EXPECT_EQ(px(25, 25), RGB(255, 0, 0));
  // red has been selected since the first half of the test and would refuse deletion until another
  // brush replaces it.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(clip);
}

TEST_F(Raster, XorOnTheScreenTwiceRestoresIt) {
  tarn::display::Framebuffer& fb = tarn::display::screen().framebuffer();
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) fb.row(y)[x] = static_cast<uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF));
  // Copies width * height values in one go, which relies on the rows following each other without
  // gaps.
  std::vector<uint32_t> before(fb.data(), fb.data() + fb.width() * fb.height());
  HDC sdc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // R2_NOT inverts the destination whatever the pen colour, so a second pass brings each pixel
  // back.
  SetROP2(sdc, R2_NOT);
  SelectObject(sdc, GetStockObject(NULL_BRUSH));
  for (int pass = 0; pass < 2; ++pass) {
    RECT r{10, 10, 200, 150};
    DrawFocusRect(sdc, &r);
    Rectangle(sdc, 20, 20, 300, 200);
    RoundRect(sdc, 30, 30, 120, 90, 16, 16);
    PatBlt(sdc, 50, 50, 100, 100, DSTINVERT);
  }
  DeleteDC(sdc);
  // Compares the framebuffer itself and not GetPixel results, so a stray change anywhere on the
  // screen is found.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), fb.data()));
}
