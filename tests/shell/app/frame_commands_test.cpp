// The frame's commands on the sample application's design windows and
// views: pasted, duplicated and typed objects get their design windows,
// the Edit commands go to a caption being typed, Show Current
// Window brings a hidden one back, the Window menu's go-to commands open
// section views, a read-only file is not saved over, and the push pins.
#include "app_fixture.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "designer/caption_edit.h"
#include "editors/class_editor.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/item_record.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "shell/app/file_dialogs.h"
#include "shell/app/file_open.h"
#include "shell/app/tool_windows.h"
#include "shell/edc/edc.h"
#include "shell/frame/current_object.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/line_edit.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"
#include "windows/design_sync.h"
#include "windows/host_callbacks.h"

namespace {

using apptest::AppTest;

// Gives each test the sample's form, its contents item and the last object in those contents, a
// button. The tests find a new object as the button's next sibling, which works only because the
// button starts out as the last child.
class FrameCommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    tarn::user::pump_until_idle();
    form = ItemFindByTypePath(0, 29, 1);
    ASSERT_TRUE(form);
    contents = Child(form, 114);
    ASSERT_TRUE(contents);
    button = ItemLastChild(contents);
    ASSERT_EQ(6, ItemGetType(button));
    ASSERT_TRUE(Live(ItemWindow(form))) << "the sample's form is shown at design time";
  }
  // The nested dialog test installs a hook that refers to its own local variables, so the hook is
  // dropped before the base class can run any more messages.
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  // Looks at direct children only and returns the first of the type, or 0 when there is none.
  static HITEM Child(HITEM parent, WORD type) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type) return c;
    return 0;
  }
  static int Children(HITEM h) {
    int n = 0;
    for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) ++n;
    return n;
  }
  // Covers both an item with no window and a handle kept from before its window was destroyed.
  static bool Live(HWND w) { return w && IsWindow(w); }
  // A failed ASSERT in a helper leaves only the helper, so the calling test goes on after the
  // failure is recorded.
  static void Select(HITEM h) { ASSERT_TRUE(OedSelectItem(h, 1, 0)); }
  // Sends the command to the frame unless another window is given, then drains the queue, so that
  // work the command posted is finished before the test looks at the result.
  void Command(UINT id, HWND to = 0) {
    SendMessage(to ? to : hwndOutlineFrame, WM_COMMAND, id, 0);
    tarn::user::pump_until_idle();
  }
  HITEM form = 0, contents = 0, button = 0;
};

TEST_F(FrameCommandsTest, PastedObjectsGetTheirDesignWindowsAndUndoTakesThemAway) {
  HWND formWindow = ItemWindow(form);
  Select(button);
  Command(505);  // Copy
  Command(516);  // Paste, after the button
  HITEM copy = ItemNextSibling(button);
  ASSERT_TRUE(copy);
  EXPECT_EQ(6, ItemGetType(copy));
  // The handle is kept so that the window can still be checked after Undo has removed its item.
  HWND made = ItemWindow(copy);
  ASSERT_TRUE(Live(made)) << "the pasted button shows on the form";
  EXPECT_NE(made, ItemWindow(button));
  EXPECT_TRUE(IsChild(formWindow, made));
  RECT from, to;
  GetWindowRect(ItemWindow(button), &from);
  GetWindowRect(made, &to);
  EXPECT_GT(to.left, from.left) << "a pasted copy stands off from its original";
  EXPECT_GT(to.top, from.top);
  Command(524);  // Undo Paste
  // The button was the last child before the paste, so having no next sibling means the copy is
  // gone.
  EXPECT_FALSE(ItemNextSibling(button));
  EXPECT_FALSE(Live(made)) << "the undone paste leaves no window behind";

  // From the form's own menu, with only the form selected, a paste goes
  // into its contents.
  Select(form);
  // The clipboard still holds the button copied above, as undoing the paste does not empty it.
  // This time the command goes to the form's window instead of the frame.
  Command(516, formWindow);
  HITEM last = ItemLastChild(contents);
  ASSERT_NE(button, last) << "pasted at the end of the form's contents";
  EXPECT_EQ(6, ItemGetType(last));
  EXPECT_TRUE(Live(ItemWindow(last)));
}

