// The application's VBX event constants added and deleted: the shown
// outline's views repaint once, from the changed line, and a deleted
// constant goes through the deletion notice.
#include <string>
#include <vector>

#include "model/display_lines.h"
#include "model/files/subtree_ops.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "tests/windows/app_fixture.h"
#include "windows/vbx_event_constants.h"

namespace wintest {
namespace {

// The log of service calls in the order they happen. Tests compare it whole, so an extra, missing
// or misplaced call fails.
std::vector<std::string> g_calls;
// The outline that isShownOutline accepts; a test sets it to 0 to make the edited outline count as
// one not on view.
WORD g_shown = 0;

// Each service writes to g_calls, apart from changedLine and isShownOutline, which only answer.
VbxConstantServices Recording() {
  VbxConstantServices s{};
  // Must really delete the item besides logging, or the constant would still be found afterwards.
  s.itemDeleted = [](WORD outline, HITEM item) {
    g_calls.push_back("deleted");
    return OutlCall(outline, ItemDelete, item);
  };
  s.beginViewUpdate = [] { g_calls.push_back("begin"); };
  s.changedLine = [](HITEM item) { return static_cast<WORD>(ItemLineNumberLong(item)); };
  s.invalidateViews = [](WORD line) { g_calls.push_back("from " + std::to_string(line)); };
  s.endViewUpdate = [](int mode) { g_calls.push_back("end " + std::to_string(mode)); };
  s.isShownOutline = [](WORD outline) { return BOOL(outline == g_shown); };
  return s;
}

class VbxEventConstants : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    g_calls.clear();
    Open("tests/windows/apps/vbx.apt");
    g_shown = outline_;
    // Set after the file is open, so loading it adds nothing to the log.
    VbxConstantServices s = Recording();
    VbxSetConstantServices(&s);
  }
  void TearDown() override {
    VbxSetConstantServices(nullptr);
    AppWindowsTest::TearDown();
  }
  WORD LineOf(LPCSTR name) { return static_cast<WORD>(ItemLineNumberLong(VbxFindEventConstant(outline_, name))); }
};

TEST_F(VbxEventConstants, ADeletedConstantRepaintsTheViewsFromItsLine) {
  // Read before the deletion, while the item still has a line.
  WORD line = LineOf("VBX_Scroll");
  ASSERT_TRUE(VbxDeleteEventConstant(outline_, "VBX_Scroll"));
  EXPECT_EQ((std::vector<std::string>{"begin", "deleted", "from " + std::to_string(line), "end 1"}), g_calls);
  EXPECT_FALSE(VbxFindEventConstant(outline_, "VBX_Scroll"));
  // ScrollBar begins with the deleted name and must survive.
  EXPECT_TRUE(VbxFindEventConstant(outline_, "VBX_ScrollBar"));
}

TEST_F(VbxEventConstants, AnAddedConstantRepaintsTheViewsFromItsLine) {
  ASSERT_TRUE(VbxAddEventConstant(outline_, "VBX_Notify", 1028));
  // Here the line can only be asked for after the call, once the item exists.
  EXPECT_EQ((std::vector<std::string>{"begin", "from " + std::to_string(LineOf("VBX_Notify")), "end 1"}), g_calls);
}

TEST_F(VbxEventConstants, AnotherOutlinesEditsRepaintNoView) {
  g_shown = 0;
  ASSERT_TRUE(VbxDeleteEventConstant(outline_, "VBX_Scroll"));
  ASSERT_TRUE(VbxAddEventConstant(outline_, "VBX_Notify", 1028));
  // The deletion notice is still given for an outline not on view, but the view calls are left
  // out.
  EXPECT_EQ(std::vector<std::string>{"deleted"}, g_calls);
}

TEST_F(VbxEventConstants, AMissingConstantChangesNothing) {
  EXPECT_FALSE(VbxDeleteEventConstant(outline_, "VBX_Spin"));
  // Not even begin is logged: a missing name is noticed before any view update starts.
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace wintest
