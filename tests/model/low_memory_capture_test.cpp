/*
 * Checks that the low-memory dialog releases the mouse capture while it runs and afterwards gives
 * capture and focus back to the window that had the capture.
 */
#include <gtest/gtest.h>

#include "model/low_memory.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"

namespace {

HWND captured = 0;
HWND duringDialog = 0;

TEST(LowMemoryDialog, TheMouseCaptureIsGivenBackAfterwards) {
  tarn::user::reset_for_tests();
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "LowMemoryTestWindow";
  RegisterClass(&wc);
  captured = CreateWindow("LowMemoryTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, 0);
  ASSERT_NE(0, captured);
  SetCapture(captured);
  // The runner stands in for the dialog and records the capture in a global, because a lambda
  // without captures cannot reach locals.
  MemSetLowMemoryDialogRunner([] {
    duringDialog = GetCapture();
    return 1;
  });
  EXPECT_EQ(1, MemLowMemoryDialog());
  MemSetLowMemoryDialogRunner(nullptr);
  EXPECT_EQ(0, duringDialog);
  EXPECT_EQ(captured, GetCapture());
  EXPECT_EQ(captured, GetFocus());
  tarn::user::reset_for_tests();
}

}  // namespace
