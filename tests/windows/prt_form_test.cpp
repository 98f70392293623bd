// Forms printed on the PDF printer: sheets, copies and form pages from the
// print parameters, and the painters' plain look of each control.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer/printer.h"
#include "platform/user/controls.h"
#include "tests/windows/printed_pages.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/library_fixture.h"
#include "windows/print_job.h"
#include "windows/prt_objects.h"
#include "windows/prt_page.h"
#include "windows/prt_params.h"

namespace {

// One call of the host's print callback. `readable` compares addresses: during the call
// PrtCurrentPrintRect must return the very rectangle passed in.
struct Offer {
  HWND window;
  RECT rect;
  bool readable;
};
std::vector<Offer> offers;
// Handed to the job by Extent. A test sets them before Print; SetUp puts them back.
WORD formPages = 1, formWidth = 0, formHeight = 0;

// The rectangle is copied because the tests read it after the job. Returning 0 leaves the painting
// to the library, which the dark pixel test relies on.
LONG RecordOffer(HWND window, HDC, const RECT* rect) {
  offers.push_back({window, *rect, PrtCurrentPrintRect() == rect});
  return 0;
}
void Extent(HWND, WORD* pages, WORD* width, WORD* height) {
  *pages = formPages;
  *width = formWidth;
  *height = formHeight;
}

class FormPrintTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    tarn::printer::RegisterPrinters();
    ASSERT_TRUE(tarn::printer::InstallPdfPrinter());
    // The print parameters outlive a test, so a page range set by one would otherwise cut the
    // pages of the next.
    PrtSetParmDefaults();
    offers.clear();
    formPages = 1;
    formWidth = formHeight = 0;
    // Host callbacks are installed by number: 16 is offered each window to print, 11 is asked for
    // the form's pages and size.
    WndSetHostCallback(16, RecordOffer);
    WndSetHostCallback(11, Extent);
    form = Form();
    SetWindowText(form, "Orders");
  }
  void TearDown() override {
    PrtSetPrintWindow(0);
    WindowLibraryTest::TearDown();
  }

  int PrintedPages() { return printtest::PdfPages(dir.path() + "/Printed"); }
  // Needs a print made just before: it reads the folder's PDF and then removes the folder, so each
  // call measures one job.
  int DarkPixels() { return printtest::DarkPixels(dir.path() + "/Printed", dir.path()); }
  // PrtPageCallback has no argument for the form, so the form is set beforehand and cleared once
  // the job is over.
  BOOL Print() {
    PrtSetPrintWindow(form);
    BOOL done = PrtRunJob(form, PrtPageCallback);
    PrtSetPrintWindow(0);
    return done;
  }

  tarn_test::ScratchDir dir;
  HWND form = 0;
};

// A refused value leaves the default in place: margin top stays 0 and copy count 1. Flags are
// stored as 0 or 1, so draft mode 5 reads back as 1, while the from page keeps even -4. Numbers 0,
// 2 and 10 can be neither set nor read.
TEST(PrintParameters, AcceptRefuseAndDefaults) {
  struct Case {
    int number;
    LONG value;
    BOOL accepted;
    int stored;
  } cases[] = {
      {PRT_nMarginLeft, 1500, TRUE, 1500}, {PRT_nMarginTop, 32000, FALSE, 0}, {PRT_nMarginTop, -1, FALSE, 0},
      {PRT_nCopyCount, 0, FALSE, 1},       {PRT_nCopyCount, 3, TRUE, 3},      {PRT_nDraftMode, 5, TRUE, 1},
      {PRT_nShowFormPageRect, 7, TRUE, 1}, {PRT_nFromPage, -4, TRUE, -4},     {2, 1, FALSE, 0},
      {10, 1, FALSE, 0},                   {0, 1, FALSE, 0},
  };
  for (const Case& c : cases) {
    PrtSetParmDefaults();
    EXPECT_EQ(PrtSetParm(c.number, c.value), c.accepted) << c.number << " " << c.value;
    // A value that no case stores, so a PrtGetParm that wrote nothing would be noticed.
    int v = -99;
    if (c.number >= 1 && c.number <= 9 && c.number != 2) {
      ASSERT_TRUE(PrtGetParm(c.number, &v));
      EXPECT_EQ(v, c.stored) << c.number;
    } else {
      EXPECT_FALSE(PrtGetParm(c.number, &v));
    }
  }
  // Moved off its default first; otherwise the 1 read below would prove nothing.
  PrtSetParm(PRT_nPrintAll, 0);
  PrtSetParmDefaults();
  int all = 0;
  PrtGetParm(PRT_nPrintAll, &all);
  EXPECT_EQ(all, 1);
}

