// Moving through a view by keys, extending the selection, and the main
// view that never closes.
#include "views_fixture.h"

#include "model/item_record.h"
#include "platform/user/menus.h"

namespace viewstest {
namespace {

class NavigateTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    OpenSample();
    view = View(App(), 0, 0, 700, 680);
    ASSERT_EQ(OedActiveView(), view);
  }
  // A failed ASSERT here leaves only this helper and the calling test goes on. Pumping lets the
  // repaint and any scrolling finish before the test looks at the view.
  void Select(HITEM item) {
    ASSERT_TRUE(OedSelectItem(item, 1, view));
    tarn::user::pump_until_idle();
  }
  // Follows the chain of marked items from the first one, so the result is empty when nothing is
  // selected and otherwise keeps the chain's order.
  std::vector<HITEM> Marked() {
    std::vector<HITEM> v;
    for (HITEM m = Selected(); m; m = ItemNextMarked(m)) v.push_back(m);
    return v;
  }
  HWND view = 0;
};

TEST_F(NavigateTest, KeysMoveThroughTheOutline) {
  HITEM libraries = Find("Libraries");
  HITEM include = ItemFirstLineChild(libraries);
  HITEM globals = ItemNextLineSibling(libraries);
  HITEM settings = ItemFirstLineChild(App());
  // Left goes to the preceding line in outline order, whatever its level: from include, a first
  // child, that is its parent Libraries, and from Libraries it is ItemPrevInOrder.
  struct Case {
    HITEM from;
    UINT key;
    HITEM to;  // 0: refused, the selection stays
  } cases[] = {
      {libraries, VK_RIGHT, include},
      {include, VK_LEFT, libraries},
      {libraries, VK_DOWN, globals},
      {globals, VK_UP, libraries},
      {include, VK_HOME, libraries},
      {settings, VK_UP, 0},  // the first line of its level
      {App(), VK_HOME, 0},   // a top-level item has no parent to go to
      {App(), VK_DOWN, 0},
      {App(), VK_LEFT, 0},
      {libraries, VK_LEFT, ItemPrevInOrder(libraries)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    Select(c.from);
    // The key is sent, not posted, because the answer is part of the contract: 1 when the
    // selection moved, 0 when the key was refused.
    LRESULT r = SendMessage(view, WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(r, c.to ? 1 : 0);
    EXPECT_EQ(Marked(), std::vector<HITEM>{c.to ? c.to : c.from});
  }
}

TEST_F(NavigateTest, EndShowsTheWholeSubtreeAndGoesToItsLastLine) {
  HITEM function = Find("Function:", "Greeting");
  // Collapsing leaves the function with no visible lines below it, so End has to expand the
  // subtree before it can select the last line.
  ItemRecountLines(function, kLinesCollapse);
  OedInvalidateViews(ItemLineNumber(function));
  ASSERT_EQ(ItemSubtreeLines(function), 0);
  Select(function);
  EXPECT_EQ(SendMessage(view, WM_KEYDOWN, VK_END, 0), 1);
  HITEM last = Find("Return", "'Hello");
  EXPECT_EQ(Marked(), std::vector<HITEM>{last});
  EXPECT_TRUE(ItemIsShown(last));
  tarn::user::pump_until_idle();
  int row = static_cast<int>(ItemLineNumberLong(last)) - GetScrollPos(view, SB_VERT) - 1;
  RECT client;
  GetClientRect(view, &client);
  ASSERT_GE(row, 0);
  ASSERT_LT(row, client.bottom / lh) << "the selected line was brought into view";
}

TEST_F(NavigateTest, CtrlHomeGoesToTheViewsRoot) {
  HITEM function = Find("Function:", "Greeting");
  HWND rooted = ActiveView(function, 20, 20, 600, 400);
  ASSERT_EQ(OedActiveView(), rooted);
  Select(Find("Set", "nVisits"));
  // The keys are injected because the view has to see Ctrl held down, and a sent WM_KEYDOWN
  // carries no modifier.
  tarn::user::inject_key_down(VK_CONTROL);
  tarn::user::inject_key(VK_HOME);
  tarn::user::inject_key_up(VK_CONTROL);
  tarn::user::pump_until_idle();
  EXPECT_EQ(Marked(), std::vector<HITEM>{function});
}

TEST_F(NavigateTest, ShiftExtendsTheSelectionAmongSiblingsOnly) {
  HITEM libraries = Find("Libraries");
  HITEM globals = ItemNextLineSibling(libraries);
  HITEM form = ItemNextLineSibling(ItemParent(libraries));
  (void)form;
  Select(libraries);
  tarn::user::inject_key_down(VK_SHIFT);
  tarn::user::inject_key(VK_DOWN);
  tarn::user::pump_until_idle();
  EXPECT_EQ(Marked(), (std::vector<HITEM>{libraries, globals}));
  // Into a child: the child alone.
  tarn::user::inject_key(VK_RIGHT);
  tarn::user::inject_key_up(VK_SHIFT);
  tarn::user::pump_until_idle();
  // Only siblings can be marked together, so stepping down a level drops both earlier marks even
  // though Shift was held.
  EXPECT_EQ(Marked(), std::vector<HITEM>{ItemFirstLineChild(globals)});
}

TEST_F(NavigateTest, ALockedTargetIsRefused) {
  HITEM libraries = Find("Libraries");
  HITEM globals = ItemNextLineSibling(libraries);
  // The flag is set directly in the item's record, so the test needs no editing command to lock
  // it.
  ItemPtr(globals)[irec::Flags1] |= irec::f1Protected;
  Select(libraries);
  EXPECT_EQ(SendMessage(view, WM_KEYDOWN, VK_DOWN, 0), 0);
  EXPECT_EQ(Marked(), std::vector<HITEM>{libraries});
  // The refusal also holds for a direct selection, not only for the arrow key.
  EXPECT_FALSE(OedSelectItem(globals, 1, view));
}

TEST_F(NavigateTest, TheMainViewNeverCloses) {
  HWND other = View(App(), 30, 30, 400, 300, "other");
  ASSERT_EQ(hwndMainView, view);
  SendMessage(view, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(IsWindow(view));
  HMENU sys = GetSystemMenu(view, FALSE);
  ASSERT_NE(sys, 0);
  // The Close entry is greyed when the menu opens, so that message is sent first. Its high word
  // TRUE says that this is the system menu.
  SendMessage(view, WM_INITMENUPOPUP, sys, MAKELONG(0, TRUE));
  EXPECT_TRUE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  SendMessage(other, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindow(other));
  EXPECT_EQ(OedCountViews(kViewMaskAny), 1);
}

// Marks belong to the outline, which both views share, so each view has to remember its own
// selection: leaving the first view stores Libraries, and returning marks it again.
TEST_F(NavigateTest, ActivationRemembersAndRestoresTheSelection) {
  HWND other = View(App(), 30, 30, 400, 300, "other");
  ASSERT_EQ(OedActiveView(), other);
  OedActivateView(view);
  tarn::user::pump_until_idle();
  HITEM libraries = Find("Libraries");
  Select(libraries);
  OedActivateView(other);
  tarn::user::pump_until_idle();
  EXPECT_EQ(OedActiveView(), other);
  EXPECT_TRUE(Marked().empty()) << "activation clears the marks";
  EXPECT_EQ(OedViewRemembered(view), libraries);
  OedActivateView(view);
  tarn::user::pump_until_idle();
  EXPECT_EQ(Marked(), std::vector<HITEM>{libraries});
}

TEST_F(NavigateTest, AFoundItemIsBroughtIntoViewAndSelected) {
  HITEM last = Find("Message Actions");
  HITEM target = 0;
  // Runs to the end of the outline order; the starting item only shortens the walk.
  for (HITEM h = last; h; h = ItemNextInOrder(h)) target = h;  // the outline's last line
  ASSERT_NE(target, 0);
  ASSERT_TRUE(OedShowFoundItem(target));
  tarn::user::pump_until_idle();
  EXPECT_EQ(Marked(), std::vector<HITEM>{target});
  RECT client;
  GetClientRect(view, &client);
  int row = static_cast<int>(ItemLineNumberLong(target)) - GetScrollPos(view, SB_VERT) - 1;
  EXPECT_GE(row, 0);
  EXPECT_LT(row, client.bottom / lh);
}

}  // namespace
}  // namespace viewstest
