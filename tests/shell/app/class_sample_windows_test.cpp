// A class open in the Class Editor is designed through its sample: the
// class's objects and tool bar find their windows in the sample, and what
// the developer does in the sample's windows reaches the class's items.
#include <string>

#include "editors/class_editor.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/run_state.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/user/test_support.h"
#include "shell/app/class_editor_support.h"
#include "shell/app/outline_frame.h"
#include "shell/edc/edc.h"
#include "tests/shell/app/app_fixture.h"
#include "tests/shell/app/class_sample_fixture.h"
#include "designer/object_geometry.h"
#include "windows/host_callbacks.h"
#include "windows/item_attrs.h"

namespace {

using classsample::ClassSampleTest;

TEST_F(ClassSampleTest, TheClassAndItsObjectsAndToolBarFindTheirWindowsInTheShownSample) {
  HITEM cls = ClsFindClassByName("clsPanel");
  ASSERT_TRUE(cls);
  HITEM toolBar = Child(cls, itype::FormToolBar);
  HITEM go = Named(cls, "pbGo"), name = Named(cls, "dfName"), tool = Named(cls, "pbTool");
  ASSERT_TRUE(toolBar && go && name && tool);
  Show("clsPanel");
  const ClassEditorState& s = OedClassEditor();
  ASSERT_TRUE(s.shown);
  HITEM sample = s.sample;
  HITEM sampleBar = Child(sample, itype::FormToolBar);
  ASSERT_TRUE(sampleBar);

  struct Case {
    const char* what;
    HITEM item, sampleItem;
  } cases[] = {
      {"the class", cls, sample},
      {"an object", go, Named(sample, "pbGo")},
      {"another object", name, Named(sample, "dfName")},
      {"the tool bar", toolBar, sampleBar},
      {"an object on the tool bar", tool, Named(sampleBar, "pbTool")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.sampleItem);
    HWND window = ItemWindow(c.sampleItem);
    ASSERT_TRUE(window && IsWindow(window));
    HITEM owner = 0;
    EXPECT_EQ(Lookup(c.item, &owner), window);
    EXPECT_EQ(owner, c.sampleItem);
    // The sample's window reports the class's item.
    EXPECT_EQ(ItemOfWindowResolved(window), c.item);
  }

  // An object of another class and an object of the application keep to
  // their own items.
  HITEM other = Named(ClsFindClassByName("clsOther"), "pbElse");
  HITEM owner = 123;
  EXPECT_EQ(Lookup(other, &owner), 0);
  EXPECT_EQ(owner, other);
  HITEM own = Named(ItemFindByTypePath(0, 29, 1), "pbOwn");
  EXPECT_EQ(Lookup(own, &owner), ItemWindow(own));
  EXPECT_EQ(owner, own);

  // Hidden, the sample has no windows to find.
  HWND sampleButton = ItemWindow(Named(sample, "pbGo"));
  SendMessage(editor, WM_COMMAND, ced::Hide, 0);
  tarn::user::pump_until_idle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner = 123;
    EXPECT_EQ(Lookup(c.item, &owner), 0);
  }
  EXPECT_FALSE(IsWindow(sampleButton));
}

// An object moved in the sample is moved in the class: its place is the
// class's object's.
TEST_F(ClassSampleTest, AnObjectMovedInTheSampleTakesItsClassObjectAlong) {
  HITEM cls = ClsFindClassByName("clsPanel");
  HITEM go = Named(cls, "pbGo");
  ASSERT_TRUE(go);
  Show("clsPanel");
  HITEM sampleGo = Named(OedClassEditor().sample, "pbGo");
  HWND button = ItemWindow(sampleGo);
  ASSERT_TRUE(button && IsWindow(button));
  LONG before = 0;
  WndAttrCoord(go, itype::WindowLeft, &before);
  // A drag in the designer ends by moving the object and reporting it.
  RECT r;
  GetWindowRect(button, &r);
  POINT at{r.left, r.top};
  ScreenToClient(GetParent(button), &at);
  FedMoveItem(button, at.x + 40, at.y, r.right - r.left, r.bottom - r.top, TRUE);
  auto report = reinterpret_cast<HostWindowProc>(WndGetHostCallback(15));
  ASSERT_TRUE(report);
  report(button);
  tarn::user::pump_until_idle();
  LONG after = 0;
  ASSERT_TRUE(WndAttrCoord(go, itype::WindowLeft, &after));
  EXPECT_GT(after, before);
  // The sample's own item keeps what it mirrors.
  EXPECT_EQ(ItemWindow(sampleGo), button);
}

TEST_F(ClassSampleTest, ThePreviewAndTheShownSampleAreTheEditorsWindows) {
  Show("clsPanel");
  const ClassEditorState& s = OedClassEditor();
  ASSERT_TRUE(s.shown);
  HWND topSample = s.sampleWindow;
  EXPECT_TRUE(OedIsClassEditorWindow(topSample));
  // The sample's objects and the editor's own dialog are not.
  EXPECT_FALSE(OedIsClassEditorWindow(ItemWindow(Named(s.sample, "pbGo"))));
  EXPECT_FALSE(OedIsClassEditorWindow(editor));
  EXPECT_FALSE(OedIsClassEditorWindow(ItemWindow(Named(ItemFindByTypePath(0, 29, 1), "pbOwn"))));

  SendMessage(editor, WM_COMMAND, ced::Hide, 0);
  tarn::user::pump_until_idle();
  EXPECT_FALSE(OedIsClassEditorWindow(topSample));

  // A button class's sample lies in the preview on the editor's canvas.
  Show("clsButton");
  ASSERT_TRUE(s.shown && s.preview);
  EXPECT_TRUE(OedIsClassEditorWindow(s.preview));
  EXPECT_TRUE(OedIsClassEditorWindow(s.sampleWindow));
  // User mode takes the editor away; until it has, the preview is no
  // window of the editor's.
  RunState.running = TRUE;
  EXPECT_FALSE(OedIsClassEditorWindow(s.preview));
  RunState.running = FALSE;
}

}  // namespace