TEST_F(FrameCommandsTest, ATypedObjectGetsItsDesignWindow) {
  // Opens an empty line after the button with an in-place edit on it; the new item takes its place
  // there once the edit is ended.
  ASSERT_TRUE(OedInsertLine(button, 0));
  ASSERT_TRUE(inPlaceEdit);
  SetWindowText(inPlaceEdit, "Pushbutton: pbNew");
  // Setting the text from code leaves an edit control marked as unmodified. The flag is set by
  // hand so that the line counts as typed when the edit ends.
  SendMessage(inPlaceEdit, EM_SETMODIFY, TRUE, 0);
  ASSERT_TRUE(EdcEndLineEdit(TRUE));
  HITEM typed = ItemNextSibling(button);
  ASSERT_TRUE(typed);
  EXPECT_EQ(6, ItemGetType(typed));
  HWND made = ItemWindow(typed);
  ASSERT_TRUE(Live(made)) << "the typed button shows on the form";
  EXPECT_TRUE(IsChild(ItemWindow(form), made));

  // Commented, the object's window goes; uncommented, it comes back.
  Select(typed);
  Command(808);
  // Looked up again by position, because the line is now an item of type 188 and the handle from
  // before the command is not relied on.
  HITEM remark = ItemNextSibling(button);
  ASSERT_TRUE(remark);
  EXPECT_EQ(188, ItemGetType(remark));
  EXPECT_FALSE(Live(made));
  Select(remark);
  Command(809);
  HITEM back = ItemNextSibling(button);
  ASSERT_TRUE(back);
  EXPECT_EQ(6, ItemGetType(back));
  // The old window was destroyed when the line was commented, so this is a newly made one.
  EXPECT_TRUE(Live(ItemWindow(back)));
}

// The label before the colon is a class name instead of an object type. The item still gets type
// 6, like a plain button, and keeps its class as a reference beside its own name.
TEST_F(FrameCommandsTest, ALineLabelledWithAClassNameMakesAnObjectOfThatClass) {
  ASSERT_TRUE(ClsCreateClass("clsButton", 252, 0, FALSE));
  ASSERT_TRUE(OedInsertLine(button, 0));
  SetWindowText(inPlaceEdit, "clsButton: pbFromClass");
  SendMessage(inPlaceEdit, EM_SETMODIFY, TRUE, 0);
  ASSERT_TRUE(EdcEndLineEdit(TRUE));
  // The streamed operand is evaluated only when the check fails, that is when there is at least
  // one box, so boxes[0] is not touched on an empty list.
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  HITEM typed = ItemNextSibling(button);
  ASSERT_TRUE(typed);
  EXPECT_EQ(6, ItemGetType(typed));
  EXPECT_TRUE(ItemIsClassRef(typed));
  EXPECT_EQ("clsButton", ClsClassNameOf(typed));
  int n = 0;
  // The text comes back with its length in `n`, and the string is built from that length rather
  // than up to a terminator. A null result becomes an empty string, so the comparison fails
  // without reading through the null pointer.
  LPCSTR v = ItemGetValueText(typed, kOwnTypeProperty, FALSE, &n, nullptr);
  EXPECT_EQ("pbFromClass", std::string(v ? v : "", v ? static_cast<size_t>(n) : 0));

  // Typed over again with its class label, it stays an object of the class.
  ASSERT_TRUE(OedEditItemWhole(hwndActiveView ? hwndActiveView : hwndMainView, typed));
  char shown[100] = "";
  GetWindowText(inPlaceEdit, shown, sizeof shown);
  // The edit offers the class name as the label, not the label of the underlying object type, so
  // ending the edit unchanged in that part keeps the class.
  EXPECT_STREQ("clsButton: pbFromClass", shown);
  SetWindowText(inPlaceEdit, "clsButton: pbRenamed");
  SendMessage(inPlaceEdit, EM_SETMODIFY, TRUE, 0);
  ASSERT_TRUE(EdcEndLineEdit(TRUE));
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  HITEM renamed = ItemNextSibling(button);
  EXPECT_TRUE(ItemIsClassRef(renamed));
  v = ItemGetValueText(renamed, kOwnTypeProperty, FALSE, &n, nullptr);
  EXPECT_EQ("pbRenamed", std::string(v ? v : "", v ? static_cast<size_t>(n) : 0));
}

