// A child table printed with its form: its header and the rows it holds.
#include "platform/printer/printer.h"
#include "tests/builtins/table_fixture.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/printed_pages.h"
#include "windows/print_job.h"
#include "windows/prt_objects.h"
#include "windows/prt_page.h"
#include "windows/prt_params.h"

namespace {

class TablePrintTest : public TableBuiltinsTest {
 protected:
  void SetUp() override {
    TableBuiltinsTest::SetUp();
    tarn::printer::RegisterPrinters();
    ASSERT_TRUE(tarn::printer::InstallPdfPrinter());
    PrtSetParmDefaults();
  }
  // The table painted onto one page (this table is no item window of a
  // form, so the painter is called directly).
  static BOOL OnePage(HDC dc, int code, const RECT*) {
    if (code != PRT_PAGE_BAND) return TRUE;
    RECT r{100, 100, 1500, 1200};
    PrtPrintTable(dc, printed, &r);
    return FALSE;
  }
  int PrintedDarkPixels() {
    printed = table;
    EXPECT_TRUE(PrtRunJob(form, OnePage));
    return printtest::DarkPixels(dir.path() + "/Printed", dir.path());
  }
  static inline HWND printed = 0;
  tarn_test::ScratchDir dir;
};

TEST_F(TablePrintTest, RowsPrintTheirCellsUnderTheHeader) {
  Make(2, {});
  int empty = PrintedDarkPixels();
  if (empty < 0) GTEST_SKIP() << "pdftoppm is not installed";
  DestroyWindow(table);
  Make(2, {{"Alpha", "1"}, {"Beta", "22"}, {"Gamma", "333"}});
  int three = PrintedDarkPixels();
  DestroyWindow(table);
  Make(2, {{"Alpha", "1"}});
  int one = PrintedDarkPixels();
  EXPECT_GT(one, empty);
  EXPECT_GT(three, one);
}

}  // namespace
