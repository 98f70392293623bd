// The designer's recorded class styles, seen from the window layer: a
// running control puts back the class style recorded for its type.
#include "tests/windows/library_fixture.h"

#include "platform/user/window_styles.h"
#include "windows/class_table.h"
#include "windows/design_hooks.h"
#include "windows/window_identity.h"

namespace {

// Answers for the designer from the table of recorded styles, indexed by item type. The index is
// not checked, so the object must be a window whose type lies within the table.
WORD Recorded(HWND object) { return wndClassStyles[WndGetItemType(object)]; }

class DesignerClassStyle : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    WndDesignerRoutines r{};
    r.classStyle = Recorded;
    WndInstallDesignerRoutines(&r);
  }
  void TearDown() override {
    WndInstallDesignerRoutines(nullptr);
    WindowLibraryTest::TearDown();
  }
};

TEST_F(DesignerClassStyle, ARunningControlPutsBackItsTypesClassStyle) {
  HWND form = Form();
  HWND first = Control(form, "Tarn:Push", 6);
  ASSERT_TRUE(first);
  WORD recorded = wndClassStyles[6];
  // GCW_STYLE belongs to the window class and not to one window, so the bit set through this
  // control is there for the next Tarn:Push too.
  SetClassWord(first, GCW_STYLE, static_cast<WORD>(recorded | CS_PARENTDC));
  HWND design = Make("Tarn:Push", 6, WS_CHILD | WS_VISIBLE, Form(0), 101, 0);
  ASSERT_TRUE(design);
  EXPECT_EQ(recorded | CS_PARENTDC, GetClassWord(design, GCW_STYLE)) << "a design object leaves it to the designer";
  HWND second = Control(form, "Tarn:Push", 6, WS_CHILD | WS_VISIBLE, 102);
  // Creating a control in user mode is what restores the style; the extra bit has gone although
  // nothing here cleared it.
  ASSERT_TRUE(second);
  EXPECT_EQ(recorded, GetClassWord(second, GCW_STYLE));
}

}  // namespace
