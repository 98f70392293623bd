// Printing documents on the PDF printer and reading the pages back.
#include "platform/kernel/bytes.h"
#include "tests/platform/printer/printer_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

int g_abort_calls = 0;
int g_abort_after = -1;  // answer FALSE once this many calls were made

// With g_abort_after at 1, call 1 answers TRUE (1 <= 1) and call 2 FALSE; at -1 it never refuses.
// Both counters are globals that outlive a test, so they are set anew before the procedure is
// installed.
BOOL CALLBACK CountingAbort(HDC, int) {
  ++g_abort_calls;
  return g_abort_after < 0 || g_abort_calls <= g_abort_after;
}

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH br = CreateSolidBrush(c);
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, br);
  DeleteObject(br);
}

// What a page holds, drawn the same way into the printer and into a
// reference bitmap. The inversion runs across the band edge: were the
// bands drawn over each other, the page would show it inverted twice.
void DrawPage(HDC dc, int page) {
  // With two bands, an unclipped inversion would run twice and cancel itself, leaving blue at
  // (150, 300) where a single one gives yellow. The inverted rows 100 to 700 cross the middle of
  // the 825-row page.
  if (page == 1) {
    Fill(dc, 20, 30, 300, 500, RGB(255, 0, 0));
    Fill(dc, 100, 200, 500, 700, RGB(0, 0, 255));
    PatBlt(dc, 50, 100, 400, 600, DSTINVERT);
  } else {
    Fill(dc, 400, 50, 600, 800, RGB(0, 128, 0));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 50, 50, 350, 350);
    HFONT font = CreateFont(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(128, 0, 128));
    TextOut(dc, 40, 560, "Invoice 42", 10);
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

PagePixels Reference(int w, int h, int page) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made compatible with the screen, not with mem: a new memory DC holds a one-pixel monochrome
  // bitmap, and a bitmap compatible with that would have no colours.
  HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bm);
  PatBlt(mem, 0, 0, w, h, WHITENESS);
  DrawPage(mem, page);
  PagePixels p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = GetPixel(mem, x, y);
      // A COLORREF keeps red in its low byte, so the channels are swapped into 0x00RRGGBB:
      // RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
      p.px.push_back(static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  DeleteDC(screen);
  return p;
}

// Pixels that differ from the reference. A viewer may blend a pixel on an
// edge with its neighbour, so a pixel matches when each channel lies
// within the range of the reference's 3 x 3 neighbourhood.
int Mismatches(const PagePixels& got, const PagePixels& ref) {
  // Counts pixels, not channels. ref is read at positions clamped to got's size, so it must be at
  // least as large; the caller asserts the sizes first.
  int bad = 0;
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x)
      for (int s = 0; s < 24; s += 8) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = std::clamp(x + dx, 0, got.width - 1), ny = std::clamp(y + dy, 0, got.height - 1);
            int v = static_cast<int>((ref.at(nx, ny) >> s) & 0xFF);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
          }
        int v = static_cast<int>((got.at(x, y) >> s) & 0xFF);
        // Eight levels of slack: where the neighbourhood is plain white, lo and hi are both 255
        // and values from 247 up pass.
        if (v < lo - 8 || v > hi + 8) {
          ++bad;
          break;
        }
      }
  return bad;
}

// Gives 0 when there is no default printer, so callers assert the handle. DefaultPrinter fills in
// the device before the driver, while CreateDC takes the driver first.
HDC DefaultPrinterDC(const BYTE* devmode = nullptr) {
  std::string device, driver, port;
  if (!tarn::printer::DefaultPrinter(device, driver, port)) return 0;
  return CreateDC(driver.c_str(), device.c_str(), port.c_str(), devmode);
}

// A DEVMODE asking for 75 dpi, so that pages stay small.
std::vector<BYTE> LowResolution() {
  // The fields are written by byte offset: the structure's size at 36, the flags at 40, the
  // resolution at 58. The flag declares the resolution as set; the other settings stay zero and
  // undeclared.
  std::vector<BYTE> dm(DEVMODE_SIZE, 0);
  tarn::put16(dm.data() + 36, DEVMODE_SIZE);
  tarn::put32(dm.data() + 40, DM_PRINTQUALITY);
  tarn::put16(dm.data() + 58, 75);
  return dm;
}

}  // namespace

