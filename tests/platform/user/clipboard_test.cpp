// The clipboard: data handles, formats, delayed rendering, owners, viewers.
#include "platform/user/clipboard.h"

#include "platform/kernel/global_memory.h"
#include "user_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace tarn::user;

namespace {

// Makes a movable block with room for the terminating zero and unlocks it before returning. Once
// SetClipboardData accepts the handle, the block belongs to the clipboard and the test must not
// free it.
HGLOBAL text_block(const char* s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(strlen(s) + 1));
  strcpy(static_cast<char*>(GlobalLock(h)), s);
  GlobalUnlock(h);
  return h;
}

// Copies the text out and leaves the block alone, since a handle from GetClipboardData still
// belongs to the clipboard. A handle that cannot be locked reads as "".
std::string text_in(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

int count(HWND h, UINT msg) {
  auto v = recorded_messages(h);
  return static_cast<int>(std::count(v.begin(), v.end(), msg));
}

class ClipboardTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    reset_clipboard();
  }
  // The clipboard goes first, while the windows it may refer to as owner or viewer have not yet
  // been torn down by the base fixture.
  void TearDown() override {
    reset_clipboard();
    UserTest::TearDown();
  }
};

}  // namespace

TEST_F(ClipboardTest, SetGetEnumerateAndEmpty) {
  HWND a = top(), b = top(50, 50);
  EXPECT_EQ(SetClipboardData(CF_TEXT, text_block("x")), 0);  // not open
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(OpenClipboard(b));  // one at a time
  EXPECT_EQ(GetOpenClipboardWindow(), a);
  ASSERT_TRUE(EmptyClipboard());
  // Opening alone does not make an owner. EmptyClipboard gives ownership to the window that opened
  // the clipboard.
  EXPECT_EQ(GetClipboardOwner(), a);
  HGLOBAL t1 = text_block("first");
  HGLOBAL t2 = text_block("second");
  UINT mine = RegisterClipboardFormat("Tarnwick Outline");
  EXPECT_EQ(SetClipboardData(CF_TEXT, t1), t1);
  EXPECT_TRUE(SetClipboardData(mine, text_block("outline")));
  EXPECT_EQ(SetClipboardData(CF_TEXT, t2), t2);  // replaces, and frees the old block
  EXPECT_EQ(GlobalFlags(t1), static_cast<UINT>(GMEM_INVALID_HANDLE));
  EXPECT_EQ(text_in(GetClipboardData(CF_TEXT)), "second");
  EXPECT_EQ(GetClipboardData(CF_DIB), 0);
  // In the order they were first set.
  EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
  // The text was set again after the private format but still comes first: replacing data keeps
  // the format's place, and the count stays at two after three calls.
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), mine);
  EXPECT_EQ(EnumClipboardFormats(mine), 0u);
  EXPECT_EQ(CountClipboardFormats(), 2);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // closed
  EXPECT_TRUE(IsClipboardFormatAvailable(mine));
  UINT prio[] = {CF_DIB, mine, CF_TEXT};
  // The caller's list decides, not the order on the clipboard: CF_DIB is absent, so the second
  // entry wins. With the list cut to CF_DIB alone the answer is -1, which means there is data but
  // none of it is wanted.
  EXPECT_EQ(GetPriorityClipboardFormat(prio, 3), static_cast<int>(mine));
  EXPECT_EQ(GetPriorityClipboardFormat(prio, 1), -1);

  // Another window empties it: the owner hears, the data goes.
  clear_recorded();
  ASSERT_TRUE(OpenClipboard(b));
  EmptyClipboard();
  // The message goes to the old owner, a, although b is the one emptying; only after that is b the
  // owner.
  EXPECT_EQ(count(a, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(GlobalFlags(t2), static_cast<UINT>(GMEM_INVALID_HANDLE));
  EXPECT_EQ(GetClipboardOwner(), b);
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
}

TEST_F(ClipboardTest, DelayedRenderingAsksTheOwnerOnce) {
  HWND owner = top(), reader = top(60, 60);
  int renders = 0;
  set_handler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
    // Only the render request is taken. Any other message is marked as not handled.
    handled = m == WM_RENDERFORMAT;
    if (handled) {
      ++renders;
      EXPECT_EQ(wp, static_cast<WPARAM>(CF_TEXT));
      // The reader has the clipboard open at this moment, so the owner supplies its data without
      // OpenClipboard, which would fail.
      EXPECT_TRUE(SetClipboardData(CF_TEXT, text_block("rendered")));  // without opening
    }
    return 0;
  });
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // A zero handle promises the format for later. The result must be non-zero, or callers would
  // take the offer for a failure.
  EXPECT_NE(SetClipboardData(CF_TEXT, 0), 0);  // an offer succeeds
  EXPECT_NE(SetClipboardData(CF_OWNERDISPLAY, 0), 0);
  CloseClipboard();
  EXPECT_EQ(renders, 0);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  ASSERT_TRUE(OpenClipboard(reader));
  EXPECT_EQ(text_in(GetClipboardData(CF_TEXT)), "rendered");
  EXPECT_EQ(text_in(GetClipboardData(CF_TEXT)), "rendered");
  // The first read stores the rendered block and the second finds it there, so the owner is asked
  // once for two reads.
  EXPECT_EQ(renders, 1);
  CloseClipboard();
}

