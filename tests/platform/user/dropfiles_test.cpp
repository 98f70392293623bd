// Dropped files: who receives them, the drop handle's names and point.
#include "platform/user/shell_drop.h"

#include "platform/kernel/global_memory.h"
#include "user_fixture.h"

using namespace tarn::user;

namespace {

// Takes the handle from the latest recorded drop on that window, or 0 if there was none.
HANDLE last_drop(HWND h) {
  HANDLE d = 0;
  for (const auto& r : recorded())
    if (r.hwnd == h && r.msg == WM_DROPFILES) d = r.wp;
  return d;
}

}  // namespace

TEST_F(UserTest, DroppedFilesGoToTheAcceptingWindow) {
  HWND frame = top(10, 10, 300, 200);
  HWND inner = child(frame, 1, 10, 10, 100, 80);
  RECT wr;
  GetWindowRect(inner, &wr);
  // A screen point inside the child, which does not accept files itself.
  POINT on_child{wr.left + 5, wr.top + 7};
  EXPECT_FALSE(deliver_dropped_files({"/tmp/a.txt"}, on_child));  // nobody accepts yet

  DragAcceptFiles(frame, TRUE);
  EXPECT_TRUE(GetWindowLong(frame, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  clear_recorded();
  ASSERT_TRUE(deliver_dropped_files({"/tmp/a.txt", "/home/u/My File.bmp"}, on_child));
  pump_until_idle();
  HANDLE d = last_drop(frame);  // the child passes it up to its accepting parent
  ASSERT_NE(d, 0);
  EXPECT_EQ(DragQueryFile(d, 0xFFFF, nullptr, 0), 2u);
  // Without a buffer the answer is the length needed, not counting the final zero; the second path
  // has 19 characters.
  EXPECT_EQ(DragQueryFile(d, 1, nullptr, 0), 19u);
  char buf[260];
  EXPECT_EQ(DragQueryFile(d, 1, buf, sizeof buf), 19u);
  EXPECT_STREQ(buf, "/home/u/My File.bmp");
  char small[5];
  // Five bytes hold four characters and the zero, so "/tmp/a.txt" is cut to "/tmp".
  EXPECT_EQ(DragQueryFile(d, 0, small, sizeof small), 4u);
  EXPECT_STREQ(small, "/tmp");
  EXPECT_EQ(DragQueryFile(d, 2, buf, sizeof buf), 0u);
  POINT pt;
  EXPECT_TRUE(DragQueryPoint(d, &pt));
  // The point is relative to the client area of the window that received the drop, here the frame
  // and not the child under the mouse.
  POINT want = on_child;
  ScreenToClient(frame, &want);
  EXPECT_EQ(pt.x, want.x);
  EXPECT_EQ(pt.y, want.y);
  DragFinish(d);
  EXPECT_EQ(GlobalFlags(d), static_cast<UINT>(GMEM_INVALID_HANDLE));

  // On the frame's caption: outside the client area.
  GetWindowRect(frame, &wr);
  // Without this, last_drop could return the first handle, which DragFinish has already freed.
  clear_recorded();
  ASSERT_TRUE(deliver_dropped_files({"/x"}, POINT{wr.left + 60, wr.top + 8}));
  pump_until_idle();
  d = last_drop(frame);
  EXPECT_FALSE(DragQueryPoint(d, &pt));
  DragFinish(d);

  DragAcceptFiles(frame, FALSE);
  EXPECT_FALSE(deliver_dropped_files({"/x"}, on_child));
  // The list is empty here, and the frame no longer accepts files either.
  EXPECT_FALSE(deliver_dropped_files({}, on_child));
}

TEST_F(UserTest, MalformedDropHandlesAnswerNothing) {
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 12);
  auto* p = static_cast<BYTE*>(GlobalLock(bad));
  p[0] = 200;  // names' offset past the end
  p[11] = 'x';  // no final zero
  GlobalUnlock(bad);
  char buf[16] = "unchanged";
  EXPECT_EQ(DragQueryFile(bad, 0xFFFF, nullptr, 0), 0u);
  EXPECT_EQ(DragQueryFile(bad, 0, buf, sizeof buf), 0u);
  // A failed query must leave the caller's buffer as it was, unlike a short buffer, which is
  // filled as far as it goes.
  EXPECT_STREQ(buf, "unchanged");
  EXPECT_EQ(DragQueryFile(0, 0xFFFF, nullptr, 0), 0u);
  GlobalFree(bad);
}
