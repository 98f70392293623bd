// What follows an item typed over, cleared or pasted in the outline: the
// open Class Editor shows the class's new description and bases, and a
// renamed form's design window keeps its pin button.
#include "app_fixture.h"

#include <string>
#include <vector>

#include "editors/class_editor.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "shell/app/pin_button.h"
#include "shell/edc/edc.h"
#include "shell/loop/main_loop.h"
#include "shell/prefs/prefs.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

// Tests look these lines up by label and value. clsDerived starts with the single base clsBase,
// clsOther is there to take its place, and clsButton is the class with a description already
// filled in.
const char kClasses[] =
    ".head 0 +  Application Description: classes\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 +  Class Definitions\r\n"
    ".head 3 +  Form Window Class: clsBase\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 3 +  Form Window Class: clsDerived\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 +  Derived From\r\n"
    ".head 5 -  Class: clsBase\r\n"
    ".head 3 +  Form Window Class: clsOther\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 3 +  Pushbutton Class: clsButton\r\n"
    ".head 4 -  Description: A button\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 1 +  Form Window: frmMain\r\n"
    ".head 2 +  Contents\r\n"
    ".head 3 -  Pushbutton: pbGo\r\n";

class ItemEventViewsTest : public apptest::AppTest {
 protected:
  // The outline file has to be on disk before Start can open it. The pinning preference is set
  // after the start, once the base set-up has run.
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("classes.apt"), kClasses);
    ASSERT_TRUE(Start("classes.apt"));
    MaiPrefSetInt(kPrefDesignWindowPinning, 0);
  }
  void TearDown() override {
    // The Class Editor is a window of its own, so it is destroyed before the base fixture takes
    // the application down.
    if (HWND editor = OedClassEditorWindow()) DestroyWindow(editor);
    AppTest::TearDown();
  }
  // The Class Editor open on a class, and the outline active again.
  HWND EditClass(const std::string& name) {
    // Returns 0 if the editor did not open. The function returns a handle, so it cannot use
    // ASSERT, which needs a void function; callers assert on the result instead.
    OedShowClassEditor(hwndOutlineFrame, 400);
    Pump();
    HWND editor = OedClassEditorWindow();
    if (!editor) return 0;
    HWND list = GetDlgItem(editor, ced::Classes);
    SendMessage(list, LB_SETCURSEL, OedListFindExact(list, name), 0);
    // LB_SETCURSEL sends no notification to the parent. Without this hand-made LBN_SELCHANGE the
    // row would be highlighted but the editor would not be told to load the class.
    SendMessage(editor, WM_COMMAND, ced::Classes, MAKELPARAM(list, LBN_SELCHANGE));
    SetActiveWindow(hwndOutlineFrame);
    Pump();
    return editor;
  }
  static std::vector<std::string> Bases(HWND editor) {
    HWND list = GetDlgItem(editor, ced::Bases);
    std::vector<std::string> out;
    // The count is read once. An empty list, or an error result of -1, skips the loop and gives an
    // empty vector.
    for (int k = 0, n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); k < n; ++k)
      out.push_back(OedListText(list, k));
    return out;
  }
  static HITEM Child(HITEM parent, WORD type) {
    // A null parent gives 0, so a class name that was not found ends in the caller's ASSERT. Only
    // direct children are looked at, and the first of the type wins.
    for (HITEM c = parent ? ItemFirstChild(parent) : 0; c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type) return c;
    return 0;
  }
  // Tab on the line, all that the editor shows typed over, Enter.
  static void Retype(HITEM item, const std::string& line) {
    // A failed ASSERT leaves only this helper; the calling test goes on and reports at its own
    // next check.
    ASSERT_TRUE(OedSelectItem(item, 1, 0));
    SetFocus(hwndActiveView);
    Key(VK_TAB);
    ASSERT_TRUE(inPlaceEdit);
    // The range 0 to 0x7FFF runs past the end of the short lines used here, so it covers the whole
    // text and the first typed character replaces it.
    SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    Type(line);
    Key(VK_RETURN);
    ASSERT_FALSE(inPlaceEdit) << "stored";
  }
  static void Command(UINT id) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
    Pump();
  }
};

