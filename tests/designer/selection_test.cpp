// The selection as the designer shows it: the handle owner with its box or
// line-end handles, marks and the alignment reference of a multiple
// selection, and the cursors of the hit test.
#include "designer/hit_test.h"
#include "designer/selection.h"
#include "tests/designer/design_fixture.h"
#include "windows/host_callbacks.h"

namespace {

using designtest::DesignTest;

// Follows the selection of a design form through what it shows: handle windows, marks, the
// reference flag and the cursor for a point or handle. A single selected object owns the handles,
// while several share none and one of them is the reference. The tests add and remove objects and
// check that ownership and reference pass on correctly. Later ones swap a host callback or set
// global flags, and put them back before they end.
constexpr int kBoxHandles = 0xFF;
// The masks have one bit per handle number: 0 to 7 stand around a box, and bits 8 and 9 here are
// the two ends of a line.
constexpr int kLineHandles = 0x300;

TEST_F(DesignTest, OneSelectedObjectOwnsTheHandlesAroundIt) {
  HWND button = Click(6, POINT{40, 30});
  ASSERT_TRUE(button);
  EXPECT_EQ(button, FedGetHandleOwner(form));
  EXPECT_EQ(kBoxHandles, VisibleHandles());
  EXPECT_TRUE(FedHasFlag(button, FED_REFERENCE));
  RECT r = RectOf(button);
  // Handles run clockwise from the top left. Each is 6 pixels square, with 4 pixels outside the
  // object and 2 over its edge. A middle handle is centred by (size - 6) / 2: on a 100-pixel width
  // it starts 47 pixels in.
  const POINT expected[8] = {{r.left - 4, r.top - 4},
                             {r.left + (r.right - r.left - 6) / 2, r.top - 4},
                             {r.right - 2, r.top - 4},
                             {r.right - 2, r.top + (r.bottom - r.top - 6) / 2},
                             {r.right - 2, r.bottom - 2},
                             {r.left + (r.right - r.left - 6) / 2, r.bottom - 2},
                             {r.left - 4, r.bottom - 2},
                             {r.left - 4, r.top + (r.bottom - r.top - 6) / 2}};
  for (int i = 0; i < 8; ++i) {
    RECT h = RectOf(FedGetHandleWindow(form, i));
    EXPECT_EQ(expected[i].x, h.left) << "handle " << i;
    EXPECT_EQ(expected[i].y, h.top) << "handle " << i;
    EXPECT_EQ(6, h.right - h.left);
  }
  HWND line = Click(17, POINT{40, 100});
  ASSERT_TRUE(line);
  EXPECT_EQ(line, FedGetHandleOwner(form));
  EXPECT_EQ(kLineHandles, VisibleHandles()) << "a line shows its two end handles only";
}

TEST_F(DesignTest, ManySelectedShowMarksAndTheFirstStaysTheReference) {
  std::vector<HWND> made = ThreeSelected();
  HWND a = made[0];
  std::vector<HWND> all = Objects();
  ASSERT_EQ(3u, all.size());
  for (HWND w : all) EXPECT_TRUE(FedIsSelected(w));
  EXPECT_EQ(0, FedGetHandleOwner(form));
  EXPECT_EQ(0, VisibleHandles()) << "several selected objects show marks, no handle windows";
  EXPECT_TRUE(FedHasFlag(a, FED_REFERENCE));
  int references = 0;
  for (HWND w : all) references += FedHasFlag(w, FED_REFERENCE) ? 1 : 0;
  EXPECT_EQ(1, references);

  // Taking the reference out hands it to the first remaining one in z-order.
  FedSelectObject(a, FALSE);
  EXPECT_FALSE(FedIsSelected(a));
  EXPECT_FALSE(FedHasFlag(a, FED_REFERENCE));
  // The expected new reference is the first selected window in the order Objects() gives, so this
  // check depends on that being the z-order.
  HWND first = 0;
  for (HWND w : Objects())
    if (FedIsSelected(w)) {
      first = w;
      break;
    }
  ASSERT_TRUE(first);
  EXPECT_TRUE(FedHasFlag(first, FED_REFERENCE));
  EXPECT_TRUE(FedHasMultipleSelection(form, 0));

  // Down to one: it owns the handles again.
  FedSelectObject(first, FALSE);
  HWND last = 0;
  for (HWND w : Objects())
    if (FedIsSelected(w)) last = w;
  EXPECT_EQ(last, FedGetHandleOwner(form));
  EXPECT_EQ(kBoxHandles, VisibleHandles());
  EXPECT_FALSE(FedHasMultipleSelection(form, 0));
  // With one object selected the second argument decides the answer: 0 gives false and
  // FED_MAY_SELECT_MANY gives true.
  EXPECT_TRUE(FedHasMultipleSelection(form, FED_MAY_SELECT_MANY));
}

TEST_F(DesignTest, ADestroyedOwnerGivesUpTheHandles) {
  HWND a = Click(6, POINT{10, 10});
  ASSERT_EQ(a, FedGetHandleOwner(form));
  // The window is destroyed while still selected, so the form itself has to drop it as owner and
  // not keep a dead handle.
  DestroyWindow(a);
  EXPECT_EQ(0, FedGetHandleOwner(form));
}

// These two take the place of the host's permission callback: they refuse only the codes they name
// and allow the rest.
BOOL RefuseWidth(HWND, WORD code) { return code != FED_MAY_WIDTH; }
BOOL RefuseBoth(HWND, WORD code) { return code != FED_MAY_WIDTH && code != FED_MAY_HEIGHT; }

TEST_F(DesignTest, HandleCursorsFollowWhatTheHostLetsChange) {
  HWND a = Click(6, POINT{10, 10});
  auto saved = WndGetHostCallback(24);
  struct Case {
    BOOL (*permission)(HWND, WORD);
    WORD ids[10];
  };
  // With the width refused, the corners take the cursor of the top or bottom handle (11002 or
  // 11005), the side handles 3 and 7 get 11008, and the line ends 8 and 9 keep theirs. With both
  // directions refused, the line ends get 11008 as well.
  const Case cases[] = {
      {nullptr, {11003, 11002, 11004, 11001, 11007, 11005, 11006, 11000, 11033, 11032}},
      {RefuseWidth, {11002, 11002, 11002, 11008, 11005, 11005, 11005, 11008, 11033, 11032}},
      {RefuseBoth, {11008, 11008, 11008, 11008, 11008, 11008, 11008, 11008, 11008, 11008}},
  };
  for (const Case& c : cases) {
    WndSetHostCallback(24, c.permission ? reinterpret_cast<WndHostProc>(c.permission) : saved);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.ids[i], FedHandleCursorId(a, i)) << "handle " << i;
  }
  // The checks in the loop are EXPECT, so a failed one still reaches this line and the saved
  // callback is restored.
  WndSetHostCallback(24, saved);
}

