/*
 * Checks how fonts are chosen, measured, enumerated and drawn, using the real pixels of a 64 x 48
 * memory DC. Tests that measure or draw first select a font through use(), which keeps it alive
 * until the next call or TearDown. The metric tests compare the selected font with fixed numbers
 * or with its own character widths. The drawing tests take the text cell from GetTextMetrics and
 * GetTextExtent and then look for ink or background at its edges, so a wrong metric can make them
 * fail as well. Measuring and drawing both work on whatever font the DC holds, which is why use()
 * has to come first.
 */
#include "gdi_fixture.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// One request for a font and the answers expected for it. The first three fields go into font(),
// the rest are compared with what the DC reports.
struct Metrics {
  const char* face;
  // A negative height asks for the character height without internal leading, a positive one for
  // the whole cell. Arial at -13 gives a cell of 15 with a leading of 2, and at 20 a cell of 20.
  int height, width;  // as asked
  const char* got_face;
  // The low bit of pitch_family follows the GDI convention in which a set bit means variable
  // pitch, so Courier New (0x36) has it clear and Arial (0x27) has it set.
  int tm_height, ascent, internal, external, ave, max, weight, pitch_family;
  int hello;  // extent of "Hello, World"
};

// Layouts in form units depend on these: they must not move between
// machines or library versions.
const Metrics kPinned[] = {
    {"System", 0, 0, "System", 16, 13, 3, 0, 7, 13, 700, 0x21, 77},
    {"Fixedsys", 0, 0, "Fixedsys", 15, 12, 0, 0, 9, 9, 700, 0x30, 108},
    {"Terminal", 0, 0, "Terminal", 12, 10, 0, 0, 7, 7, 400, 0x30, 84},
    {"MS Sans Serif", -11, 0, "MS Sans Serif", 13, 11, 2, 0, 6, 11, 400, 0x21, 58},
    {"MS Sans Serif", -13, 0, "MS Sans Serif", 16, 13, 3, 0, 7, 13, 400, 0x21, 70},
    {"Helv", -11, 0, "Helv", 13, 11, 2, 0, 6, 11, 400, 0x21, 58},
    {"Courier", -13, 0, "Courier", 13, 10, 0, 0, 8, 8, 400, 0x30, 96},
    {"MS Serif", -11, 0, "MS Serif", 13, 10, 2, 0, 6, 11, 400, 0x11, 60},
    {"Tms Rmn", -13, 0, "Tms Rmn", 16, 13, 3, 0, 7, 13, 400, 0x11, 70},
    {"Arial", -13, 0, "Arial", 15, 12, 2, 0, 8, 13, 400, 0x27, 70},
    {"Arial", 20, 0, "Arial", 20, 16, 2, 1, 11, 18, 400, 0x27, 98},
    {"Times New Roman", -16, 0, "Times New Roman", 17, 14, 1, 1, 9, 16, 400, 0x17, 83},
    {"Courier New", -13, 0, "Courier New", 15, 11, 2, 0, 8, 8, 400, 0x36, 96},
    {"Arial", -13, 10, "Arial", 15, 12, 2, 0, 10, 17, 400, 0x27, 92},
};

// The caller owns the returned font; passing it to use() hands that duty to the fixture.
HFONT font(const char* face, int height, int width = 0, int weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0,
           BYTE pitch_family = 0) {
  return CreateFont(height, width, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, pitch_family, face);
}

}  // namespace

// Owns the font selected in the DC, so that a test can switch fonts freely without deleting them
// itself.
class Text : public Canvas {
 protected:
  // Selects the new font before deleting the previous one, because GDI objects must not be deleted
  // while a DC holds them. On the first call current is 0 and the DC's initial font is left alone,
  // since the fixture did not make it.
  void use(HFONT f) {
    HGDIOBJ old = SelectObject(dc, f);
    if (current) {
      DeleteObject(current);
    }
    (void)old;
    current = f;
  }
  void TearDown() override {
    // Puts a stock font in the DC so that the test's last font is free to be deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (current) {
      EXPECT_TRUE(DeleteObject(current));
    }
    // Comes last because it deletes the DC that the line selecting the stock font still needs.
    Canvas::TearDown();
  }
  HFONT current = 0;
};

