// Moving, duplicating, sizing and rubber-band selecting with the mouse;
// every change reaches the object's item.
#include "designer/selection.h"
#include "tests/designer/design_fixture.h"

namespace {

using designtest::DesignTest;

// Sends mouse input to objects on a design form and checks that the windows and the values stored
// in their items change together. Placing an object with a tool leaves it selected, which the
// drags that follow rely on. Window rectangles are in pixels, so Units converts them before they
// are compared with the stored values. The tests go from moving one object to snapping, moving
// several, toggling with Shift, sizing by a handle and selecting with a band.
TEST_F(DesignTest, ASelectedObjectMovesByTheDragAndItsItemFollows) {
  HWND button = Click(6, POINT{20, 20});
  ASSERT_TRUE(button);
  RECT before = RectOf(button);
  DragObject(button, POINT{5, 5}, POINT{30, 12});
  RECT after = RectOf(button);
  EXPECT_EQ(before.left + 30, after.left);
  EXPECT_EQ(before.top + 12, after.top);
  EXPECT_EQ(before.right - before.left, after.right - after.left);
  EXPECT_EQ(Units(after.left, false), Stored(button, itype::WindowLeft));
  EXPECT_EQ(Units(after.top, true), Stored(button, itype::WindowTop));
  EXPECT_FALSE(FedHasFlag(button, FED_GEOMETRY_CHANGED)) << "reported to the host";
  EXPECT_EQ(button, FedGetHandleOwner(form));
  EXPECT_EQ(0xFF, VisibleHandles()) << "the handles come back at the end";
  RECT h = RectOf(FedGetHandleWindow(form, 0));
  EXPECT_EQ(after.left - 4, h.left) << "and stand at the new place";
}

TEST_F(DesignTest, AQuickPressAndReleaseIsAClickThatMovesNothing) {
  HWND button = Click(6, POINT{20, 20});
  RECT before = RectOf(button);
  LONG stored = Stored(button, itype::WindowLeft);
  // The offset is the same (30, 12) that moves the button in the test above. Only the last
  // argument differs, so it is the quick release that keeps the button in place.
  DragObject(button, POINT{5, 5}, POINT{30, 12}, 0, true);
  RECT after = RectOf(button);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.top, after.top);
  EXPECT_EQ(stored, Stored(button, itype::WindowLeft));
}

TEST_F(DesignTest, WithSnapOnAMoveIsAWholeNumberOfCells) {
  WndSetFormFlags(form, WND_FF_SNAP, TRUE);
  POINT cell = FedGridCell(form);
  HWND button = Click(6, POINT{cell.x * 2, cell.y * 2});
  RECT before = RectOf(button);
  // Neither distance is a whole number of cells: with a 10-pixel cell they would be 16 and 19.
  // Without snapping, the remainders below would not be 0.
  DragObject(button, POINT{3, 3}, POINT{cell.x + cell.x / 2 + 1, 2 * cell.y - 1});
  RECT after = RectOf(button);
  EXPECT_EQ(0, (after.left - before.left) % cell.x);
  EXPECT_EQ(0, (after.top - before.top) % cell.y);
  // A button that had not moved would also pass the two remainder checks, so this one proves that
  // it did.
  EXPECT_NE(before.left, after.left);
}

TEST_F(DesignTest, TheWholeSelectionMovesTogether) {
  std::vector<HWND> made = ThreeSelected();
  HWND a = made[0], b = made[1];
  RECT ra = RectOf(a), rb = RectOf(b);
  DragObject(b, POINT{4, 4}, POINT{25, 7});
  EXPECT_EQ(ra.left + 25, RectOf(a).left);
  EXPECT_EQ(rb.left + 25, RectOf(b).left);
  EXPECT_EQ(Units(RectOf(a).left, false), Stored(a, itype::WindowLeft));
  // The third object has no saved rectangle. It is compared with the first, which works because
  // ThreeSelected gives both the same left edge.
  EXPECT_EQ(RectOf(made[2]).left, RectOf(a).left);
  EXPECT_TRUE(FedIsSelected(a) && FedIsSelected(b)) << "pressing a selected object keeps the selection";
}

