// How the views treat an open line editor: its view closes only when the
// edit ends, a press on another view's frame ends it, and other views
// show the text as it is typed.
#include "views_fixture.h"

#include "model/marks.h"

namespace viewstest {
namespace {

constexpr UINT kEndEdit = 0x3002;

class LineEditTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    OpenSample();
    main_ = View(App(), 0, 0, 500, 680, "main");
    a = View(App(), 505, 0, 500, 330, "a");
    b = View(App(), 505, 335, 500, 330, "b");
    tarn::user::register_recording_class("Editor");
    // An editor in view a over the item's text; it ends when allowed to.
    editor = CreateWindow("Editor", "", WS_CHILD | WS_VISIBLE, 100, 0, 200, lh, a, 1, 0, nullptr);
    tarn::user::set_handler(editor, [this](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
      if (m != kEndEdit) {
        handled = false;
        return 0;
      }
      ++endRequests;
      if (!allowEnd) return 0;
      inPlaceEdit = 0;
      hwndEditView = 0;
      return 1;
    });
    inPlaceEdit = editor;
    hwndEditView = a;
  }
  void TearDown() override {
    inPlaceEdit = 0;
    hwndEditView = 0;
    ViewsTest::TearDown();
  }
  HWND main_ = 0, a = 0, b = 0, editor = 0;
  bool allowEnd = false;
  int endRequests = 0;
};

TEST_F(LineEditTest, TheEditorsViewClosesOnlyWhenTheEditEnds) {
  SendMessage(a, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(IsWindow(a)) << "the developer chose to correct the line";
  EXPECT_EQ(endRequests, 1);
  SendMessage(b, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindow(b)) << "another view closes without asking";
  EXPECT_EQ(endRequests, 1);
  allowEnd = true;
  SendMessage(a, WM_CLOSE, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindow(a));
}

TEST_F(LineEditTest, APressOnAFrameEndsTheEditUnlessItIsTheEditorsOwnCaption) {
  OedActivateView(a);
  tarn::user::pump_until_idle();
  SendMessage(a, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  EXPECT_EQ(endRequests, 0) << "the editor's view may be moved by its caption";
  SendMessage(a, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
  EXPECT_EQ(endRequests, 1) << "but not sized";
  OedActivateView(b);  // activating another view ends the edit too
  EXPECT_EQ(endRequests, 2);
  SendMessage(b, WM_NCLBUTTONDOWN, HTNOWHERE, 0);
  EXPECT_EQ(endRequests, 2);
}

TEST_F(LineEditTest, OtherViewsShowTheTextAsItIsTyped) {
  HITEM statement = Find("Set", "nVisits");
  OutlSetCurrentItem(statement, ItemGetType(statement));
  SetWindowText(editor, "Set nVisits = 0");
  for (HWND v : {main_, b}) {
    WndScrollItem(v, 0, nullptr, 1, 4, static_cast<int>(ItemLineNumberLong(statement)) - 2, lh);
  }
  SendMessage(a, WM_COMMAND, 1, MAKELONG(editor, 0x0400));
  InvalidateRect(main_, nullptr, FALSE);
  tarn::user::pump_until_idle();
  RECT client;
  GetClientRect(main_, &client);
  int row = static_cast<int>(ItemLineNumberLong(statement)) - GetScrollPos(main_, SB_VERT) - 1;
  int level = ItemLevel(statement);
  // A typed keyword is part of the editor's text.
  ExpectRow(main_, row, statement, "Set nVisits = 0 ", (2 * level + 3) * cw, false, 2 * level * cw, client.right);
  OutlSetCurrentItem(0, 0);
}

}  // namespace
}  // namespace viewstest
