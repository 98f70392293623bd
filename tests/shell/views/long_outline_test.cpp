// An application of 100,000 lines: more than the 16-bit scroll bar holds.
// Every line is reached by the thumb, by keys and by Find, and the thumb
// stands where the view is.
#include "views_fixture.h"

#include <cmath>

namespace viewstest {
namespace {

constexpr int kWindows = 10, kPerWindow = 9999;

class LongOutlineTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    OutlFreeAll();
    OedResetViewState();
    app = testsupport::BuildLongApplication(kWindows, kPerWindow);
    lines = ItemSubtreeLines(OedOutlineRoot());
    ASSERT_GE(lines, 100000);
    view = ActiveView(app, 0, 0, 600, 400, "long");
    RECT client;
    GetClientRect(view, &client);
    rows = client.bottom / lh;
    width = client.right;
  }
  LONG Top() const { return OedViewTopLine(view); }
  LONG LastTop() const { return lines - 1; }
  int Thumb() const { return GetScrollPos(view, SB_VERT); }
  void Scroll(int code, int pos = 0) {
    SendMessage(view, WM_VSCROLL, static_cast<WPARAM>(code), MAKELONG(pos, 0));
    tarn::user::pump_until_idle();
  }
  // The thumb stands where the top line lies in the whole: within one bar
  // step of top / last top × 0x7FFF.
  void ExpectThumbFollows() {
    double want = static_cast<double>(Top()) * 0x7FFF / LastTop();
    EXPECT_LE(std::fabs(Thumb() - want), 0.5) << "top " << Top() << " thumb " << Thumb();
  }
  // Row r of the view shows the item of line Top() + r + 1, painted (a
  // statement: no icon area).
  void ExpectRowShows(int r) {
    HITEM item = AtLine(Top() + r + 1);
    ASSERT_NE(item, 0);
    if (OedItemHasIcon(OutlCurrentIndex(), item)) return;
    int level = ItemLevel(item);
    ExpectRow(view, r, item, LineText(item), (2 * level + 3) * cw, ItemIsMarked(item) != FALSE, 2 * level * cw,
              width);
  }
  LONG RowOf(HITEM item) const { return ItemLineNumberLong(item) - Top() - 1; }
  static HITEM Window(int n) {
    HITEM w = ItemFirstChild(ItemFirstChild(OedOutlineRoot()));
    while (n-- > 0) w = ItemNextSibling(w);
    return w;
  }

  HITEM app = 0;
  HWND view = 0;
  LONG lines = 0;
  int rows = 0, width = 0;
};

TEST_F(LongOutlineTest, TheThumbReachesEveryLineAndStandsWhereTheViewIs) {
  int lo = 0, hi = 0;
  GetScrollRange(view, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0x7FFF);

  Scroll(SB_BOTTOM);
  EXPECT_EQ(Top(), LastTop());
  EXPECT_EQ(Thumb(), 0x7FFF);
  ExpectRowShows(0);

  // A released thumb takes the view to its share of the lines and stays
  // where it was let go.
  for (int bar : {0, 1, 0x2000, 0x4000, 0x7FFE, 0x7FFF}) {
    SCOPED_TRACE(bar);
    Scroll(SB_THUMBPOSITION, bar);
    EXPECT_EQ(Thumb(), bar);
    EXPECT_NEAR(static_cast<double>(Top()), static_cast<double>(bar) * LastTop() / 0x7FFF, 0.5);
  }
  EXPECT_EQ(Top(), LastTop());
  Scroll(SB_THUMBTRACK, 100);
  EXPECT_EQ(Top(), LastTop()) << "tracking the thumb does not scroll";

  // Line and page steps move by lines, far past 0x7FFF; the thumb follows.
  Scroll(SB_THUMBPOSITION, 0x5000);
  LONG at = Top();
  ASSERT_GT(at, 0x8000);
  Scroll(SB_LINEDOWN);
  EXPECT_EQ(Top(), at + 1);
  ExpectThumbFollows();
  Scroll(SB_PAGEDOWN);
  EXPECT_EQ(Top(), at + 1 + rows);
  ExpectThumbFollows();
  Scroll(SB_LINEUP);
  EXPECT_EQ(Top(), at + rows);
  // What a line step moved and what it painted agree with the lines.
  for (int r = 0; r < rows; ++r) ExpectRowShows(r);
  Scroll(SB_TOP);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Thumb(), 0);
}

