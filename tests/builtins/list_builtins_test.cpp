// List boxes and combo boxes of the window layer driven by the list
// built-ins through the call contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "builtins/contract.h"
#include "builtins/list_builtins.h"
#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/numlib/number.h"
#include "platform/user/controls.h"
#include "tests/builtins/field_fixture.h"
#include "tests/platform/kernel/scratch_dir.h"

namespace {

// Runs the numbered list built-ins against list box and combo box windows on one form and checks
// both their answers and the state they leave. SetUp marks the run state as running and makes the
// form; a test adds a List or Combo to it, passes that window to LibCallBuiltin, and gets back
// plain numbers, string handles or array ids. Line and Element turn the last two into text for
// comparison. Arrays, strings and the run state are shared between tests, so TearDown clears them.
class ListBuiltinsTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    RunState.running = TRUE;
    form = Form();
    // A fatal failure here makes gtest skip the test body, so the tests can use form without
    // checking it; TearDown still runs.
    ASSERT_TRUE(form);
  }
  void TearDown() override {
    ArrFreeAll();
    RunState = RunStateRecord{};
    WindowLibraryTest::TearDown();
    HstrFreeSegments();
  }
  HWND List(DWORD style = 0, int id = 101) {
    return Make("Tarn:ListBox", 14, WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, form, id, WND_CREATE_USER, 10, 40,
                150, 120);
  }
  HWND Combo(int id = 102) {
    return Make("Tarn:ComboBox", 15, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, form, id, WND_CREATE_USER, 200, 40, 150,
                120);
  }
  static LONG Add(HWND list, const char* text) { return LibCallBuiltin<LONG, HWND, LPCSTR>(58, list, text); }
  static std::string Line(HWND list, LONG index) {
    // The returned handle is the caller's to release, and the text is copied out first. A window
    // that is no list gives handle 0, hence the test before the release.
    HSTRING h = LibCallBuiltin<HSTRING, HWND, LONG>(511, list, index);
    std::string s = Str(h);
    if (h) HstrRelease(h);
    return s;
  }
  // Puts the values at 0, 1, 2 and so on in a dynamic Number array. No values give an empty array,
  // which the tab stop test needs. The caller gets the id and leaves the freeing to TearDown.
  static WORD NumberArray(const std::vector<const char*>& values) {
    WORD id = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
    for (size_t i = 0; i < values.size(); ++i) {
      NUMBER n = Num(values[i]);
      ArrPutElement(13, n.b, static_cast<LONG>(i), id);
    }
    return id;
  }
  static std::string Element(WORD id, LONG index) {
    BYTE b[13] = {};
    WORD got = 13;
    EXPECT_TRUE(ArrGetElement(&got, b, index, id));
    return NumText(b);
  }
  HWND form = 0;
};

// Every line operation answers the same for a list box and a combo box,
// the combo box taking its own messages.
TEST_F(ListBuiltinsTest, ListBoxesAndComboBoxesTakeTheSameLines) {
  for (HWND list : {List(), Combo()}) {
    SCOPED_TRACE(list == GetDlgItem(form, 101) ? "list box" : "combo box");
    EXPECT_EQ(Add(list, "pear"), 0);
    EXPECT_EQ(Add(list, "apple"), 1);
    // The lines are now pear, fig, apple: the insert moves apple from 1 to 2, and the list is not
    // sorted.
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(61, list, 1, "fig")), 1);
    EXPECT_EQ(LibCallBuiltin<LONG>(62, list), 3);
    EXPECT_EQ(Line(list, 1), "fig");
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG>(66, list, 2)), 5);
    HSTRING text = 0;
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, HSTRING*>(65, list, 2, &text)), 5);
    EXPECT_EQ(Str(text), "apple");
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, HSTRING*>(65, list, 7, &text)), -1) << "no such line";
    EXPECT_EQ(Str(text), "apple") << "left as it was";
    HstrRelease(text);
    EXPECT_EQ(Line(list, 9), "");

    EXPECT_EQ(LibCallBuiltin<LONG>(63, list), -1) << "nothing selected";
    // A start of -1 searches from the top. The text need only match the beginning of a line, and
    // the line found is also selected: "fi" gives "fig" at 1.
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(67, list, -1, "fi")), 1);
    EXPECT_EQ(LibCallBuiltin<LONG>(63, list), 1);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(67, list, -2, "fi")), -1) << "start below -1";
    EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(68, list, 2)));
    EXPECT_EQ(LibCallBuiltin<LONG>(63, list), 2);
    EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(64, list, 2)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(64, list, 0)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(64, list, 3))) << "past the last line";
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(68, list, 5)));

    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG>(60, list, 0)), 2) << "lines left";
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG>(60, list, 4)), -1);
    EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL>(369, list, FALSE)));
    EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL>(369, list, TRUE)));
    EXPECT_TRUE(LibCallBuiltin<BOOL>(59, list));
    EXPECT_EQ(LibCallBuiltin<LONG>(62, list), 0);
  }
}

