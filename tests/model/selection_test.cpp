#include "model/selection.h"

#include <gtest/gtest.h>

#include <map>

#include "designer/designer.h"
#include "model/app_record.h"
#include "model/run_state.h"
#include "model/marks.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

using modeltest::AppendChild;

// Items missing here have no design window; the lookup service answers 0 for them.
std::map<HITEM, HWND> designWindows;
bool refuseLineEdit = false;
int toggles = 0;

class SelectionTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    index = OutlCreate(0, TRUE, FALSE);
    app = AppendChild(modeltest::Root(), itype::Application);
    a = AppendChild(app, itype::FormWindow);
    b = AppendChild(app, itype::FormWindow);
    c = AppendChild(app, itype::DialogBox);
    designWindows = {{a, 0x101}, {b, 0x102}};
    refuseLineEdit = false;
    toggles = 0;
    fedSelectedWindow = 0;
    // Static because it is handed over by address and must outlive SetUp.
    static const OutlSelectionServices services = {
        [] { return refuseLineEdit ? FALSE : TRUE; },
        [](WORD, HITEM item) -> HWND { return designWindows.count(item) ? designWindows[item] : 0; },
        [](WORD outline, HITEM item, int) -> BOOL {
          // Counts the call and then really toggles the mark, in the outline named, so tests can
          // check both.
          ++toggles;
          return OutlCall(outline, ItemToggleMarkTree, item);
        },
        nullptr};
    OutlSetSelectionServices(&services);
  }
  void TearDown() override {
    // The services and the selected window are global and would otherwise carry over into later
    // tests.
    OutlSetSelectionServices(nullptr);
    fedSelectedWindow = 0;
    ModelTest::TearDown();
  }
  WORD index;
  HITEM app, a, b, c;
};

// The first flag asks for the mark itself; the third drops earlier marks when TRUE and adds to
// them when FALSE.
TEST_F(SelectionTest, SelectingMovesTheDesignerSelection) {
  ASSERT_TRUE(OutlSelectItemIn(index, a, TRUE, TRUE, TRUE, 0));
  EXPECT_TRUE(ItemIsMarked(a));
  EXPECT_EQ(0x101, fedSelectedWindow);
  // Selecting b alone unmarks a first.
  ASSERT_TRUE(OutlSelectItem(b, TRUE, TRUE, TRUE, 0));
  EXPECT_FALSE(ItemIsMarked(a));
  EXPECT_TRUE(ItemIsMarked(b));
  EXPECT_EQ(0x102, fedSelectedWindow);
  // Adding c keeps b; c has no design window.
  ASSERT_TRUE(OutlSelectItem(c, TRUE, TRUE, FALSE, 0));
  EXPECT_TRUE(ItemIsMarked(b) && ItemIsMarked(c));
  EXPECT_EQ(0, fedSelectedWindow);
  // Clearing unmarks everything and leaves no mark parent.
  ASSERT_TRUE(OutlClearSelectionIn(index));
  EXPECT_FALSE(ItemIsMarked(b) || ItemIsMarked(c));
  EXPECT_EQ(0u, OutlMarkParent());
}

TEST_F(SelectionTest, TakingTheDesignWindowWithoutSelecting) {
  // Starts on b's window so that the move to a's window shows.
  fedSelectedWindow = 0x102;
  ASSERT_TRUE(OutlSelectItem(a, FALSE, TRUE, TRUE, 0));
  EXPECT_FALSE(ItemIsMarked(a));
  EXPECT_EQ(0x101, fedSelectedWindow);
  EXPECT_EQ(0, toggles);
}

TEST_F(SelectionTest, RefusalsChangeNothing) {
  refuseLineEdit = true;
  EXPECT_FALSE(OutlSelectItem(a, TRUE, TRUE, TRUE, 0));
  EXPECT_FALSE(ItemIsMarked(a));
  // The line editor is asked before any mark is touched, so a refusal leaves nothing to undo.
  EXPECT_EQ(0, toggles);
  refuseLineEdit = false;
  // A mark under another parent is refused by the toggle.
  HITEM inner = AppendChild(a, itype::Description);
  ASSERT_TRUE(OutlSelectItem(b, TRUE, TRUE, FALSE, 0));
  // Marked items share one parent. b lies below the application and inner below a, so the mark on
  // b stays and inner is refused.
  EXPECT_FALSE(OutlSetItemMarkedCur(inner, 0, TRUE));
  EXPECT_TRUE(ItemIsMarked(b));
  EXPECT_EQ(0x102, fedSelectedWindow);
}

// Both conditions are set up: this outline is the application's, and it is running. The item is
// still marked, but the designer's window stays 0.
TEST_F(SelectionTest, RunningApplicationLeavesTheDesignerAlone) {
  ASSERT_TRUE(RunAllocAppRecord());
  OutlSetApplicationOutline(index);
  RunState.running = TRUE;
  EXPECT_TRUE(OutlIsRunningApplication(index));
  ASSERT_TRUE(OutlSelectItem(a, TRUE, TRUE, TRUE, 0));
  EXPECT_TRUE(ItemIsMarked(a));
  EXPECT_EQ(0, fedSelectedWindow);
  RunState.running = FALSE;
  RunFreeAppRecord();
}

TEST_F(SelectionTest, NoLineEditorIsNoBlankLine) { EXPECT_FALSE(OutlEditLineIsBlank()); }

}  // namespace