TEST_F(DesignTest, ShiftClickTogglesAnObjectOutOfTheSelection) {
  HWND button = Click(6, POINT{10, 10});
  ASSERT_TRUE(FedIsSelected(button));
  // With no movement and Shift held, the first press takes the freshly placed button out of the
  // selection and the second puts it back.
  DragObject(button, POINT{4, 4}, POINT{0, 0}, MK_SHIFT, true);
  EXPECT_FALSE(FedIsSelected(button));
  EXPECT_FALSE(Marked(button));
  DragObject(button, POINT{4, 4}, POINT{0, 0}, MK_SHIFT, true);
  EXPECT_TRUE(Marked(button));
}

TEST_F(DesignTest, TheBottomRightHandleSizesTheObject) {
  HWND list = Click(14, POINT{20, 20});
  ASSERT_EQ(list, FedGetHandleOwner(form));
  RECT before = RectOf(list);
  // Handle 4 is the bottom right one. The press goes to the handle's own window, but the moves and
  // the release go to the form, in the form's coordinates.
  HWND corner = FedGetHandleWindow(form, 4);
  ASSERT_TRUE(corner);
  SendMessage(corner, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  Later();
  SendMessage(form, WM_MOUSEMOVE, MK_LBUTTON, At(before.right + 40, before.bottom + 25));
  SendMessage(form, WM_LBUTTONUP, 0, At(before.right + 40, before.bottom + 25));
  RECT after = RectOf(list);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.top, after.top);
  EXPECT_EQ(before.right - before.left + 40, after.right - after.left);
  EXPECT_EQ(before.bottom - before.top + 25, after.bottom - after.top);
  EXPECT_EQ(Units(after.right - after.left, false), Stored(list, itype::WindowWidth));
  EXPECT_EQ(Units(after.bottom - after.top, true), Stored(list, itype::WindowHeight));
  RECT h = RectOf(FedGetHandleWindow(form, 4));
  EXPECT_EQ(after.right - 2, h.left);
}

TEST_F(DesignTest, TheSelectorsBandSelectsWhatItMeets) {
  // While this flag is on, the tool stays chosen after placing an object, so one FedSetCurrentTool
  // call serves both of the presses below.
  WndSetGlobalFlags(1, TRUE);
  HWND a = Click(6, POINT{10, 10});
  FedSetCurrentTool(6, 0, FALSE);
  SendMessage(form, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 70));
  SendMessage(form, WM_LBUTTONUP, 0, At(10, 70));
  SendMessage(form, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 130));
  SendMessage(form, WM_LBUTTONUP, 0, At(10, 130));
  std::vector<HWND> all = Objects();
  ASSERT_EQ(3u, all.size());
  RECT ra = RectOf(a);
  HWND c = 0;
  // The raw messages do not return the new windows, so the third button is found by its place: it
  // is the only one put at y = 130.
  for (HWND w : all)
    if (RectOf(w).top >= 130) c = w;
  ASSERT_TRUE(c);
  // A band from above the first down into the second, drawn upwards.
  FedSetCurrentTool(FED_TOOL_SELECTOR, 0, FALSE);
  // The band starts at y = 75, inside the second button placed at 70, and ends 3 pixels above the
  // first. The third, at 130, stays below it, which leaves two selected.
  DragOnForm(POINT{ra.right - 2, 75}, POINT{ra.left + 2, ra.top - 3});
  int selected = 0;
  for (HWND w : all) selected += FedIsSelected(w) ? 1 : 0;
  EXPECT_EQ(2, selected);
  EXPECT_TRUE(FedIsSelected(a));
  EXPECT_FALSE(FedIsSelected(c));
  // A band over nothing clears the selection.
  DragOnForm(POINT{300, 300}, POINT{320, 320});
  for (HWND w : all) EXPECT_FALSE(FedIsSelected(w));
}

}  // namespace