// Windows that are no lists get the failure answers and nothing is sent.
TEST_F(ListBuiltinsTest, WindowsThatAreNoListsAreRefused) {
  HWND field = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE, form, 103);
  WORD numbers = NumberArray({"1"});
  // Three ways of being no list: a live window of another class, the null handle, and a handle
  // value that stands for no window. The failure answer follows the return type: -1 for a LONG,
  // FALSE for a BOOL, 0 for a string handle.
  for (HWND bad : {field, HWND(0), HWND(0x7777)}) {
    HSTRING s = 0;
    EXPECT_EQ(Add(bad, "x"), -1);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(61, bad, 0, "x")), -1);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG>(60, bad, 0)), -1);
    EXPECT_FALSE(LibCallBuiltin<BOOL>(59, bad));
    EXPECT_EQ(LibCallBuiltin<LONG>(62, bad), -1);
    EXPECT_EQ(LibCallBuiltin<LONG>(63, bad), -1);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG>(66, bad, 0)), -1);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, HSTRING*>(65, bad, 0, &s)), -1);
    EXPECT_EQ((LibCallBuiltin<HSTRING, HWND, LONG>(511, bad, 0)), 0u);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(67, bad, -1, "x")), -1);
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(68, bad, 0)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(64, bad, 0)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, BOOL>(69, bad, 0, TRUE)));
    EXPECT_EQ(LibCallBuiltin<LONG>(355, bad), -1);
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(354, bad, numbers)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(255, bad, numbers)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, BOOL>(369, bad, TRUE)));
    EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HSTRING*>(57, bad, &s)));
    EXPECT_EQ(s, 0u);
  }
  EXPECT_EQ(Element(numbers, 0), "1") << "the array is untouched";
}

// An insert before the selected line of a single-selection list keeps that
// line selected; an insert after it changes nothing.
TEST_F(ListBuiltinsTest, InsertKeepsTheSelectedLine) {
  HWND list = List();
  for (const char* t : {"a", "b", "c"}) Add(list, t);
  // Selects "b" at 1. Inserting at 0 pushes it to 2, and the selection has to follow the text, not
  // the index.
  LibCallBuiltin<BOOL, HWND, LONG>(68, list, 1);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(61, list, 0, "first")), 0);
  EXPECT_EQ(LibCallBuiltin<LONG>(63, list), 2);
  EXPECT_EQ(Line(list, 2), "b");
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(61, list, -1, "last")), 4) << "-1 appends";
  EXPECT_EQ(LibCallBuiltin<LONG>(63, list), 2);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(61, list, 9, "x")), -1) << "past the end";
}

// A multiple-selection list: lines selected one by one, their indexes read
// into a Number array in list order; the single-selection forms refuse it.
TEST_F(ListBuiltinsTest, MultipleSelectionFillsANumberArray) {
  HWND list = List(LBS_MULTIPLESEL);
  for (const char* t : {"a", "b", "c", "d", "e"}) Add(list, t);
  // Six old values meet a selection of three: after the call the count must be 3 and the upper
  // bound 2, so the array shrinks and no 7 is left behind.
  WORD array = NumberArray({"7", "7", "7", "7", "7", "7"});
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(354, list, array))) << "nothing selected";
  // The lines are selected in the order 4, 1, 2, yet the array must read 1, 2, 4.
  for (LONG i : {4, 1, 2}) EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, BOOL>(69, list, i, TRUE)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, BOOL>(69, list, 9, TRUE)));
  EXPECT_EQ(LibCallBuiltin<LONG>(355, list), 3);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(64, list, 2)));
  EXPECT_EQ(LibCallBuiltin<LONG>(63, list), -1);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(67, list, -1, "a")), -1);

  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(354, list, array)));
  LONG lower = 0, upper = 0;
  EXPECT_EQ(ArrGetInfo(array, nullptr, nullptr, &lower, &upper), 3);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(Element(array, 0) + Element(array, 1) + Element(array, 2), "124");

  // The list still has three lines selected, so the element type alone causes the refusal.
  WORD strings = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(354, list, strings))) << "only Number arrays";

  // Selecting one line of a multiple-selection list drops the others.
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(68, list, 3)));
  EXPECT_EQ(LibCallBuiltin<LONG>(355, list), 1);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG, BOOL>(69, list, 3, FALSE)));
  EXPECT_EQ(LibCallBuiltin<LONG>(355, list), 0);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG, BOOL>(69, List(0, 104), 0, TRUE))) << "single selection";

  // A combo box selects one line; its item data is never touched.
  HWND combo = Combo();
  Add(combo, "x");
  SendMessage(combo, CB_SETITEMDATA, 0, 77);
  EXPECT_EQ(LibCallBuiltin<LONG>(355, combo), -1);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(354, combo, array)));
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), 77);
}

