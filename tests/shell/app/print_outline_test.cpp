// Print Outline: the sample application's outline printed through the
// report engine onto the PDF printer, read back as the texts drawn on its
// pages; the dialog's settings stored in WIN.INI and shown again.
#include "app_fixture.h"
#include "tests/support/idle_steps.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_labels.h"
#include "model/marks.h"
#include "platform/report/report_run.h"
#include "platform/user/dialogs.h"
#include "shell/print/print_outline.h"
#include "shell/print/print_record.h"
#include "tests/windows/printed_pages.h"

namespace {

using apptest::AppTest;
using Step = std::function<void(HWND dialog)>;

// One printed line: its page, where it went, and its texts by x.
struct Row {
  int page, y;
  std::vector<std::pair<int, std::string>> texts;
  // Matches the beginning of a text, so a label found in the middle of another line does not
  // count.
  bool Has(const std::string& text) const {
    return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.second.find(text) == 0; });
  }
  int XOf(const std::string& text) const {
    for (const auto& t : texts)
      if (t.second.find(text) == 0) return t.first;
    // No match. A printed position is not negative, so this cannot pass for one of the expected
    // margins.
    return -1;
  }
};

// Puts the texts drawn at the same height of a page together as one line, such as a line number
// and the item beside it. The map's key of page and y brings the lines into reading order,
// whatever order they were drawn in.
std::vector<Row> PrintedRows() {
  std::map<std::pair<int, int>, Row> rows;
  for (const auto& t : tarn::report::LastPrintedTexts()) {
    // try_emplace keeps a line that is already there, so later texts at the same height join it.
    Row& row = rows.try_emplace({t.page, t.y}, Row{t.page, t.y, {}}).first->second;
    row.texts.push_back({t.x, t.text});
  }
  std::vector<Row> out;
  for (auto& [key, row] : rows) {
    // Pairs sort by x first, so front() is the leftmost text, the number on a numbered line, and
    // back() the rightmost.
    std::sort(row.texts.begin(), row.texts.end());
    out.push_back(row);
  }
  return out;
}

// Gives the first match in reading order, or null. The pointer leads into the caller's vector and
// ends with it, so it must not be kept when the rows are read anew.
const Row* Find(const std::vector<Row>& rows, const std::string& text) {
  for (const Row& r : rows)
    if (r.Has(text)) return &r;
  return nullptr;
}

class PrintOutlineTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    ASSERT_NE(OedPrintSettings, nullptr);
    // Font and size are set here because the positions checked below depend on them.
    PsSetText(kPsFontName, kPsFontNameBytes, "Courier New");
    PsSetText(kPsFontSize, kPsFontSizeBytes, "10");
    // A zero in the first byte empties a title, so headers and footers add no lines unless a test
    // sets them.
    for (int t = 0; t < kPsTitleCount; ++t) *PsTitle(static_cast<PrintTitle>(t)) = 0;
  }
  int Pages() const { return printtest::PdfPages(Path("Printed")); }
  int RunDialog(std::vector<Step> steps) {
    int result = 0;
    size_t count = steps.size();
    size_t ran = testsupport::RunStepsWhile(
        hwndOutlineFrame, [&] { result = static_cast<int>(SendMessage(hwndOutlineFrame, WM_COMMAND, 518, 0)); },
        std::move(steps));
    EXPECT_EQ(ran, count) << "every step ran";
    return result;
  }
  // Sends the whole notification, with the button's handle in the low word of lParam and the code
  // in the high one.
  static void Press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
  std::string Ini() const { return apptest::ReadFile(Path("WIN.INI")); }
};

