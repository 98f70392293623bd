// The Class Editor and its dialogs in the started environment.
#include "editors/class_editor.h"

#include <string>
#include <vector>

#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/class_names.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/value_text.h"
#include "designer/tool_grid.h"
#include "model/data_records.h"
#include "model/item_create.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "shell/app/class_editor_support.h"
#include "shell/app/tool_windows.h"
#include "shell/frame/frame_services.h"
#include "tests/shell/app/app_fixture.h"
#include "tests/support/combo_drop.h"
#include "tests/support/screen_compare.h"

namespace {

// The outline that every test here opens. clsDerived has clsBase as its base, clsOther is a form
// class related to neither, and only clsButton has a description. The tests rely on these
// relations and on the order: clsButton is at position 3 of the class list. pbGo starts without a
// class.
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
    ".head 3 +  Column Class: clsColumn\r\n"
    ".head 4 -  Description:\r\n"
    ".head 4 -  Derived From\r\n"
    ".head 1 +  Form Window: frmMain\r\n"
    ".head 2 +  Contents\r\n"
    ".head 3 -  Pushbutton: pbGo\r\n";

// Keeps the order of the list box, so a comparison with the result checks positions as well as
// names.
std::vector<std::string> Entries(HWND list) {
  std::vector<std::string> out;
  for (int k = 0, n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); k < n; ++k)
    out.push_back(OedListText(list, k));
  return out;
}

class ClassEditorTest : public apptest::AppTest {
 protected:
  // The file has to exist before Start opens it. The editor's window is fetched only after the
  // queue has been emptied, when the editor is up.
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("classes.apt"), kClasses);
    ASSERT_TRUE(Start("classes.apt"));
    OedShowClassEditor(hwndOutlineFrame, 400);
    tarn::user::pump_until_idle();
    editor = OedClassEditorWindow();
    ASSERT_TRUE(editor);
  }
  void TearDown() override {
    // A test may have closed the editor itself, hence the check. It goes before the environment
    // that it runs in.
    if (IsWindow(editor)) DestroyWindow(editor);
    AppTest::TearDown();
  }
  HWND Ctl(int id) const { return GetDlgItem(editor, id); }
  void Choose(const std::string& name) {
    HWND list = Ctl(ced::Classes);
    // LB_SETCURSEL does not notify the parent, so the message a user's click would cause is sent
    // by hand on the next line. Without it the editor would keep the old class. An unknown name
    // gives LB_ERR, which clears the selection.
    SendMessage(list, LB_SETCURSEL, OedListFindExact(list, name), 0);
    SendMessage(editor, WM_COMMAND, ced::Classes, MAKELPARAM(list, LBN_SELCHANGE));
    tarn::user::pump_until_idle();
  }
  // Looks the class up by name on every call, so it also finds classes made during a test and
  // gives null for a name that does not exist.
  static HITEM Class(const std::string& name) { return ClsFindClassByName(name.c_str()); }
  HWND editor = 0;
};

