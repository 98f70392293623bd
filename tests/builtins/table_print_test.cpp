// A child table printed with its form: its header and the rows it holds.
#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/kernel/exec.h"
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
  // The rows' fetch, which answers that no more rows come at row stopAt.
  static inline int stopAt = -1;
  static int StoppingFetch(int id, HWND t, LONG row) {
    if (row == stopAt) return TBL_NoMoreRows;
    return Fetch(id, t, row);
  }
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
    if (asOnForm) PrtObjectRect(printed, &r);
    PrtPrintTable(dc, printed, &r);
    return FALSE;
  }
  // The table's own printed rectangle, as the form's printing gives it.
  static inline bool asOnForm = false;
  int PrintedDarkPixels() {
    printed = table;
    EXPECT_TRUE(PrtRunJob(form, OnePage));
    return printtest::DarkPixels(dir.path() + "/Printed", dir.path());
  }
  // The printed page's text layer, one entry per line that holds text.
  std::vector<std::string> PrintedLines() {
    printed = table;
    asOnForm = true;
    EXPECT_TRUE(PrtRunJob(form, OnePage));
    std::string folder = dir.path() + "/Printed", pdf;
    for (auto& e : std::filesystem::directory_iterator(folder)) pdf = e.path().string();
    std::string out = dir.path() + "/page.txt";
    int code = -1;
    EXPECT_EQ(0, tarn::RunProgram({"pdftotext", "-layout", pdf, out}, code));
    std::filesystem::remove_all(folder);
    asOnForm = false;
    std::vector<std::string> lines;
    std::istringstream in(printtest::Slurp(out));
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string word, joined;
      while (words >> word) joined += (joined.empty() ? "" : " ") + word;
      if (!joined.empty()) lines.push_back(joined);
    }
    return lines;
  }
  // The header line, then each row from the first one the table shows on
  // screen, its cells joined as the printed line shows them: all rows from
  // there, or only as many as the screen shows.
  std::vector<std::string> ScreenLines(bool onlyShown) {
    std::vector<std::string> lines{"C0 C1"};
    TblRangeRecord range{};
    if (!SendMessage(table, TBL_GetVisibleRange, 0, reinterpret_cast<LPARAM>(&range))) return lines;
    for (LONG r = range.first; !onlyShown || r <= range.last; ++r) {
      if (SendMessage(table, TBL_FetchRow, 0, r) != TBL_RowFetched) break;
      if (SendMessage(table, TBL_QueryRowFlags, ROW_Hidden, r)) continue;
      lines.push_back(Cell(r, TBL_ColumnId) + " " + Cell(r, TBL_ColumnId + 1));
    }
    return lines;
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

std::vector<std::vector<std::string>> Rows(int n) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < n; ++i) rows.push_back({"Row" + std::to_string(i), "v" + std::to_string(i * 7)});
  return rows;
}

// What the printed table shows is what the table shows on screen: the rows
// from its scroll position, without hidden rows, up to where its fetch
// ended.
TEST_F(TablePrintTest, ThePrintedRowsAreTheRowsOnScreen) {
  if (tarn::FindProgram("pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  struct Case {
    const char* name;
    int rows;
    std::function<void(HWND)> arrange;
  };
  const std::vector<Case> cases = {
      {"from the top", 5, [](HWND) {}},
      {"scrolled down", 60, [](HWND t) { TevTblScroll(t, 23, 0, TBL_ScrollTop); }},
      {"a hidden row", 8, [](HWND t) { TevTblSetRowFlags(t, 2, ROW_Hidden, TRUE); }},
      {"the fetch ends early", 8, [](HWND) { stopAt = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stopAt = -1;
    Make(2, Rows(c.rows));
    SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&StoppingFetch));
    c.arrange(table);
    UpdateWindow(table);
    std::vector<std::string> shown = ScreenLines(true);
    ASSERT_GT(shown.size(), 1u);
    std::vector<std::string> printed = PrintedLines();
    // The printed rectangle holds about as many rows as the screen, each
    // printed row in the table's order from the first one on screen.
    std::vector<std::string> following = ScreenLines(false);
    EXPECT_GE(printed.size() + 1, shown.size());
    EXPECT_LE(printed.size(), following.size());
    following.resize(std::min(following.size(), printed.size()));
    EXPECT_EQ(following, printed);
    DestroyWindow(table);
  }
}

}  // namespace