TEST_F(Printer, TwoBandedPagesBecomeAPdfWithTheDrawnPixels) {
  WriteProfileString("Tarnwick PDF,PDF:", "Bands", "2");  // an even count: see DrawPage
  auto dm = LowResolution();
  HDC dc = DefaultPrinterDC(dm.data());
  ASSERT_NE(dc, 0);
  int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  // 8.5 inches * 75 is 637.5, expected rounded up; 11 inches * 75 is 825.
  EXPECT_EQ(w, 638);  // Letter at 75 dpi
  EXPECT_EQ(h, 825);
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING, 0);

  g_abort_calls = 0;
  g_abort_after = -1;
  ASSERT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(CountingAbort), nullptr), 0);
  const char* name = "Tarnwick - orders.app";
  ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
  std::vector<RECT> bands;
  for (int page = 1; page <= 2; ++page) {
    RECT band;
    for (;;) {
      // Each page takes three NEXTBAND calls: two that return a band and one that returns the
      // empty rectangle ending the page. The next call begins the following page, so no NEWFRAME
      // is sent.
      ASSERT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
      if (IsRectEmpty(&band)) break;
      if (page == 1) bands.push_back(band);
      DrawPage(dc, page);  // the whole page each time, as band procedures do
    }
  }
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);

  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].top, 0);
  EXPECT_EQ(bands[0].bottom, bands[1].top);
  EXPECT_EQ(bands[1].bottom, h);
  EXPECT_EQ(bands[1].right, w);
  // Six NEXTBAND calls were made, but the two that hand back an empty rectangle do not ask the
  // procedure: 2 pages * 2 bands = 4.
  EXPECT_EQ(g_abort_calls, 4);  // before every band

  ASSERT_EQ(printed(), std::vector<std::string>{"Tarnwick - orders.app.pdf"});
  std::vector<PagePixels> pages;
  if (!rasterize(folder() + "/Tarnwick - orders.app.pdf", 75, pages)) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_EQ(pages.size(), 2u);
  for (int page = 1; page <= 2; ++page) {
    const PagePixels& got = pages[page - 1];
    ASSERT_EQ(got.width, w);
    ASSERT_EQ(got.height, h);
    EXPECT_EQ(Mismatches(got, Reference(w, h, page)), 0) << "page " << page;
  }
  EXPECT_EQ(pages[0].at(30, 40), 0xFF0000u);   // red outside the inversion
  EXPECT_EQ(pages[0].at(150, 300), 0xFFFF00u);  // blue inverted once
}

TEST_F(Printer, NewFramePagesAndCopies) {
  auto dm = LowResolution();
  HDC dc = DefaultPrinterDC(dm.data());
  ASSERT_NE(dc, 0);
  WORD esc = SETCOPYCOUNT;
  // The input is the number of the escape asked about, as a two-byte WORD; the answer is 1 for a
  // supported one and 0 otherwise.
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&esc), nullptr), 1);
  esc = 4321;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&esc), nullptr), 0);
  int copies = 2, actual = 0;
  ASSERT_GT(Escape(dc, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), &actual), 0);
  EXPECT_EQ(actual, 2);
  int draft = 1;
  EXPECT_GT(Escape(dc, DRAFTMODE, sizeof draft, reinterpret_cast<LPCSTR>(&draft), nullptr), 0);
  ASSERT_GT(Escape(dc, STARTDOC, 4, "Copy", nullptr), 0);
  // Drawing without bands: the page is open from STARTDOC on, and NEWFRAME ends it.
  Fill(dc, 0, 0, 100, 100, RGB(0, 0, 0));
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  Fill(dc, 200, 200, 300, 300, RGB(0, 0, 0));
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);

  std::vector<PagePixels> pages;
  if (!rasterize(folder() + "/Copy.pdf", 75, pages)) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_EQ(pages.size(), 4u);  // each sheet twice in a row
  for (int i = 0; i < 4; ++i) {
    bool first = i < 2;
    // The two squares lie apart, so black at (50, 50) on the second sheet would mean that the
    // first sheet's drawing was carried over.
    EXPECT_EQ(pages[i].at(50, 50), first ? 0u : 0xFFFFFFu) << i;
    EXPECT_EQ(pages[i].at(250, 250), first ? 0xFFFFFFu : 0u) << i;  // a new page starts white
  }
}

