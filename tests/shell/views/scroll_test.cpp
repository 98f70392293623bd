// Scrolling a view, the scroll ranges, and the redraw bracket that keeps
// the views on the lines the developer looks at.
#include "views_fixture.h"

#include "tests/model/support/tree_builder.h"
#include "windows/windows.h"

namespace viewstest {
namespace {

// Drives an outline view with scroll and key messages and checks its scroll position, ranges,
// update region and painted pixels. A test starts with the sample application open in one view.
// Scroll positions count from 0 and display lines from 1, so position p puts line p + 1 on row 0.
// Where a test changes the outline, ItemRecountLines alters the line counts first and
// OedInvalidateViews then names the line where the change begins; an open update bracket holds the
// repaint back until it ends.
class ScrollTest : public ViewsTest {
 protected:
  // The base SetUp must come first: it makes the frame that the view is opened in and sets cw and
  // lh, which the tests measure with.
  void SetUp() override {
    ViewsTest::SetUp();
    OpenSample();
    view = View(App(), 0, 0, 700, 400);
  }
  int V() const { return GetScrollPos(view, SB_VERT); }
  int H() const { return GetScrollPos(view, SB_HORZ); }
  // The code travels in wParam and the position in the low word of lParam; only the thumb codes
  // here pass a position. Pumping afterwards lets the view paint, so pixels can be compared at
  // once.
  void Scroll(UINT msg, int code, int pos = 0) {
    SendMessage(view, msg, static_cast<WPARAM>(code), MAKELONG(pos, 0));
    tarn::user::pump_until_idle();
  }
  // FALSE asks for no background erase. The query leaves the update region as it is, so it can be
  // repeated without hiding a pending paint.
  bool Invalid(HWND v) {
    RECT r;
    return GetUpdateRect(v, &r, FALSE) != 0;
  }
  HWND view = 0;
};

TEST_F(ScrollTest, VerticalScrollingMovesByLinesAndPages) {
  int lo = 0, hi = 0;
  GetScrollRange(view, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  // The last position puts the last line on the top row: 100 lines would give the range 0 to 99.
  EXPECT_EQ(hi, ItemSubtreeLines(OedOutlineRoot()) - 1);
  RECT client;
  GetClientRect(view, &client);
  // Integer division counts whole rows only, so a row cut off at the bottom is not part of a page.
  int page = client.bottom / lh;
  Scroll(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(V(), 1);
  Scroll(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(V(), 1 + page);
  Scroll(WM_VSCROLL, SB_THUMBTRACK, 40);
  EXPECT_EQ(V(), 1 + page) << "tracking the thumb does not scroll";
  Scroll(WM_VSCROLL, SB_THUMBPOSITION, 40);
  EXPECT_EQ(V(), 40);
  Scroll(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(V(), hi);
  Scroll(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(V(), hi) << "clamped to the range";
  Scroll(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(V(), 0);

  // What is painted follows: the top row shows line 3 after two lines.
  Scroll(WM_VSCROLL, SB_LINEDOWN);
  Scroll(WM_VSCROLL, SB_LINEDOWN);
  HITEM item = AtLine(3);
  EXPECT_EQ(AtRow(view, 0), item);
  // The expected row is built without an icon, and its text starts right after the three marker
  // columns; an item with an icon would have its label further right.
  ASSERT_FALSE(OedItemHasIcon(OutlCurrentIndex(), item));
  int n = 0;
  LPCSTR l = ItemGetLabelText(item, &n, nullptr, nullptr);
  std::string text(l, static_cast<size_t>(n));
  int vn = 0;
  LPCSTR value = ItemDisplayText(item, 0xF00, FALSE, &vn, nullptr);
  text += " " + std::string(value, static_cast<size_t>(vn)) + (vn ? " " : "");
  int level = ItemLevel(item);
  // Two columns per level, then three for the marker: at level 2 the marker is at column 4 and the
  // text at column 7. This holds only while the horizontal position is 0.
  ExpectRow(view, 0, item, text, (2 * level + 3) * cw, false, 2 * level * cw, client.right);

  // Paging by keys.
  SendMessage(view, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(V(), 2 + page);
  SendMessage(view, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(V(), 2);
}

TEST_F(ScrollTest, HeldHorizontalArrowsAccelerateUpToAThirdOfTheWidth) {
  MoveWindow(view, 0, 0, 300, 300, TRUE);
  tarn::user::pump_until_idle();
  RECT client;
  GetClientRect(view, &client);
  // The largest step, in whole columns. It must be at least 3 for the third step below to be 3.
  int cap = (client.right / 3) / cw;
  std::vector<int> steps;
  int before = H();
  // Three more steps than the cap, so the last one is taken at full speed. With a cap of 10 the
  // steps add up to 55 + 3 x 10 = 85 columns, and the horizontal range must have that much room or
  // the last step would be cut short.
  for (int i = 0; i < cap + 3; ++i) {
    Scroll(WM_HSCROLL, SB_LINERIGHT);
    steps.push_back(H() - before);
    before = H();
  }
  EXPECT_EQ(steps[0], 1);
  EXPECT_EQ(steps[1], 2);
  EXPECT_EQ(steps[2], 3);
  EXPECT_EQ(steps.back(), cap);
  // A press on the frame starts again from one column.
  SendMessage(view, WM_NCLBUTTONDOWN, HTVSCROLL, 0);
  int at = H();
  Scroll(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(at - H(), 1);
  Scroll(WM_HSCROLL, SB_LEFT);
  EXPECT_EQ(H(), 0);
  Scroll(WM_HSCROLL, SB_PAGERIGHT);
  // A page sideways is half the client width in whole columns, counted here from position 0.
  EXPECT_EQ(H(), (client.right / 2) / cw);
}

TEST_F(ScrollTest, OnlyTheActiveViewTakesScrollMessages) {
  HWND other = View(App(), 200, 200, 400, 300, "other");
  OedActivateView(view);
  tarn::user::pump_until_idle();
  ASSERT_EQ(OedActiveView(), view);
  // Sent straight to the window, without the mouse click that could activate it first.
  SendMessage(other, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(other, SB_VERT), 0);
  SendMessage(view, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(V(), 1);
}

TEST_F(ScrollTest, ARootedViewCannotScrollLeftOfItsRootsLevel) {
  HITEM left = Find("Left:  ", "Default");  // level 3, under the outline window's position
  ASSERT_EQ(ItemLevel(left), 3);
  HWND rooted = View(left, 40, 40, 400, 200, "rooted");
  OedActivateView(rooted);
  tarn::user::pump_until_idle();
  int lo = 0, hi = 0;
  GetScrollRange(rooted, SB_HORZ, &lo, &hi);
  // The lowest position is two columns for each level of the root: 2 x 3 = 6.
  EXPECT_EQ(lo, 6);
  EXPECT_EQ(GetScrollPos(rooted, SB_HORZ), 6);
  SendMessage(rooted, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(GetScrollPos(rooted, SB_HORZ), 6);
  // The marker of a level-3 item scrolled 2 columns right of its root's
  // level lies at (2 x 3 - 8) columns: off the left edge.
  int xMarker = 0, xLabel = 0;
  OedLineX(8, 3, FALSE, &xMarker, &xLabel);
  EXPECT_EQ(xMarker, -2 * cw);
  OedLineX(2, 3, FALSE, &xMarker, &xLabel);
  EXPECT_EQ(xMarker, 4 * cw);
  // The label follows the marker by three columns, 4 + 3 = 7; an icon moves it on by the icon
  // area's width.
  EXPECT_EQ(xLabel, 7 * cw);
  OedLineX(2, 3, TRUE, &xMarker, &xLabel);
  EXPECT_EQ(xLabel, 7 * cw + maiDisplay.iconAreaWidth);
}

TEST_F(ScrollTest, ChangesAboveTheVisiblePartKeepTheTopLine) {
  Scroll(WM_VSCROLL, SB_THUMBPOSITION, 60);
  HITEM top = AtRow(view, 0);
  HITEM settings = Find("Design-time Settings");  // far above line 60
  LONG lines = ItemSubtreeLines(settings);
  ASSERT_GE(lines, 10);
  // The whole subtree has to end above the top row, or collapsing it would take away lines that
  // are on the screen.
  ASSERT_LT(ItemLineNumberLong(settings) + lines, 60);
  // Paints whatever is still pending, so that the update region tested below can only come from
  // the change.
  tarn::user::pump_until_idle();
  OedBeginViewUpdate();
  ItemRecountLines(settings, kLinesCollapse);
  OedInvalidateViews(ItemLineNumber(settings));
  EXPECT_FALSE(Invalid(view)) << "nothing repaints while the bracket is open";
  OedEndViewUpdate(0);
  EXPECT_EQ(AtRow(view, 0), top);
  // Collapsing leaves the item's own line and removes the lines under it, so the position drops by
  // that number: 12 lines would turn 60 into 48, with the same item on top.
  EXPECT_EQ(V(), 60 - lines);
  EXPECT_TRUE(Invalid(view));
}

TEST_F(ScrollTest, ABracketWithoutChangesRepaintsNothing) {
  tarn::user::pump_until_idle();
  OedBeginViewUpdate();
  // Brackets nest. The depth must be back at 0 after two ends, and with no change reported no line
  // is left pending.
  OedBeginViewUpdate();
  OedEndViewUpdate(0);
  OedEndViewUpdate(1);
  EXPECT_FALSE(Invalid(view));
  EXPECT_EQ(viewUpdateDepth, 0);
  EXPECT_EQ(viewPendingLine, kNoLine);
}

TEST_F(ScrollTest, AChangeOnTheTopRowRepaintsFromTheTop) {
  Scroll(WM_VSCROLL, SB_THUMBPOSITION, 10);
  for (WORD line : {9, 10, 11, 12}) {
    tarn::user::pump_until_idle();
    OedInvalidateViews(line);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(view, &r, FALSE)) << line;
    EXPECT_EQ(r.top, std::max(0, (line - 10 - 2) * lh)) << line;
  }
}

TEST_F(ScrollTest, MarkingAChildOfACollapsedItemExpandsItAndRepaints) {
  HITEM function = Find("Function:", "Greeting");
  HITEM child = Find("Returns");
  ASSERT_EQ(ItemParent(child), function);
  ItemRecountLines(function, kLinesCollapse);
  OedInvalidateViews(ItemLineNumber(function));
  tarn::user::pump_until_idle();
  // The child must be hidden at this point, or the selection below would have nothing to expand.
  ASSERT_FALSE(ItemIsShown(child));
  ASSERT_TRUE(OedSelectItem(child, 1, view));
  EXPECT_TRUE(ItemIsShown(child));
  tarn::user::pump_until_idle();
  RECT client;
  GetClientRect(view, &client);
  int row = static_cast<int>(ItemLineNumberLong(child)) - V() - 1;
  ASSERT_GE(row, 0);
  int n = 0;
  LPCSTR l = ItemGetLabelText(child, &n, nullptr, nullptr);
  std::string label(l, static_cast<size_t>(n));
  int vn = 0;
  LPCSTR value = ItemDisplayText(child, 0xF00, FALSE, &vn, nullptr);
  std::string text = label + " " + std::string(value, static_cast<size_t>(vn)) + (vn ? " " : "");
  int level = ItemLevel(child);
  ExpectRow(view, row, child, text, (2 * level + 3) * cw, true, 2 * level * cw, client.right);
}

TEST_F(ScrollTest, ALongOutlineScrollsAtMostTo0x7FFF) {
  OutlFreeAll();
  OedResetViewState();
  OutlCreate(0, TRUE, FALSE);
  WORD outline = OutlCurrentIndex();
  OutlSetApplicationOutline(outline);
  HITEM app = modeltest::AppendChild(modeltest::Root(), itype::Application);
  // 4 x 9000 statements make 36000 lines, more than 0x8000 (32768), so the outline is longer than
  // the scroll range can express.
  for (int w = 0; w < 4; ++w) {
    HITEM window = modeltest::AppendInOwnSegment(app, itype::FormWindow);
    HITEM prev = 0;
    for (int i = 0; i < 9000; ++i) prev = modeltest::AppendAfter(window, prev, itype::SetStmt);
  }
  // The line counts are brought up to date once, after the whole tree is linked and before the
  // view takes its range from them.
  ItemRecountLines(modeltest::Root(), kLinesExpandAll);
  ASSERT_GT(ItemSubtreeLines(modeltest::Root()), 0x8000);
  HWND big = View(app, 0, 0, 600, 400, "big");
  int lo = 0, hi = 0;
  GetScrollRange(big, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 0x7FFF);
  SendMessage(big, WM_VSCROLL, SB_BOTTOM, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(GetScrollPos(big, SB_VERT), 0x7FFF);
  EXPECT_EQ(AtRow(big, 0), AtLine(0x8000));
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

TEST_F(ScrollTest, AViewOnTheOutlinesOwnRootShowsTheWholeOutline) {
  HWND outlineView = View(OedOutlineRoot(), 20, 20, 500, 300, "root");
  int lo = 0, hi = 0;
  GetScrollRange(outlineView, SB_VERT, &lo, &hi);
  int wlo = 0, whi = 0;
  GetScrollRange(view, SB_VERT, &wlo, &whi);
  EXPECT_EQ(lo, wlo);
  EXPECT_EQ(hi, whi);
  GetScrollRange(outlineView, SB_HORZ, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(AtRow(outlineView, 0), App());
  OedActivateView(outlineView);
  tarn::user::pump_until_idle();
  // Ctrl goes down before Home and up after it, so Home arrives with Ctrl held. Injected keys
  // carry no window, so the view has to be active first.
  tarn::user::inject_key_down(VK_CONTROL);
  tarn::user::inject_key(VK_HOME);
  tarn::user::inject_key_up(VK_CONTROL);
  tarn::user::pump_until_idle();
  EXPECT_EQ(Selected(), App()) << "Ctrl+Home selects the first line, never the hidden root";
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

// The text of a row as painted: label, blank, then the value and another blank. An empty value
// adds nothing, so a label "Returns" alone gives "Returns ". Lengths come from the calls, not from
// a terminating zero.
std::string Text(HITEM item) {
  int n = 0;
  LPCSTR l = ItemGetLabelText(item, &n, nullptr, nullptr);
  std::string s(l, static_cast<size_t>(n));
  int vn = 0;
  LPCSTR v = ItemDisplayText(item, 0xF00, FALSE, &vn, nullptr);
  return s + " " + (vn ? std::string(v, static_cast<size_t>(vn)) + " " : std::string());
}

TEST_F(ScrollTest, CollapsingAndExpandingRepaintTheLinesBelow) {
  HITEM settings = Find("Design-time Settings");
  HITEM libraries = Find("Libraries");
  RECT client;
  GetClientRect(view, &client);
  // Worked out anew at each call, since each mode moves the lines below the settings.
  auto row = [&](HITEM item) { return static_cast<int>(ItemLineNumberLong(item)) - V() - 1; };
  auto expectPlain = [&](HITEM item) {
    int level = ItemLevel(item);
    ExpectRow(view, row(item), item, Text(item), (2 * level + 3) * cw, false, 2 * level * cw, client.right);
  };
  int before = row(libraries);
  for (int mode : {kLinesCollapse, kLinesExpandOne, kLinesExpandAll}) {
    SCOPED_TRACE(mode);
    OedBeginViewUpdate();
    ItemRecountLines(settings, mode);
    OedInvalidateViews(ItemLineNumber(settings));
    OedEndViewUpdate(1);
    tarn::user::pump_until_idle();
    // Collapsed, nothing stands between the two items; expanded by either mode, at least four
    // lines do.
    if (mode == kLinesCollapse) EXPECT_EQ(row(libraries), row(settings) + 1);
    else EXPECT_GT(row(libraries), row(settings) + 4);
    expectPlain(settings);  // a collapsed item keeps its filled marker
    // After expanding, this item may lie below the client area, where there are no pixels of the
    // view to compare.
    if (row(libraries) < client.bottom / lh) expectPlain(libraries);
  }
  // Expanding everything comes last and must bring back the layout the test began with.
  EXPECT_EQ(row(libraries), before);
}

}  // namespace
}  // namespace viewstest