// The page leaves 2400 - 300 = 2100 across, so a width of 2100 takes one column and 2101 takes
// two. A height of 3001 on 3000 takes two rows.
TEST(PrintSheets, ColumnsRowsAndPageRange) {
  PrtLayout l;
  l.w = 2400;
  l.h = 3000;
  l.mx = 300;
  l.sx = 2100;  // exactly the page less the margin
  l.sy = 3001;
  PrtPlanSheets(&l, 1, TRUE, 1, 1);
  EXPECT_EQ(l.nx, 1);
  EXPECT_EQ(l.ny, 2);
  l.sx = 2101;
  // A range ending before it starts, 3 to 2, becomes page 3 alone.
  PrtPlanSheets(&l, 5, FALSE, 3, 2);
  EXPECT_EQ(l.nx, 2);
  EXPECT_EQ(l.first, 3);
  EXPECT_EQ(l.last, 3);
  // A start past the last page falls back to 1, and an end of 0 means up to the last page: 1 to 5.
  PrtPlanSheets(&l, 5, FALSE, 9, 0);
  EXPECT_EQ(l.first, 1);
  EXPECT_EQ(l.last, 5);
}

TEST_F(FormPrintTest, OnePageOfferedToTheFormAndItsControls) {
  HWND button = Control(form, "Tarn:Push", 6);
  SetWindowText(button, "&OK");
  Control(form, "Tarn:Check", 8, WS_CHILD | WS_VISIBLE, 101);
  HWND hidden = Control(form, "Tarn:Push", 6, WS_CHILD, 102);
  ASSERT_TRUE(Print());
  EXPECT_EQ(PrintedPages(), 1);
  ASSERT_FALSE(offers.empty());
  EXPECT_EQ(offers.front().window, form);
  bool buttonOffered = false;
  for (const Offer& o : offers) {
    EXPECT_TRUE(o.readable);
    EXPECT_NE(o.window, hidden);
    if (o.window == button) {
      buttonOffered = true;
      // A control's rectangle starts at its own corner, not at its place on the form.
      EXPECT_EQ(o.rect.left, 0);
      EXPECT_EQ(o.rect.top, 0);
      EXPECT_GT(o.rect.right, 0);
    }
  }
  EXPECT_TRUE(buttonOffered);
  // The current rectangle is valid only during a job and is null afterwards.
  EXPECT_EQ(PrtCurrentPrintRect(), nullptr);
}

TEST_F(FormPrintTest, WideFormsTakeSheetColumnsAndPagesFollowTheRange) {
  formWidth = 30000;  // wider than a sheet in any font
  formHeight = 1000;
  ASSERT_TRUE(Print());
  EXPECT_EQ(PrintedPages(), 2);

  // PdfPages counts every PDF in the folder, so the pages of the earlier job have to go first.
  std::filesystem::remove_all(dir.path() + "/Printed");
  formWidth = 1000;
  formPages = 5;
  PrtSetParm(PRT_nPrintAll, 0);
  PrtSetParm(PRT_nFromPage, 3);
  PrtSetParm(PRT_nToPage, 2);
  ASSERT_TRUE(Print());
  EXPECT_EQ(PrintedPages(), 1);

  std::filesystem::remove_all(dir.path() + "/Printed");
  // The range 3 to 2 is still set, but printing all pages overrides it.
  PrtSetParm(PRT_nPrintAll, 1);
  ASSERT_TRUE(Print());
  EXPECT_EQ(PrintedPages(), 5);
}

TEST_F(FormPrintTest, ControlsPrintTheirStateAndHiddenOnesNothing) {
  // The comma makes the print run before the count. This page without the control is the baseline
  // for the others, and a negative count ends the test before any comparison.
  int blank = (Print(), DarkPixels());
  if (blank < 0) GTEST_SKIP() << "pdftoppm is not installed";
  HWND box = Control(form, "Tarn:Check", 8, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 101);
  MoveWindow(box, 20, 20, 120, 24, FALSE);
  ASSERT_TRUE(Print());
  int unchecked = DarkPixels();
  SendMessage(box, BM_SETCHECK, 1, 0);
  ASSERT_TRUE(Print());
  int checked = DarkPixels();
  ShowWindow(box, SW_HIDE);
  ASSERT_TRUE(Print());
  int hidden = DarkPixels();
  EXPECT_GT(unchecked, blank);
  EXPECT_GT(checked, unchecked);
  EXPECT_EQ(hidden, blank);
}

// A doubled ampersand is dropped as well, not turned into a single one, which leaves the two
// blanks around it side by side.
TEST(PrintTexts, MnemonicsAreLeftOut) {
  char out[32];
  PrtStripMnemonics("&File && Save", out, sizeof out);
  EXPECT_STREQ(out, "File  Save");
}

}  // namespace