TEST_F(Printer, AbortedJobsLeaveNoFile) {
  auto dm = LowResolution();
  HDC dc = DefaultPrinterDC(dm.data());
  ASSERT_NE(dc, 0);
  // ABORTDOC in the middle of a page.
  ASSERT_GT(Escape(dc, STARTDOC, 5, "First", nullptr), 0);
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  // The job holds a finished page by now, so the missing file is due to the abort and not to an
  // empty document.
  EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
  // An abort procedure that answers FALSE at its second call.
  g_abort_calls = 0;
  g_abort_after = 1;
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(CountingAbort), nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Second", nullptr), 0);
  RECT band;
  // Call 1 of the procedure, which answers TRUE. The next NEXTBAND ends the page without asking
  // it, and the third makes call 2, which answers FALSE and gives SP_APPABORT.
  ASSERT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_FALSE(IsRectEmpty(&band));
  EXPECT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);  // page done: empty band
  EXPECT_TRUE(IsRectEmpty(&band));
  EXPECT_EQ(Escape(dc, NEXTBAND, 0, nullptr, &band), SP_APPABORT);
  // The refusal sticks to the job: a later escape that would end the page fails the same way.
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  Escape(dc, ABORTDOC, 0, nullptr, nullptr);
  // A document deleted with its DC.
  Escape(dc, SETABORTPROC, 0, nullptr, nullptr);
  // The abort procedure was just removed; its counter is already past the limit, so it would
  // answer FALSE again if asked.
  ASSERT_GT(Escape(dc, STARTDOC, 5, "Third", nullptr), 0);
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  EXPECT_TRUE(printed().empty());
}

