// Clicking and dragging in the views of the started environment, and the
// attribute box opened on a line.
#include "app_fixture.h"

#include <chrono>
#include <thread>

#include "model/display_lines.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "shell/edc/edc.h"
#include "shell/frame/attribute_box.h"
#include "shell/frame/view_mouse.h"
#include "shell/views/line_edit.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"

namespace {

using apptest::AppTest;

class ViewMouseTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    view = hwndMainView;
    ASSERT_TRUE(view);
    SendMessage(hwndMdiClient, WM_MDIACTIVATE, view, 0);
    tarn::user::pump_until_idle();
    ASSERT_EQ(view, hwndActiveView);
    // The declarations' first level only, from the top of the view.
    ItemRecountLines(ItemFindByTypePath(0, 29, 124), kLinesExpandOne);
    ItemRecountLines(ItemFindByTypePath(0, 29, 124, 228), kLinesCollapse);
    OedSetViewTopLine(view, 0, TRUE);
    OedRepaintAllViews();
    tarn::user::pump_until_idle();
  }
  // A point on the item's label or in its text.
  POINT At(HITEM item, bool text) {
    RECT label, rtext;
    OedItemLineRects(view, item, &label, &rtext, TRUE);
    return text ? POINT{(rtext.left + rtext.right) / 2, (rtext.top + rtext.bottom) / 2}
                : POINT{label.left + 1, (label.top + label.bottom) / 2};
  }
  void Mouse(UINT message, POINT pt, WPARAM keys = 0) {
    SendMessage(view, message, keys, MAKELPARAM(pt.x, pt.y));
  }
  HITEM Declaration(int index) {
    HITEM h = ItemFirstChild(ItemFindByTypePath(0, 29, 124));
    while (h && index--) h = ItemNextSibling(h);
    return h;
  }
  HWND view = 0;
};

TEST_F(ViewMouseTest, AClickOnTheTextEditsAndARightClickSelectsTheWholeText) {
  HITEM variable = ItemFindByTypePath(0, 29, 124, 223);
  ASSERT_TRUE(variable);
  HITEM string = ItemFirstChild(variable);  // String: sCustomer
  ItemRecountLines(variable, kLinesExpandOne);
  OedRepaintAllViews();
  Mouse(WM_RBUTTONDOWN, At(string, true), MK_RBUTTON);
  ASSERT_TRUE(inPlaceEdit);
  DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  EXPECT_EQ(0, LOWORD(sel));
  EXPECT_EQ(GetWindowTextLength(inPlaceEdit), HIWORD(sel));
  ASSERT_TRUE(EdcEndLineEdit(FALSE));
  // A left click places the caret: nothing is selected.
  Mouse(WM_LBUTTONDOWN, At(string, true), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, At(string, true));
  ASSERT_TRUE(inPlaceEdit);
  sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), HIWORD(sel));
  EXPECT_GT(LOWORD(sel), 0);
  ASSERT_TRUE(EdcEndLineEdit(FALSE));
  // Empty space beneath the lines selects nothing.
  Mouse(WM_LBUTTONDOWN, POINT{10, 30000}, MK_LBUTTON);
  EXPECT_FALSE(inPlaceEdit);
  EXPECT_FALSE(OedViewDragging());
}

TEST_F(ViewMouseTest, DraggingMarksSiblingsAndComingBackUnmarksWithoutRepostingMoves) {
  HITEM a = Declaration(1), b = Declaration(2), c = Declaration(3), d = Declaration(4);
  ASSERT_TRUE(a && b && c && d);
  Mouse(WM_LBUTTONDOWN, At(a, false), MK_LBUTTON);
  EXPECT_FALSE(inPlaceEdit);
  ASSERT_TRUE(OedViewDragging());
  EXPECT_TRUE(ItemIsMarked(a));
  // A quick move stays a click.
  Mouse(WM_MOUSEMOVE, At(b, false), MK_LBUTTON);
  EXPECT_FALSE(ItemIsMarked(b));
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() / 2 + 20));
  Mouse(WM_MOUSEMOVE, At(d, false), MK_LBUTTON);
  for (HITEM h : {a, b, c, d}) EXPECT_TRUE(ItemIsMarked(h));
  Mouse(WM_MOUSEMOVE, At(c, false), MK_LBUTTON);
  EXPECT_TRUE(ItemIsMarked(a) && ItemIsMarked(b) && ItemIsMarked(c));
  EXPECT_FALSE(ItemIsMarked(d));
  // Holding still is the timer's work: no move is queued behind the last.
  MSG queued;
  EXPECT_FALSE(PeekMessage(&queued, view, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
  // A drag reaches only siblings.
  Mouse(WM_MOUSEMOVE, At(ItemFindByTypePath(0, 29, 64), false), MK_LBUTTON);
  EXPECT_FALSE(ItemIsMarked(ItemFindByTypePath(0, 29, 64)));
  Mouse(WM_LBUTTONUP, At(c, false));
  EXPECT_FALSE(OedViewDragging());
  EXPECT_NE(view, GetCapture());
}

TEST_F(ViewMouseTest, ADoubleClickExpandsACollapsedParentAndCollapsesAnExpandedOne) {
  HITEM defaults = ItemFindByTypePath(0, 29, 124, 228);
  ASSERT_TRUE(defaults);
  ASSERT_EQ(0, ItemSubtreeLines(defaults));
  Mouse(WM_LBUTTONDBLCLK, At(defaults, false), MK_LBUTTON);
  EXPECT_GT(ItemSubtreeLines(defaults), 0);
  Mouse(WM_LBUTTONDBLCLK, At(defaults, false), MK_LBUTTON);
  EXPECT_EQ(0, ItemSubtreeLines(defaults));
}

TEST_F(ViewMouseTest, TheAttributeBoxStoresItsTextAndAReadOnlyOneStoresNothing) {
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(form);
  ASSERT_TRUE(OedOpenAttributeBox(view, form, 232, 0, 0x7FFF, TRUE, TRUE));
  ASSERT_TRUE(inPlaceEdit);
  char text[64] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  EXPECT_STREQ("Customer", text);
  HWND edit = GetDlgItem(inPlaceEdit, 1);
  ASSERT_TRUE(edit);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Greeting"));
  SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(inPlaceEdit);
  int n = 0;
  LPCSTR value = ItemGetValueText(form, 232, FALSE, &n, nullptr);
  EXPECT_EQ("Greeting", std::string(value, n));
  // Escape stores like Enter; a read-only box stores nothing.
  ASSERT_TRUE(OedOpenAttributeBox(view, form, 232, 0, 0x7FFF, FALSE, TRUE));
  edit = GetDlgItem(inPlaceEdit, 1);
  SendMessage(edit, WM_CHAR, 'x', 0);
  SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  value = ItemGetValueText(form, 232, FALSE, &n, nullptr);
  EXPECT_EQ("Greeting", std::string(value, n));
}

}  // namespace
