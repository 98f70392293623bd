/*
 * Exercises the list helpers that let one set of calls serve list boxes and combo boxes. Callers
 * send LB_ messages or use the EdcList functions, and for a combo these arrive as the matching CB_
 * messages. On top of that come moving entries with their item data between two lists, and
 * enabling dialog controls from the text of an edit or the contents of a list. The fixture builds
 * two list boxes and a combo as children of one parent, which is also the window the enabling
 * helpers search by control id.
 */
#include "shell/edc/edc.h"

#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    tarn::user::register_recording_class("Rec");
    parent = CreateWindow("Rec", "dlg", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    list = Make("ListBox", 10, WS_BORDER | LBS_NOTIFY);
    other = Make("ListBox", 11, WS_BORDER | LBS_NOTIFY);
    combo = Make("ComboBox", 12, CBS_DROPDOWNLIST | WS_VSCROLL);
  }
  void TearDown() override { tarn::user::reset_for_tests(); }
  // The id is passed in the menu argument, which for a child window is its control id; GetDlgItem
  // style lookups depend on it.
  HWND Make(const char* cls, int id, DWORD style) {
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, parent, id, 0, nullptr);
  }
  // Data is attached at the index the add returned, so it stays with its text wherever the control
  // placed it. A negative index is an error and ends the helper before any data is set.
  static void Add(HWND w, const char* text, DWORD data) {
    int i = static_cast<int>(EdcListMessage(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    ASSERT_GE(i, 0);
    EdcListSetItemData(w, i, data);
  }
  static std::vector<std::string> Texts(HWND w) {
    std::vector<std::string> v;
    char buf[200];
    for (int i = 0; i < EdcListGetCount(w); ++i) {
      EdcListMessage(w, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
      v.push_back(buf);
    }
    return v;
  }
  HWND parent = 0, list = 0, other = 0, combo = 0;
};

TEST_F(ListServicesTest, ListMessagesReachCombosAsComboMessages) {
  EXPECT_FALSE(EdcIsComboBox(list));
  EXPECT_TRUE(EdcIsComboBox(combo));
  Add(combo, "one", 7);
  Add(combo, "two", 9);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(Texts(combo), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(EdcListFindData(combo, 9), 1);
  // Data that no entry carries gives -1, not 0, since 0 is a valid index.
  EXPECT_EQ(EdcListFindData(combo, 8), -1);
  EXPECT_EQ(EdcFindItemData(combo, 7), 0);
  EdcListSetCurSel(combo, 1);
  EXPECT_EQ(EdcListGetCurSel(combo), 1);
  EdcListResetContent(combo);
  EXPECT_EQ(EdcListGetCount(combo), 0);

  // Adds the text of string resource 2027 and stores the second number as item data, which is then
  // enough to find the entry again.
  int i = EdcAddStringId(combo, 2027, 0xBEEF);
  ASSERT_GE(i, 0);
  char text[100];
  SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "This option is currently disabled.");
  EXPECT_EQ(EdcFindItemData(combo, 0xBEEF), i);
}

TEST_F(ListServicesTest, MoveListItemsCopiesMovesAndSkipsPresentEntries) {
  Add(list, "a", 1);
  Add(list, "b", 2);
  Add(list, "c", 3);
  Add(other, "b", 20);
  int index = -1;

  // Without a selection and without all: nothing to take.
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_FALSE(EdcMoveListItems(other, list, FALSE, FALSE, &index));

  // Copy all: "b" is present and skipped; the others keep their data.
  EXPECT_TRUE(EdcMoveListItems(other, list, FALSE, TRUE, &index));
  EXPECT_EQ(Texts(other), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(EdcListGetItemData(other, 1), 1u);
  // The index reports where the last entry handled stands in the target: "c" was appended after
  // "b" and "a", at 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Texts(list).size(), 3u);

  // Move the selected one: it leaves the source; being present, it is
  // not added again.
  SendMessage(list, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(EdcMoveListItems(other, list, TRUE, FALSE, &index));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Texts(other), (std::vector<std::string>{"b", "a", "c"}));
  // "a" was not added again, so the index is that of the copy already in the target.
  EXPECT_EQ(index, 1);

  // Move all into an empty list: every entry goes over, with its data.
  SendMessage(other, LB_RESETCONTENT, 0, 0);
  EXPECT_TRUE(EdcMoveListItems(other, list, TRUE, TRUE, &index));
  EXPECT_TRUE(Texts(list).empty());
  EXPECT_EQ(Texts(other), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(EdcListGetItemData(other, 1), 3u);
  EXPECT_EQ(EdcFindListText(other, other, 1), 1);
}

// The first id is the source and the ids after it are the targets, up to the closing -1. An empty
// source disables them, any text enables them.
TEST_F(ListServicesTest, ControlsEnableFromSourceTextAndListContents) {
  HWND edit = Make("Edit", 20, WS_BORDER);
  HWND b1 = Make("Button", 21, 0), b2 = Make("Button", 22, 0);
  EdcEnableDlgControls(parent, 20, 21, 22, 99, -1);  // a missing control is skipped
  EXPECT_FALSE(IsWindowEnabled(b1));
  EXPECT_FALSE(IsWindowEnabled(b2));
  SetWindowText(edit, "x");
  EdcEnableDlgControls(parent, 20, 21, 22, -1);
  EXPECT_TRUE(IsWindowEnabled(b1));
  EXPECT_TRUE(IsWindowEnabled(b2));

  // b1 was enabled just above, so finding it disabled shows that the empty list box turned it off.
  EdcEnableIfListNotEmpty(parent, 10, 21);
  EXPECT_FALSE(IsWindowEnabled(b1));
  Add(list, "a", 1);
  EdcEnableIfListNotEmpty(parent, 10, 21);
  EXPECT_TRUE(IsWindowEnabled(b1));
}

}  // namespace