TEST_F(Printer, DocumentNamesStayInsideTheFolder) {
  auto dm = LowResolution();
  HDC dc = DefaultPrinterDC(dm.data());
  ASSERT_NE(dc, 0);
  // Slashes turn into underscores and leading dots go, so "../../evil/x" comes out as
  // "_.._evil_x". The empty name and the one of dots and blanks both become "Document", and a name
  // already taken gets " (2)".
  const char* names[] = {"../../evil/x", "../../evil/x", "", " .. "};
  for (const char* n : names) {
    ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(n)), n, nullptr), 0);
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  }
  // A document without pages writes nothing.
  ASSERT_GT(Escape(dc, STARTDOC, 5, "Empty", nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  EXPECT_EQ(printed(), (std::vector<std::string>{"Document (2).pdf", "Document.pdf", "_.._evil_x (2).pdf",
                                                 "_.._evil_x.pdf"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/evil"));
}

TEST_F(Printer, TwoJobsOfOneNameGetTwoFiles) {
  auto dm = LowResolution();
  HDC a = DefaultPrinterDC(dm.data()), b = DefaultPrinterDC(dm.data());
  ASSERT_TRUE(a && b);
  // Both jobs are open at once and end in the opposite order, so the names must stay apart even
  // while neither file is finished.
  ASSERT_GT(Escape(a, STARTDOC, 4, "Same", nullptr), 0);
  ASSERT_GT(Escape(b, STARTDOC, 4, "Same", nullptr), 0);
  for (HDC dc : {b, a}) {
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  }
  DeleteDC(a);
  DeleteDC(b);
  EXPECT_EQ(printed(), (std::vector<std::string>{"Same (2).pdf", "Same.pdf"}));

  // A file that appears under the name while the job runs is kept.
  HDC late = DefaultPrinterDC(dm.data());
  ASSERT_GT(Escape(late, STARTDOC, 4, "Late", nullptr), 0);
  dir.write("Printed/Late.pdf", "mine");
  // The other file came after STARTDOC, so a free name looked up at the start alone would no
  // longer be free. Its content, "mine", tells it from a PDF.
  ASSERT_GT(Escape(late, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(late, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(late);
  EXPECT_EQ(dir.read("Printed/Late.pdf"), "mine");
  EXPECT_TRUE(std::filesystem::exists(folder() + "/Late (2).pdf"));

  // A folder that cannot be made: the document cannot start.
  dir.write("blocker", "x");
  // blocker is a plain file, so no folder can be made beneath it. The setting is written before
  // the new DC is created.
  WriteProfileString("Tarnwick PDF,PDF:", "Folder", (dir.path() + "/blocker/out").c_str());
  HDC c = DefaultPrinterDC(dm.data());
  EXPECT_EQ(Escape(c, STARTDOC, 4, "Lost", nullptr), SP_ERROR);
  EXPECT_EQ(Escape(c, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
  DeleteDC(c);
}

TEST_F(Printer, MonochromePagesHoldOnlyBlackAndWhite) {
  auto dm = LowResolution();
  // This replaces the whole flags value from LowResolution, so DM_PRINTQUALITY is repeated;
  // without it the 75 dpi would no longer be declared.
  tarn::put32(dm.data() + 40, DM_PRINTQUALITY | DM_COLOR);
  tarn::put16(dm.data() + 60, DMCOLOR_MONOCHROME);
  HDC dc = DefaultPrinterDC(dm.data());
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 2);
  ASSERT_GT(Escape(dc, STARTDOC, 4, "Mono", nullptr), 0);
  Fill(dc, 0, 0, 100, 100, RGB(40, 40, 160));    // dark: black
  Fill(dc, 100, 0, 200, 100, RGB(250, 250, 0));  // light: white
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  std::vector<PagePixels> pages;
  if (!rasterize(folder() + "/Mono.pdf", 75, pages)) GTEST_SKIP() << "pdftoppm is not installed";
  ASSERT_EQ(pages.size(), 1u);
  // Compared without slack at the middle of each square, so a blended grey would fail.
  EXPECT_EQ(pages[0].at(50, 50), 0u);
  EXPECT_EQ(pages[0].at(150, 50), 0xFFFFFFu);
}

// A printed page carries the texts that show on it as its text layer, in
// their places, for searching and copying; clipped-away text is not there.
TEST_F(Printer, PagesCarryTheTextThatShowsAsTheirTextLayer) {
  if (tarn::FindProgram("pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  // With two bands each text is drawn twice; the three lines expected below also show that none
  // enters the layer a second time.
  WriteProfileString("Tarnwick PDF,PDF:", "Bands", "2");
  auto dm = LowResolution();
  HDC dc = DefaultPrinterDC(dm.data());
  ASSERT_NE(dc, 0);
  const char* name = "texts";
  ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
  RECT band;
  for (;;) {
    ASSERT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
    if (IsRectEmpty(&band)) break;
    TextOut(dc, 40, 40, "Alpha Beta", 10);
    TextOut(dc, 40, 700, "Omega", 5);  // in the second band
    RECT clip{40, 300, 80, 340};
    // The clip is 40 pixels wide, far less than the string needs, so just its first letters show.
    ExtTextOut(dc, 40, 300, ETO_CLIPPED, &clip, "CutHereXXXXXXXXXXXXXXXXXXXXXXXX", 31, nullptr);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 10, 10);
    TextOut(dc, 200, 200, "Hidden", 6);
    // Undoes the small clip, which would otherwise also cut the texts drawn for the next band.
    RestoreDC(dc, saved);
  }
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  std::string text = folder() + "/texts.txt";
  int code = -1;
  ASSERT_EQ(0, tarn::RunProgram({"pdftotext", "-layout", folder() + "/texts.pdf", text}, code));
  std::ifstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // -layout pads lines with blanks to keep their places, so the indent is dropped. For a line of
    // blanks the search gives npos, and erase empties it.
    line.erase(0, line.find_first_not_of(' '));
    if (!line.empty() && line != "\f") lines.push_back(line);
  }
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("Alpha Beta", lines[0]);
  EXPECT_EQ(0u, lines[1].find("Cut"));
  EXPECT_LT(lines[1].size(), 12u);
  EXPECT_EQ("Omega", lines[2]);
}
