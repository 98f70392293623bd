// The library browser on the started environment: it opens on every
// library of the current directory, lists their objects of the kinds
// switched on, and includes single objects as Select From selectors.
#include "editors/lib_browser.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editors/include_libs.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/value_text.h"
#include "platform/kernel/profile.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "shell/frame/line_editor.h"
#include "shell/views/view_state.h"
#include "shell/prefs/prefs.h"
#include "tests/shell/app/app_fixture.h"
#include "tests/support/list_entry_icons.h"
#include "tests/support/screen_compare.h"
#include "tests/support/list_rows.h"

namespace {

// Drives the library browser through window messages and checks its controls and the outline
// behind it. The fixture writes two small libraries and an application that includes neither, then
// starts on the application. A test usually calls Show, then Open, then Pick to select an object
// row and Include to bring it into the outline; the helpers Libraries and Functions read the
// outcome back. The expected rows, descriptions and selectors all come from the outline texts
// below, so a change to one of these texts changes what the tests expect.
const char kUtil[] =
    ".head 0 +  Application Description: Utility library\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Internal Functions\n"
    ".head 3 +  Function: LibDouble\n"
    ".head 4 -  Description: Twice its argument\n"
    ".head 4 +  Returns\n"
    ".head 5 -  Number:\n"
    ".head 4 +  Parameters\n"
    ".head 5 -  Number: n\n"
    ".head 4 -  Static Variables\n"
    ".head 4 -  Local variables\n"
    ".head 4 +  Actions\n"
    ".head 5 -  Return n * 2\n"
    ".head 3 +  Function: LibTriple\n"
    ".head 4 -  Description:\n"
    ".head 4 -  Returns\n"
    ".head 4 +  Parameters\n"
    ".head 5 -  Number: n\n"
    ".head 4 -  Static Variables\n"
    ".head 4 -  Local variables\n"
    ".head 4 +  Actions\n"
    ".head 5 -  Return n * 3\n";

// A second library with a form window, so that the object list has to mix rows from two files and
// of two kinds.
const char kForms[] =
    ".head 0 +  Application Description: Forms library\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Internal Functions\n"
    ".head 3 +  Function: Greeting\n"
    ".head 4 -  Description:\n"
    ".head 4 -  Returns\n"
    ".head 4 -  Parameters\n"
    ".head 4 -  Static Variables\n"
    ".head 4 -  Local variables\n"
    ".head 4 -  Actions\n"
    ".head 1 +  Form Window: frmCustomer\n"
    ".head 2 -  Title: Customer\n";

// Libraries and Internal Functions start empty here, so whatever a test finds beneath them was put
// there during that test.
const char kApp[] =
    ".head 0 +  Application Description: Browses libraries\n"
    ".head 1 -  Outline Version - 4.0.22\n"
    ".head 1 +  Libraries\n"
    ".head 1 +  Global Declarations\n"
    ".head 2 +  Internal Functions\n";

// The text is cut by the returned length, not by a terminator; a null pointer or a length of 0
// gives an empty string.
std::string Text(HITEM item) {
  int len = 0;
  LPCSTR t = ItemGetValueText(item, kOwnTypeProperty, FALSE, &len, nullptr);
  return t && len > 0 ? std::string(t, static_cast<size_t>(len)) : "";
}

class LibBrowserTest : public apptest::AppTest {
 protected:
  // The files must exist before Start opens app.apt. Each stream is a temporary, closed at the end
  // of its own statement, so its text is written out by then.
  void SetUp() override {
    AppTest::SetUp();
    std::ofstream(Path("util.apl")) << kUtil;
    std::ofstream(Path("forms.apl")) << kForms;
    std::ofstream(Path("app.apt")) << kApp;
    ASSERT_TRUE(Start("app.apt"));
  }
  // The browser window goes before the base class takes down the environment it runs in.
  void TearDown() override {
    if (libraryBrowser) DestroyWindow(libraryBrowser);
    IncSetSearchPath("");
    AppTest::TearDown();
  }
  void Show(const char* key) { WriteProfileString(MaiPrefsSection(), key, "1"); }
  // Pumps until idle so that messages posted while opening are handled before a test reads the
  // controls.
  HWND Open() {
    HWND browser = OedShowLibraryBrowser(hwndOutlineFrame);
    tarn::user::pump_until_idle();
    return browser;
  }
  static std::vector<std::string> Rows(HWND dialog, int id) {
    return testsupport::ListBoxRows(GetDlgItem(dialog, id));
  }
  // Selects an object row as a click would. A row that is not there fails the assertion, which
  // leaves only this helper: the calling test goes on.
  static void Pick(HWND dialog, const std::string& row) {
    HWND list = GetDlgItem(dialog, 2909);
    LRESULT at = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.c_str()));
    ASSERT_GE(at, 0) << row;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // LB_SETCURSEL sends no notification of its own, so the dialog is told here. The list's handle
    // is the low word and the code the high word of lParam, with the bare control id in wParam.
    SendMessage(dialog, WM_COMMAND, 2909, MAKELONG(list, LBN_SELCHANGE));
  }
  // The command goes straight to the dialog and is handled before SendMessage returns, so the
  // outline can be checked at once. It does not pass through the button, so a disabled button
  // would not stop it.
  static void Include(HWND dialog) { SendMessage(dialog, WM_COMMAND, 2913, 0); }
  static HITEM Libraries() { return ItemFindByTypePath(0, itype::Application, itype::Libraries); }
  // Lists the functions in outline order, each followed by a space and the included ones marked
  // with a star: "LibTriple* LibDouble* ".
  static std::string Functions() {
    std::string names;
    HITEM f = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::IntFunctions);
    for (HITEM c = ItemFirstChild(f); c; c = ItemNextSibling(c)) names += Text(c) + (ItemIsIncluded(c) ? "* " : " ");
    return names;
  }
};

