// The parts of item combo boxes: their edit and list children act for the
// combo box (validation, input masks, drag detection, the host's filter),
// a moved box closes its list, and in design mode the drop-down list lives
// beside its box in the form.
#include "tests/windows/app_fixture.h"

#include "platform/numlib/text.h"
#include "platform/user/controls.h"
#include "windows/combo_children.h"
#include "windows/containers.h"
#include "windows/user_mode_services.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

// Builds the frmCombos form and sends messages straight to the edit and list windows inside its
// combo boxes, then checks that the effects are credited to the combo box. BuildCombos fills form,
// field, combo and simple, with TRUE for a running form and FALSE for design mode; the tests that
// need callbacks or user mode routines install them before they call it. The callbacks leave what
// they were given in the file-level seen. TearDown switches multi-byte text off and removes the
// user mode routines before the base class cleans up, because both settings outlive a single test.
class ComboChildren : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    Open("tests/windows/apps/combos.apt");
  }
  void TearDown() override {
    TxtSetMultiByte(FALSE);
    WndInstallUserModeServices(nullptr);
    AppWindowsTest::TearDown();
  }
  // frmCombos: 1 the field, 2 the editable drop-down, 3 the simple list.
  HWND BuildCombos(BOOL run) {
    form = Build(Find("Form Window:", "frmCombos"), run);
    EXPECT_TRUE(form);
    HWND c = GetWindow(form, GW_CHILD);
    // The members are filled in the order of the form's child windows, and windows that are not
    // the library's own are skipped. The order of the items in the form therefore matters, and
    // when the children run out the remaining members become 0.
    for (HWND* w : {&field, &combo, &simple}) {
      while (c && !WndIsOwnWindow(c)) c = GetWindow(c, GW_HWNDNEXT);
      *w = c;
      c = c ? GetWindow(c, GW_HWNDNEXT) : 0;
    }
    return form;
  }
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

  HWND form = 0, field = 0, combo = 0, simple = 0;
};

// Validation callback: FALSE refuses the field's text. Text longer than 15 characters is cut
// before the comparison.
BOOL RefuseBad(HWND field, HWND, LONG) {
  char text[16] = {};
  GetWindowText(field, text, sizeof text);
  return std::string(text) != "bad";
}

TEST_F(ComboChildren, APressOnAPartValidatesThePendingFieldForItsCombo) {
  WndSetHostCallback(4, RefuseBad);
  ASSERT_TRUE(BuildCombos(TRUE));
  // One part from each box: the edit of the drop-down and the list of the simple one.
  HWND edit = WndGetComboEditWindow(combo), list = WndGetLinkedWindow(simple);
  ASSERT_TRUE(edit && list);
  EXPECT_EQ(FEDCOMBOEDITWNDPROC, GetWindowProc(edit));
  EXPECT_EQ(FEDCOMBOLISTBOXWNDPROC, GetWindowProc(list));
  EXPECT_EQ(FEDCOMBOLISTBOXWNDPROC, GetWindowProc(WndGetLinkedWindow(combo)));

  SetWindowText(field, "bad");
  SetFocus(field);
  // Read before the presses, since a press that is refused must change neither the focus nor the
  // selection.
  int before = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  for (HWND part : {edit, list}) {
    SendMessage(part, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 20));
    SendMessage(part, WM_LBUTTONUP, 0, At(5, 20));
    EXPECT_EQ(field, GetFocus()) << "the field that fails keeps the focus";
  }
  EXPECT_EQ(before, SendMessage(list, LB_GETCURSEL, 0, 0)) << "the list is left as it was";

  SetWindowText(field, "good");
  SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessage(edit, WM_LBUTTONUP, 0, At(5, 5));
  // Starts at -1 so that the 0 checked below proves the call wrote it.
  LONG extra = -1;
  // The press went to the edit, but the pending field is the combo box around it.
  EXPECT_EQ(combo, WndGetPendingField(&extra)) << "an editable combo box becomes the pending field";
  EXPECT_EQ(0, extra);
}

// The windows and the item type the callbacks were last called with; a test resets it before it
// starts.
struct Seen {
  HWND window = 0, edit = 0;
  WORD type = 0;
  HWND dragObject = 0, dragWindow = 0;
  HWND filtered = 0;
};
Seen seen;

// Takes over WM_CHAR: returning TRUE ends the handling and makes *result the answer to the
// message, so the sender gets 77. For other messages FALSE lets them go on.
BOOL MaskEverything(LRESULT* result, HWND window, HWND edit, UINT message, WPARAM, LPARAM, WORD type) {
  if (message != WM_CHAR) return FALSE;
  seen.window = window;
  seen.edit = edit;
  seen.type = type;
  *result = 77;
  return TRUE;
}
// Notes the first mouse move and ignores later ones, so moves that follow cannot overwrite it.
// FALSE lets the message continue.
BOOL NoteDrag(LRESULT*, HWND object, HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_MOUSEMOVE && !seen.dragObject) {
    seen.dragObject = object;
    seen.dragWindow = window;
  }
  return FALSE;
}
BOOL NoteKeys(LRESULT*, HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_KEYDOWN) seen.filtered = window;
  return FALSE;
}