TEST_F(LongOutlineTest, AViewRootedPastTheBarsReachCountsFromItsRoot) {
  HITEM window = Window(8);
  LONG first = ItemLineNumberLong(window) - 1;
  ASSERT_GT(first, 0x8000);
  HWND rooted = ActiveView(window, 40, 40, 500, 300, "rooted");
  int lo = 0, hi = 0;
  GetScrollRange(rooted, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, kPerWindow) << "one bar position per line of the window";
  EXPECT_EQ(OedViewTopLine(rooted), first);
  EXPECT_EQ(AtLine(OedViewTopLine(rooted) + 1), window);
  SendMessage(rooted, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(5000, 0));
  EXPECT_EQ(OedViewTopLine(rooted), first + 5000);
  EXPECT_EQ(GetScrollPos(rooted, SB_VERT), 5000);
  SendMessage(rooted, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(OedViewTopLine(rooted), first + kPerWindow);
  EXPECT_EQ(AtLine(OedViewTopLine(rooted) + 1), ItemLastChild(window));
  EXPECT_EQ(GetScrollPos(rooted, SB_VERT), kPerWindow);
}

TEST_F(LongOutlineTest, PageKeysGoOnToTheLastLine) {
  Scroll(SB_THUMBPOSITION, 0x7FF0);
  LONG before = Top();
  int steps = 0;
  for (; steps < 100 && Top() < LastTop(); ++steps) {
    LONG from = Top();
    Key(view, VK_NEXT);
    tarn::user::pump_until_idle();
    EXPECT_EQ(Top(), std::min<LONG>(from + rows, LastTop()));
  }
  EXPECT_EQ(Top(), LastTop());
  EXPECT_GT(steps, 1) << "from " << before;
  EXPECT_EQ(Thumb(), 0x7FFF);
  Key(view, VK_PRIOR);
  tarn::user::pump_until_idle();
  EXPECT_EQ(Top(), LastTop() - rows);
  ExpectThumbFollows();
  for (int r = 0; r < rows; ++r) ExpectRowShows(r);
}

TEST_F(LongOutlineTest, EndAndHomeBringTheirLinesIntoViewAnywhere) {
  ASSERT_TRUE(OedSelectItem(app, 1, view));
  tarn::user::pump_until_idle();
  Key(view, VK_END);  // the last line of the whole application
  tarn::user::pump_until_idle();
  HITEM last = AtLine(lines);
  EXPECT_EQ(Selected(), last);
  EXPECT_GE(RowOf(last), 0);
  EXPECT_LT(RowOf(last), rows);
  ExpectThumbFollows();
  ExpectRowShows(static_cast<int>(RowOf(last)));

  Key(view, VK_HOME);  // its window, ten thousand lines up
  tarn::user::pump_until_idle();
  HITEM window = Window(kWindows - 1);
  EXPECT_EQ(Selected(), window);
  EXPECT_GE(RowOf(window), 0);
  EXPECT_LT(RowOf(window), rows);
  ExpectThumbFollows();
  EXPECT_EQ(AtLine(Top() + RowOf(window) + 1), window);
}

TEST_F(LongOutlineTest, FindShowsAnItemPastTheBarsReachEvenWhenCollapsed) {
  HITEM window = Window(7);
  HITEM target = ItemFirstChild(window);
  for (int i = 0; i < 5000; ++i) target = ItemNextSibling(target);
  ASSERT_GT(ItemLineNumberLong(target), 0x8000);
  for (bool collapsed : {false, true}) {
    SCOPED_TRACE(collapsed);
    Scroll(SB_TOP);
    if (collapsed) {
      OedBeginViewUpdate();
      ItemRecountLines(window, kLinesCollapse);
      OedInvalidateViews(OedChangedLine(window));
      OedEndViewUpdate(0);
      tarn::user::pump_until_idle();
      ASSERT_FALSE(ItemIsShown(target));
    }
    ASSERT_TRUE(OedShowFoundItem(target));
    tarn::user::pump_until_idle();
    EXPECT_EQ(Selected(), target);
    ASSERT_GE(RowOf(target), 0);
    ASSERT_LT(RowOf(target), rows);
    ExpectThumbFollows();
    ExpectRowShows(static_cast<int>(RowOf(target)));
  }
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

// A view made again from a saved scroll position (the bar's, scaled past
// 0x7FFF lines) stands at the line it stood at, not at the bar's number as
// a line.
TEST_F(LongOutlineTest, AViewMadeFromItsSavedScrollPositionStandsWhereItStood) {
  for (int bar : {0x1234, 0x5000, 0x7FFF}) {
    SCOPED_TRACE(bar);
    Scroll(SB_THUMBPOSITION, bar);
    ASSERT_NE(Top(), Thumb()) << "the bar is scaled";
    OedViewCreateParams p{0, ItemGetType(app), -1, app, 0, static_cast<WORD>(Thumb())};
    HWND again = OedCreateViewWindow(testsupport::ViewClient(), "again", p, 0, 0, 600, 400, WS_VISIBLE);
    ASSERT_TRUE(again);
    EXPECT_EQ(Top(), OedViewTopLine(again));
    EXPECT_EQ(Thumb(), GetScrollPos(again, SB_VERT));
    SendMessage(testsupport::ViewClient(), WM_MDIDESTROY, again, 0);
  }
}

}  // namespace
}  // namespace viewstest