TEST_F(PrintOutlineTest, NumberedLinesIndentedWithTitlesAndABlankLineBeforeEachWindow) {
  PsSetWord(kPsLineNumbers, 1);
  PsSetText(kPsLeftMargin, kPsMarginBytes, "1.25");
  // The titles lie one after another in the record, kPsTitleBytes apart, so the index times that
  // size finds one.
  PsSetText(kPsTitles + kHeaderLeft * kPsTitleBytes, kPsTitleBytes, "Page %P %A");
  // On page 1 this gives "- 1 -": %p is the page number, and both %x and %% vanish.
  PsSetText(kPsTitles + kFooterCenter * kPsTitleBytes, kPsTitleBytes, "- %p -%x%%");
  ASSERT_TRUE(OedPrintOutline(hwndOutlineFrame));
  EXPECT_GT(Pages(), 1);
  std::vector<Row> rows = PrintedRows();
  ASSERT_FALSE(rows.empty());

  // The header and footer of the first page, their codes expanded.
  EXPECT_TRUE(rows.front().texts.front().second.find("Page 1 ") == 0) << rows.front().texts.front().second;
  EXPECT_NE(rows.front().texts.front().second.find("sample"), std::string::npos);
  EXPECT_TRUE(Find(rows, "- 1 -"));
  EXPECT_TRUE(Find(rows, "- 2 -"));
  // Every page's footer stands at the bottom margin, the short last page's
  // too.
  const Row* firstFooter = Find(rows, "- 1 -");
  const Row* lastFooter = Find(rows, "- " + std::to_string(Pages()) + " -");
  ASSERT_TRUE(firstFooter && lastFooter);
  EXPECT_EQ(firstFooter->y, lastFooter->y);

  // The first record: number 1 at the left margin (1.25 in at 150 dpi),
  // the application's line beside it.
  const Row* app = Find(rows, "Application Description");
  ASSERT_TRUE(app);
  // 1.25 in * 150 dpi = 187.5, cut to 187.
  EXPECT_EQ(app->XOf("1"), 187);
  // The version item is no outline line.
  EXPECT_FALSE(Find(rows, "Outline Version"));
  const Row* settings = Find(rows, "Design-time Settings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->XOf("2"), 187);
  // One level deeper: a quarter of an inch further right.
  EXPECT_EQ(settings->XOf("Design-time Settings") - app->XOf("Application Description"), 37);
  int step = settings->y - app->y;

  // A top-level window follows one unnumbered empty line.
  auto form = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.Has("Form Window: frmCustomer"); });
  ASSERT_NE(form, rows.end());
  ASSERT_NE(form, rows.begin());
  const Row& before = *(form - 1);
  // The leftmost text is the line number. The empty line takes none and leaves no row, so the row
  // before must carry the number just below.
  int number = std::stoi(form->texts.front().second);
  EXPECT_EQ(std::stoi(before.texts.front().second), number - 1);
  // At a page break y starts again, so the gap is measured only within a page: one step for the
  // line itself and one for the empty line.
  if (before.page == form->page) {
    EXPECT_EQ(form->y - before.y, 2 * step);
  }
  // Display settings stay out without the option.
  EXPECT_FALSE(Find(rows, "Display Style"));
}

TEST_F(PrintOutlineTest, CodeOnlySelectionOnlyAndDisplayAttributes) {
  PsSetWord(kPsCodeOnly, 1);
  ASSERT_TRUE(OedPrintOutline(hwndOutlineFrame));
  std::vector<Row> rows = PrintedRows();
  // The first item whatever its kind, statements and their containers.
  EXPECT_TRUE(Find(rows, "Application Description"));
  EXPECT_TRUE(Find(rows, "Set nVisits = nVisits + 1"));
  EXPECT_TRUE(Find(rows, "Function: Greeting"));
  EXPECT_FALSE(Find(rows, "Outline Version"));
  EXPECT_FALSE(Find(rows, "Outline Window State"));

  // Only the marked item's lines.
  PsSetWord(kPsCodeOnly, 0);
  PsSetWord(kPsSelectionOnly, 1);
  // The path ends at the container of the functions; its first child is the function that gets
  // marked.
  HITEM greeting = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::IntFunctions);
  ASSERT_TRUE(greeting);
  greeting = ItemFirstChild(greeting);
  // Items still marked from before would be printed along with this one.
  OutlUnmarkAll();
  ItemSetMarkTree(greeting, TRUE, ItemParent(greeting));
  ASSERT_TRUE(OedPrintOutline(hwndOutlineFrame));
  rows = PrintedRows();
  EXPECT_TRUE(Find(rows, "Function: Greeting"));
  EXPECT_FALSE(Find(rows, "Application Description"));
  EXPECT_FALSE(Find(rows, "Form Window"));

  // With display attributes, the item's attribute lines follow it, deeper.
  HITEM form = ItemFindByTypePath(0, itype::Application, itype::FormWindow);
  ASSERT_TRUE(form);
  OutlUnmarkAll();
  ItemSetMarkTree(form, TRUE, ItemParent(form));
  // Printed twice with the same marks, without and then with the attributes, so the extra rows
  // come from the option alone.
  ASSERT_TRUE(OedPrintOutline(hwndOutlineFrame));
  rows = PrintedRows();
  PsSetWord(kPsDisplayAttributes, 1);
  ASSERT_TRUE(OedPrintOutline(hwndOutlineFrame));
  std::vector<Row> withAttributes = PrintedRows();
  EXPECT_GT(withAttributes.size(), rows.size());
  auto line = std::find_if(withAttributes.begin(), withAttributes.end(),
                           [](const Row& r) { return r.Has("Form Window: frmCustomer"); });
  // The row after the window's is read next, so it has to exist.
  ASSERT_TRUE(line != withAttributes.end() && line + 1 != withAttributes.end());
  // The rightmost text is the item's own and not a line number, so its x shows the depth.
  EXPECT_GT((line + 1)->texts.back().first, line->texts.back().first) << (line + 1)->texts.back().second;
}