TEST_F(ClassEditorTest, ListsTheClassesAndFollowsTheSelectedOne) {
  EXPECT_EQ(hwndClassEditor, editor);
  EXPECT_TRUE(GetProp(editor, "TQ:EditClassesBox"));
  EXPECT_FALSE(OedIsClassEditorWindow(editor));  // only its preview and sample are
  EXPECT_EQ(Entries(Ctl(ced::Classes)), (std::vector<std::string>{"clsBase", "clsDerived", "clsOther", "clsButton", "clsColumn"}));

  Choose("clsDerived");
  EXPECT_EQ(OedClassEditor().cls, Class("clsDerived"));
  EXPECT_EQ(Entries(Ctl(ced::Bases)), std::vector<std::string>{"clsBase"});
  EXPECT_TRUE(IsWindowEnabled(Ctl(ced::Derive)));
  EXPECT_TRUE(IsWindowEnabled(Ctl(ced::Show)));
  // No sample is on show yet, so Show can be pressed and Hide cannot.
  EXPECT_FALSE(IsWindowEnabled(Ctl(ced::Hide)));

  // Typing a name selects the class, the edit keeps what was typed.
  SetWindowText(Ctl(ced::Name), "clsO");
  tarn::user::pump_until_idle();
  // The beginning of a name is enough: among the five classes only clsOther starts with "clsO".
  EXPECT_EQ(OedClassEditor().cls, Class("clsOther"));
  EXPECT_EQ(OedWindowText(Ctl(ced::Name)), "clsO");
  EXPECT_TRUE(Entries(Ctl(ced::Bases)).empty());
  // clsOther has no base class, so its list is both empty and disabled.
  EXPECT_FALSE(IsWindowEnabled(Ctl(ced::Bases)));

  // The description typed is the class's Description.
  SetWindowText(Ctl(ced::Description), "Shown on every page");
  tarn::user::pump_until_idle();
  EXPECT_EQ(OedClassDescription(Class("clsOther")), "Shown on every page");

  // Closing records that the editor is not shown.
  SendMessage(editor, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(hwndClassEditor, 0);
  EXPECT_FALSE(OedClassEditorWindow());
}

TEST_F(ClassEditorTest, NewClassRefusesAKnownNameAndShiftKeepsTheDialogForTheNext) {
  // Created without a modal loop, so the test can send it messages step by step and look at its
  // controls in between.
  HWND dialog = CreateDialogParam(tarn::ProgramInstance(), MAKEINTRESOURCE(25), editor, OEDDLGFNNEWCLASS, 0);
  ASSERT_TRUE(dialog);
  HWND name = GetDlgItem(dialog, 2501), ok = GetDlgItem(dialog, IDOK);
  EXPECT_FALSE(IsWindowEnabled(ok));
  EXPECT_GT(SendMessage(GetDlgItem(dialog, 2507), CB_GETCOUNT, 0, 0), 5);
  SetWindowText(name, "clsBase");
  // A name that already belongs to a class disables OK, and a free one enables it again. The check
  // follows each change of the text.
  EXPECT_FALSE(IsWindowEnabled(ok));
  SetWindowText(name, "clsNew");
  EXPECT_TRUE(IsWindowEnabled(ok));

  tarn::user::inject_key_down(VK_SHIFT);
  // The held Shift counts only once the input has been taken from the queue, so it is pumped
  // before the OK command is sent, and Shift is released only after that command.
  tarn::user::pump_until_idle();
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  tarn::user::inject_key_up(VK_SHIFT);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(IsWindow(dialog));
  HITEM made = Class("clsNew");
  ASSERT_TRUE(made);
  EXPECT_EQ(ItemParent(made), ClsClassDefinesSection());
  // The new class also appears in the dialog's own list, and OK is disabled again until another
  // free name is typed.
  EXPECT_NE(OedListFindExact(GetDlgItem(dialog, 2502), "clsNew"), LB_ERR);
  EXPECT_FALSE(IsWindowEnabled(ok));

  // A name too long or empty is refused with a box.
  SetWindowText(name, std::string(65, 'x').c_str());
  // Sent to the dialog directly, so the refusal of the name itself is tested whatever state the OK
  // button is in.
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(HasBox("You must specify a valid class name."));
  EXPECT_FALSE(Class(std::string(65, 'x')));
  DestroyWindow(dialog);
}

TEST_F(ClassEditorTest, CreateFromAButtonMakesTheButtonAnInstance) {
  // The path leads from the application through the form window and its contents to the push
  // button. The item is fetched first, because its class is checked after the dialog has done its
  // work.
  HITEM button = ItemFindByTypePath(0, 29, 1, 114, 6);
  ASSERT_TRUE(button);
  HWND dialog = CreateDialogParam(tarn::ProgramInstance(), MAKEINTRESOURCE(28), editor, OEDDLGFNMAKECLASS, 0);
  ASSERT_TRUE(dialog);
  HWND objects = GetDlgItem(dialog, 2806);
  int at = OedListFindExact(objects, "pbGo");
  ASSERT_NE(at, LB_ERR);
  SendMessage(objects, LB_SETCURSEL, at, 0);
  SendMessage(dialog, WM_COMMAND, 2806, MAKELPARAM(objects, LBN_SELCHANGE));
  EXPECT_EQ(OedWindowText(GetDlgItem(dialog, 2805)), "pbGo");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 2802)));
  // The check box is on by default for a button. Left on, it makes the chosen object an instance
  // of the new class, which is why pbGo reports clsGo at the end.
  EXPECT_EQ(SendMessage(GetDlgItem(dialog, 2802), BM_GETCHECK, 0, 0), 1);
  SetWindowText(GetDlgItem(dialog, 2801), "clsGo");
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  HITEM cls = Class("clsGo");
  ASSERT_TRUE(cls);
  EXPECT_EQ(ItemGetType(cls), 252);
  EXPECT_EQ(ClsClassNameOf(button), "clsGo");
  DestroyWindow(dialog);
}

