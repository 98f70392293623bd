/*
 * Checks what a device context remembers, which objects it accepts, how it maps coordinates and
 * where it may draw. The tests use the memory DC of Canvas, screen DCs that write to the shared
 * framebuffer, and a DC whose page comes from a driver registered by the test. Expected pixels are
 * worked out in device coordinates, so a test that changes the mapping puts it back before reading
 * through px. The framebuffer and the driver registration outlive a single DC: the framebuffer is
 * painted before it is compared, and the driver is removed at the end.
 */
#include "gdi_fixture.h"

#include "platform/gdi/device_driver.h"
#include "platform/gdi/screen_dc.h"

#include <cstring>
#include <set>
#include <string>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);
}

class DC : public Canvas {};

TEST_F(DC, SaveAndRestoreBringBackAttributesObjectsAndClipping) {
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SetTextColor(dc, RGB(1, 2, 3));
  // Saved states form a stack numbered from 1, and the number returned is what RestoreDC takes
  // later.
  int first = SaveDC(dc);
  EXPECT_EQ(first, 1);
  SelectObject(dc, pen);
  SetTextColor(dc, RGB(4, 5, 6));
  SetROP2(dc, R2_XORPEN);
  SetMapMode(dc, MM_LOMETRIC);
  // In MM_LOMETRIC y runs upwards, so the area below the origin has negative y.
  IntersectClipRect(dc, 0, 0, 10, -10);
  EXPECT_EQ(SaveDC(dc), 2);
  SetBkMode(dc, TRANSPARENT);
  // -1 means the latest saved state. It undoes the background mode set since then but keeps the
  // mapping mode, which was set before the second save.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
  // A positive number names a level. Restoring a level also removes it from the stack, which is
  // why asking for 1 again fails below.
  EXPECT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, W);
  EXPECT_FALSE(RestoreDC(dc, 1));  // already gone
  // SelectObject returns what was selected before. Getting the black pen back shows that the
  // restore took `pen` out of the DC, so it can be deleted.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(DC, SelectedObjectsCannotBeDeleted) {
  HBRUSH b = CreateSolidBrush(kRed);
  // FillRect also accepts a small number in place of a brush, so real handles must stay clear of
  // that range.
  EXPECT_GE(b, 0x40);  // never a system colour index + 1
  EXPECT_GE(GetStockObject(WHITE_BRUSH), 0x40);
  HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(b));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b));  // a stale handle
  EXPECT_EQ(SelectObject(dc, b), 0);

  // Stock objects survive deletion.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  LOGBRUSH lb;
  // Deleting a stock object reports success but leaves it usable, so code that deletes whatever it
  // selected does no harm.
  EXPECT_EQ(GetObject(GetStockObject(BLACK_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, kBlack);

  // A bitmap lives in one DC at a time.
  HDC other = CreateCompatibleDC(dc);
  // The fixture holds bmp in dc, so a second DC must refuse it, and the refusal must not disturb
  // the first selection.
  EXPECT_EQ(SelectObject(other, bmp), 0);
  EXPECT_FALSE(DeleteObject(bmp));
  DeleteDC(other);
  // DCs and regions are not deleted through each other's calls.
  EXPECT_FALSE(DeleteObject(dc));
}

TEST_F(DC, GetObjectAnswersForEachKind) {
  HPEN pen = CreatePen(PS_DASH, 0, RGB(9, 8, 7));
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  // Without a buffer the call returns the size it needs.
  EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof lp));
  EXPECT_EQ(GetObject(pen, 4, &lp), 4);  // a short buffer takes what fits

  HFONT f = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  LOGFONT lf;
  EXPECT_EQ(GetObject(f, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, "Arial");

  BITMAP bm;
  EXPECT_EQ(GetObject(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, W);
  EXPECT_EQ(bm.bmHeight, H);
  EXPECT_EQ(bm.bmBitsPixel, 32);

  PALETTEENTRY e[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  alignas(LOGPALETTE) unsigned char buf[sizeof(LOGPALETTE) + sizeof(PALETTEENTRY)];
  auto* lpal = reinterpret_cast<LOGPALETTE*>(buf);
  lpal->palVersion = 0x300;
  lpal->palNumEntries = 2;
  std::memcpy(lpal->palPalEntry, e, sizeof e);
  HPALETTE pal = CreatePalette(lpal);
  WORD n = 0;
  // The returned 2 is the size of the WORD written; n is the number of entries, which is also 2
  // here.
  EXPECT_EQ(GetObject(pal, sizeof n, &n), 2);
  EXPECT_EQ(n, 2);

  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetObject(rgn, sizeof bm, &bm), 0);
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(pen), f, pal, rgn}) EXPECT_TRUE(DeleteObject(h));
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
}

