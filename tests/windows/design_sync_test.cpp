// Outline edits reaching open design windows, window moves written back
// into their items, form extents and scroll ranges, sample texts.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/class_mirror.h"
#include "model/data_records.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/class_props.h"
#include "model/item_record.h"
#include "platform/user/controls.h"
#include "tests/windows/app_fixture.h"
#include "windows/colours.h"
#include "windows/design_sync.h"
#include "windows/form_extent.h"
#include "windows/geometry.h"
#include "windows/geometry_writeback.h"
#include "windows/item_attrs.h"
#include "windows/scroll_ranges.h"
#include "windows/select_marks.h"

namespace wintest {
namespace {

using DesignSync = AppWindowsTest;

HITEM ChildOfType(HITEM item, WORD type) { return ItemFindFieldOrDescendant(item, type); }

// Stores a yes/no value and reads it back the way the window code does, so that a later window
// check cannot fail just because the value was not stored.
void SetYesNo(HITEM holder, WORD type, BOOL yes) {
  BYTE value[2] = {static_cast<BYTE>(yes ? 1 : 0), 0};
  ASSERT_TRUE(ItemSetAttr(holder, type, DK_LIST, value, 2));
  ASSERT_EQ(yes, WndAttrYes(holder, type));
}

TEST_F(DesignSync, ATitleEditReachesTheOpenDesignWindow) {
  Open("tests/windows/apps/create.apt");
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND form = Build(formItem, FALSE);
  ASSERT_TRUE(form);
  HITEM title = ChildOfType(formItem, itype::WindowTitle);
  ASSERT_TRUE(title);
  ASSERT_TRUE(ItemSetDataFromText(title, itype::WindowTitle, "Sales", 1, FALSE));
  // Setting the text changes the item; this second call carries the change to the window that is
  // already open.
  WndApplyAttrToWindow(outline_, title, itype::WindowTitle);
  EXPECT_EQ("Sales", Text(form));
}

TEST_F(DesignSync, AStyleChangeMakesTheWindowAgainAndDesignVisibleMakesOrDestroysIt) {
  Open("tests/windows/apps/create.apt");
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND form = Build(formItem, FALSE);
  HITEM fieldItem = Find("Data Field:", "dfName");
  HWND field = ItemWindow(fieldItem);
  ASSERT_TRUE(field && IsWindow(field));
  HITEM border = ChildOfType(fieldItem, itype::Border);
  SetYesNo(border, itype::Border, FALSE);
  // The class editor hears of the window made again, as of every new one.
  static std::vector<std::pair<HITEM, HWND>> told;
  // The list is static because a hook without captures can reach nothing local, so it must be
  // emptied before use.
  told.clear();
  // The current hooks are read, one member is changed and the whole set is put back, which leaves
  // the other hooks as they were.
  WndRunHooks hooks = WndGetRunHooks();
  hooks.classEditorWindowCreated = [](WORD, HITEM item, HWND window) { told.emplace_back(item, window); };
  WndSetRunHooks(&hooks);
  wndRecreatedMarker = 0;
  WndApplyAttrToWindow(outline_, border, itype::Border);
  EXPECT_EQ(1, wndRecreatedMarker);
  // The item has to be asked for its window again, since the handle taken before the change
  // belongs to the window that was replaced.
  HWND again = ItemWindow(fieldItem);
  ASSERT_TRUE(again && IsWindow(again));
  // Exactly one call is expected, with the field's item and its new window; a second recreation
  // would add another pair.
  EXPECT_EQ((std::vector<std::pair<HITEM, HWND>>{{fieldItem, again}}), told);
  hooks.classEditorWindowCreated = nullptr;
  WndSetRunHooks(&hooks);
  EXPECT_EQ(form, GetParent(again));
  EXPECT_FALSE(IsWindow(field) && field == again && GetParent(field) == form && !wndRecreatedMarker);

  HITEM visible = ChildOfType(formItem, itype::DesignVisible);
  SetYesNo(visible, itype::DesignVisible, FALSE);
  WndApplyAttrToWindow(outline_, visible, itype::DesignVisible);
  // Setting the value to No destroys the form's design window, and setting it back to Yes makes
  // one from the item again.
  EXPECT_FALSE(IsWindow(form));
  SetYesNo(visible, itype::DesignVisible, TRUE);
  WndApplyAttrToWindow(outline_, visible, itype::DesignVisible);
  HWND made = ItemWindow(formItem);
  ASSERT_TRUE(made && IsWindow(made));
  // The form was made by the sync code and not by a call of Build here, so the test adds it to the
  // fixture's list of made windows itself.
  made_.push_back(made);
  EXPECT_FALSE(WndIsRunMode(made));
}

TEST_F(DesignSync, AMovedFieldIsStoredAsInTheUnscrolledFormAndSurvivesRebuilding) {
  Open("tests/windows/apps/create.apt");
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND form = Build(formItem, FALSE);
  HITEM fieldItem = Find("Data Field:", "dfName");
  HWND field = ItemWindow(fieldItem);
  RECT before = ChildRect(field);
  // Scrolled down by 20 pixels: the field shows 20 pixels higher.
  SetScrollPos(form, SB_VERT, 20 / 16 + 1, FALSE);
  // The position set is 20 / 16 + 1 = 2 in whole numbers. The offset in pixels is asked for, and
  // it must be above 0 or the scrolled case would not be tested.
  POINT offset{};
  WndGetScrollOffset(form, 1, &offset);
  ASSERT_GT(offset.y, 0);
  // Only the horizontal place really changes, by 5 pixels. Subtracting the offset puts the field
  // where the scrolled form already shows it.
  SetWindowPos(field, 0, before.left + 5, before.top - offset.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_TRUE(WndStoreWindowGeometry(field));
  LONG left = 0, top = 0;
  ASSERT_TRUE(WndAttrCoord(fieldItem, itype::WindowLeft, &left));
  ASSERT_TRUE(WndAttrCoord(fieldItem, itype::WindowTop, &top));
  EXPECT_NE(1000, left);
  // Storing must add the scroll offset back; otherwise the top would be saved too small by the
  // distance scrolled.
  EXPECT_EQ(100, top);  // the vertical place did not change in the form
  // Building the form again from its items checks the whole round trip, from pixels to stored
  // units and back, to the exact pixel.
  DestroyWindow(form);
  HWND rebuilt = Build(formItem, FALSE);
  RECT after = ChildRect(ItemWindow(fieldItem));
  EXPECT_EQ(before.left + 5, after.left);
  EXPECT_EQ(before.top, after.top);
  (void)rebuilt;
}

TEST_F(DesignSync, AnInsertedControlGetsItsDesignWindow) {
  Open("tests/windows/apps/create.apt");
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND form = Build(formItem, FALSE);
  // Controls hang under the form's contents item, not directly under the form item.
  HITEM contents = ItemFindChildOfType(formItem, itype::FormContents, FALSE);
  ASSERT_TRUE(contents);
  WORD line = 0;
  HITEM added = ItemAppendChild(contents, itype::PushButton, &line);
  ASSERT_TRUE(added);
  // Appending changes the outline; this call is what gives the new item its window in the open
  // form.
  ASSERT_TRUE(WndOnItemInserted(outline_, added));
  HWND button = ItemWindow(added);
  ASSERT_TRUE(button && IsWindow(button));
  EXPECT_EQ(form, GetParent(button));
  // Its place is in the item now, so saving keeps it.
  LONG left = -1;
  EXPECT_TRUE(WndAttrCoord(added, itype::WindowLeft, &left));
}

TEST_F(DesignSync, DesignFormsScrollOverTheCanvasAndRunningFormsOverTheirExtent) {
  Open("tests/windows/apps/create.apt");
  HITEM formItem = Find("Form Window:", "frmMain");
  HWND form = Build(formItem, FALSE);
  POINT u{};
  WndGetScrollUnits(form, &u);
  RECT client;
  GetClientRect(form, &client);
  int lo = 0, hi = 0;
  FrmSetScrollRanges(form, TRUE);
  GetScrollRange(form, SB_HORZ, &lo, &hi);
  // The range ends where the last page begins. With a client width of 416, a bar of 16 and a unit
  // of 8, the visible part is 400 / 8 + 1 = 51 units, and the end is the canvas width less 51.
  EXPECT_EQ(FRM_DESIGN_CANVAS_X - ((client.right - GetSystemMetrics(SM_CXVSCROLL)) / u.x + 1), hi);
  HWND running = Build(formItem, TRUE);
  GetScrollRange(running, SB_VERT, &lo, &hi);
  // The running form's contents fit its height, so its vertical range is empty and its position
  // stays at 0.
  EXPECT_EQ(0, hi);
  EXPECT_EQ(0, GetScrollPos(running, SB_VERT));
}

TEST_F(DesignSync, FormExtentsFollowTheChildrenUpToTheLimit) {
  Open("tests/windows/apps/create.apt");
  HWND form = Build(Find("Form Window:", "frmMain"), TRUE);
  POINT far{400000, 10};
  BOOL w = FALSE, h = FALSE;
  DWORD extent = WndComputeFormExtent(form, &far, &w, &h);
  EXPECT_TRUE(w);
  // The extent packs the width into the low word and the height into the high word. The limit of
  // 32000 keeps the width within its word: 400000 cut to 16 bits would come out as 6784.
  EXPECT_EQ(32000, LOWORD(extent));
  WndSetFormExtent(form, &far);
  EXPECT_EQ(32000, LOWORD(WndGetFormExtent(form)));
  // A child moved at run time is followed by the computed sides.
  WndSetFormExtent(form, nullptr);
  // The baseline is taken after the null point has returned the form to computed sides, so the
  // earlier far point has no part in it.
  DWORD before = WndGetFormExtent(form);
  HWND child = GetWindow(form, GW_CHILD);
  SetWindowPos(child, 0, 2000, 2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Moving the child alone is not relied on to change the stored extent; this call computes it
  // again from the children.
  WndUpdateFormExtent(form);
  EXPECT_GT(HIWORD(WndGetFormExtent(form)), HIWORD(before));
}

TEST_F(DesignSync, StringFieldsShowLettersOfTheirLength) {
  char text[300];
  // Types 4 and 6 give one letter for each character of length, with 100 both as the limit (150
  // gives 100) and as the result for length 0. Type 2 gives a single character, and type 3 gives
  // none even with length 5.
  struct Case {
    WORD type;
    int length;
    size_t expected;
  } cases[] = {{4, 12, 12}, {4, 0, 100}, {6, 150, 100}, {2, 0, 1}, {3, 5, 0}};
  for (const Case& c : cases) {
    int n = WndSampleValueText(0, c.type, nullptr, c.length, text, sizeof text);
    EXPECT_EQ(c.expected, static_cast<size_t>(n)) << c.type << " " << c.length;
  }
  // A picture decides the length by itself: "(##)" gives its 4 characters although the field's
  // length is 12.
  EXPECT_EQ(4, WndSampleValueText(0, 4, "(##)", 12, text, sizeof text));
  Open("tests/windows/apps/create.apt");
  Build(Find("Form Window:", "frmMain"), FALSE);
  HWND field = ItemWindow(Find("Data Field:", "dfName"));
  ASSERT_TRUE(WndDesignSampleText(field));
  EXPECT_EQ(std::string(30, 'A'), Text(field));
}

TEST_F(DesignSync, AWindowOffTheScreenComesBack) {
  HWND w = CreateWindow("STATIC", "", WS_POPUP, GetSystemMetrics(SM_CXSCREEN) + 50, 10, 100, 50, 0, 0, 0, nullptr);
  FrmKeepWindowOnScreen(w);
  RECT r;
  GetWindowRect(w, &r);
  // The window starts 50 pixels beyond the right edge and is moved until its right side meets that
  // edge; its width of 100 must not shrink.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), r.right);
  EXPECT_EQ(100, r.right - r.left);
  DestroyWindow(w);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(DesignSync, AClassColourRecoloursTheFormsThatInheritItOnly) {
  Open("tests/windows/apps/class_colours.apt");
  // As opening does: the derived forms take their class's values.
  ClsRefreshClassInfo(outline_, 0);
  // Three cases are open at once: a form that takes the class's colour, one with a colour of its
  // own, and one whose class is derived from the changed class.
  HWND plain = Build(Find("clsTinted:", "frmPlain"), FALSE);
  HWND own = Build(Find("clsTinted:", "frmOwn"), FALSE);
  HWND deep = Build(Find("clsDeep:", "frmDeep"), FALSE);
  ASSERT_TRUE(plain && own && deep);
  COLORREF text, back;
  FrmGetWindowColors(plain, &text, &back);
  // The form must start with the class's blue, or the green found later would not prove that the
  // edit arrived.
  ASSERT_EQ(RGB(0, 0, 255), back);
  HITEM cls = Find("Form Window Class:", "clsTinted");
  ASSERT_TRUE(cls);
  HITEM holder = ItemFindFieldOrDescendant(cls, itype::BkgdColor);
  ASSERT_TRUE(ItemSetDataFromText(holder, itype::BkgdColor, "Green", 1, FALSE));
  // The edit is applied to the class item alone; the call has to find the open forms that depend
  // on it.
  WndApplyAttrToWindow(outline_, holder, itype::BkgdColor);
  FrmGetWindowColors(plain, &text, &back);
  EXPECT_EQ(RGB(0, 255, 0), back);
  FrmGetWindowColors(own, &text, &back);
  // A colour set in the form itself wins over the class, so this form stays red.
  EXPECT_EQ(RGB(255, 0, 0), back);
  // A form of a class derived from the changed one follows it too.
  FrmGetWindowColors(deep, &text, &back);
  EXPECT_EQ(RGB(0, 255, 0), back);
}

// A form whose class reference changes shows its new class's look in its
// design window at once.
TEST_F(DesignSync, AFormGivenAnotherClassShowsThatClassesLook) {
  Open("tests/windows/apps/class_colours.apt");
  ClsRefreshClassInfo(outline_, 0);
  HITEM item = Find("clsTinted:", "frmPlain");
  HWND plain = Build(item, FALSE);
  ASSERT_TRUE(plain);
  COLORREF text, back;
  FrmGetWindowColors(plain, &text, &back);
  ASSERT_EQ(RGB(0, 0, 255), back);
  ASSERT_TRUE(OutlItemSetClass(outline_, item, "clsGreen"));
  // This one call must both take over the new class's values and bring the open window up to date;
  // the test makes no separate refresh.
  WndPropagateItemChange(outline_, item);
  // The window may have been made again for the class's styles.
  plain = ItemWindow(item);
  ASSERT_TRUE(IsWindow(plain));
  FrmGetWindowColors(plain, &text, &back);
  EXPECT_EQ(RGB(0, 255, 0), back);
}

// Reads a list box's entries in display order. LB_GETTEXT is not told the size of the buffer, so
// entries used in these tests must stay shorter than 64 characters.
std::vector<std::string> Entries(HWND list) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[64] = {};
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// A list box class's entries show in every list box made from the class,
// on every open design form, and an edit of them reaches them all; a list
// with entries of its own keeps them.
TEST_F(DesignSync, AClassListEditReachesEveryListOfTheClass) {
  Open("tests/windows/apps/class_lists.apt");
  ClsRefreshClassInfo(outline_, 0);
  // Both forms have to be open before the edit, since the test is about lists that already exist
  // on different forms.
  ASSERT_TRUE(Build(Find("Form Window:", "frmA"), FALSE));
  ASSERT_TRUE(Build(Find("Form Window:", "frmB"), FALSE));
  HWND a = ItemWindow(Find("clsKinds:", "lbA"));
  HWND b = ItemWindow(Find("clsKinds:", "lbB"));
  HWND own = ItemWindow(Find("clsKinds:", "lbOwn"));
  ASSERT_TRUE(a && b && own);
  using Texts = std::vector<std::string>;
  for (HWND w : {a, b}) EXPECT_EQ((Texts{"one", "two"}), Entries(w));
  // The entry is looked up by its present text, so this must come before the text is changed.
  HITEM entry = Find("Text:", "one");
  ASSERT_TRUE(entry);
  ASSERT_TRUE(ItemSetDataFromText(entry, itype::ListValue, "first", 1, FALSE));
  // Only the entry's item is passed; the lists on both forms have to be reached from it.
  ItemApplyChangeToWindow(entry);
  for (HWND w : {a, b}) EXPECT_EQ((Texts{"first", "two"}), Entries(w));
  // The list with its own entry shows neither the class's old entries nor the edited one.
  EXPECT_EQ((Texts{"mine"}), Entries(own));
}

}  // namespace
}  // namespace wintest