TEST_F(Text, MetricsOfEveryMappedFaceArePinned) {
  for (const Metrics& m : kPinned) {
    use(font(m.face, m.height, m.width));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    char face[LF_FACESIZE];
    GetTextFace(dc, sizeof face, face);
    SCOPED_TRACE(std::string(m.face) + " " + std::to_string(m.height));
    EXPECT_STREQ(face, m.got_face);
    EXPECT_EQ(tm.tmHeight, m.tm_height);
    EXPECT_EQ(tm.tmAscent, m.ascent);
    // The table has no descent column: ascent and descent must add up to the cell height, as 12 +
    // 3 = 15 for Arial at -13.
    EXPECT_EQ(tm.tmDescent, m.tm_height - m.ascent);
    EXPECT_EQ(tm.tmInternalLeading, m.internal);
    EXPECT_EQ(tm.tmExternalLeading, m.external);
    EXPECT_EQ(tm.tmAveCharWidth, m.ave);
    EXPECT_EQ(tm.tmMaxCharWidth, m.max);
    EXPECT_EQ(tm.tmWeight, m.weight);
    EXPECT_EQ(tm.tmPitchAndFamily, m.pitch_family);
    // GetTextExtent packs the width into the low word and the height into the high word.
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "Hello, World", 12)), m.hello);
    EXPECT_EQ(HIWORD(GetTextExtent(dc, "Hello, World", 12)), m.tm_height);
  }
}

// The widest character is found without measuring every one: whatever the
// face, size, width, weight or slant, no character is wider than it and one
// is as wide.
TEST_F(Text, MaxCharWidthIsTheWidestCharacter) {
  struct Case {
    const char* face;
    int height, width, weight;
    BYTE italic;
  } cases[] = {
      {"System", 0, 0, FW_NORMAL, 0},          {"MS Sans Serif", -11, 0, FW_NORMAL, 0},
      {"Arial", -13, 0, FW_NORMAL, 0},          {"Arial", 20, 0, FW_BOLD, 0},
      {"Arial", -9, 0, FW_NORMAL, 1},           {"Arial", -13, 10, FW_NORMAL, 0},
      {"Arial", -13, 3, FW_NORMAL, 0},          {"Times New Roman", -16, 0, FW_NORMAL, 0},
      {"Times New Roman", -37, 0, FW_BOLD, 1},  {"Courier New", -13, 0, FW_NORMAL, 0},
      {"Courier New", -100, 0, FW_NORMAL, 1},   {"Tms Rmn", -13, 0, FW_NORMAL, 0},
  };
  for (const Case& c : cases) {
    // Scaling multiplies height and width together, so Arial at -13 by 10 also runs at -26 by 20
    // and -39 by 30. Rows with a height of 0 keep asking for the default size.
    for (int scale : {1, 2, 3}) {
      SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height * scale) + "x" + std::to_string(c.width * scale));
      use(font(c.face, c.height * scale, c.width * scale, c.weight, c.italic));
      TEXTMETRIC tm;
      ASSERT_TRUE(GetTextMetrics(dc, &tm));
      // 0x20 to 0xFF inclusive is 0xE0 characters, one width for each.
      int widths[0xE0];
      ASSERT_TRUE(GetCharWidth(dc, 0x20, 0xFF, widths));
      int widest = 0;
      for (int w : widths) widest = std::max(widest, w);
      EXPECT_EQ(tm.tmMaxCharWidth, widest);
    }
  }
}