TEST_F(FrameCommandsTest, ShowCurrentWindowBringsAHiddenDesignWindowBack) {
  // Show Current Window works on this global item, so it is set directly instead of through a
  // selection.
  hItemCurWindow = form;
  ASSERT_TRUE(OedCanShowCurrentWindow());
  BYTE no[2] = {0, 0};
  ASSERT_TRUE(ItemSetAttrNotify(form, 65, DK_LIST, no, 2));
  // Storing the attribute is followed by a refresh for the same attribute number, and the queue is
  // drained, before the window is expected to be gone.
  ItemRefreshViews(form, 65);
  tarn::user::pump_until_idle();
  ASSERT_FALSE(Live(ItemWindow(form)));
  Command(859);
  // Hiding destroyed the design window instead of just making it invisible, so the handle has to
  // be read from the item again.
  HWND shown = ItemWindow(form);
  ASSERT_TRUE(Live(shown));
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_TRUE(EdcIsOwnedTopWindow(shown)) << "pinned to the frame";
}

TEST_F(FrameCommandsTest, GoToCommandsOpenOrReuseTheirViews) {
  HITEM variables = ItemFindByTypePath(0, 29, 124, 223);
  ASSERT_TRUE(variables);
  // Views are counted relative to this number, so the test does not depend on how many the sample
  // opens by itself.
  int before = OedCountViews(kViewMaskAny);
  Command(848);  // Window > Variables
  ASSERT_EQ(before + 1, OedCountViews(kViewMaskAny));
  ASSERT_TRUE(hwndActiveView);
  EXPECT_EQ(variables, OedViewRoot(hwndActiveView));
  HWND opened = hwndActiveView;
  // Another view is made active first, so the second command has to find the open view and bring
  // it forward; otherwise it would pass just by leaving the active view as it was.
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(hwndMainView), 0);
  Command(848);
  EXPECT_EQ(before + 1, OedCountViews(kViewMaskAny)) << "the view is reused";
  EXPECT_EQ(opened, hwndActiveView);

  // Local Variables from a view of the form: its Window Variables.
  HWND formView = OedCreateOutlineView("frmCustomer", form, 0);
  ASSERT_TRUE(formView);
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(formView), 0);
  Select(button);
  HITEM windowVars = Child(form, 118);
  ASSERT_TRUE(windowVars);
  // The target depends on where the user is: with the form's view active and the button selected,
  // it is the variables section of the form that contains the button. It is checked before the
  // command runs, so a wrong target can be told from a view that failed to open.
  EXPECT_EQ(windowVars, OedFindSectionTarget(849));
  Command(849);
  EXPECT_EQ(windowVars, OedViewRoot(hwndActiveView));
  EXPECT_EQ(kViewVariables, OedViewKind(hwndActiveView)) << "a section view of variables";
}

TEST_F(FrameCommandsTest, OpeningAnotherApplicationTakesTheOldDesignWindowsAway) {
  // Kept in a local because the items of the old application are not to be used once another one
  // has been loaded.
  HWND old = ItemWindow(form);
  ASSERT_EQ(1, OedFileOpen(Path("broken.apt").c_str(), FALSE, FALSE));
  EXPECT_FALSE(Live(old));
}

TEST_F(FrameCommandsTest, SaveLeavesAReadOnlyFileAlone) {
  // The application in memory now differs from the file, so a save that wrote anyway would show up
  // in the comparison below.
  ItemSetDataFromText(button, kOwnTypeProperty, "pbChanged", 1, FALSE);
  if (BYTE* hdr = OutlCurrentHeader()) hdr[100] |= 0x04;
  const std::string before = apptest::ReadFile(Path("sample.apt"));
  ASSERT_EQ(0, chmod(Path("sample.apt").c_str(), 0444));
  // Earlier boxes are dropped, so the message found below must come from this save.
  boxes.clear();
  EXPECT_FALSE(OedSaveApplication(FALSE));
  EXPECT_TRUE(HasBox("does not have write access")) << (boxes.empty() ? "" : boxes[0].text);
  EXPECT_EQ(before, apptest::ReadFile(Path("sample.apt")));
  // Write access is given back so that the file does not stay read-only after the test.
  chmod(Path("sample.apt").c_str(), 0644);
}

