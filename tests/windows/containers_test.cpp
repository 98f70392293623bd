/*
 * Exercises window-library calls on forms and controls made by the shared fixture: radio and check
 * marks, lists of child windows, design tool state and grid, and design cursors. Each test builds
 * its own form, changes it through the library and reads the result back through messages, window
 * properties or getters. The tool and global flags are set without a window handle, so the test
 * that changes them sets them back itself.
 */
#include <gtest/gtest.h>

#include "platform/user/controls.h"
#include "tests/windows/library_fixture.h"
#include "windows/containers.h"
#include "windows/cursors.h"
#include "windows/window_lists.h"

namespace {

using Containers = WindowLibraryTest;

TEST_F(Containers, RadioGroupsCheckOneButtonBetweenGroupMarks) {
  HWND form = Form();
  const DWORD child = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;
  HWND a = Control(form, "Tarn:Radio", 7, child | WS_GROUP, 1);
  HWND b = Control(form, "Tarn:Radio", 7, child, 2);
  HWND c = Control(form, "Tarn:Radio", 7, child, 3);
  HWND d = Control(form, "Tarn:Radio", 7, child | WS_GROUP, 4);
  HWND check = Control(form, "Tarn:Check", 8, WS_CHILD | BS_CHECKBOX | WS_GROUP, 5);
  // Checked by plain message before the library is called, so its mark further down shows that
  // checking b and c stopped at d's WS_GROUP.
  SendMessage(d, BM_SETCHECK, 1, 0);
  EXPECT_TRUE(WndSetRadioCheck(b, 1));
  EXPECT_EQ(0, SendMessage(a, BM_GETCHECK, 0, 0));
  EXPECT_EQ(1, SendMessage(b, BM_GETCHECK, 0, 0));
  EXPECT_TRUE(WndSetRadioCheck(c, 1));
  EXPECT_EQ(0, SendMessage(b, BM_GETCHECK, 0, 0));
  EXPECT_EQ(1, SendMessage(d, BM_GETCHECK, 0, 0));  // another group
  EXPECT_FALSE(WndSetRadioCheck(c, 1));             // already on
  EXPECT_FALSE(WndSetRadioCheck(a, 0));             // check 0 changes nothing
  EXPECT_FALSE(WndNeedsClickEvent(c));
  EXPECT_TRUE(WndNeedsClickEvent(a));
  // -1 toggles a check box: 0 becomes 1 here, and the same call below turns 1 back to 0. Both
  // calls report a change.
  EXPECT_TRUE(WndSetRadioCheck(check, -1));
  EXPECT_EQ(1, SendMessage(check, BM_GETCHECK, 0, 0));
  EXPECT_TRUE(WndSetRadioCheck(check, -1));
  EXPECT_EQ(0, SendMessage(check, BM_GETCHECK, 0, 0));
  EXPECT_FALSE(WndSetRadioCheck(check, 0));
}

TEST_F(Containers, ListsSnapshotChildrenAndTheFirstTabStop) {
  HWND form = Form();
  HWND hidden = Control(form, "Tarn:Text", 4, WS_CHILD | WS_TABSTOP, 1);
  HWND shown = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 2);
  Control(form, "Tarn:Push", 6, WS_CHILD | WS_VISIBLE, 3);
  (void)hidden;
  EXPECT_EQ(shown, WndFindFirstTabStop(form));
  WndList* list = WndListCreate();
  // With the hidden text, the shown text and the push button, these 25 make the 28 children
  // expected below.
  for (int i = 0; i < 25; ++i) Control(form, "Tarn:BkText", 12, WS_CHILD, 10 + i);
  EXPECT_EQ(28, WndListFill(list, GetWindow(form, GW_CHILD)));
  HWND first = WndListGet(list, 0);
  // Position 0 gives the first window and position 2 the next one on each call. The count starts
  // at 1 for the window already taken, and 27 more follow before the zero that ends the walk.
  int n = 1;
  while (WndListGet(list, 2)) ++n;
  EXPECT_EQ(28, n);
  EXPECT_EQ(GetWindow(form, GW_CHILD), first);
  WndListClear(list);
  EXPECT_EQ(0, WndListGet(list, 0));
  WndListFree(list);
}

TEST_F(Containers, DesignStateAndGrid) {
  WndSetDesignTool(4, 0, FALSE, 0);
  WndSetGlobalFlags(1, TRUE);
  EXPECT_TRUE(WndTestGlobalFlags(1));
  EXPECT_FALSE(WndTestGlobalFlags(4));
  WndSetGlobalFlags(1, FALSE);
  EXPECT_EQ(23, WndGetDesignToolType());
  WndSetDesignTool(4, 0, TRUE, 7);
  EXPECT_EQ(13, WndGetEffectiveDesignTool());
  EXPECT_EQ(7u, WndGetDesignTool());
  // The tool is not tied to a form, so type 4 and tool 7 would otherwise outlast this form.
  WndSetDesignTool(23, 0, FALSE, 0);
  HWND form = Form(0);
  // A grid step of 0 is raised to 1, while 12 is kept as given.
  WndSetGridSize(form, 0, 12);
  POINT grid;
  WndGetGridSize(form, &grid);
  EXPECT_EQ(1, grid.x);
  EXPECT_EQ(12, grid.y);
}

TEST_F(Containers, DesignCursorsBelongToTheirWindow) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  EXPECT_TRUE(FrmSetDesignCursor(field, 0, WND_CURSOR_WINDOW, FALSE, FALSE));
  EXPECT_EQ(0, GetProp(field, "FedCursorFlags"));
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  // TRUE as the fourth argument puts 32 in the window's flags property; the same call with FALSE
  // takes it off again.
  EXPECT_TRUE(FrmSetDesignCursor(field, arrow, WND_CURSOR_DRAGDROP, TRUE, FALSE));
  EXPECT_EQ(32, GetProp(field, "FedCursorFlags"));
  EXPECT_TRUE(FrmSetDesignCursor(field, arrow, WND_CURSOR_DRAGDROP, FALSE, FALSE));
  EXPECT_EQ(0, GetProp(field, "FedCursorFlags"));
  EXPECT_FALSE(FrmSetDesignCursor(field, arrow, 4, FALSE, FALSE));
  DestroyWindow(field);
}

}  // namespace
