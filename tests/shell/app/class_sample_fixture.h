// The Class Editor open on an application with classes: a form class
// with two objects side by side and a tool bar, another form class, a
// table class with two columns, a button class, and a
// form of the application's own.
#pragma once

#include <string>

#include "editors/class_editor.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "shell/edc/edc.h"
#include "tests/shell/app/app_fixture.h"

namespace classsample {

// Starts the environment on a small outline, opens the Class Editor on it and offers tests the
// steps to show a class's sample and find its items and windows. The base fixture is set up first,
// because the outline is written into its temporary folder before the start. Show drives the
// editor through messages as a user's choice would, while Named and Child search the outline for
// items that Lookup can turn into windows.
inline const char kPanel[] =
    ".head 0 +  Application Description: panel\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 +  Class Definitions\r\n"
    ".head 3 +  Form Window Class: clsPanel\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 4 -  Next Class Child Key: 3\r\n"
    ".head 4 -  Accesories Enabled? Yes\r\n"
    ".head 4 +  Tool Bar\r\n"
    ".head 5 +  Contents\r\n"
    ".head 6 +  Pushbutton: pbTool\r\n"
    ".head 7 -  Class ChildKey: 3\r\n"
    ".head 4 +  Contents\r\n"
    ".head 5 +  Pushbutton: pbGo\r\n"
    ".head 6 -  Class ChildKey: 1\r\n"
    ".head 6 +  Window Location and Size\r\n"
    ".head 7 -  Left:   0.5\"\r\n"
    ".head 7 -  Top:    0.3\"\r\n"
    ".head 5 +  Data Field: dfName\r\n"
    ".head 6 -  Class ChildKey: 2\r\n"
    ".head 6 +  Window Location and Size\r\n"
    ".head 7 -  Left:   2.5\"\r\n"
    ".head 7 -  Top:    0.3\"\r\n"
    ".head 3 +  Form Window Class: clsOther\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 4 +  Contents\r\n"
    ".head 5 +  Pushbutton: pbElse\r\n"
    ".head 6 -  Class ChildKey: 1\r\n"
    ".head 3 +  Table Window Class: clsGrid\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 4 -  Next Class Child Key: 2\r\n"
    ".head 4 +  Contents\r\n"
    ".head 5 +  Column: colA\r\n"
    ".head 6 -  Class ChildKey: 1\r\n"
    ".head 5 +  Column: colB\r\n"
    ".head 6 -  Class ChildKey: 2\r\n"
    ".head 3 +  Pushbutton Class: clsButton\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 1 +  Form Window: frmMain\r\n"
    ".head 2 +  Contents\r\n"
    ".head 3 -  Pushbutton: pbOwn\r\n";

class ClassSampleTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("panel.apt"), kPanel);
    ASSERT_TRUE(Start("panel.apt"));
    OedShowClassEditor(hwndOutlineFrame, 400);
    tarn::user::pump_until_idle();
    editor = OedClassEditorWindow();
    ASSERT_TRUE(editor);
  }
  void TearDown() override {
    // A test may have closed the editor already, or the set-up may have stopped before it opened;
    // IsWindow covers both. It goes before the base class ends the application.
    if (IsWindow(editor)) DestroyWindow(editor);
    AppTest::TearDown();
  }
  // Chooses the class in the editor's list and shows its sample.
  void Show(const std::string& name) {
    HWND list = GetDlgItem(editor, ced::Classes);
    SendMessage(list, LB_SETCURSEL, OedListFindExact(list, name), 0);
    // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand before Show
    // is pressed.
    SendMessage(editor, WM_COMMAND, ced::Classes, MAKELPARAM(list, LBN_SELCHANGE));
    SendMessage(editor, WM_COMMAND, ced::Show, 0);
    tarn::user::pump_until_idle();
  }
  // Walks the tree below the item in outline order and answers the first match, or 0. The walk
  // would run on into the next class, so it stops at the first item outside: "pbElse" sought under
  // clsPanel gives 0.
  static HITEM Named(HITEM under, const std::string& name) {
    for (HITEM h = ItemFirstChild(under); h; h = ItemNextInTree(h)) {
      if (!ItemIsAncestorOf(under, h)) break;
      int n = 0;
      LPCSTR v = ItemGetValueText(h, kOwnTypeProperty, FALSE, &n, nullptr);
      // The text is compared by its reported length, not up to a terminator.
      if (v && std::string(v, static_cast<size_t>(n)) == name) return h;
    }
    return 0;
  }
  // Looks at direct children only, so for clsPanel it finds the class's own Contents and not the
  // one inside its Tool Bar.
  static HITEM Child(HITEM parent, WORD type) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type) return c;
    return 0;
  }
  static HWND Lookup(HITEM item, HITEM* owner) {
    return EdcItemToWindowEx(OutlApplicationIndex(), owner, item);
  }
  HWND editor = 0;
};

}  // namespace classsample