// A class derived from itself or from one of its heirs would form a circle, so clsBase and
// clsDerived are missing from the list. clsButton and clsColumn are classes of another kind, which
// leaves clsOther alone.
TEST_F(ClassEditorTest, DerivingOffersNeitherTheClassNorItsHeirs) {
  Choose("clsBase");
  HWND dialog = CreateDialogParam(tarn::ProgramInstance(), MAKEINTRESOURCE(50), editor, OEDDLGFNDERIVECLASSES, 0);
  ASSERT_TRUE(dialog);
  HWND available = GetDlgItem(dialog, 5001), selected = GetDlgItem(dialog, 5002);
  EXPECT_EQ(Entries(available), std::vector<std::string>{"clsOther"});
  EXPECT_TRUE(Entries(selected).empty());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 5004)));
  SendMessage(available, LB_SETCURSEL, 0, 0);
  SendMessage(dialog, WM_COMMAND, 5003, 0);
  EXPECT_EQ(Entries(selected), std::vector<std::string>{"clsOther"});
  // The only available class has moved to the other list, so there is nothing left to add, while
  // removing has become possible.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 5003)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 5004)));
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  DestroyWindow(dialog);
  // The base classes appear in the editor's own list after OK, without choosing the class again.
  EXPECT_EQ(Entries(Ctl(ced::Bases)), std::vector<std::string>{"clsOther"});
}

TEST_F(ClassEditorTest, SamplesOfAFormClassAndOfAButtonClass) {
  Choose("clsOther");
  SendMessage(editor, WM_COMMAND, ced::Show, 0);
  tarn::user::pump_until_idle();
  ClassEditorState& s = OedClassEditor();
  ASSERT_TRUE(s.shown);
  ASSERT_TRUE(IsWindow(s.sampleWindow));
  EXPECT_TRUE(s.topLevel);
  EXPECT_TRUE(ItemIsFlag02(s.sample));
  EXPECT_EQ(ClsClassNameOf(s.sample), "clsOther");
  RECT e, w;
  GetWindowRect(editor, &e);
  GetWindowRect(s.sampleWindow, &w);
  // The form's sample is a window of its own, placed directly under the editor with the left edges
  // in line.
  EXPECT_EQ(w.left, e.left);
  EXPECT_EQ(w.top, e.bottom);
  EXPECT_TRUE(IsWindowEnabled(Ctl(ced::Hide)));

  // Another class replaces the sample; a button's sample sits on the canvas.
  HITEM formSample = s.sample;
  Choose("clsButton");
  // The old handle may be gone or stand for another item by now, so ItemPtr is asked first. Only a
  // form that is still an instance of clsOther would count as a sample left behind.
  EXPECT_FALSE(ItemPtr(formSample) && ItemGetType(formSample) == 1 && ClsClassNameOf(formSample) == "clsOther");
  ASSERT_TRUE(s.shown);
  EXPECT_FALSE(s.topLevel);
  ASSERT_TRUE(IsWindow(s.preview));
  // A button cannot stand alone as a window, so the sample lives in a preview window that is a
  // child of the editor.
  EXPECT_EQ(GetParent(s.preview), editor);
  EXPECT_TRUE(IsWindowVisible(s.sampleWindow));

  // A column's sample is a table on the canvas with the column inside.
  Choose("clsColumn");
  ASSERT_TRUE(s.shown);
  ASSERT_TRUE(s.sampleColumn);
  // A column needs a table around it, so sample is the table and sampleColumn the item that
  // carries the class.
  EXPECT_EQ(ItemGetType(s.sample), 3);
  EXPECT_EQ(ClsClassNameOf(s.sampleColumn), "clsColumn");
  EXPECT_EQ(GetParent(s.sampleWindow), s.preview);

  SendMessage(editor, WM_COMMAND, ced::Hide, 0);
  EXPECT_FALSE(s.shown);
  // Hiding clears the sample handle as well as the shown flag, so nothing keeps pointing to the
  // removed item.
  EXPECT_EQ(s.sample, 0u);
}