TEST_F(LibBrowserTest, ItOpensOnEveryLibraryOfTheDirectoryWithTheKindsShown) {
  Show("IncludeShowIntFunctions");
  HWND browser = Open();
  ASSERT_TRUE(browser);
  EXPECT_EQ((std::vector<std::string>{"forms.apl", "util.apl"}), Rows(browser, 2904));
  // The test switches on internal functions only, yet the four window kinds are expected as well.
  EXPECT_EQ((std::vector<std::string>{"MDI Window", "Form Window", "Table Window", "Dialog Box", "Internal Function"}),
            Rows(browser, 2906));
  // The objects of both libraries form one sorted list. A row does not name its file; that appears
  // in control 2910 once the row is selected.
  EXPECT_EQ((std::vector<std::string>{"Form Window: frmCustomer", "Function: Greeting", "Function: LibDouble",
                                      "Function: LibTriple"}),
            Rows(browser, 2909));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(browser, 2913))) << "nothing selected";
  Pick(browser, "Function: LibDouble");
  char text[128] = "";
  GetDlgItemText(browser, 2916, text, sizeof text);
  EXPECT_STREQ("Twice its argument", text);
  GetDlgItemText(browser, 2910, text, sizeof text);
  EXPECT_STREQ("util.apl", text);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(browser, 2913)));
}