// Tab stops in form inches become dialog units of the system font: zero
// and repeated positions are dropped, the rest sorted.
TEST_F(ListBuiltinsTest, TabStopsFromFormInches) {
  HWND list = List(LBS_USETABSTOPS);
  // Only a lambda that captures nothing can serve as a window procedure, so the record and the
  // base procedure are static. The record outlives the test, hence the clear before use.
  static std::vector<std::vector<int>> seen;
  seen.clear();
  static WNDPROC base = nullptr;
  base = SetWindowProc(list, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == LB_SETTABSTOPS) {
      // wp holds the number of stops and lp points to them. The values are copied because the
      // pointer need be good only during the message; a count of 0 records an empty entry.
      const int* units = reinterpret_cast<const int*>(lp);
      seen.emplace_back(units, units + wp);
    }
    return CallWindowProc(base, w, m, wp, lp);
  });
  // Of 1.0, 0.5, 1.0 and 0, the zero and the second 1.0 are dropped and the rest is sorted to 0.5,
  // 1.0: two stops.
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(255, list, NumberArray({"1.0", "0.5", "1.0", "0"}))));
  ASSERT_EQ(seen.size(), 2u) << "the defaults, then the stops";
  EXPECT_TRUE(seen[0].empty());
  ASSERT_EQ(seen[1].size(), 2u);
  EXPECT_LT(seen[1][0], seen[1][1]);
  EXPECT_NEAR(seen[1][1], 2 * seen[1][0], 1) << "one inch is twice half an inch";
  EXPECT_GT(seen[1][0], 0);

  seen.clear();
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(255, list, NumberArray({}))));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].empty()) << "an empty array restores the default stops";
  SetWindowProc(list, base);
}

// A directory listing: the mask's directory becomes current and
// only its pattern is handed back, the path window shows where the listing
// stands, and the selected name comes back with whether it is a directory.
TEST_F(ListBuiltinsTest, DirectoryListingsAndTheSelectedName) {
  tarn_test::ScratchDir scratch;
  scratch.write("data/one.txt", "1");
  scratch.write("data/two.txt", "2");
  scratch.write("data/skip.dat", "3");
  std::filesystem::create_directories(scratch / "data/sub");
  std::error_code ec;
  std::filesystem::path was = std::filesystem::current_path(ec);
  // The mask is relative, so the scratch directory has to be current first. The listing built-in
  // changes the current directory as well, so the old one is kept in was and put back at the end.
  std::filesystem::current_path(scratch.path());

  HWND list = List();
  HWND path = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE, form, 105, WND_CREATE_USER, 10, 10, 200, 20);
  HSTRING mask = LibStrFromText("data/*.txt", 0);
  // Holds the string for the whole test while the built-in rewrites it through &mask; the release
  // at the end matches this.
  HstrAddRef(mask);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, HWND, HSTRING*, LONG>(70, list, path, &mask, DDL_DIRECTORY)));
  EXPECT_EQ(Str(mask), "*.txt");
  EXPECT_EQ(Text(path), (std::filesystem::path(scratch.path()) / "data").string());
  std::vector<std::string> lines;
  for (LONG i = 0; i < LibCallBuiltin<LONG>(62, list); ++i) lines.push_back(Line(list, i));
  std::sort(lines.begin(), lines.end());
  // The pattern filters files only: skip.dat is missing, while directories come in brackets
  // whatever their names. The lines are sorted first, so the order of the listing is not checked.
  EXPECT_EQ(lines, (std::vector<std::string>{"[..]", "[sub]", "one.txt", "two.txt"}));
  EXPECT_EQ(GetDlgItem(form, 1), HWND(0)) << "the temporary static is gone";

  HSTRING name = 0;
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HSTRING*>(57, list, &name))) << "nothing selected";
  EXPECT_EQ(name, 0u);
  LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(67, list, -1, "two");
  // FALSE has two meanings, nothing selected or a file selected; name tells them apart, being 0
  // before and "two.txt" now.
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HSTRING*>(57, list, &name)));
  EXPECT_EQ(Str(name), "two.txt");
  LibCallBuiltin<LONG, HWND, LONG, LPCSTR>(67, list, -1, "[sub]");
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, HSTRING*>(57, list, &name)));
  EXPECT_EQ(Str(name), "sub\\");

  // A combo box lists the same way; a directory named alone lists all.
  HWND combo = Combo();
  // Resolved from data, which the first listing made current. The directory sub is empty, so its
  // parent entry is the first line.
  LibStrSetText(&mask, "sub", 0);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, HWND, HSTRING*, LONG>(70, combo, 0, &mask, DDL_DIRECTORY)));
  EXPECT_EQ(Str(mask), "*.*");
  EXPECT_EQ(Line(combo, 0), "[..]");
  LibCallBuiltin<BOOL, HWND, LONG>(68, combo, 0);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, HSTRING*>(57, combo, &name)));
  EXPECT_EQ(Str(name), "..\\");

  // A missing directory or an overlong mask lists nothing.
  LibStrSetText(&mask, "nosuch/*.*", 0);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HWND, HSTRING*, LONG>(70, list, path, &mask, 0)));
  std::string longMask(240, 'x');
  LibStrSetText(&mask, longMask.c_str(), 0);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HWND, HSTRING*, LONG>(70, list, 0, &mask, 0)));
  EXPECT_EQ(Str(mask), longMask) << "left as it was";
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, HWND, HSTRING*, LONG>(70, 0, 0, &mask, 0))) << "no window";
  HstrRelease(mask);
  HstrRelease(name);
  std::filesystem::current_path(was, ec);
}

}  // namespace
