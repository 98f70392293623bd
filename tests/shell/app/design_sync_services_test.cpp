// The environment's side of design sync: compile options discard the
// compiled code only when they change; an edited title line reaches the
// open design window.
#include "app_fixture.h"

#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/attribute_box.h"
#include "windows/design_sync.h"

namespace {

using apptest::AppTest;

class DesignSyncServices : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
  }
  static bool Flag02() { return (OutlCurrentHeader()[ohdr::Flags] & 0x02) != 0; }
};

TEST_F(DesignSyncServices, ACompileOptionDiscardsTheCodeOnlyWhenItChanges) {
  HITEM scope = ItemFindChildOfType(ItemFindByTypePath(0, 29, 64), itype::Use40ScopeRules, TRUE);
  ASSERT_TRUE(scope);
  OutlSetFlag02(TRUE);
  ItemRefreshViews(scope, kOwnTypeProperty);  // still No
  EXPECT_TRUE(Flag02());
  ASSERT_TRUE(ItemSetDataFromText(scope, kOwnTypeProperty, "Yes", 1, FALSE));
  ItemRefreshViews(scope, kOwnTypeProperty);
  EXPECT_FALSE(Flag02());
  EXPECT_EQ(1, wndCompileOptions.use40ScopeRules);
  ASSERT_TRUE(ItemSetDataFromText(scope, kOwnTypeProperty, "No", 1, FALSE));
  ItemRefreshViews(scope, kOwnTypeProperty);
}

TEST_F(DesignSyncServices, AnEditedTitleRenamesTheDesignWindow) {
  HITEM form = 0;
  for (HITEM h = ItemFirstRealChild(ItemFindByTypePath(0, 29)); h && !form; h = ItemNextRealSibling(h))
    if (ItemGetType(h) == itype::FormWindow) form = h;
  ASSERT_TRUE(form);
  HWND window = ItemWindow(form);
  ASSERT_TRUE(window && IsWindow(window));
  // The title is a field of the form: the attribute box stores it.
  ASSERT_TRUE(ItemSetDataFromText(form, itype::WindowTitle, "Sales", 1, FALSE));
  OedEditNotifyChanged(form, itype::WindowTitle);
  char text[64] = {};
  GetWindowText(window, text, sizeof text);
  EXPECT_STREQ("Sales", text);
}

}  // namespace