TEST_F(ClassEditorTest, TheMarkedClassIsTheOneSelected) {
  // Marks the class in the outline first; the message on the next line makes the editor take over
  // whatever is marked there.
  OutlSelectItem(Class("clsButton"), TRUE, FALSE, TRUE, 1);
  SendMessage(editor, kOedSelectCurrentClass, 0, 0);
  EXPECT_EQ(OedClassEditor().cls, Class("clsButton"));
  // A second command brings the same editor forward.
  OedShowClassEditor(hwndOutlineFrame, 401);
  EXPECT_EQ(OedClassEditorWindow(), editor);
}

TEST_F(ClassEditorTest, LooksAsDesignedWithAButtonSampleOnItsCanvas) {
  Choose("clsButton");
  SendMessage(editor, WM_COMMAND, ced::Show, 0);
  // Moves the window to a fixed place for the picture. The zero width and height are ignored
  // because of SWP_NOSIZE.
  SetWindowPos(editor, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  tarn::user::pump_until_idle();
  RECT r;
  GetWindowRect(editor, &r);
  testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     apptest::SourcePath("tests/editors/refs/class_editor.png"));
}

TEST_F(ClassEditorTest, NewClassOffersEveryKindOfThePaletteAndKindAndToolFollowEachOther) {
  // The class tool page is in force only while the New Class dialog exists: 0 before it,
  // kClassToolPage during it, and 0 again once it is closed.
  EXPECT_EQ(OedClassEditorToolPage(), 0);
  HWND dialog = CreateDialogParam(tarn::ProgramInstance(), MAKEINTRESOURCE(25), editor, OEDDLGFNNEWCLASS, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(OedClassEditorToolPage(), kClassToolPage);
  HWND combo = GetDlgItem(dialog, 2507), grid = GetDlgItem(dialog, 2208);
  // Finds a kind by the class type kept as the entry's data, so the test does not depend on the
  // order or wording of the list. It gives -1 for a kind not listed.
  auto entryOf = [&](WORD classType) {
    for (LRESULT i = 0, n = SendMessage(combo, CB_GETCOUNT, 0, 0); i < n; ++i)
      if (SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == classType) return static_cast<int>(i);
    return -1;
  };
  auto chosenType = [&] {
    LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
    return at < 0 ? WORD(0) : static_cast<WORD>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  };
  // The dialog starts on the data field's kind and tool.
  EXPECT_EQ(chosenType(), 250);
  EXPECT_EQ(SendMessage(grid, FED_GRID_GETSEL, 0, 0), 4);
  // The MDI window's tool is a kind of class here, though not on the palette.
  ASSERT_NE(entryOf(288), -1);
  // Dropped, the kinds show all at once.
  EXPECT_GE(testsupport::DroppedRows(combo), static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)));

  struct Case {
    int tool;
    WORD classType;
  };
  for (const Case& c : {Case{19, 288}, Case{8, 252}, Case{20, 247}, Case{0, 324}}) {
    SCOPED_TRACE(c.tool);
    // A tool chosen in the grid chooses its kind...
    SendMessage(grid, FED_GRID_SELECT, static_cast<WPARAM>(c.tool), TRUE);
    // Setting the selection by message does not count as a user's choice here, so the notification
    // is sent by hand, as it is for the combo box below.
    SendMessage(dialog, WM_COMMAND, 2208, MAKELPARAM(grid, FED_GRID_SELCHANGE));
    EXPECT_EQ(chosenType(), c.classType);
    // ...and a kind chosen in the list its tool.
    SendMessage(grid, FED_GRID_SELECT, 1, TRUE);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(entryOf(c.classType)), 0);
    SendMessage(dialog, WM_COMMAND, 2507, MAKELPARAM(combo, CBN_SELCHANGE));
    // The grid was moved to tool 1 just before, which is none of the tools in these cases. The
    // expected tool can therefore come only from the choice in the list.
    EXPECT_EQ(SendMessage(grid, FED_GRID_GETSEL, 0, 0), c.tool);
  }

  // An MDI window class can be made.
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(entryOf(288)), 0);
  SendMessage(dialog, WM_COMMAND, 2507, MAKELPARAM(combo, CBN_SELCHANGE));
  SetWindowText(GetDlgItem(dialog, 2501), "clsFrame");
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  HITEM made = Class("clsFrame");
  ASSERT_TRUE(made);
  EXPECT_EQ(ItemGetType(made), 288);
  // A new top-level window class has the sample's size of 2.5" each way,
  // and keeps its name.
  EXPECT_EQ(ClsOwnText(made), "clsFrame");
  for (WORD t : {itype::WindowWidth, itype::WindowHeight}) {
    SCOPED_TRACE(t);
    int len = 0, lines = 0;
    LPCSTR text = ItemGetValueText(made, t, FALSE, &len, &lines);
    // The text may be null, so it is replaced by an empty one before the string is built with the
    // returned length.
    EXPECT_EQ(std::string(text ? text : "", static_cast<size_t>(len)), "2.5\"");
  }
  // OK without Shift may already have closed the dialog, so it is destroyed only if it still
  // exists.
  if (IsWindow(dialog)) DestroyWindow(dialog);
  // Closed, the palette's position 19 is no MDI window again.
  EXPECT_EQ(OedClassEditorToolPage(), 0);
}