TEST_F(DC, MappingModes) {
  // The display has 96 pixels to the inch, and most rows use an inch or half of one: 254 tenths of
  // a millimetre, 2540 hundredths, 1000 thousandths of an inch or 1440 twips come to 96 pixels,
  // and half as many to 48.
  struct Case {
    int mode;
    POINT logical, device;
  } cases[] = {
      {MM_TEXT, {10, 20}, {10, 20}},
      {MM_LOMETRIC, {254, -254}, {96, 96}},   // a tenth of a millimetre; y runs up
      {MM_HIMETRIC, {2540, -1270}, {96, 48}},
      {MM_LOENGLISH, {100, -50}, {96, 48}},
      {MM_HIENGLISH, {1000, 0}, {96, 0}},
      {MM_TWIPS, {1440, -720}, {96, 48}},
  };
  for (const Case& c : cases) {
    SetMapMode(dc, c.mode);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x) << c.mode;
    EXPECT_EQ(p.y, c.device.y) << c.mode;
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    // A pixel spans 2540 / 96, about 26.5, units in MM_HIMETRIC, so rounding to pixels and back
    // can lose nearly that much. The tolerance of 30 covers the coarsest case.
    EXPECT_NEAR(p.x, c.logical.x, 30) << c.mode;
  }
  // Extents count only in the two scalable modes.
  SetMapMode(dc, MM_TEXT);
  SetWindowExt(dc, 5, 5);
  EXPECT_EQ(GetWindowExt(dc), static_cast<DWORD>(MAKELONG(1, 1)));

  SetMapMode(dc, MM_ANISOTROPIC);
  // The mode is set before the extents, because MM_TEXT above has just been shown to ignore them.
  SetWindowOrg(dc, 100, 100);
  SetWindowExt(dc, 200, 100);
  SetViewportOrg(dc, 10, 5);
  SetViewportExt(dc, 20, 30);
  POINT p{300, 200};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 10 + 20);  // (300 - 100) * 20 / 200 + 10
  // (200 - 100) * 30 / 100 + 5 = 35.
  EXPECT_EQ(p.y, 5 + 30);
  // Drawing follows the mapping.
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{100, 100, 300, 200};
  FillRect(dc, &r, red);
  // GetPixel takes logical coordinates too, so the mapping has to be plain again before the image
  // is compared.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  expect_only(kRed, kWhite, [](int x, int y) { return x >= 10 && x < 30 && y >= 5 && y < 35; });
  DeleteObject(red);

  // Isotropic keeps units square: the larger viewport side shrinks.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExt(dc, 100, 100);
  // The window is square, so a 200 x 50 viewport must shrink to 50 x 50. The window extent has to
  // be in place first for the proportion to be known.
  SetViewportExt(dc, 200, 50);
  EXPECT_EQ(GetViewportExt(dc), static_cast<DWORD>(MAKELONG(50, 50)));
  SetMapMode(dc, MM_TEXT);
}

TEST_F(DC, DeviceCapsOfTheDisplay) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, 0);
  // The sizes are those the fixture passed to open_screen.
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 320);
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 240);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASDISPLAY);
  // The product is compared because a device may divide its depth between bits and planes in
  // different ways.
  EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES), 32);
  EXPECT_EQ(GetDeviceCaps(ic, NUMCOLORS), -1);
  EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_BITBLT);
  EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_STRETCHDIB);
  EXPECT_FALSE(GetDeviceCaps(ic, RASTERCAPS) & RC_PALETTE);
  // An information context measures but does not draw.
  EXPECT_FALSE(Rectangle(ic, 0, 0, 10, 10));
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(ic, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  DeleteDC(ic);
  EXPECT_EQ(CreateDC("NOSUCHDRIVER", "x", "LPT1:", nullptr), 0);
}

