// Rooting, closing and measuring real outline views.
#include "model/app_record.h"
#include "model/outline.h"
#include "model/selection.h"
#include "platform/user/mdi.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_record.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"
#include "tests/shell/edc/edit_fixture.h"
#include "tests/support/view_screen.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The edited application shown in MDI views of a frame on the headless
// screen, with the display resources of the default preferences.
class EdcViewsTest : public edctest::EditTest {
 protected:
  // Each step rests on the one before: the screen needs the directory, the frame needs the screen,
  // and the view needs the frame. The view opened first becomes hwndMainView, which the last
  // assertion confirms.
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_TRUE(RunAllocAppRecord());
    OutlSetApplicationOutline(index);
    dir_ = (std::filesystem::temp_directory_path() / "tarn-edc-views").string();
    std::filesystem::create_directories(dir_);
    testsupport::ResetViewScreen(dir_);
    ASSERT_NE(testsupport::OpenViewFrame(), 0);
    main = View(app, 0, 0, 500, 400, "main");
    ASSERT_EQ(hwndMainView, main);
  }
  // The windows go before the model they show. Passing an error_code keeps remove_all from
  // throwing, so a directory that can't be removed doesn't fail the test.
  void TearDown() override {
    testsupport::FreeViewScreen();
    EditTest::TearDown();
    RunFreeAppRecord();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  HWND View(HITEM root, int x, int y, int cx, int cy, const char* title) {
    return testsupport::OpenView(root, x, y, cx, cy, title);
  }
  HWND main = 0;
  std::string dir_;
};

TEST_F(EdcViewsTest, DestroyAllClosesTheActiveViewLastAndForgetsTheMainView) {
  HWND a = View(app, 20, 20, 300, 200, "a");
  HWND b = View(app, 40, 40, 300, 200, "b");
  // Views a and b were opened later, so main is activated explicitly to make the active view one
  // of those to be destroyed.
  OedActivateView(main);
  tarn::user::pump_until_idle();
  ASSERT_EQ(hwndActiveView, main);

  OedMdiDestroyAllChildren(b, kViewMaskAny);  // b is spared
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(main));
  EXPECT_TRUE(IsWindow(b));
  // The main view is forgotten, not handed on to b, although b is still open.
  EXPECT_EQ(hwndMainView, 0);

  // With 0 as the first argument no view is spared, so the count drops to zero.
  OedMdiDestroyAllChildren(0, kViewMaskAny);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(OedCountViews(kViewMaskAny), 0);
}

TEST_F(EdcViewsTest, SetViewRootRecordsTheRootAndItsFlags) {
  HITEM functions = edctest::Section(form, itype::WindowFunctions);
  ASSERT_NE(functions, 0u);
  Insert(functions, itype::IntFunName, "Greet");
  HWND v = View(app, 20, 20, 300, 200, "v");
  // Activating main leaves v inactive, the state in which the item passed as third argument is
  // remembered.
  OedActivateView(main);
  tarn::user::pump_until_idle();

  OedSetViewRoot(v, form, form);
  EXPECT_EQ(OedViewRoot(v), form);
  EXPECT_EQ(OedViewGetWord(v, vrec::wRootType), itype::FormWindow);
  EXPECT_EQ(OedViewGetWord(v, vrec::wViewFlags) & 7, 0);
  EXPECT_EQ(OedViewRemembered(v), form) << "an inactive view remembers what to select";

  // A view of a window's function: the functions bit; a section kind gives
  // the section title.
  HITEM function = ItemFirstChild(functions);
  ASSERT_NE(function, 0u);
  {
    // This replaces the whole flags word, and it comes before the root is set because the title
    // depends on the kind stored there.
    OedViewSetWord(v, vrec::wViewFlags, static_cast<WORD>(kViewVariables << vrec::kKindShift));
    OedSetViewRoot(v, function, 0);
    EXPECT_EQ(OedViewGetWord(v, vrec::wViewFlags) & vrec::fWindowFunctions, vrec::fWindowFunctions);
    char title[300], expect[300];
    GetWindowText(v, title, sizeof(title));
    // The expected title comes from OedViewTitle itself, so the test ties the window text to that
    // routine and not to fixed wording.
    OedViewTitle(function, 4, expect, sizeof(expect));
    EXPECT_STREQ(title, expect);
  }
}

TEST_F(EdcViewsTest, SavedRectangleIsInClientCoordinates) {
  HWND v = View(app, 30, 40, 300, 200, "v");
  ShowWindow(v, SW_SHOWNORMAL);
  // MoveWindow takes a size but the record keeps edges: 33 + 250 gives right 283, and 44 + 150
  // gives bottom 194.
  MoveWindow(v, 33, 44, 250, 150, TRUE);
  EdcSaveChildRect(v);
  // The rectangle is four consecutive words: left, top, right and bottom at byte offsets 0, 2, 4
  // and 6. The cast restores the sign that an unsigned WORD loses.
  EXPECT_EQ(static_cast<SHORT>(OedViewGetWord(v, vrec::rcNormal + 0)), 33);
  EXPECT_EQ(static_cast<SHORT>(OedViewGetWord(v, vrec::rcNormal + 2)), 44);
  EXPECT_EQ(static_cast<SHORT>(OedViewGetWord(v, vrec::rcNormal + 4)), 283);
  EXPECT_EQ(static_cast<SHORT>(OedViewGetWord(v, vrec::rcNormal + 6)), 194);
  RECT r{};
  OedGetChildRect(v, FALSE, &r);
  EXPECT_EQ(r.left, 33);
  EXPECT_EQ(r.bottom, 194);
}

}  // namespace
