// What the developer does to the objects of the Class Editor's sample
// happens to the class: a click or a band marks the class's objects in
// the outline, and the commands on the marked objects change the class,
// which the sample then shows.
#include <algorithm>
#include <string>
#include <vector>

#include "designer/selection.h"
#include "designer/tools.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/item_find.h"
#include "model/marks.h"
#include "model/window_maps.h"
#include "shell/display/display_resources.h"
#include "shell/loop/main_loop.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "tests/shell/app/class_sample_fixture.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kGrabberTool = 223, kSelectorTool = 225;

class ClassSampleMarkTest : public classsample::ClassSampleTest {
 protected:
  void SetUp() override {
    ClassSampleTest::SetUp();
    cls = ClsFindClassByName("clsPanel");
    go = Named(cls, "pbGo");
    name = Named(cls, "dfName");
    ASSERT_TRUE(go && name);
    Show("clsPanel");
    sample = OedClassEditor().sample;
    ASSERT_TRUE(sample);
    goButton = ItemWindow(Named(sample, "pbGo"));
    nameField = ItemWindow(Named(sample, "dfName"));
    ASSERT_TRUE(goButton && nameField);
    form = GetParent(goButton);
    ASSERT_TRUE(IsWindowVisible(goButton) && IsWindowVisible(nameField)) << "the sample shows its objects";
  }
  static POINT Middle(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static void Click(POINT p, bool shift = false) {
    if (shift) tarn::user::inject_key_down(VK_SHIFT);
    tarn::user::inject_click(p.x, p.y);
    if (shift) tarn::user::inject_key_up(VK_SHIFT);
    Pump();
  }
  static void Drag(POINT from, POINT to) {
    tarn::user::inject_button_down(from.x, from.y);
    tarn::user::inject_mouse_move((from.x + to.x) / 2, (from.y + to.y) / 2);
    tarn::user::inject_mouse_move(to.x, to.y);
    tarn::user::inject_button_up(to.x, to.y);
    Pump();
  }
  static void Tool(UINT command) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, command, 0);
    Pump();
  }
  // A place of the sample's form that no object covers.
  POINT Beside() const {
    RECT a, b;
    GetWindowRect(goButton, &a);
    GetWindowRect(nameField, &b);
    return POINT{std::max(a.right, b.right) + 40, std::max(a.bottom, b.bottom) + 40};
  }
  // The active view has the item's line in sight.
  static bool InSight(HITEM item) {
    HWND view = hwndActiveView;
    if (!view) return false;
    RECT client;
    GetClientRect(view, &client);
    LONG row = ItemLineNumberLong(item) - GetScrollPos(view, SB_VERT) - 1;
    return row >= 0 && row < client.bottom / maiDisplay.outlineLineHeight;
  }
  // The class items of the objects that the sample's form shows.
  static std::vector<HITEM> Shown() {
    std::vector<HITEM> items;
    HWND shownForm = ItemWindow(OedClassEditor().sample);
    for (HWND c = shownForm ? GetWindow(shownForm, GW_CHILD) : 0; c; c = GetWindow(c, GW_HWNDNEXT))
      if (WndIsOwnWindow(c) && IsWindowVisible(c)) items.push_back(ItemOfWindowResolved(c));
    return items;
  }
  static int Children(HITEM parent) {
    int n = 0;
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c)) ++n;
    return n;
  }
  HITEM cls = 0, go = 0, name = 0, sample = 0;
  HWND goButton = 0, nameField = 0, form = 0;
};

