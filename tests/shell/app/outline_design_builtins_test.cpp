// The outline built-ins that reach design windows, the designer and the
// outline selection, in the started environment.
#include "builtins/outline_builtins.h"
#include "builtins/tev.h"

#include "model/item_find.h"
#include "model/outline.h"
#include "platform/kernel/module.h"
#include "platform/user/test_support.h"
#include "tests/shell/app/app_fixture.h"
#include "windows/containers.h"
#include "windows/prop_block.h"
#include "windows/routing.h"

namespace {

// The stub window made in SetUp answers these two messages itself, so a test can tell whether
// LibSendToItemWindow passes an answer on.
constexpr UINT kNewObject = 0x2023, kMarked = 0x2028;

// Each test starts with the sample application open, its outline index and top item looked up, and
// a hidden window ready to be notified. A failed ASSERT in SetUp skips the test body, so the tests
// use these fields unchecked.
class OutlineDesignBuiltinsTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    outline = OutlApplicationIndex();
    app = ItemFindByTypePath(0, 29);
    ASSERT_TRUE(app);
    tarn::user::register_recording_class("Notify");
    notify = CreateWindow("Notify", "", WS_POPUP, 0, 0, 10, 10, 0, 0, tarn::ProgramInstance(), nullptr);
    // 99 is neither 0 nor TRUE, so an answer that is replaced on the way back can be told from one
    // that is passed through.
    tarn::user::set_handler(notify, [](HWND, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
      handled = msg == kNewObject || msg == kMarked;
      return msg == kNewObject ? 7 : 99;
    });
  }
  void TearDown() override {
    // TearDown also runs after an ASSERT has ended a test early, so the flag goes back to FALSE on
    // that path too.
    WndSetGlobalFlags(1, FALSE);
    AppTest::TearDown();
  }
  WORD outline = 0;
  HITEM app = 0;
  HWND notify = 0;
};

TEST_F(OutlineDesignBuiltinsTest, ADesignWindowMadeForAToolNotifiesItsWindow) {
  LONG form = TevOutlineInsertItem(outline, static_cast<LONG>(app), 0, 1);
  ASSERT_NE(form, 0);
  // Inserting the item makes no window by itself, and the create call below needs an item without
  // one.
  ASSERT_EQ(TevOutlineWindowOfItem(outline, form), 0);
  // The last argument is the window to notify. It is kept in property word 38 of the inner window,
  // where the check below finds it.
  HWND window = TevOutlineCreateDesignWindow(outline, form, 0, notify);
  ASSERT_TRUE(window);
  EXPECT_EQ(TevOutlineWindowOfItem(outline, form), window);
  EXPECT_EQ(TevOutlineItemOfWindow(window), form);
  EXPECT_EQ(TevOutlineOutlineOfWindow(window), outline);
  EXPECT_EQ(WndGetPropWordAt(WndInnerWindow(window), 38), notify);
  // An item that has its window gets none.
  EXPECT_EQ(TevOutlineCreateDesignWindow(outline, form, 0, notify), 0);
  // A variable is no window item.
  EXPECT_EQ(TevOutlineCreateDesignWindow(outline, TevOutlineFirstChild(outline, form), 0, notify), 0);

  // The answer of 0x2023 comes back; other notifications answer TRUE.
  HITEM item = static_cast<HITEM>(form);
  EXPECT_EQ(LibSendToItemWindow(0, kNewObject, window, item, item), 7);
  EXPECT_EQ(LibSendToItemWindow(0, kMarked, window, item, item), TRUE);
  DestroyWindow(notify);
  // This is the message that brought back 7 above. With the notified window destroyed, the call
  // falls back to TRUE.
  EXPECT_EQ(LibSendToItemWindow(0, kNewObject, window, item, item), TRUE);

  // Applying a change to the live window answers FALSE all the same.
  EXPECT_FALSE(TevOutlineItemChangeUpdate(outline, form, 0));
  // Deleting the item also destroys its design window.
  EXPECT_TRUE(TevOutlineDeleteItem(outline, form));
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(OutlineDesignBuiltinsTest, DrawToolsAndTheirLock) {
  // A tool need not read back as the number that set it: 274 gives 2, while 6 gives 6.
  EXPECT_TRUE(TevOutlineSetDrawTool(0, 274));
  EXPECT_EQ(TevOutlineGetDrawTool(0), 2);
  EXPECT_TRUE(TevOutlineSetDrawTool(0, 6));
  EXPECT_EQ(TevOutlineGetDrawTool(0), 6);
  EXPECT_FALSE(TevOutlineIsDrawToolLocked(0));
  EXPECT_TRUE(TevOutlineLockDrawTool(0, TRUE));
  EXPECT_TRUE(TevOutlineIsDrawToolLocked(0));
  EXPECT_TRUE(TevOutlineLockDrawTool(0, FALSE));
  EXPECT_FALSE(TevOutlineIsDrawToolLocked(0));
}

TEST_F(OutlineDesignBuiltinsTest, SelectionThroughTheOutlineMarks) {
  LONG first = TevOutlineFirstChild(outline, static_cast<LONG>(app));
  LONG second = TevOutlineNextSibling(outline, first);
  ASSERT_TRUE(first && second);
  // The same call with the real outline succeeds on the next line, so it is the outline index 0
  // that is refused.
  EXPECT_FALSE(TevOutlineChangeSelect(0, first, TRUE, TRUE, FALSE));
  EXPECT_TRUE(TevOutlineChangeSelect(outline, first, TRUE, TRUE, FALSE));
  EXPECT_TRUE(TevOutlineIsItemMarked(outline, first));
  EXPECT_EQ(TevOutlineFirstMarked(outline, 0), first);
  // With these flags a selection replaces the one before it: the first item loses its mark, and
  // the second is then the only marked item, with 0 after it.
  EXPECT_TRUE(TevOutlineChangeSelect(outline, second, TRUE, TRUE, FALSE));
  EXPECT_FALSE(TevOutlineIsItemMarked(outline, first));
  EXPECT_EQ(TevOutlineFirstMarked(outline, 0), second);
  EXPECT_EQ(TevOutlineNextMarked(outline, second), 0);
  EXPECT_FALSE(TevOutlineCanMoveToFront(0));
}

}  // namespace
