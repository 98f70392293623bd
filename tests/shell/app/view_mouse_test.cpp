// Clicking and dragging in the views of the started environment, and the
// attribute box opened on a line.
#include "app_fixture.h"

#include <chrono>
#include <thread>

#include "model/display_lines.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/selection.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "shell/edc/edc.h"
#include "shell/frame/attribute_box.h"
#include "shell/frame/view_mouse.h"
#include "shell/views/line_edit.h"
#include "shell/frame/view_set.h"
#include "shell/frame/frame_services.h"
#include "shell/display/display_resources.h"
#include "platform/user/menus.h"
#include "tests/support/screen_compare.h"
#include <functional>
#include "model/outline_header.h"
#include "model/grammar/item_type_grammar.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"

namespace {

using apptest::AppTest;

// Each test starts from the same layout: the main view active, the declarations open one level,
// the branch at 228 closed and the view at its top. Points are worked out from an item's current
// line, then sent to the view as mouse messages.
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
    // This comes after the parent's one-level expansion and leaves the branch with no lines
    // beneath it, which the double-click test requires at its start.
    ItemRecountLines(ItemFindByTypePath(0, 29, 124, 228), kLinesCollapse);
    OedSetViewTopLine(view, 0, TRUE);
    OedRepaintAllViews();
    tarn::user::pump_until_idle();
  }
  // A point on the item's label or in its text.
  POINT At(HITEM item, bool text) {
    // The rectangles are asked for on each call, so a point stays right after lines have opened or
    // closed. The text point is the middle of the text, which puts a caret behind at least one
    // character; the label point lies one pixel inside the left edge.
    RECT label, rtext;
    OedItemLineRects(view, item, &label, &rtext, TRUE);
    return text ? POINT{(rtext.left + rtext.right) / 2, (rtext.top + rtext.bottom) / 2}
                : POINT{label.left + 1, (label.top + label.bottom) / 2};
  }
  void Mouse(UINT message, POINT pt, WPARAM keys = 0) {
    // Sent, not posted: the handler has finished when this returns, so a check can follow at once.
    // MAKELPARAM keeps 16 bits of each coordinate.
    SendMessage(view, message, keys, MAKELPARAM(pt.x, pt.y));
  }
  HITEM Declaration(int index) {
    // The index counts from zero: 1 steps once and gives the second child. Running out of siblings
    // gives 0, which the drag test asserts against.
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
  // The set-up shows just the first level, so the variable is opened to give its String line a
  // place to click.
  ItemRecountLines(variable, kLinesExpandOne);
  OedRepaintAllViews();
  Mouse(WM_RBUTTONDOWN, At(string, true), MK_RBUTTON);
  ASSERT_TRUE(inPlaceEdit);
  DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  // EM_GETSEL packs the start into the low word and the end into the high word, so 0 and the text
  // length mean all of it.
  EXPECT_EQ(0, LOWORD(sel));
  EXPECT_EQ(GetWindowTextLength(inPlaceEdit), HIWORD(sel));
  // The edit is ended here so that the next one can only come from the left click.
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
  // The wait passes half the double-click time with 20 ms to spare; at 500 ms that is 270 ms. From
  // then on a move counts as a drag.
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() / 2 + 20));
  Mouse(WM_MOUSEMOVE, At(d, false), MK_LBUTTON);
  // The pointer has not been on c, so its mark shows that the range between the two ends is filled
  // in.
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
  // The box opens with its text selected, so this replaces Customer whole instead of adding to it.
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Greeting"));
  SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(inPlaceEdit);
  int n = 0;
  LPCSTR value = ItemGetValueText(form, 232, FALSE, &n, nullptr);
  EXPECT_EQ("Greeting", std::string(value, n));
  // A read-only box stores nothing.
  ASSERT_TRUE(OedOpenAttributeBox(view, form, 232, 0, 0x7FFF, FALSE, TRUE));
  edit = GetDlgItem(inPlaceEdit, 1);
  // The sixth argument was FALSE this time, so the typed x must not reach the stored value.
  SendMessage(edit, WM_CHAR, 'x', 0);
  SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  value = ItemGetValueText(form, 232, FALSE, &n, nullptr);
  EXPECT_EQ("Greeting", std::string(value, n));
}

}  // namespace