TEST_F(FrameCommandsTest, ChoosingNoPushPinsUnpinsTheDesignWindows) {
  HWND w = ItemWindow(form);
  MaiPrefSetInt(kPrefDesignWindowPinning, 1);
  // Makes sure the window starts out pinned, whatever the preference did to a window already open.
  // Without that, the check after the command could pass with nothing having been unpinned.
  if (!EdcIsOwnedTopWindow(w)) MaiPinDesignWindow(w, TRUE);
  ASSERT_TRUE(EdcIsOwnedTopWindow(w));
  Command(864);  // None
  // The command both stores the new mode, from 1 to 2, and applies it to windows that are already
  // open.
  EXPECT_EQ(2, MaiPrefGetInt(kPrefDesignWindowPinning));
  EXPECT_FALSE(EdcIsOwnedTopWindow(w));
  EXPECT_EQ(2, OedPinningMode(864));
}

// The hook re-enters itself. With one dialog open it opens a second from inside the hook; the
// second dialog's loop goes idle and calls the hook again with a count of 2, where a third is
// tried. The second is then cancelled, the outer call returns and cancels the first, and the count
// falls from 2 to 0.
TEST_F(FrameCommandsTest, AThirdNestedFileDialogIsRefused) {
  int depth = -1;
  bool refused = false;
  tarn::user::set_idle_hook([&] {
    HWND dlg = GetActiveWindow();
    if (!dlg || dlg == hwndOutlineFrame) return false;
    if (OedOpenFileDialogs() == 1) {
      // From inside the first, a second; from inside that, a third.
      char path[260] = "";
      OedOpenArgs a;
      a.path = path;
      a.pathSize = sizeof path;
      a.owner = dlg;
      OedGetOpenFileName(a);
      PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    // `depth` starts at -1 and becomes 2 here, so the third dialog is tried only once even if the
    // hook runs again while the second is closing.
    if (OedOpenFileDialogs() == 2 && depth < 0) {
      depth = OedOpenFileDialogs();
      char path[260] = "";
      OedOpenArgs a;
      a.path = path;
      a.pathSize = sizeof path;
      // The count is read after the call, so it also shows that the refused attempt did not leave
      // itself counted. A third dialog that did open would not be closed by this hook, which acts
      // only at counts 1 and 2.
      refused = !OedGetOpenFileName(a) && OedOpenFileDialogs() == 2;
      PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    return false;
  });
  char path[260] = "";
  OedOpenArgs a;
  a.path = path;
  a.pathSize = sizeof path;
  a.owner = hwndOutlineFrame;
  EXPECT_FALSE(OedGetOpenFileName(a));
  EXPECT_EQ(2, depth);
  EXPECT_TRUE(refused);
  EXPECT_EQ(0, OedOpenFileDialogs());
}

// Gives an empty string when the clipboard cannot be opened or holds no text. The text is copied
// out before the unlock and close, because the block belongs to the clipboard and is neither kept
// nor freed here.
std::string ClipboardText() {
  std::string s;
  if (!OpenClipboard(hwndOutlineFrame)) return s;
  if (HGLOBAL text = GetClipboardData(CF_TEXT)) {
    s = static_cast<const char*>(GlobalLock(text));
    GlobalUnlock(text);
  }
  CloseClipboard();
  return s;
}

void PutClipboardText(const char* text) {
  ASSERT_TRUE(OpenClipboard(hwndOutlineFrame));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  // From here the system owns the block, so it is not freed. It has to be unlocked before it is
  // handed over.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

std::string TextOf(HWND w) {
  char text[256] = "";
  GetWindowText(w, text, sizeof text);
  return text;
}

TEST_F(FrameCommandsTest, ClickingASelectedObjectShowsItsItemInTheOutline) {
  // The host callbacks are fetched by number as untyped procedures, so the number and the type in
  // the cast must belong together; the compiler cannot check it. Calling the callback directly
  // stands in for the designer's mouse handling.
  auto event = reinterpret_cast<HostEventProc>(WndGetHostCallback(14));
  ASSERT_TRUE(event);
  OutlUnmarkAll();
  ASSERT_FALSE(ItemIsMarked(button));
  // The designer raises event 4 for a press on an object it has selected.
  event(ItemWindow(button), 4, 0, 0, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(ItemIsMarked(button)) << "an item not marked is selected";
  // The same event a second time must not toggle the mark off.
  event(ItemWindow(button), 4, 0, 0, 0, 0);
  tarn::user::pump_until_idle();
  EXPECT_TRUE(ItemIsMarked(button)) << "a marked one stays the selection";
}

TEST_F(FrameCommandsTest, DuplicatingPlacesShiftedCopiesAfterTheLastObject) {
  HWND formWindow = ItemWindow(form);
  auto duplicate = reinterpret_cast<HostSelectionMovedProc>(WndGetHostCallback(26));
  ASSERT_TRUE(duplicate) << "the designer reaches Duplicate through the window layer";
  // Known text is put on the clipboard first, so a Duplicate that went through Copy and Paste
  // would be noticed at the end.
  PutClipboardText("kept");
  Select(button);
  int before = Children(contents);
  RECT from;
  GetWindowRect(ItemWindow(button), &from);
  POINT client{from.left, from.top};
  ScreenToClient(formWindow, &client);
  // Up when there is room, to see the offset's sign kept.
  int dx = 24, dy = client.y > 16 ? -8 : 8;
  // Both offsets travel in one LONG as 16-bit halves. An upward move of -8 is packed as 0xFFF8 and
  // has to be read back as a signed value; taken as unsigned it would be 65528 and the copy would
  // land far below.
  duplicate(formWindow, MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
  tarn::user::pump_until_idle();
  ASSERT_EQ(before + 1, Children(contents));
  HITEM copy = ItemNextSibling(button);
  ASSERT_TRUE(copy);
  EXPECT_EQ(6, ItemGetType(copy));
  EXPECT_TRUE(ItemIsMarked(copy)) << "the copy becomes the selection";
  EXPECT_FALSE(ItemIsMarked(button));
  HWND made = ItemWindow(copy);
  ASSERT_TRUE(Live(made));
  EXPECT_TRUE(IsChild(formWindow, made));
  RECT to;
  GetWindowRect(made, &to);
  EXPECT_NEAR(from.left + dx, to.left, 1);
  EXPECT_NEAR(from.top + dy, to.top, 1);
  EXPECT_EQ("kept", ClipboardText()) << "duplicating leaves the clipboard alone";

  // A selection that is not the window's own objects duplicates nothing.
  Select(form);
  duplicate(formWindow, MAKELONG(8, 8));
  tarn::user::pump_until_idle();
  // Still only the one copy made by the first call.
  EXPECT_EQ(before + 1, Children(contents));
}

TEST_F(FrameCommandsTest, WhileACaptionIsTypedTheEditCommandsGoToItsEdit) {
  HWND formWindow = ItemWindow(form);
  HWND object = ItemWindow(button);
  FedBeginCaptionEdit(object, TRUE);
  ASSERT_EQ(object, FedCaptionEditObject());
  HWND edit = WndGetInPlaceEdit();
  ASSERT_TRUE(Live(edit));
  std::string caption = TextOf(edit);
  // With an empty caption the cut, paste and undo checks below would compare empty strings and
  // prove nothing.
  ASSERT_FALSE(caption.empty());
  int before = Children(contents);
  WORD undoBefore = undoKind;

  EXPECT_TRUE(OedCanCutOrCopy(formWindow, TRUE)) << "the caption's text is selected";
  OedCopyOrCut(formWindow, TRUE);
  EXPECT_EQ("", TextOf(edit));
  EXPECT_EQ(caption, ClipboardText()) << "the text went to the clipboard, not the items";
  EXPECT_EQ(before, Children(contents));
  // The frame's own undo state is untouched, because the cut belongs to the edit control and not
  // to the outline.
  EXPECT_EQ(undoBefore, undoKind);

  EXPECT_TRUE(OedCanPaste(formWindow));
  OedPaste(formWindow);
  // The cut left the edit empty, so the paste must give back exactly the caption.
  EXPECT_EQ(caption, TextOf(edit));

  // Selects the whole text: the start, 0, is in the low word and the end, 0x7FFF, in the high
  // word, and an end beyond the text stops at its last character.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  OedClear(formWindow);
  EXPECT_EQ("", TextOf(edit));
  EXPECT_TRUE(OedCanUndo(formWindow));
  OedUndo(formWindow);
  EXPECT_EQ(caption, TextOf(edit)) << "Undo is the edit's own";

  // Nothing selected in the edit: Cut and Copy are off there.
  SendMessage(edit, EM_SETSEL, 0, 0);
  EXPECT_FALSE(OedCanCutOrCopy(formWindow, FALSE));
  EXPECT_EQ(before, Children(contents));
  EXPECT_TRUE(FedEndCaptionEdit());
  // Undo had restored the caption before the edit ended, so the object ends up with the text it
  // began with.
  EXPECT_EQ(caption, TextOf(object));
}

}  // namespace
