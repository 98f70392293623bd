// The class style recorded for an object's type, whatever its class now
// holds.
#include "designer/class_style.h"
#include "tests/designer/design_fixture.h"
#include "windows/class_table.h"

namespace {

using ClassStyleTest = designtest::DesignTest;

TEST_F(ClassStyleTest, AnObjectAnswersTheStyleItsTypeWasRegisteredWith) {
  HWND button = Click(6, POINT{20, 20});
  ASSERT_TRUE(button);
  // Indexed by the type number, which for a push button is the same 6 that Click takes as its
  // tool.
  WORD recorded = wndClassStyles[6];
  ASSERT_NE(0, recorded);
  // Makes the live class differ from the record when that has CS_DBLCLKS, so the answer shows
  // which of the two was read. The change affects every window of the class and is therefore
  // undone right after.
  SetClassWord(button, GCW_STYLE, static_cast<WORD>(recorded & ~CS_DBLCLKS));
  EXPECT_EQ(recorded, FedClassStyle(button));
  SetClassWord(button, GCW_STYLE, recorded);
  HWND plain = CreateWindow("Static", "", WS_CHILD, 0, 0, 10, 10, form, 0, 0, nullptr);
  EXPECT_EQ(0, FedClassStyle(plain)) << "no item window";
  DestroyWindow(plain);
}

}  // namespace