TEST_F(DesignTest, HitTestGivesMoveWithShiftAndNoActionInTabOrderMode) {
  HWND button = Click(6, POINT{10, 10});
  EXPECT_EQ(FED_CUR_MOVE, FedHitTest(button, 0, POINT{5, 5}));
  EXPECT_EQ(FED_CUR_MOVE, FedHitTest(button, MK_SHIFT, POINT{5, 5}));
  FedSetCurrentTool(FED_TOOL_DUPLICATOR, 0, FALSE);
  EXPECT_EQ(FED_CUR_DUPLICATE, FedHitTest(button, 0, POINT{5, 5}));
  // The duplicator is still the current tool, so this shows that tab order mode takes precedence
  // over the tool.
  WndSetGlobalFlags(2, TRUE);
  EXPECT_EQ(FED_CUR_NO_ACTION, FedHitTest(button, 0, POINT{5, 5}));
  WndSetGlobalFlags(2, FALSE);
}

TEST(FrameHitCode, EdgesAndCornersWithinTheTolerance) {
  RECT r{100, 100, 200, 150};
  struct Case {
    int x, y, code;
  };
  // The tolerance is 4 pixels: x = 101 is 1 inside the left edge and counts as the border, while
  // (150, 125) is far from all four edges. A point near two edges gives the corner.
  const Case cases[] = {{150, 125, HTCLIENT},    {101, 125, HTLEFT},    {199, 125, HTRIGHT},
                        {150, 102, HTTOP},        {150, 148, HTBOTTOM},  {101, 101, HTTOPLEFT},
                        {199, 101, HTTOPRIGHT},   {101, 149, HTBOTTOMLEFT}, {199, 149, HTBOTTOMRIGHT}};
  // FedFrameHitCode takes y before x.
  for (const Case& c : cases) EXPECT_EQ(c.code, FedFrameHitCode(&r, c.y, c.x, 4, 4)) << c.x << "," << c.y;
  // The point (3, 3) is within 4 pixels of all four edges, and right and bottom win over left and
  // top.
  RECT thin{0, 0, 6, 6};
  EXPECT_EQ(HTBOTTOMRIGHT, FedFrameHitCode(&thin, 3, 3, 4, 4)) << "a window narrower than twice the tolerance";
}

}  // namespace