namespace {

// A click on a line's text opens its editor; whatever is typed then,
// Escape gives the line back as it was, for a line of any kind.
TEST_F(ViewMouseTest, EscapeAfterAClickGivesTheLineBackAsItWas) {
  HITEM variable = ItemFindByTypePath(0, 29, 124, 223);
  ItemRecountLines(variable, kLinesExpandOne);
  OedRepaintAllViews();
  tarn::user::pump_until_idle();
  for (HITEM item : {ItemFindByTypePath(0, 29, 1), ItemFirstChild(variable)}) {
    ASSERT_TRUE(item);
    int n = 0;
    LPCSTR v = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
    const std::string before(v, static_cast<size_t>(n));
    OedSetViewTopLine(view, ItemLineNumber(item) - 2, TRUE);
    OedRepaintAllViews();
    tarn::user::pump_until_idle();
    if (OutlCurrentHeader()) OutlCurrentHeader()[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fModified);
    for (int click = 0; click < 2; ++click) {  // selected first, then already selected
      RECT label, text;
      OedItemLineRects(view, item, &label, &text, TRUE);
      // The second press lands further along: no double click.
      POINT p{text.left + 6 + 12 * click, (text.top + text.bottom) / 2};
      ClientToScreen(view, &p);
      tarn::user::inject_button_down(p.x, p.y);
      tarn::user::inject_button_up(p.x, p.y);
      tarn::user::pump_until_idle();
    }
    ASSERT_TRUE(inPlaceEdit);
    tarn::user::inject_key(VK_MULTIPLY);
    tarn::user::pump_until_idle();
    tarn::user::inject_key(VK_ESCAPE);
    tarn::user::pump_until_idle();
    EXPECT_FALSE(inPlaceEdit);
    v = ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr);
    EXPECT_EQ(before, std::string(v, static_cast<size_t>(n)));
    EXPECT_TRUE(ItemIsMarked(item)) << "the line stays selected";
    EXPECT_FALSE(OutlCurrentHeader()[ohdr::Flags] & ohdr::fModified);
  }
}

}  // namespace

namespace {

// Where the popup menu that a gesture opened stood, and its widest label
// cut or not; {-1, -1} when none opened.
struct Popup {
  POINT at{-1, -1};
  RECT box{};
  std::function<void(const RECT&)> shoot;  // looks at the menu while it is open
};

Popup PopupOf(const std::function<void()>& gesture, std::function<void(const RECT&)> shoot = nullptr) {
  static Popup seen;
  seen = Popup{};
  seen.shoot = std::move(shoot);
  tarn::user::set_idle_hook([] {
    HWND popup = FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr);
    if (!popup || !IsWindowVisible(popup)) return false;
    RECT r;
    GetWindowRect(popup, &r);
    seen.at = POINT{r.left, r.top};
    seen.box = r;
    if (seen.shoot) seen.shoot(r);
    tarn::user::inject_key(VK_ESCAPE);
    return true;
  });
  gesture();
  tarn::user::pump_until_idle();
  tarn::user::set_idle_hook(nullptr);
  return seen;
}

TEST_F(ViewMouseTest, EnterAndTheRightButtonOpenTheAttributeMenu) {
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(form);
  OedDestroyDesignWindows();  // the lines are clicked where a form would stand
  OedSetViewTopLine(view, ItemLineNumber(form) - 2, TRUE);
  OedRepaintAllViews();
  tarn::user::pump_until_idle();
  ASSERT_TRUE(OedSelectItem(form, 1, 0));
  SetFocus(view);
  RECT label, text;
  OedItemLineRects(view, form, &label, &text, TRUE);
  POINT icon{label.left + 3 * maiDisplay.outlineCharWidth + 4, (label.top + label.bottom) / 2};
  ClientToScreen(view, &icon);

  // Enter on the one selected line opens the menu below its icon, its
  // labels whole.
  Popup byKey = PopupOf([] { tarn::user::inject_key(VK_RETURN); }, [](const RECT& r) {
    testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                       testsupport::SourcePath("tests/shell/app/refs/form_attribute_menu.png"),
                                       "form_attribute_menu.png");
  });
  ASSERT_GE(byKey.at.x, 0) << "no menu on Enter";
  POINT below{label.left, label.bottom};
  ClientToScreen(view, &below);
  EXPECT_GE(byKey.at.y, below.y);
  EXPECT_FALSE(inPlaceEdit);

  // The right button on the icon, or left of it on the line, opens it at
  // the pointer.
  POINT start{label.left + 2, icon.y};
  ClientToScreen(view, &start);
  start.y = icon.y;
  for (POINT p : {icon, start}) {
    Popup byClick = PopupOf([&] {
      tarn::user::inject_button_down(p.x, p.y, 2);
      tarn::user::inject_button_up(p.x, p.y, 2);
    });
    ASSERT_GE(byClick.at.x, 0) << "no menu on the right button at " << p.x;
    EXPECT_LE(std::abs(byClick.at.x - p.x), 16);
    EXPECT_LE(std::abs(byClick.at.y - p.y), 16);
    EXPECT_FALSE(inPlaceEdit);
  }

  // With two lines selected Enter opens nothing.
  OutlSelectItem(ItemNextSibling(form), TRUE, FALSE, FALSE, 1);
  EXPECT_LT(PopupOf([] { tarn::user::inject_key(VK_RETURN); }).at.x, 0);
}

}  // namespace