TEST_F(LibBrowserTest, EachObjectRowShowsItsItemsIcon) {
  Show("IncludeShowIntFunctions");
  HWND browser = Open();
  ASSERT_TRUE(browser);
  HWND list = GetDlgItem(browser, 2909);
  auto row = [&](const char* text) {
    return static_cast<int>(
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
  };
  // The icons of a form window and of an internal function.
  const POINT form{153, 149}, function{172, 41};
  ASSERT_GE(row("Form Window: frmCustomer"), 0);
  ASSERT_GE(row("Function: LibDouble"), 0);
  EXPECT_TRUE(testsupport::EntryShowsIcon(browser, 2909, row("Form Window: frmCustomer"), form));
  EXPECT_TRUE(testsupport::EntryShowsIcon(browser, 2909, row("Function: LibDouble"), function));
  // The counter-check: without it, a helper that accepted any icon would pass the two lines above.
  EXPECT_FALSE(testsupport::EntryShowsIcon(browser, 2909, row("Function: LibDouble"), form));
}

TEST_F(LibBrowserTest, TypingANameSelectsTheFirstRowThatBeginsWithIt) {
  Show("IncludeShowIntFunctions");
  HWND browser = Open();
  ASSERT_TRUE(browser);
  HWND list = GetDlgItem(browser, 2909);
  // With no selection LB_GETCURSEL returns a negative value and the result is an empty string.
  auto selected = [&] {
    LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
    char text[128] = "";
    if (at >= 0) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  // "function: lib" begins two rows and the first, LibDouble, is taken; one more letter, "LibT",
  // moves on to LibTriple.
  const struct {
    const char* typed;
    const char* row;  // the selection afterwards
  } kCases[] = {
      {"function: lib", "Function: LibDouble"},
      {"Function: LibT", "Function: LibTriple"},
      // No row begins with it: the selection stays.
      {"Dialog", "Function: LibTriple"},
  };
  // The cases share one browser and depend on their order: the last expects the selection left by
  // the one before.
  for (const auto& c : kCases) {
    SetDlgItemText(browser, 2917, c.typed);
    SendMessage(browser, WM_COMMAND, 2917, MAKELONG(GetDlgItem(browser, 2917), EN_CHANGE));
    EXPECT_EQ(c.row, selected()) << c.typed;
  }
  // Selecting by typing fills in the library name just as picking a row does.
  char text[64] = "";
  GetDlgItemText(browser, 2910, text, sizeof text);
  EXPECT_STREQ("util.apl", text);
  GetDlgItemText(browser, 2917, text, sizeof text);
  EXPECT_STREQ("Dialog", text) << "the typed text is left as typed";
}

TEST_F(LibBrowserTest, IncludingObjectsAddsOneSelectorEachUnderOneSelectFrom) {
  Show("IncludeShowIntFunctions");
  HWND browser = Open();
  Pick(browser, "Function: LibTriple");
  Include(browser);
  Include(browser);  // the same object again adds nothing
  Pick(browser, "Function: LibDouble");
  Include(browser);
  HITEM select = ItemFirstChild(Libraries());
  ASSERT_TRUE(select);
  EXPECT_EQ(itype::SelectInclude, ItemGetType(select));
  EXPECT_EQ("util.apl", Text(select));
  // Both functions come from util.apl, so they share this item and no second one follows it.
  EXPECT_EQ(0u, ItemNextSibling(select));
  std::string selectors;
  for (HITEM s = ItemFirstChild(select); s; s = ItemNextSibling(s)) selectors += Text(s) + " ";
  // Selectors stand in the order of inclusion, not in the sorted order of the list.
  EXPECT_EQ("LibTriple LibDouble ", selectors);
  EXPECT_EQ("LibTriple* LibDouble* ", Functions()) << "each merged as it was included";
}

TEST_F(LibBrowserTest, ALibraryIncludedAsAWholeGetsNoSelectFrom) {
  Show("IncludeShowIntFunctions");
  HWND browser = Open();
  WORD line = 0;
  // Puts the whole-library include into the outline directly, before anything is picked in the
  // browser.
  HITEM file = ItemInsert(Libraries(), 0, itype::IncludeFile, &line, TRUE, FALSE, FALSE);
  ASSERT_TRUE(file);
  ItemSetDataFromText(file, kOwnTypeProperty, "util.apl", 1, FALSE);
  Pick(browser, "Function: LibTriple");
  Include(browser);
  EXPECT_TRUE(HasBox("Library is already included:"));
  // The file item is still the only child, so the refused include left nothing behind.
  EXPECT_EQ(0u, ItemNextSibling(ItemFirstChild(Libraries())));
}

TEST_F(LibBrowserTest, NamePatternsMatchTheWholeRowWithoutCase) {
  struct Case {
    const char* pattern;
    const char* row;
    bool match;
  } cases[] = {{"*", "Function: LibDouble", true},          {"function: lib*", "Function: LibDouble", true},
               {"*Double", "Function: LibDouble", true},     {"*Doub", "Function: LibDouble", false},
               {"Function: Lib?ouble", "Function: LibDouble", true}, {"Form*", "Function: LibDouble", false},
               {"", "", true}};
  // In "*Double" the star takes "Function: Lib" and the rest fits to the end; "*Doub" leaves "le"
  // over and fails. The question mark stands for the single letter D.
  for (const Case& c : cases) EXPECT_EQ(c.match, BrowseMatches(c.pattern, c.row)) << c.pattern;
}

TEST_F(LibBrowserTest, TheBrowserAsItLooks) {
  Show("IncludeShowIntFunctions");
  // A fixed modification time, so that the picture stays the same.
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 0 is January.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 6;
  // A negative value lets mktime work out itself whether daylight saving time applies.
  when.tm_isdst = -1;
  std::time_t t = std::mktime(&when);
  struct utimbuf times{t, t};
  // Set before the browser opens, and on util.apl because the row picked below comes from it.
  ASSERT_EQ(0, utime(Path("util.apl").c_str(), &times));
  HWND browser = Open();
  Pick(browser, "Function: LibDouble");
  // Lets pending painting finish before the screen is compared.
  tarn::user::pump_until_idle();
  RECT r{};
  GetWindowRect(browser, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     apptest::SourcePath("tests/editors/refs/lib_browser.png"));
}

}  // namespace

namespace {

// Escape ends a line edit of the outline first and keeps the browser; a
// second Escape, with no edit open, closes it.
TEST_F(LibBrowserTest, EscapeEndsALineEditFirstThenClosesTheBrowser) {
  HITEM functions = ItemFindByTypePath(0, 29, 124, 134);
  ASSERT_TRUE(functions);
  // The line edit has to be open before the browser, so that the first Escape has something to
  // end.
  ASSERT_TRUE(OedEditItemWhole(hwndMainView, ItemFindByTypePath(0, 29)));
  ASSERT_TRUE(inPlaceEdit);
  HWND browser = Open();
  ASSERT_TRUE(browser && IsWindow(browser));
  SetActiveWindow(browser);
  // The focus is on the browser, not on the edit, so the first Escape tests that the edit is ended
  // even from here.
  SetFocus(browser);
  tarn::user::inject_key(VK_ESCAPE);
  Pump();  // the program's own loop steps: the modeless dialogs get their keys
  EXPECT_FALSE(inPlaceEdit);
  ASSERT_TRUE(IsWindow(browser)) << "kept while an edit was ended";
  tarn::user::inject_key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(IsWindow(browser));
}

}  // namespace