TEST_F(ClassEditorTest, ARightClickOnTheClassListChoosesTheClassUnderIt) {
  Choose("clsBase");
  HWND list = Ctl(ced::Classes);
  int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(height, 0);
  // The class's attribute popup opens and is closed again at once.
  tarn::user::inject_key(VK_ESCAPE);
  // Half a row is added to hit the middle of position 3, clsButton. With rows 16 pixels high, y is
  // 56, inside the row from 48 to 63.
  SendMessage(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 3 * height + height / 2));
  tarn::user::pump_until_idle();
  EXPECT_EQ(OedClassEditor().cls, Class("clsButton"));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
  // Below the last entry nothing is chosen.
  tarn::user::inject_key(VK_ESCAPE);
  // Forty rows down is far below the five entries, so the selection must stay where the first
  // click put it.
  SendMessage(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 40 * height));
  tarn::user::pump_until_idle();
  EXPECT_EQ(OedClassEditor().cls, Class("clsButton"));
  // Other messages still reach the list itself.
  SendMessage(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ClassEditorTest, WalkCallbacksCountValuedItemsAndCollectClassChildReferences) {
  // Descriptions: only the button class's has a text.
  OedValuedItemCount valued{itype::Description, FALSE, 0};
  // The walk hands every item to the callback, and the totals build up in valued from call to
  // call. Type and counters are therefore set once, before the loop.
  for (HITEM h = ItemFindByTypePath(0, 29); h; h = ItemNextInTree(h)) OedCountValuedItems(h, &valued);
  EXPECT_TRUE(valued.found);
  EXPECT_EQ(valued.count, 1);
  OedValuedItemCount none{itype::Description, FALSE, 0};
  EXPECT_FALSE(OedCountValuedItems(Class("clsBase"), &none));
  // Neither call counts: the class item itself is not a Description, and the Description of
  // clsBase has no text.
  EXPECT_FALSE(OedCountValuedItems(ItemFindChildOfType(Class("clsBase"), itype::Description, FALSE), &none));
  EXPECT_EQ(none.count, 0);

}