TEST_F(ItemEventViewsTest, ADescriptionTypedInTheOutlineShowsInTheClassEditor) {
  HWND editor = EditClass("clsButton");
  ASSERT_TRUE(editor);
  ASSERT_EQ("A button", OedWindowText(GetDlgItem(editor, ced::Description)));
  HITEM description = Child(ClsFindClassByName("clsButton"), itype::Description);
  ASSERT_TRUE(description);
  Retype(description, "Pressed to go on");  // a description is edited as its text alone
  EXPECT_EQ("Pressed to go on", OedWindowText(GetDlgItem(editor, ced::Description)));
  // Another class's description changes nothing the editor shows.
  Retype(Child(ClsFindClassByName("clsBase"), itype::Description), "The first");
  EXPECT_EQ("Pressed to go on", OedWindowText(GetDlgItem(editor, ced::Description)));
}

TEST_F(ItemEventViewsTest, ABaseClassTypedClearedOrPastedInTheOutlineShowsInTheClassEditor) {
  HWND editor = EditClass("clsDerived");
  ASSERT_TRUE(editor);
  // The one base is the "Class: clsBase" line at level 5 of the outline text, shown without its
  // keyword.
  ASSERT_EQ(std::vector<std::string>{"clsBase"}, Bases(editor));
  HITEM derivedFrom = Child(ClsFindClassByName("clsDerived"), itype::DerivedFrom);
  ASSERT_TRUE(derivedFrom && ItemFirstChild(derivedFrom));

  Retype(ItemFirstChild(derivedFrom), "Class: clsOther");
  EXPECT_EQ(std::vector<std::string>{"clsOther"}, Bases(editor)) << "typed over";

  ASSERT_TRUE(OedSelectItem(ItemFirstChild(derivedFrom), 1, 0));
  // Copy has to come before Clear: the Paste further down puts this same line back.
  Command(505);  // Copy
  Command(503);  // Clear
  ASSERT_FALSE(ItemFirstChild(derivedFrom));
  EXPECT_TRUE(Bases(editor).empty()) << "cleared";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, ced::Bases)));

  // The base line is gone, so the section line itself is selected and the pasted line becomes its
  // child.
  ASSERT_TRUE(OedSelectItem(derivedFrom, 1, 0));
  Command(516);  // Paste
  ASSERT_TRUE(ItemFirstChild(derivedFrom));
  EXPECT_EQ(std::vector<std::string>{"clsOther"}, Bases(editor)) << "pasted";
}

// The pixels of a window's pin button on the screen.
std::vector<COLORREF> PinButtonPixels(HWND window) {
  RECT r, w;
  EdcPinButtonRect(window, &r);
  GetWindowRect(window, &w);
  // The button's rectangle is relative to the window's corner, while the framebuffer is read by
  // screen position. A button at x 10 in a window at x 100 is read from x 110.
  OffsetRect(&r, w.left, w.top);
  const tarn::display::Framebuffer& fb = tarn::display::screen().framebuffer();
  std::vector<COLORREF> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(tarn::display::colorref_from_pixel(fb.at(x, y)));
  return out;
}

TEST_F(ItemEventViewsTest, ARenamedFormKeepsThePinButtonOnItsCaption) {
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(form);
  HWND design = ItemWindow(form);
  ASSERT_TRUE(design && IsWindow(design));
  // The pixels come from the screen, so a window lying over the button would be read instead. This
  // raises the design window without moving, sizing or activating it.
  SetWindowPos(design, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  const std::vector<COLORREF> before = PinButtonPixels(design);
  // Two empty captures would compare equal, so the first must hold pixels for the last check to
  // mean anything.
  ASSERT_FALSE(before.empty());
  Retype(form, "Form Window: frmStart");
  ASSERT_EQ(design, ItemWindow(form));
  SetWindowPos(design, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(before, PinButtonPixels(design));
}

}  // namespace