TEST_F(Text, RasterFacesComeInTheirOwnSizes) {
  struct Case {
    // Negative requests are matched on the height less internal leading: the 13 cell has 2 of
    // leading and so serves -11, and the 16 cell has 3 and serves -13. A request of -12 falls
    // between them and takes the smaller. Requests beyond the range stop at its ends: -100 gives
    // 37 and -5 gives 13.
    int asked, height;
  } cases[] = {{-11, 13}, {-12, 13}, {-13, 16}, {-100, 37}, {-5, 13}, {20, 20}, {21, 20}, {0, 13}};
  for (const Case& c : cases) {
    use(font("MS Sans Serif", c.asked));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, c.height) << "asked " << c.asked;
  }
  std::vector<int> heights;
  // Naming a raster face makes the callback run once for each of its sizes. The vector travels
  // through the LPARAM because a lambda with captures cannot become a callback pointer.
  EnumFonts(
      dc, "MS Sans Serif",
      [](const LOGFONT*, const TEXTMETRIC* tm, int type, LPARAM data) {
        EXPECT_EQ(type, RASTER_FONTTYPE);
        reinterpret_cast<std::vector<int>*>(data)->push_back(tm->tmHeight);
        return 1;
      },
      reinterpret_cast<LPARAM>(&heights));
  // The order counts too: sizes arrive from smallest to largest.
  EXPECT_EQ(heights, (std::vector<int>{13, 16, 20, 24, 29, 37}));
}

TEST_F(Text, EnumerationTellsRasterFromScalable) {
  struct Seen {
    std::set<std::string> raster, scalable;
    int calls = 0;
  } seen;
  int r = EnumFonts(
      dc, nullptr,
      [](const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) {
        auto* s = reinterpret_cast<Seen*>(data);
        ++s->calls;
        (type & TRUETYPE_FONTTYPE ? s->scalable : s->raster).insert(lf->lfFaceName);
        // The font type argument and the metrics must agree on whether the face is TrueType.
        EXPECT_EQ((tm->tmPitchAndFamily & TMPF_TRUETYPE) != 0, (type & TRUETYPE_FONTTYPE) != 0);
        return 1;
      },
      reinterpret_cast<LPARAM>(&seen));
  // EnumFonts answers what the last callback returned, here 1.
  EXPECT_EQ(r, 1);
  for (const char* f : {"System", "Helv", "MS Sans Serif", "Courier", "Fixedsys", "Terminal"})
    EXPECT_TRUE(seen.raster.count(f)) << f;
  for (const char* f : {"Arial", "Times New Roman", "Courier New"}) EXPECT_TRUE(seen.scalable.count(f)) << f;

  // A callback answering 0 stops the enumeration, and EnumFonts answers it.
  int calls = 0;
  EXPECT_EQ(EnumFonts(
                dc, nullptr,
                [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
                  ++*reinterpret_cast<int*>(data);
                  return 0;
                },
                reinterpret_cast<LPARAM>(&calls)),
            0);
  // The one call shows that the 0 took effect at the first face.
  EXPECT_EQ(calls, 1);

  std::vector<std::string> styles;
  EnumFontFamilies(
      dc, "Arial",
      [](const ENUMLOGFONT* elf, const NEWTEXTMETRIC* ntm, int type, LPARAM data) {
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        EXPECT_NE(ntm->ntmFlags, 0u);
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(elf->elfStyle);
        return 1;
      },
      reinterpret_cast<LPARAM>(&styles));
  // Both the style names and their order are fixed here.
  EXPECT_EQ(styles, (std::vector<std::string>{"Regular", "Bold", "Italic", "Bold Italic"}));
  // With no matching face the callback never runs, so the answer is 1 and not the callback's 5.
  EXPECT_EQ(EnumFonts(dc, "No Such Face", [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM) { return 5; }, 0), 1);
}