TEST_F(ClipboardTest, OwnerThatGoesRendersEverything) {
  HWND owner = top(), reader = top(60, 60);
  UINT mine = RegisterClipboardFormat("Private");
  set_handler(owner, [&](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = m == WM_RENDERALLFORMATS;
    if (handled) {
      // As the outline frame does: only the text survives.
      OpenClipboard(owner);
      EmptyClipboard();
      SetClipboardData(CF_TEXT, text_block("all"));
      CloseClipboard();
    }
    return 0;
  });
  OpenClipboard(owner);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, 0);
  SetClipboardData(mine, 0);
  CloseClipboard();
  clear_recorded();
  // This runs before DestroyWindow because the owner has to be alive to answer the render request.
  // The count of one below also shows that destroying the window does not ask again.
  clipboard_forget_window(owner);
  DestroyWindow(owner);
  EXPECT_EQ(count(owner, WM_RENDERALLFORMATS), 1);
  EXPECT_EQ(GetClipboardOwner(), 0);
  ASSERT_TRUE(OpenClipboard(reader));
  EXPECT_EQ(text_in(GetClipboardData(CF_TEXT)), "all");
  EXPECT_FALSE(IsClipboardFormatAvailable(mine));
  CloseClipboard();

  // An owner that renders nothing leaves no offers behind.
  HWND lazy = top();
  OpenClipboard(lazy);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, 0);
  CloseClipboard();
  clipboard_forget_window(lazy);
  // An offer whose owner is gone could never be rendered, so it is removed and no longer counted.
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ClipboardTest, RegisteredFormatNames) {
  UINT f = RegisterClipboardFormat("Tarnwick Outline");
  // Registered formats start at 0xC000, the range of string atoms, which keeps them apart from the
  // predefined ones.
  EXPECT_GE(f, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("tarnwick outline"), f);  // atoms ignore case
  EXPECT_NE(RegisterClipboardFormat("Other"), f);
  char buf[64];
  // The result is the length without the terminating zero: 8 + 1 + 7 = 16. The spelling of the
  // first registration is kept, not the later lower-case one.
  EXPECT_EQ(GetClipboardFormatName(f, buf, sizeof buf), 16);
  EXPECT_STREQ(buf, "Tarnwick Outline");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, buf, sizeof buf), 0);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST_F(ClipboardTest, ViewerChain) {
  HWND a = top(), b = top(40, 40), writer = top(80, 80);
  clear_recorded();
  EXPECT_EQ(SetClipboardViewer(a), 0);
  // Each call returns the previous first viewer, which the new one must remember in order to pass
  // messages on.
  EXPECT_EQ(SetClipboardViewer(b), a);
  EXPECT_EQ(GetClipboardViewer(), b);
  // One message each: a viewer is told when it joins, and a hears nothing more when b is put in
  // front of it.
  EXPECT_EQ(count(a, WM_DRAWCLIPBOARD), 1);
  EXPECT_EQ(count(b, WM_DRAWCLIPBOARD), 1);

  clear_recorded();
  OpenClipboard(writer);
  CloseClipboard();  // nothing changed: no news
  EXPECT_EQ(count(b, WM_DRAWCLIPBOARD), 0);
  OpenClipboard(writer);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text_block("news"));
  CloseClipboard();
  EXPECT_EQ(count(b, WM_DRAWCLIPBOARD), 1);  // the first viewer passes it on itself
  EXPECT_EQ(count(a, WM_DRAWCLIPBOARD), 0);

  clear_recorded();
  ChangeClipboardChain(b, a);
  ASSERT_EQ(count(b, WM_CHANGECBCHAIN), 1);
  for (const auto& r : recorded())
    if (r.msg == WM_CHANGECBCHAIN) {
      // The removed window travels in wParam and its successor in the low word of lParam. The
      // message goes to the first viewer, which here is the very window being removed.
      EXPECT_EQ(r.wp, b);
      EXPECT_EQ(LOWORD(static_cast<DWORD>(r.lp)), a);
    }
  EXPECT_EQ(GetClipboardViewer(), a);
}

TEST_F(ClipboardTest, PlainTextHelpers) {
  HWND a = top();
  std::string t = "unchanged";
  EXPECT_FALSE(clipboard_text(t));
  // On failure the output string is left as it was, so a caller may preset a default.
  EXPECT_EQ(t, "unchanged");
  // The helper opens, fills and closes the clipboard itself with a as the owner, so it must not be
  // called while the clipboard is open.
  ASSERT_TRUE(set_clipboard_text(a, "line one\r\nline two"));
  EXPECT_EQ(GetClipboardOwner(), a);
  ASSERT_TRUE(clipboard_text(t));
  EXPECT_EQ(t, "line one\r\nline two");
  // While another window holds the clipboard open, neither works.
  HWND b = top(30, 30);
  ASSERT_TRUE(OpenClipboard(b));
  EXPECT_FALSE(set_clipboard_text(a, "x"));
  EXPECT_FALSE(clipboard_text(t));
  CloseClipboard();
  ASSERT_TRUE(clipboard_text(t));
  // The refused write did not empty the clipboard first: the earlier text is still there.
  EXPECT_EQ(t, "line one\r\nline two");
}
