/*
 * Checks how outline items map to windows and message owners, and what deleting or editing an item
 * does to the outline and its views. The tests work on the outline of the base fixture, reached
 * through index, app, form and contents. A callback in edcLinks takes the place of the view code
 * and records the item or mode it is given. Deleting and editing pass different modes, 1 and 3.
 */
#include "model/app_record.h"
#include "model/run_state.h"
#include "model/item_class.h"
#include "model/outline.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "tests/shell/edc/edit_fixture.h"

#include <vector>

namespace {

using edctest::Names;

class ItemWindowsTest : public edctest::EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_TRUE(RunAllocAppRecord());
  }
  // The links go back to their defaults first, so the rest of the tear-down can't call a test's
  // lambda.
  void TearDown() override {
    edcLinks = EdcLinks{};
    EditTest::TearDown();
    RunFreeAppRecord();
  }
};

TEST_F(ItemWindowsTest, WindowLookupClimbsToTheWindowItem) {
  Fields("A");
  HITEM field = Child(contents, "A");
  struct Case {
    HITEM item, owner;
  } cases[] = {{field, field}, {contents, form}, {form, form}, {app, 0}};
  for (const Case& c : cases) {
    // The odd start value proves that the owner is written even when the answer is 0, as for app,
    // which has no window item above it. The contents section is not a window itself, so its
    // lookup climbs to form.
    HITEM owner = 123;
    EXPECT_EQ(EdcItemToWindow(index, &owner, c.item), 0);  // no design windows exist
    EXPECT_EQ(owner, c.owner);
    owner = 123;
    EdcItemToWindowEx(index, &owner, c.item);
    EXPECT_EQ(owner, c.owner);
  }
  HITEM owner = 123;
  EXPECT_EQ(EdcItemToWindow(0, &owner, field), 0);  // no such outline
  EXPECT_EQ(owner, 0u);
}

TEST_F(ItemWindowsTest, MessageOwnerIsTheNearestItemWithCode) {
  HITEM actions = edctest::Section(form, itype::OnActions);
  ASSERT_NE(actions, 0u);
  HITEM on = Insert(actions, itype::OnMessage, "SAM_Create");
  ASSERT_NE(on, 0u);
  HITEM owner = EdcMessageOwner(on);
  EXPECT_NE(owner, 0u);
  EXPECT_TRUE(ItemTypeHasCode(owner));
  // Any ancestor that can hold code is accepted, up to form. The form itself yields 0.
  EXPECT_TRUE(owner == form || ItemIsAncestorOf(owner, on));
  EXPECT_EQ(EdcMessageOwner(form), 0u);
}

TEST_F(ItemWindowsTest, RunningAppIsTheApplicationOutlineWhileRunning) {
  OutlSetApplicationOutline(index);
  EXPECT_FALSE(EdcIsRunningApp(index));
  // Both conditions are needed: the flag must be set and the outline must be the application's.
  // The flag is global, so it is cleared again at the end.
  RunState.running = TRUE;
  EXPECT_TRUE(EdcIsRunningApp(index));
  WORD other = OutlCreate(0, TRUE, FALSE);
  EXPECT_FALSE(EdcIsRunningApp(other));
  RunState.running = FALSE;
}

TEST_F(ItemWindowsTest, DeleteRemovesTheItemItsViewsAndTheMarkAnchor) {
  Fields("ABC");
  OutlSetApplicationOutline(index);
  static std::vector<std::pair<HITEM, int>> removed;
  removed.clear();
  edcLinks.removeItemViews = [](HITEM item, int mode) { removed.push_back({item, mode}); };
  HITEM b = Child(contents, "B");
  // Marking B stores its parent, contents, as the anchor. Deleting B leaves that parent in place.
  Mark("B");
  ASSERT_EQ(tarn::get32(OutlCurrentHeader() + ohdr::hItemMarkParent), contents);
  EXPECT_TRUE(EdcDeleteItem(index, b));
  EXPECT_EQ(Names(contents), "A C");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].first, b);
  EXPECT_EQ(removed[0].second, 1);
  modeltest::CheckDisplay(root);

  // The anchor is cleared when it is the item deleted.
  tarn::put32(OutlCurrentHeader() + ohdr::hItemMarkParent, Child(contents, "C"));
  EXPECT_TRUE(EdcItemDeletedCur(Child(contents, "C")));
  EXPECT_EQ(tarn::get32(OutlCurrentHeader() + ohdr::hItemMarkParent), 0u);
  EXPECT_EQ(Names(contents), "A");
}

TEST_F(ItemWindowsTest, IncludeOfAnOutlineThatIsNotCurrentStays) {
  HITEM globals = edctest::Section(app, itype::Globals);
  ASSERT_NE(globals, 0u);
  HITEM libs = edctest::Section(app, itype::Libraries);
  HITEM include = Insert(libs ? libs : app, itype::IncludeFile, "lib.apl");
  ASSERT_NE(include, 0u);
  HITEM parent = ItemParent(include);
  WORD other = OutlCreate(0, TRUE, FALSE);
  OutlMakeCurrent(other);
  // The outline is named by index, yet the delete is refused because another one is current.
  EXPECT_FALSE(EdcDeleteItem(index, include));
  OutlMakeCurrent(index);
  EXPECT_EQ(ItemParent(include), parent);
  EXPECT_EQ(ItemGetType(include), itype::IncludeFile);
}

TEST_F(ItemWindowsTest, EditedItemRefreshesItsViews) {
  OutlSetApplicationOutline(index);
  static std::vector<int> modes;
  modes.clear();
  edcLinks.removeItemViews = [](HITEM, int mode) { modes.push_back(mode); };
  EXPECT_EQ(EdcItemEdited(index, form), 1);
  EXPECT_EQ(modes, std::vector<int>{3});
  WORD other = OutlCreate(0, TRUE, FALSE);
  OutlMakeCurrent(index);
  // The call still returns 1, but the link is not called, so modes keeps its single entry.
  EXPECT_EQ(EdcItemEdited(other, 0), 1);  // another outline: no views
  EXPECT_EQ(modes.size(), 1u);
}

}  // namespace