TEST_F(Text, UnknownFacesMapByFamilyAndPitch) {
  struct Case {
    // Family or pitch decides when the face name is unknown. FIXED_PITCH with no family is enough
    // to get Courier New, and a value with neither falls back to Arial.
    BYTE pitch_family;
    const char* want;
  } cases[] = {{FF_ROMAN, "Times New Roman"}, {FF_MODERN, "Courier New"}, {FIXED_PITCH, "Courier New"},
               {FF_SWISS, "Arial"}, {FF_DONTCARE, "Arial"}};
  for (const Case& c : cases) {
    use(font("Nonexistent Face", -12, 0, FW_NORMAL, 0, 0, c.pitch_family));
    char face[LF_FACESIZE];
    // The count returned leaves out the terminating null.
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), static_cast<int>(std::strlen(c.want)));
    EXPECT_STREQ(face, c.want);
  }
  // The system face with a fixed pitch is Fixedsys.
  use(font("System", 0, 0, FW_NORMAL, 0, 0, FIXED_PITCH));
  char fixed[LF_FACESIZE];
  GetTextFace(dc, sizeof fixed, fixed);
  EXPECT_STREQ(fixed, "Fixedsys");
  // Four bytes hold three characters and the null, so "Arial" is cut to "Ari" and 3 is returned.
  char small[4];
  use(font("Arial", -12));
  EXPECT_EQ(GetTextFace(dc, sizeof small, small), 3);
  EXPECT_STREQ(small, "Ari");
}

TEST_F(Text, ExtentsWidthsExtraSpaceAndTabs) {
  use(font("Arial", -13));
  int widths[3];
  ASSERT_TRUE(GetCharWidth(dc, 'a', 'c', widths));
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "abc", 3)), widths[0] + widths[1] + widths[2]);
  SetTextCharacterExtra(dc, 2);
  // The extra space follows the last character as well: 3 x 2 = 6.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "abc", 3)), widths[0] + widths[1] + widths[2] + 6);
  SetTextCharacterExtra(dc, 0);
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "", 0)), 0);

  int a = LOWORD(GetTextExtent(dc, "a", 1));
  int stops[] = {40, 100};
  // Stops are measured from the start of the text. "a" ends before 40, so the tab moves to 40 and
  // the width of "b" is added.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\tb", 3, 2, stops)), 40 + static_cast<int>(LOWORD(GetTextExtent(dc, "b", 1))));
  // The second tab starts at 40 exactly and must go on to 100, not stay where it is.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\t\tb", 4, 2, stops)), 100 + static_cast<int>(LOWORD(GetTextExtent(dc, "b", 1))));
  int every = 30;
  // A single stop repeats at its own distance, so two tabs reach 30 and then 60.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\t\t", 3, 1, &every)), 60);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Without stops a tab goes to the next multiple of eight average character widths.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "a\t", 2, 0, nullptr)), 8 * tm.tmAveCharWidth);
  EXPECT_GT(a, 0);

  // Under a mapping mode the font is sized in logical units, and so are the
  // answers: two logical units to a pixel gives a font of half the pixels.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 2, 2);
  SetViewportExt(dc, 1, 1);
  TEXTMETRIC half;
  GetTextMetrics(dc, &half);
  // One pixel is two logical units here, so rounding the font to whole pixels can shift the height
  // by a unit or two.
  EXPECT_NEAR(half.tmHeight, tm.tmHeight, 2);
  // A height of whole pixels must come out even in logical units.
  EXPECT_EQ(half.tmHeight % 2, 0);
  EXPECT_NEAR(LOWORD(GetTextExtent(dc, "abc", 3)), widths[0] + widths[1] + widths[2], 4);
  SetMapMode(dc, MM_TEXT);
}