TEST_F(DC, ScreenDCsDrawOnlyInsideTheirVisibleRegion) {
  tarn::display::Screen& s = tarn::display::screen();
  auto& fb = s.framebuffer();
  // The whole framebuffer is made white first, since the comparison below covers the pixels
  // outside the window as well.
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) fb.row(y)[x] = 0xFFFFFF;
  HDC sdc = tarn::gdi::create_screen_dc();
  ASSERT_TRUE(tarn::gdi::set_dc_origin(sdc, POINT{100, 50}));
  // A window at (100, 50) whose right part is covered by another one.
  tarn::gdi::Region vis = tarn::gdi::Region::from_rect(100, 50, 200, 150) - tarn::gdi::Region::from_rect(150, 50, 200, 150);
  // The region is in screen coordinates: x 100 to 149 and y 50 to 149 remain visible. Drawing
  // calls on sdc count from the origin (100, 50) instead.
  ASSERT_TRUE(tarn::gdi::set_dc_visible_region(sdc, vis));
  EXPECT_FALSE(tarn::gdi::set_dc_origin(dc, POINT{0, 0}));  // not a screen DC
  HBRUSH red = CreateSolidBrush(kRed);
  // Far larger than the screen on each side, so just the visible region can limit the fill.
  RECT all{-1000, -1000, 1000, 1000};
  FillRect(sdc, &all, red);
  RECT box;
  EXPECT_EQ(GetClipBox(sdc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 50);  // device coordinates start at the origin
  EXPECT_EQ(GetDCOrg(sdc), static_cast<DWORD>(MAKELONG(100, 50)));
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) {
      // A framebuffer pixel has red in the high byte, the reverse of a COLORREF, so kRed appears
      // as 0xFF0000.
      uint32_t want = vis.contains(x, y) ? 0xFF0000 : 0xFFFFFF;
      ASSERT_EQ(fb.at(x, y), want) << x << "," << y;
    }
  // The application's clipping narrows the visible region, never widens it.
  IntersectClipRect(sdc, 40, 0, 500, 500);
  SelectObject(sdc, GetStockObject(BLACK_BRUSH));
  PatBlt(sdc, 0, 0, 500, 500, PATCOPY);
  // The clip starts at 40, which is 140 on the screen. 145 lies in both areas and turns black, 135
  // is cut off by the clip and keeps its red, and 155 is under the covering window and stays
  // white.
  EXPECT_EQ(fb.at(145, 60), 0x000000u);
  EXPECT_EQ(fb.at(135, 60), 0xFF0000u);
  EXPECT_EQ(fb.at(155, 60), 0xFFFFFFu);
  // When the covering window goes away, the application's clipping does not
  // remember the old visible region.
  tarn::gdi::set_dc_visible_region(sdc, tarn::gdi::Region::from_rect(100, 50, 200, 150));
  PatBlt(sdc, 0, 0, 500, 500, PATCOPY);
  // The clip rectangle reaches past the old visible edge at 150. Had it been stored already cut to
  // the visible region, this pixel would stay white.
  EXPECT_EQ(fb.at(155, 60), 0x000000u);
  EXPECT_EQ(fb.at(135, 60), 0xFF0000u);  // still outside the clip rectangle
  // A DC taken anew from the cache has no clipping and default objects.
  ASSERT_TRUE(tarn::gdi::reset_dc(sdc));
  EXPECT_EQ(GetClipBox(sdc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  // The black brush was selected before the reset; finding the white one shows that objects are
  // reset along with the clipping.
  EXPECT_EQ(SelectObject(sdc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  DeleteDC(sdc);
  DeleteObject(red);
}

namespace {
// A printer with a page of its own, as a printing driver would register.
class FakePrinter : public tarn::gdi::DeviceDriver {
 public:
  FakePrinter() : page_(100, 80, false, 0xFFFFFF) {}
  // The reported size must agree with page_, which is also 100 x 80. An index not listed answers
  // 0.
  int device_caps(int index) const override {
    switch (index) {
      case TECHNOLOGY: return DT_RASPRINTER;
      case HORZRES: return 100;
      case VERTRES: return 80;
      case LOGPIXELSX: case LOGPIXELSY: return 300;
      default: return 0;
    }
  }
  // The pixmap is a member, so this pointer is good only as long as the driver object lives.
  tarn::gdi::Pixmap* surface() override { return &page_; }
  int escape(HDC, int code, int, const void*, void*) override { return code == NEWFRAME ? 1 : 0; }
  tarn::gdi::Pixmap page_;
};
}  // namespace

TEST_F(DC, DriversProvideCapsPagesAndEscapes) {
  // The factory gives the printer away in a unique_ptr and keeps this plain pointer to look at the
  // page. It owns nothing, so the page is read before the DC is deleted.
  FakePrinter* made = nullptr;
  // Registered in lower case and opened in upper case, so the lookup must ignore case. The lambda
  // refers to `made`, a local, so it must be unregistered before the test returns.
  tarn::gdi::register_device_driver("fakeprn", [&](const std::string& device, const std::string&, const void*, bool) {
    EXPECT_EQ(device, "Test Printer");
    auto p = std::make_unique<FakePrinter>();
    made = p.get();
    return p;
  });
  HDC pdc = CreateDC("FAKEPRN", "Test Printer", "LPT1:", nullptr);
  ASSERT_NE(pdc, 0);
  EXPECT_EQ(GetDeviceCaps(pdc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(pdc, LOGPIXELSX), 300);
  EXPECT_EQ(Escape(pdc, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  SetMapMode(pdc, MM_LOENGLISH);  // a hundredth of an inch: 3 pixels at 300 dpi
  SelectObject(pdc, GetStockObject(BLACK_BRUSH));
  PatBlt(pdc, 0, 0, 10, -10, PATCOPY);
  ASSERT_NE(made, nullptr);
  // Ten hundredths of an inch at 300 dpi are 30 pixels, so (29, 29) is the last one painted on the
  // diagonal and (30, 30) the first left white. The height is negative because y runs upwards.
  EXPECT_EQ(made->page_.at(29, 29), 0u);
  EXPECT_EQ(made->page_.at(30, 30), 0xFFFFFFu);
  std::set<std::string> faces;
  // The callback captures nothing, as a plain function pointer requires, so the set travels
  // through the LPARAM. Returning 1 keeps the enumeration going.
  EnumFonts(
      pdc, nullptr,
      [](const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data) {
        EXPECT_EQ(type & RASTER_FONTTYPE, 0);  // raster faces stay on the screen
        reinterpret_cast<std::set<std::string>*>(data)->insert(lf->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&faces));
  EXPECT_TRUE(faces.count("Arial"));
  EXPECT_FALSE(faces.count("System"));
  DeleteDC(pdc);
  tarn::gdi::unregister_device_driver("FAKEPRN");
  EXPECT_EQ(CreateDC("FAKEPRN", "Test Printer", nullptr, nullptr), 0);
}

TEST_F(DC, BrushOriginShiftsPatterns) {
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kBlack);
  RECT r{0, 0, 16, 1};
  FillRect(dc, &r, hatch);
  // The column of the hatch line is searched for, not assumed, so the test depends just on how far
  // the pattern moves.
  int first = -1;
  for (int x = 0; x < 16 && first < 0; ++x)
    if (px(x, 0) == kBlack) first = x;
  ASSERT_GE(first, 0);
  clear(kWhite);
  SetBrushOrg(dc, 3, 0);
  EXPECT_EQ(GetBrushOrg(dc), static_cast<DWORD>(MAKELONG(3, 0)));
  // Called between setting the origin and filling, so that the brush is aligned afresh to the new
  // origin.
  UnrealizeObject(hatch);
  FillRect(dc, &r, hatch);
  // The pattern repeats after 8 pixels, so a line at 6 moves to (6 + 3) % 8 = 1.
  EXPECT_EQ(px((first + 3) % 8, 0), kBlack);
  EXPECT_EQ(px(first, 0), first + 3 == 8 ? kBlack : kWhite);
  SetBrushOrg(dc, 0, 0);
  DeleteObject(hatch);
}