TEST_F(PrintOutlineTest, DialogStoresItsSettingsAndShowsTheDefaultTitleAgain) {
  RunDialog({[](HWND d) {
    SetDlgItemText(d, 1014, "3");
    SetDlgItemText(d, 1010, "1.25");
    // One title is emptied and another gets blanks at both ends, the two cases that need the
    // quotes in WIN.INI: reading an unquoted value would drop the blanks.
    SetDlgItemText(d, 1017, "");
    SetDlgItemText(d, 1007, " Page %P ");
    Press(d, IDOK);
  }});
  std::string ini = Ini();
  EXPECT_NE(ini.find("PrintOutlineCopies=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PrintOutlineLeft=1.25"), std::string::npos);
  EXPECT_NE(ini.find("PrintOutlineHeaderCenter=\"\""), std::string::npos);
  EXPECT_NE(ini.find("PrintOutlineHeaderLeft=\" Page %P \""), std::string::npos);
  EXPECT_NE(ini.find("PrintOutlineFont="), std::string::npos);
  // Three copies of every page.
  int pages = Pages();
  EXPECT_GT(pages, 0);
  // With three copies the page count must divide by 3, however long the outline is.
  EXPECT_EQ(pages % 3, 0);

  std::string center, left;
  UINT copies = 0;
  RunDialog({[&](HWND d) {
    char text[140];
    GetDlgItemText(d, 1017, text, sizeof text);
    center = text;
    GetDlgItemText(d, 1007, text, sizeof text);
    left = text;
    copies = GetDlgItemInt(d, 1014, nullptr, FALSE);
    Press(d, IDCANCEL);
  }});
  // A title stored empty is not shown empty: the dialog offers the default again.
  EXPECT_EQ(center, "%A");
  EXPECT_EQ(left, " Page %P ");
  EXPECT_EQ(copies, 3u);
  EXPECT_EQ(Pages(), pages) << "Cancel prints nothing";
}

TEST(PrintOutlineTitles, CodesExpandAndOthersVanish) {
  // OedExpandTitle is given no size, so the buffer must have the full kTitleExpandBytes.
  char out[kTitleExpandBytes];
  // A doubled percent sign is no escape: it vanishes like an unknown code, and so does a single
  // one at the end.
  OedExpandTitle("100%% sure%", out);
  EXPECT_STREQ(out, "100 sure");
  OedExpandTitle("%Q%x-", out);
  EXPECT_STREQ(out, "-");
  OedExpandTitle("%D|%T", out);
  std::string both = out;
  ASSERT_EQ(both.size(), 19u) << both;  // yyyy-MM-dd|hh:mm:ss
  EXPECT_EQ(both[4], '-');
  // The date takes positions 0 to 9 and the bar 10. The time begins at 11, so its first colon
  // stands at 13, and 10 + 1 + 8 gives the 19 characters.
  EXPECT_EQ(both[10], '|');
  EXPECT_EQ(both[13], ':');
}

}  // namespace