TEST_F(Text, DrawsInsideItsCellInTheTextColour) {
  use(font("Arial", -20));
  SetTextColor(dc, RGB(0, 0, 255));
  SetBkColor(dc, RGB(255, 255, 0));
  SetBkMode(dc, TRANSPARENT);
  ASSERT_TRUE(TextOut(dc, 5, 10, "Hm", 2));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int w = LOWORD(GetTextExtent(dc, "Hm", 2));
  int inked = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // White pixels count as untouched; the others must lie inside the cell.
      COLORREF c = px(x, y);
      if (c == kWhite) continue;
      ++inked;
      ASSERT_TRUE(x >= 5 && x < 5 + w && y >= 10 && y < 10 + tm.tmHeight) << x << "," << y;
      // Blending from white to blue lowers red and green by the same amount, so they stay equal at
      // the soft edges of the glyphs.
      ASSERT_EQ(GetRValue(c), GetGValue(c)) << "text is blended from white to blue only";
    }
  EXPECT_GT(inked, 20);
  EXPECT_GT(count(RGB(0, 0, 255)), 5);  // the stems are solid

  // Opaque: the whole cell takes the background colour.
  clear(kWhite);
  SetBkMode(dc, OPAQUE);
  TextOut(dc, 5, 10, "Hm", 2);
  // The cell covers columns 5 to 5 + w - 1 and rows 10 to 10 + tmHeight - 1. These probes take its
  // top right and bottom left corners, where "Hm" has no ink, and the pixel just outside each.
  EXPECT_EQ(px(5 + w - 1, 10), RGB(255, 255, 0));
  EXPECT_EQ(px(5 + w, 10), kWhite);
  EXPECT_EQ(px(5, 10 + tm.tmHeight - 1), RGB(255, 255, 0));
  EXPECT_EQ(px(5, 10 + tm.tmHeight), kWhite);
}

TEST_F(Text, AlignmentAndCurrentPosition) {
  use(font("Arial", -13));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 255, 0));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int w = LOWORD(GetTextExtent(dc, "ab", 2));
  struct Case {
    UINT align;
    // The alignment says which part of the cell sits at the point given. With TA_RIGHT the cell
    // ends just before x = 30, so it starts at 30 - w; with TA_BASELINE its top is one ascent
    // above y = 30.
    int left, top;  // where the cell should start for a call at (30, 30)
  } cases[] = {
      {TA_LEFT | TA_TOP, 30, 30},
      {TA_RIGHT | TA_TOP, 30 - w, 30},
      {TA_CENTER | TA_TOP, 30 - w / 2, 30},
      {TA_LEFT | TA_BASELINE, 30, 30 - tm.tmAscent},
      {TA_LEFT | TA_BOTTOM, 30, 30 - tm.tmHeight},
  };
  for (const Case& c : cases) {
    clear(kWhite);
    SetTextAlign(dc, c.align);
    TextOut(dc, 30, 30, "ab", 2);
    // The opaque background makes the cell's corner visible. The pixels to its left and above must
    // still be white, which pins the corner exactly.
    EXPECT_EQ(px(c.left, c.top), RGB(0, 255, 0)) << c.align;
    EXPECT_EQ(px(c.left - 1, c.top), kWhite) << c.align;
    EXPECT_EQ(px(c.left, c.top - 1), kWhite) << c.align;
  }
  SetTextAlign(dc, TA_UPDATECP);
  MoveTo(dc, 2, 2);
  // TA_UPDATECP makes TextOut ignore the (50, 50) passed.
  TextOut(dc, 50, 50, "ab", 2);  // drawn at the current position, which moves on
  EXPECT_EQ(static_cast<int>(LOWORD(GetCurrentPosition(dc))), 2 + w);
  EXPECT_EQ(px(2, 2), RGB(0, 255, 0));
  SetTextAlign(dc, TA_LEFT);
}

