// Library items edited in the application: the library comes in afresh,
// a database include only when a connect value really changed.
#include <cstring>
#include <vector>

#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/value_text.h"
#include "tests/windows/app_fixture.h"
#include "windows/design_sync.h"

namespace wintest {
namespace {

std::vector<HITEM>& Refreshed() {
  static std::vector<HITEM> items;
  return items;
}
int dropped = 0;

class DesignSyncLibraries : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    Refreshed().clear();
    dropped = 0;
    WndDesignSyncHooks hooks{};
    hooks.refreshInclude = [](HITEM item) -> BOOL {
      Refreshed().push_back(item);
      return TRUE;
    };
    hooks.dropEmptyViews = [] { ++dropped; };
    WndSetDesignSyncHooks(&hooks);
    Open("tests/windows/apps/libraries.apt");
    OutlSetApplicationOutline(outline_);
  }
  void TearDown() override {
    WndSetDesignSyncHooks(nullptr);
    AppWindowsTest::TearDown();
  }
};

TEST_F(DesignSyncLibraries, AnEditedFileIncludeIsReadAgain) {
  HITEM file = Find("File Include:", "lib.apl");
  ASSERT_TRUE(file);
  ASSERT_TRUE(ItemSetDataFromText(file, 0xF00, "other.apl", 1, FALSE));
  WndApplyAttrToWindow(outline_, file, 0xF00);
  ASSERT_EQ(1u, Refreshed().size());
  EXPECT_EQ(file, Refreshed()[0]);
  EXPECT_EQ(1, dropped);
  // A library outline of its own is not the application: nothing is read.
  OutlSetApplicationOutline(0);
  WndApplyAttrToWindow(outline_, file, 0xF00);
  EXPECT_EQ(1u, Refreshed().size());
}

TEST_F(DesignSyncLibraries, AConnectValueRefreshesItsIncludeOnlyWhenItsTextChanged) {
  HITEM include = Find("Database Include:", "CUSTLIB/shared");
  HITEM database = Find("Database:", "DEMO");
  HITEM user = Find("User:", "SYSADM");
  ASSERT_TRUE(include && database && user);
  ASSERT_TRUE(ItemStoreAttr(database, DK_STRUCT, "DEMO", 5));
  // The text the include was read with: nothing to do.
  WndApplyAttrToWindow(outline_, database, 0xF00);
  EXPECT_TRUE(Refreshed().empty());
  ASSERT_TRUE(ItemSetDataFromText(database, 0xF00, "SALES", 1, FALSE));
  WndApplyAttrToWindow(outline_, database, 0xF00);
  ASSERT_EQ(1u, Refreshed().size());
  EXPECT_EQ(include, Refreshed()[0]);
  char copy[16] = {};
  ItemGetAttr(database, DK_STRUCT, copy, sizeof copy - 1);
  EXPECT_STREQ("SALES", copy);
  // A value without a copy was never read: it is not compared.
  ASSERT_TRUE(ItemSetDataFromText(user, 0xF00, "GUEST", 1, FALSE));
  WndApplyAttrToWindow(outline_, user, 0xF00);
  EXPECT_EQ(1u, Refreshed().size());
}

}  // namespace
}  // namespace wintest
