// The views saved with the application: a set of views with a tiling mode
// survives a save and a re-open, and a layout record that is damaged in
// any way leaves the application with its one default view.
#include "app_fixture.h"

#include <cstring>
#include <vector>

#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_nav.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "shell/app/file_open.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// Checks that the views open over an outline come back after a save and a re-open, and that bad
// layout data is turned away. The tests on the running application open views over items found by
// type path, pass through a save, a re-open or a library refresh, and then compare window titles
// and view roots with what was there before. Titles gathers the captions by walking the views
// under the MDI client, so the saved section view and the main view count alike. One test needs no
// application: it feeds hand-built bytes straight to the layout check.
std::vector<std::string> Titles() {
  std::vector<std::string> out;
  for (HWND v = OedNextView(hwndMdiClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny)) {
    char t[128];
    GetWindowText(v, t, sizeof t);
    out.push_back(t);
  }
  return out;
}

class ViewSetTest : public AppTest {
 protected:
  // The tiling flags are globals that outlive a test, and the first test leaves vertical tiling
  // on, so they are cleared before the application starts.
  void SetUp() override {
    AppTest::SetUp();
    autoTileHorizontal = autoTileVertical = autoTileOneView = FALSE;
    ASSERT_TRUE(Start("sample.apt"));
  }
  // Saves over sample.apt and opens the same file again, then lets the queued messages run so that
  // the windows have settled. The tests look items up again afterwards instead of using handles
  // from the outline before.
  void Reopen() {
    ASSERT_TRUE(OedSaveApplication(FALSE));
    ASSERT_EQ(1, OedFileOpen(Path("sample.apt").c_str(), FALSE, FALSE));
    tarn::user::pump_until_idle();
  }
};

TEST_F(ViewSetTest, SeveralViewsAndTheTilingModeComeBackAfterASaveAndAReopen) {
  HITEM form = ItemFindByTypePath(0, 29, 1);
  HITEM function = ItemFindByTypePath(0, 29, 124, 134, 135);
  ASSERT_TRUE(form && function);
  HWND a = OedCreateOutlineView("frmCustomer", form, 0);
  HWND b = OedCreateOutlineView("Greeting", function, 0);
  ASSERT_TRUE(a && b);
  // A section view is not saved.
  ASSERT_TRUE(OedCreateOutlineView("Variables", ItemFindByTypePath(0, 29, 124, 223), 4));
  // The section view was created last, so the Greeting view is activated here by name; otherwise
  // the check of the active view would depend on a view that is not saved.
  SendMessage(hwndMdiClient, WM_MDIACTIVATE, b, 0);
  autoTileVertical = TRUE;
  OedAutoTile();
  Reopen();
  std::vector<std::string> titles = Titles();
  // Four views were open: Main, frmCustomer, Greeting and Variables. Three are left because the
  // section view is dropped. The titles are counted one by one, so their order does not matter.
  ASSERT_EQ(3u, titles.size());
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Main"), 1);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "frmCustomer"), 1);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Greeting"), 1);
  EXPECT_TRUE(autoTileVertical);
  char t[64] = "";
  ASSERT_TRUE(hwndMainView);
  GetWindowText(hwndMainView, t, sizeof t);
  EXPECT_STREQ("Main", t);
  // The view that was active is active again, rooted where it was.
  ASSERT_TRUE(hwndActiveView);
  GetWindowText(hwndActiveView, t, sizeof t);
  EXPECT_STREQ("Greeting", t);
  // The root is found anew by its type path and compared with the view's root in the re-opened
  // outline.
  EXPECT_EQ(ItemFindByTypePath(0, 29, 124, 134, 135), OedViewRoot(hwndActiveView));
}

TEST_F(ViewSetTest, AViewWhoseRootIsGoneIsNotRestored) {
  HITEM form = ItemFindByTypePath(0, 29, 1);
  // The form itself stays in the file. What differs from the view of the same form that the first
  // test gets back is the title, frmGone, and the view does not return.
  ASSERT_TRUE(OedCreateOutlineView("frmGone", form, 0));
  Reopen();
  EXPECT_EQ(std::vector<std::string>{"Main"}, Titles());
}