TEST_F(Text, ExtTextOutClipsAndFillsItsRectangle) {
  use(font("Arial", -13));
  SetBkColor(dc, RGB(0, 255, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT r{10, 10, 20, 30};
  // The text starts at x = 5, left of the rectangle, and would run past its right edge, so
  // clipping is tested on both sides.
  ASSERT_TRUE(ExtTextOut(dc, 5, 12, ETO_CLIPPED | ETO_OPAQUE, &r, "WWWWWW", 6, nullptr));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (x < 10 || x >= 20 || y < 10 || y >= 30) {
        ASSERT_EQ(px(x, y), kWhite) << x << "," << y;
      }
    }
  // Row 29 lies below the text, whose 15 rows start at 12 and end at 26. It is green because
  // ETO_OPAQUE fills the rectangle even in TRANSPARENT mode.
  EXPECT_EQ(px(10, 29), RGB(0, 255, 0));
  // With explicit advances each character goes where it is told.
  clear(kWhite);
  // An advance of 20 is far wider than an "l", so ink near x = 20 can come only from the second
  // character being placed by this array.
  int dx[] = {20, 20};
  ExtTextOut(dc, 0, 0, 0, nullptr, "ll", 2, dx);
  bool ink_near_0 = false;
  // Row 6 crosses the upright stem of the "l". A few columns are searched so that the stem's exact
  // place and blending do not matter.
  for (int x = 0; x < 6; ++x) ink_near_0 |= px(x, 6) != kWhite;
  EXPECT_TRUE(ink_near_0);
  bool ink_near_20 = false;
  for (int x = 18; x < 26; ++x) ink_near_20 |= px(x, 6) != kWhite;
  EXPECT_TRUE(ink_near_20);
}

TEST_F(Text, UnderlineStrikeOutAndStyles) {
  use(font("Arial", -20, 0, FW_BOLD, 1, 1));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmItalic, 1);
  EXPECT_EQ(tm.tmUnderlined, 1);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 2, 2, "i i", 3);
  int w = LOWORD(GetTextExtent(dc, "i i", 3));
  // The underline runs under the space too.
  bool line = false;
  // Searches the rows from the baseline down to the bottom of the cell for one that is black
  // across the full width. Glyph ink alone cannot fill such a row, as the space would leave a gap.
  for (int y = 2 + tm.tmAscent; y < 2 + tm.tmHeight; ++y) {
    bool full = true;
    for (int x = 2; x < 2 + w; ++x) full &= px(x, y) == kBlack;
    line |= full;
  }
  EXPECT_TRUE(line);
}

TEST_F(Text, TheOemFaceReadsItsOwnCodePage) {
  // 0xC4 is a box-drawing line in the OEM code page and a letter in ANSI:
  // the line fills its cell's width, the letter does not.
  use(CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, 0, 0, 0, 0, "Terminal"));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 0, 0, "\xC4\xC4", 2);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int row = -1;
  for (int y = 0; y < tm.tmHeight && row < 0; ++y) {
    bool full = true;
    // The face has a fixed pitch, so two average widths are exactly the two cells drawn. The line
    // must join across them without a white column.
    for (int x = 0; x < 2 * tm.tmAveCharWidth; ++x) full &= px(x, y) != kWhite;
    if (full) row = y;
  }
  EXPECT_GE(row, 0) << picture(kBlack, 20, tm.tmHeight);
}

TEST_F(Text, TabbedTextOutDrawsAtItsStopsAndFillsTheGaps) {
  use(font("Arial", -13));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 255, 0));
  int stops[] = {30};
  // The last argument is the origin of the tab stops. With both it and the text at x = 5, the stop
  // at 30 puts "b" at x = 35.
  LONG r = TabbedTextOut(dc, 5, 5, "a\tb", 3, 1, stops, 5);
  EXPECT_EQ(static_cast<DWORD>(r), GetTabbedTextExtent(dc, "a\tb", 3, 1, stops));
  int a = LOWORD(GetTextExtent(dc, "a", 1)), b = LOWORD(GetTextExtent(dc, "b", 1));
  // The low word is the width from the start of the text, not the x reached on the canvas.
  EXPECT_EQ(LOWORD(r), 30 + b);
  // The cell from the start to the end of "b" is background or ink, the
  // gap of the tab included; nothing beyond it.
  for (int x = 5; x < 5 + 30 + b; ++x) EXPECT_NE(px(x, 5), kWhite) << x;
  // The first column past "b" and the one before "a" are still white, so the fill ends exactly at
  // the text's extent.
  EXPECT_EQ(px(5 + 30 + b, 5), kWhite);
  EXPECT_EQ(px(4, 5), kWhite);
  EXPECT_GT(a, 0);
}
