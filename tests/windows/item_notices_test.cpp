// Follow-ups of edits reaching the windows: repaints of an item's area or
// of every window, a list initialisation filled again, the application's
// window defaults taken on when it runs without the development windows.
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/item_find.h"
#include "model/files/subtree_ops.h"
#include "model/item_nav.h"
#include "platform/user/controls.h"
#include "tests/windows/app_fixture.h"
#include "windows/colours.h"
#include "windows/type_defaults.h"

namespace wintest {
namespace {

using ItemNotices = AppWindowsTest;

bool NeedsPaint(HWND w) {
  RECT r{};
  return GetUpdateRect(w, &r, FALSE) && !IsRectEmpty(&r);
}

// Command 681 and a system-modal box repaint the whole screen; an item's
// own area repaints its window and what its parent draws under it.
TEST_F(ItemNotices, AnItemsAreaOrTheWholeScreenIsPaintedAgain) {
  Open("tests/windows/apps/notices.apt");
  HWND one = Build(Find("Form Window:", "frmOne"), TRUE);
  HWND two = Build(Find("Form Window:", "frmTwo"), TRUE);
  ASSERT_TRUE(one && two);
  HWND field = ItemWindow(Find("Data Field:", "dfName"));
  HWND list = ItemWindow(Find("List Box:", "lbKinds"));
  ASSERT_TRUE(field && list);
  auto paintAll = [&] {
    for (HWND w : {one, two, field, list}) UpdateWindow(w);
    for (HWND w : {one, two, field, list}) ASSERT_FALSE(NeedsPaint(w));
  };
  paintAll();
  WndInvalidateItemArea(Find("Data Field:", "dfName"));
  EXPECT_TRUE(NeedsPaint(field));
  EXPECT_TRUE(NeedsPaint(one));
  EXPECT_FALSE(NeedsPaint(list));
  EXPECT_FALSE(NeedsPaint(two));
  paintAll();
  WndInvalidateItemArea(0);
  for (HWND w : {one, two, field, list}) EXPECT_TRUE(NeedsPaint(w));
}

// An edited list initialisation fills its list box again.
TEST_F(ItemNotices, AnEditedListInitialisationFillsItsListAgain) {
  Open("tests/windows/apps/notices.apt");
  ASSERT_TRUE(Build(Find("Form Window:", "frmOne"), FALSE));
  HITEM listItem = Find("List Box:", "lbKinds");
  HWND list = ItemWindow(listItem);
  ASSERT_TRUE(list);
  ASSERT_EQ(2, SendMessage(list, LB_GETCOUNT, 0, 0));
  HITEM init = ItemFindChildOfType(listItem, itype::ListInitialization, FALSE);
  ASSERT_TRUE(init);
  ItemDelete(ItemFirstRealChild(init));
  UpdateWindow(list);
  WndInvalidateOwnerItem(outline_, init);
  EXPECT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
  char text[16] = {};
  SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ("two", text);
  EXPECT_TRUE(NeedsPaint(list));
}

// Run without the development windows, the application's forms and fields
// take the colours of its Window Defaults.
TEST_F(ItemNotices, WindowDefaultsColourTheWindowsOfARunOnlyApplication) {
  Open("tests/windows/apps/notices.apt");
  WndApplyWindowDefaults(0);
  HWND form = Build(Find("Form Window:", "frmOne"), TRUE);
  ASSERT_TRUE(form);
  COLORREF text, back;
  FrmGetWindowColors(form, &text, &back);
  EXPECT_EQ(RGB(255, 0, 0), back);
  FrmGetWindowColors(ItemWindow(Find("Data Field:", "dfName")), &text, &back);
  EXPECT_EQ(RGB(255, 255, 0), back);
  EXPECT_EQ(RGB(0, 0, 255), text);
}

}  // namespace
}  // namespace wintest