TEST_F(ClassSampleMarkTest, ClicksAndABandInTheSampleMarkTheClassObjects) {
  enum Gesture { kClickGo, kClickName, kShiftClickGo, kShiftClickName, kClickBeside, kBand };
  struct Case {
    const char* what;
    std::vector<Gesture> gestures;
    bool goMarked, nameMarked;
  } cases[] = {
      {"a click", {kClickGo}, true, false},
      {"a click on another object", {kClickGo, kClickName}, false, true},
      {"a shift click adds", {kClickGo, kShiftClickName}, true, true},
      {"a second shift click takes away", {kClickGo, kShiftClickName, kShiftClickGo}, false, true},
      {"a click beside the objects", {kClickGo, kShiftClickName, kClickBeside}, false, false},
      {"a band over both", {kBand}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tool(kGrabberTool);
    Click(Beside());
    ASSERT_FALSE(ItemIsMarked(go) || ItemIsMarked(name));
    for (Gesture g : c.gestures) {
      switch (g) {
        case kClickGo: Click(Middle(goButton)); break;
        case kClickName: Click(Middle(nameField)); break;
        case kShiftClickGo: Click(Middle(goButton), true); break;
        case kShiftClickName: Click(Middle(nameField), true); break;
        case kClickBeside: Click(Beside()); break;
        case kBand: {
          Tool(kSelectorTool);
          POINT corner{0, 0};
          ClientToScreen(form, &corner);
          Drag(Beside(), corner);
          break;
        }
      }
    }
    // The outline marks the class's objects and the designer the sample's.
    EXPECT_EQ(ItemIsMarked(go), c.goMarked);
    EXPECT_EQ(ItemIsMarked(name), c.nameMarked);
    EXPECT_EQ(FedIsSelected(goButton), c.goMarked);
    EXPECT_EQ(FedIsSelected(nameField), c.nameMarked);
    EXPECT_FALSE(ItemIsMarked(cls)) << "the class itself is not what was clicked";
    EXPECT_FALSE(ItemIsMarked(Named(sample, "pbGo")) || ItemIsMarked(Named(sample, "dfName")))
        << "the hidden sample is never marked";
    if (c.goMarked != c.nameMarked) {
      EXPECT_TRUE(InSight(c.goMarked ? go : name)) << "the outline shows the marked object";
    }
  }
}

// Delete on an object of the sample takes it out of the class; the sample
// follows.
TEST_F(ClassSampleMarkTest, DeleteTakesTheClickedObjectOutOfTheClass) {
  Click(Middle(goButton));
  ASSERT_TRUE(ItemIsMarked(go));
  Key(VK_DELETE);
  EXPECT_FALSE(Named(cls, "pbGo")) << "the class's object is deleted";
  EXPECT_EQ(Shown(), std::vector<HITEM>{name}) << "the sample shows what is left";
  // The next object becomes the selection, in the outline and the sample.
  EXPECT_TRUE(ItemIsMarked(name));
  EXPECT_TRUE(FedIsSelected(nameField));
}

// A copy pasted into the sample is an object of the class, which the
// sample then shows.
TEST_F(ClassSampleMarkTest, APasteIntoTheSampleGoesIntoTheClass) {
  HITEM contents = ItemParent(go);
  int before = Children(contents);
  Click(Middle(goButton));
  ASSERT_TRUE(ItemIsMarked(go));
  Key(VK_INSERT, VK_CONTROL);
  Key(VK_INSERT, VK_SHIFT);
  ASSERT_EQ(Children(contents), before + 1) << "the class has the copy";
  HITEM copy = ItemNextSibling(go);
  ASSERT_TRUE(copy);
  EXPECT_EQ(ItemGetType(copy), ItemGetType(go));
  EXPECT_TRUE(ItemIsMarked(copy)) << "the copy is the selection";
  std::vector<HITEM> shown = Shown();
  std::sort(shown.begin(), shown.end());
  std::vector<HITEM> expected{go, copy, name};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected) << "the sample shows the copy beside the others";
}

// A Shift click on a column of a table class's sample asks whether the
// column may join the marked items: the class's column beside the marked
// class column may, an object elsewhere in the application may not.
TEST_F(ClassSampleMarkTest, AShiftClickedSampleColumnJoinsTheMarkedClassColumns) {
  HITEM grid = ClsFindClassByName("clsGrid");
  HITEM colA = Named(grid, "colA");
  ASSERT_TRUE(colA && Named(grid, "colB"));
  Show("clsGrid");
  HWND colB = ItemWindow(Named(OedClassEditor().sample, "colB"));
  ASSERT_TRUE(colB && IsWindow(colB));
  auto shiftClick = reinterpret_cast<HostWindowProc>(WndGetHostCallback(9));
  ASSERT_TRUE(shiftClick);
  struct Case {
    const char* marked;
    HITEM item;
    LONG joins;
  } cases[] = {
      {"the class's other column", colA, TRUE},
      {"an object of the application", Named(ItemFindByTypePath(0, 29, 1), "pbOwn"), FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    ASSERT_TRUE(c.item);
    ASSERT_TRUE(OedSelectItem(c.item, 1, 0));
    EXPECT_EQ(shiftClick(colB), c.joins);
  }
}

}  // namespace