TEST_F(ComboChildren, PartsGoThroughMasksDragsAndTheHostAsTheirCombo) {
  seen = Seen{};
  WndUserModeRoutines r{};
  r.inputMaskFormat = MaskEverything;
  r.dragDetect = NoteDrag;
  WndInstallUserModeServices(&r);
  WndSetHostCallback(0, NoteKeys);
  ASSERT_TRUE(BuildCombos(TRUE));
  HWND edit = WndGetComboEditWindow(combo), list = WndGetLinkedWindow(simple);

  EXPECT_EQ(77, SendMessage(edit, WM_CHAR, 'a', 0));
  // The mask gets both windows: the combo box as the item and the edit as the place where the text
  // is.
  EXPECT_EQ(combo, seen.window);
  EXPECT_EQ(edit, seen.edit);
  EXPECT_EQ(4, seen.type) << "the edit takes the mask as a data field";
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(combo, seen.filtered);
  SendMessage(list, WM_MOUSEMOVE, 0, At(3, 3));
  EXPECT_EQ(simple, seen.dragObject);
  EXPECT_EQ(list, seen.dragWindow);
}

TEST_F(ComboChildren, AMovedComboClosesItsList) {
  ASSERT_TRUE(BuildCombos(TRUE));
  HWND list = WndGetLinkedWindow(combo);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(IsWindowVisible(list));
  // Size, order and activation are held by the flags, so the move alone must close the list.
  SetWindowPos(combo, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboChildren, InDesignModeTheDropDownListIsTheFormsChild) {
  ASSERT_TRUE(BuildCombos(FALSE));
  HWND list = WndGetLinkedWindow(combo);
  ASSERT_TRUE(list);
  // GetParent returns the owner for a popup window, so the WS_CHILD check that follows is needed
  // to prove the list is really a child of the form.
  EXPECT_EQ(form, GetParent(list));
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(simple, GetParent(WndGetLinkedWindow(simple))) << "a shown list stays in its box";
  // Windows destroys a window's children with it, but here the list is the form's child, so the
  // box has to destroy it itself.
  DestroyWindow(combo);
  EXPECT_FALSE(IsWindow(list)) << "the list goes with its box";
}

// 0x82 is a lead byte of the default multi-byte code page: the letter-like
// byte after it is its trail byte, no letter.
TEST_F(ComboChildren, OnAMultiByteSystemAListSearchKeepsDoubleByteCharactersWhole) {
  ASSERT_TRUE(BuildCombos(TRUE));
  HWND list = WndGetLinkedWindow(simple);
  ASSERT_TRUE(list);
  SendMessage(simple, CB_RESETCONTENT, 0, 0);
  // The literals are split after \x82 because a hex escape would otherwise swallow the a or A that
  // follows as another digit. The last item is over 300 characters long, to search through text of
  // that length.
  const std::string items[] = {"\x82" "a small", "\x82" "A capital", "plain", std::string(300, 'x') + " long"};
  for (const std::string& item : items) SendMessage(simple, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // A start of -1 searches from the first item; otherwise the search begins after the start item.
  auto find = [&](UINT message, int start, const char* text) {
    return static_cast<int>(SendMessage(list, message, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  };
  // Case is ignored, so the bytes of item 0 match although its second byte is a small a.
  EXPECT_EQ(0, find(LB_FINDSTRING, -1, "\x82" "A")) << "single-byte: the second byte is a letter like any";

  TxtSetMultiByte(TRUE);
  // Now the lead byte and its trail byte compare as one character: "\x82" "A" finds item 1, not 0,
  // while plain letters still ignore case, so "PLA" finds 2. A lone lead byte matches both
  // double-byte items: after 0 comes 1, and after 1 the search passes 2 and 3 and wraps to 0.
  struct Case {
    int start;
    const char* text;
    int found;
  } cases[] = {{-1, "\x82" "A", 1}, {-1, "\x82" "a", 0}, {-1, "\x82" "b", -1}, {-1, "PLA", 2},
               {-1, "xxxxxxxx", 3},  {1, "\x82", 0},       {0, "\x82", 1}};
  for (const Case& k : cases) EXPECT_EQ(k.found, find(LB_FINDSTRING, k.start, k.text)) << k.text << " after " << k.start;
  EXPECT_EQ(-1, SendMessage(list, LB_GETCURSEL, 0, 0)) << "finding selects nothing";
  // Unlike LB_FINDSTRING, this also selects the item it finds.
  EXPECT_EQ(1, find(LB_SELECTSTRING, -1, "\x82" "A"));
  EXPECT_EQ(1, SendMessage(list, LB_GETCURSEL, 0, 0));
  EXPECT_EQ(0, SendMessage(simple, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("\x82" "a")))
      << "the box searches through its list";
  EXPECT_EQ(0, SendMessage(simple, CB_GETCURSEL, 0, 0));
}

TEST_F(ComboChildren, OnAMultiByteSystemTheEditShowsTheSelectedItemWhole) {
  ASSERT_TRUE(BuildCombos(TRUE));
  HWND edit = WndGetComboEditWindow(combo);
  ASSERT_TRUE(edit);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (const char* item : {"one", "\x82" "A two"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  auto text = [&] {
    char buffer[32] = {};
    GetWindowText(edit, buffer, sizeof buffer);
    return std::string(buffer);
  };
  // A lead byte without its trail byte, as left when text is cut in the middle of a character.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\x82"));
  EXPECT_EQ("\x82", text()) << "single-byte: the text as given";
  TxtSetMultiByte(TRUE);
  // The typed text chose the item it begins; nothing is selected now.
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\x82"));
  EXPECT_EQ("\x82", text()) << "nothing selected: the text as given";
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  // Item 1 is selected and begins with this byte, so the edit shows the item's full text instead
  // of half a character.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\x82"));
  EXPECT_EQ("\x82" "A two", text()) << "a cut lead byte gives way to the whole item";
}

}  // namespace
}  // namespace wintest