TEST(ViewLayoutCheck, ADamagedLayoutIsRefusedWhereverItBreaks) {
  // Builds a layout: a 6-byte header with the tag and the record count, then for each record 22
  // bytes that start with its length, then the title. Length and count are the caller's and are
  // not worked out from the data, so a case can make them disagree with the bytes.
  auto layout = [](WORD count, std::vector<std::pair<WORD, std::string>> records) {
    std::vector<BYTE> b(6);
    tarn::put16(b.data(), 0x66);
    tarn::put16(b.data() + 2, count);
    for (auto& [len, title] : records) {
      // Kept as an offset, not a pointer, because resize and insert may move the buffer.
      size_t at = b.size();
      b.resize(at + 22);
      tarn::put16(b.data() + at, len);
      b.insert(b.end(), title.begin(), title.end());
    }
    return b;
  };
  // The explicit length 5 keeps the closing zero, which the constructor without a length would
  // drop.
  std::string main("Main\0", 5);
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool whole;
  };
  // 27 is the fixed 22 bytes plus the 5 of the title with its zero, so only the tag changed below
  // is wrong here.
  std::vector<BYTE> wrongTag = layout(1, {{27, main}});
  wrongTag[0] = 0x65;
  // One true record makes 6 + 27 = 33 bytes. A count of 2 then finds nothing left at byte 33, a
  // length of 200 passes the end, and 10 is less than the fixed 22. In the case of 26 the length
  // fits its 22 + 4 bytes exactly, and only the missing zero makes it wrong. A bare header with
  // count 0 is whole.
  const Case cases[] = {
      {"one record", layout(1, {{27, main}}), true},
      {"no records", layout(0, {}), true},
      {"wrong tag", wrongTag, false},
      {"counts more records than it holds", layout(2, {{27, main}}), false},
      {"record longer than the data", layout(1, {{200, main}}), false},
      {"record shorter than its fixed part", layout(1, {{10, main}}), false},
      {"title not ended inside its record", layout(1, {{26, std::string("Main")}}), false},
      {"header cut short", std::vector<BYTE>{0x66, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<size_t> records;
    EXPECT_EQ(c.whole, OedCheckViewLayout(c.bytes.data(), c.bytes.size(), &records) != 0);
  }
}

TEST_F(ViewSetTest, ADamagedSavedLayoutOpensTheDefaultView) {
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(OedCreateOutlineView("frmCustomer", form, 0));
  ASSERT_TRUE(OedSaveApplication(FALSE));
  // The first record's length is made to run past the data.
  std::string text = apptest::ReadFile(Path("sample.apt"));
  // The search also checks the header: the tag 0x66, then the count 2 for Main and frmCustomer,
  // low byte first.
  size_t at = text.find(".data VIEWINFO\r\n0000: 660002000000");
  ASSERT_NE(std::string::npos, at);
  // The four digits after the header are the first record's length. FF7F reads as 0x7FFF, or
  // 32767, and replacing four digits with four leaves the rest of the text in place.
  text.replace(at + std::strlen(".data VIEWINFO\r\n0000: 660002000000"), 4, "FF7F");
  apptest::WriteFile(Path("sample.apt"), text);
  ASSERT_EQ(1, OedFileOpen(Path("sample.apt").c_str(), FALSE, FALSE));
  tarn::user::pump_until_idle();
  // The second record was not touched, yet frmCustomer does not come back either: one bad record
  // discards the whole layout.
  EXPECT_EQ(std::vector<std::string>{"Main"}, Titles());
  EXPECT_TRUE(hwndMainView && IsWindow(hwndMainView));
}


// A view rooted at a library's item stays open while the library is read
// again, and shows the item the library brings back.
TEST_F(ViewSetTest, AViewOfAnIncludedItemSurvivesRefreshingTheLibrary) {
  apptest::WriteFile(Path("util.apl"),
                     ".head 0 +  Application Description: Utility library\r\n"
                     ".head 1 -  Outline Version - 4.0.22\r\n"
                     ".head 1 +  Global Declarations\r\n"
                     ".head 2 +  Internal Functions\r\n"
                     ".head 3 +  Function: LibDouble\r\n"
                     ".head 4 -  Description:\r\n"
                     ".head 4 -  Returns\r\n"
                     ".head 4 -  Parameters\r\n"
                     ".head 4 -  Static Variables\r\n"
                     ".head 4 -  Local variables\r\n"
                     ".head 4 +  Actions\r\n"
                     ".head 5 -  Return 2\r\n");
  apptest::WriteFile(Path("main.apt"),
                     ".head 0 +  Application Description: Uses a library\r\n"
                     ".head 1 -  Outline Version - 4.0.22\r\n"
                     ".head 1 +  Libraries\r\n"
                     ".head 2 -  File Include: util.apl\r\n"
                     ".head 1 +  Global Declarations\r\n"
                     ".head 2 +  Internal Functions\r\n");
  ASSERT_EQ(1, OedFileOpen(Path("main.apt").c_str(), FALSE, FALSE));
  tarn::user::pump_until_idle();
  // Looks the function up afresh at each call, since the refresh may bring it back under another
  // handle. The included flag tells it from a function written in main.apt itself.
  auto included = [] {
    for (HITEM f = ItemFirstChild(ItemFindByTypePath(0, 29, 124, 134)); f; f = ItemNextSibling(f)) {
      int n = 0;
      LPCSTR t = ItemGetValueText(f, kOwnTypeProperty, FALSE, &n, nullptr);
      if (ItemIsIncluded(f) && t && std::string(t, static_cast<size_t>(n)) == "LibDouble") return f;
    }
    // Typed as HITEM because both returns of the lambda must deduce the same type.
    return HITEM(0);
  };
  HITEM function = included();
  ASSERT_TRUE(function);
  HWND view = OedCreateOutlineView("LibDouble", function, 0);
  ASSERT_TRUE(view);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 517, 0);  // Refresh
  tarn::user::pump_until_idle();
  ASSERT_TRUE(IsWindow(view)) << "the view stays";
  HITEM again = included();
  ASSERT_TRUE(again);
  // Compares with the item found after the refresh, not with the handle the view was created on.
  EXPECT_EQ(again, OedViewRoot(view));
  EXPECT_EQ(2u, Titles().size());
}

}  // namespace