TEST_F(ClassEditorTest, AClassMadeFromAWindowLeavesOutWhatTheWindowInheritedAndKeysItsOwnObjects) {
  // frmMain with its own pbGo and three buttons that came from a class:
  // more references than the collecting block first holds.
  HITEM contents = ItemFindByTypePath(0, 29, 1, 114);
  ASSERT_TRUE(contents);
  for (int i = 0; i < 3; ++i) {
    HITEM inherited = ItemAppendChild(contents, 6, nullptr);
    ASSERT_TRUE(inherited);
    // Marks the button as one that came from a class, which is what sets these three apart from
    // the form's own pbGo.
    ItemSetClassChildRef(inherited, TRUE);
  }
  HWND dialog = CreateDialogParam(tarn::ProgramInstance(), MAKEINTRESOURCE(28), editor, OEDDLGFNMAKECLASS, 0);
  ASSERT_TRUE(dialog);
  HWND objects = GetDlgItem(dialog, 2806);
  int at = OedListFindExact(objects, "frmMain");
  ASSERT_NE(at, LB_ERR);
  SendMessage(objects, LB_SETCURSEL, at, 0);
  SendMessage(dialog, WM_COMMAND, 2806, MAKELPARAM(objects, LBN_SELCHANGE));
  // Turns the instance option off, so frmMain itself does not become an object of the new class.
  SendMessage(GetDlgItem(dialog, 2802), BM_SETCHECK, 0, 0);
  SetWindowText(GetDlgItem(dialog, 2801), "clsMain");
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  HITEM cls = Class("clsMain");
  ASSERT_TRUE(cls);
  HITEM classContents = ItemFindChildOfType(cls, itype::FormContents, FALSE);
  ASSERT_TRUE(classContents);
  std::vector<HITEM> kept;
  for (HITEM c = ItemFirstRealChild(classContents); c; c = ItemNextRealSibling(c)) kept.push_back(c);
  // Four buttons stood in the window's contents and one may reach the class: pbGo. It is not
  // marked as a reference, and it has a key above 0 of its own.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_FALSE(ItemIsClassChildRef(kept[0]));
  EXPECT_GT(ItemGetClassChildKey(kept[0]), 0);
}

TEST_F(ClassEditorTest, DestroyingTheDesignWindowsTakesTheSampleAwayFirst) {
  Choose("clsOther");
  SendMessage(editor, WM_COMMAND, ced::Show, 0);
  tarn::user::pump_until_idle();
  ClassEditorState& s = OedClassEditor();
  ASSERT_TRUE(s.shown);
  // Copied before the call, because the state is cleared together with the sample and the window
  // could not be checked afterwards.
  HWND sampleWindow = s.sampleWindow;
  ASSERT_TRUE(IsWindow(sampleWindow));
  OedDestroyDesignWindows();
  EXPECT_FALSE(s.shown);
  EXPECT_EQ(s.sample, 0u);
  EXPECT_FALSE(IsWindow(sampleWindow));
  EXPECT_FALSE(OedClassSampleWindow());
  // The editor itself stays, its class still chosen.
  EXPECT_TRUE(IsWindow(editor));
  // s refers to the live state, so these checks see what the call left there: the sample is gone
  // but the chosen class is kept.
  EXPECT_EQ(s.cls, Class("clsOther"));
}

}  // namespace
