// A window made from a class shows the class's objects: when an object
// leaves the class or a new one comes into it, the instance's design
// window loses or gains its window at once.
#include <algorithm>
#include <vector>

#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/window_maps.h"
#include "platform/user/test_support.h"
#include "shell/loop/main_loop.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "tests/shell/app/app_fixture.h"
#include "windows/window_identity.h"

namespace {

const char kInstance[] =
    ".head 0 +  Application Description: instance\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 +  Class Definitions\r\n"
    ".head 3 +  Form Window Class: clsPanel\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 4 -  Next Class Child Key: 2\r\n"
    ".head 4 +  Contents\r\n"
    ".head 5 +  Pushbutton: pbGo\r\n"
    ".head 6 -  Class ChildKey: 1\r\n"
    ".head 5 +  Pushbutton: pbStop\r\n"
    ".head 6 -  Class ChildKey: 2\r\n"
    ".head 1 +  Form Window: frmMain\r\n"
    ".head 2 -  Class: clsPanel\r\n"
    ".head 2 +  Contents\r\n"
    ".head 3 +  Pushbutton: pbGo\r\n"
    ".head 4 -  Class Child Ref Key: 1\r\n"
    ".head 4 -  Class: clsPanel\r\n"
    ".head 3 +  Pushbutton: pbStop\r\n"
    ".head 4 -  Class Child Ref Key: 2\r\n"
    ".head 4 -  Class: clsPanel\r\n";

class ClassInstanceWindowsTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("instance.apt"), kInstance);
    ASSERT_TRUE(Start("instance.apt"));
    cls = ClsFindClassByName("clsPanel");
    ASSERT_TRUE(cls);
    contents = ItemFindChildOfType(cls, itype::FormContents, FALSE);
    form = ItemWindow(ItemFindByTypePath(0, 29, 1));
    ASSERT_TRUE(contents && form && IsWindow(form));
  }
  // The class's item in the outline, selected where the developer works.
  static void SelectInOutline(HITEM item) {
    ASSERT_TRUE(OedSelectItem(item, 1, 0));
    SetActiveWindow(hwndOutlineFrame);
    SetFocus(hwndActiveView);
    Pump();
  }
  std::vector<HITEM> ClassObjects() const {
    std::vector<HITEM> items;
    for (HITEM c = ItemFirstChild(contents); c; c = ItemNextSibling(c)) items.push_back(c);
    return items;
  }
  // The keys of the class's objects, in order.
  std::vector<int> ClassKeys() const {
    std::vector<int> keys;
    for (HITEM c : ClassObjects()) keys.push_back(ItemGetClassChildKey(c));
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // The keys of the class's objects that the instance's windows stand
  // for, and whether every one of its windows still has a live item.
  std::vector<int> Shown(bool* allLive) const {
    std::vector<int> keys;
    *allLive = true;
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!WndIsOwnWindow(c)) continue;
      HITEM item = ItemOfWindow(c);
      if (!ItemPtr(item)) {
        *allLive = false;
        continue;
      }
      keys.push_back(ItemGetClassChildRefKey(item));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  HITEM cls = 0, contents = 0;
  HWND form = 0;
};

TEST_F(ClassInstanceWindowsTest, TheInstanceWindowFollowsObjectsLeavingAndJoiningTheClass) {
  bool live = false;
  std::vector<HITEM> objects = ClassObjects();
  ASSERT_EQ(objects.size(), 2u);
  ASSERT_EQ(Shown(&live), ClassKeys());

  // Deleted from the class, the object leaves the instance's window.
  SelectInOutline(objects[1]);
  Key(VK_DELETE);
  ASSERT_EQ(ClassObjects(), std::vector<HITEM>{objects[0]});
  EXPECT_EQ(Shown(&live), ClassKeys());
  EXPECT_TRUE(live) << "no window is left naming a deleted item";

  // A copy pasted into the class appears in it.
  SelectInOutline(objects[0]);
  Key(VK_INSERT, VK_CONTROL);
  Key(VK_INSERT, VK_SHIFT);
  ASSERT_EQ(ClassObjects().size(), 2u);
  EXPECT_EQ(Shown(&live), ClassKeys());
  EXPECT_TRUE(live);
}

}  // namespace
