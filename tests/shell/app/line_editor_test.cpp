// Writing an application in the environment by keys: lines are inserted,
// typed from their keywords and stored; Escape gives a line back as it
// was and Undo the line before a store; what was typed survives a save and
// a re-open.
#include "app_fixture.h"

#include <cstring>
#include <functional>

#include "editors/class_editor.h"
#include "editors/editors.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/item_record.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/value_text.h"
#include "model/grammar/item_type_grammar.h"
#include "platform/commdlg/dlg_ids.h"
#include "platform/user/dialogs.h"
#include "platform/user/winhelp.h"
#include "shell/app/file_open.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/help_word.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/outline_commands.h"
#include "designer/tool_box.h"
#include "designer/tool_cells.h"
#include "designer/tool_grid.h"
#include "model/display_lines.h"
#include "model/item_record.h"
#include "model/outline_order.h"
#include "shell/views/outline_view.h"
#include "model/grammar/choice_lists.h"
#include "shell/app/options_bar.h"
#include "shell/display/display_resources.h"
#include "shell/edc/line_edit_words.h"
#include "shell/find/find.h"
#include "shell/views/view_top_line.h"
#include "shell/loop/main_loop.h"
#include "shell/views/line_text.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

using apptest::AppTest;

// The helpers drive the environment through injected keys and commands and read results from the
// outline's items, the open edit window or the files written. Numbers passed to ItemFindByTypePath
// are item types, one for each level going down.
class LineEditorTest : public AppTest {
 protected:
  void TearDown() override {
    // The hook that SaveAs installs refers to a local variable of that call, so no hook may
    // outlive the test.
    tarn::user::set_idle_hook(nullptr);
    AppTest::TearDown();
  }
  // Ctrl+Enter: a new row in a line that may hold several.
  static void CtrlEnter() {
    // The line feed character is injected between the key presses and releases, and the keys are
    // released in the reverse order of their pressing.
    tarn::user::inject_key_down(VK_CONTROL);
    tarn::user::inject_key_down(VK_RETURN);
    tarn::user::inject_char('\n');
    tarn::user::inject_key_up(VK_RETURN);
    tarn::user::inject_key_up(VK_CONTROL);
    Pump();
  }
  static void Select(HITEM h) {
    // The focus goes to the active view because the keys that follow a selection are meant for the
    // outline. A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(OedSelectItem(h, 1, 0));
    SetFocus(hwndActiveView);
  }
  // The stored value, not what the line displays. The string is built from the returned pointer
  // and length, and a null pointer gives an empty string.
  static std::string Text(HITEM h) {
    int n = 0;
    LPCSTR t = ItemGetValueText(h, kOwnTypeProperty, FALSE, &n, nullptr);
    return std::string(t ? t : "", t ? static_cast<size_t>(n) : 0);
  }
  static std::string EditorText() {
    // The buffer holds 199 characters and the terminator; a longer text would come back cut.
    char buf[200] = "";
    GetWindowText(inPlaceEdit, buf, sizeof buf);
    return buf;
  }
  // The names on the menu bar of an item's design window.
  static std::string MenuBar(HITEM item) {
    HMENU bar = GetMenu(ItemWindow(item));
    std::string names;
    // A window without a menu bar gives an empty string, the same as a bar without entries. Names
    // are joined by commas in bar order, so one comparison checks both the names and their order.
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
      char text[64] = "";
      GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      names += std::string(names.empty() ? "" : ",") + text;
    }
    return names;
  }
  static HITEM Child(HITEM parent, WORD type) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type) return c;
    return 0;
  }
  // The sample's "nVisits = nVisits + 1", a line of code typed in place.
  static HITEM SampleSetLine() { return ItemFirstChild(Child(ItemFindByTypePath(0, 29, 124, 134, 135), 70)); }
  // Save As through the dialog, in the given type of the list.
  bool SaveAs(const std::string& name, int type) {
    // OedSaveApplication does not return until its dialog closes, so the dialog is filled in from
    // the idle hook that runs meanwhile. The flag makes the hook act once and also proves that a
    // dialog came up.
    bool seen = false;
    tarn::user::set_idle_hook([&seen, name, type] {
      HWND dlg = GetActiveWindow();
      // The hook also runs while the outline frame is still the active window; it waits until some
      // other window has taken over.
      if (seen || !dlg || dlg == hwndOutlineFrame) return false;
      seen = true;
      SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
      // CB_SETCURSEL sends no notification, so the dialog is told of the new type by hand.
      SendMessage(dlg, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dlg, cmb1), CBN_SELCHANGE));
      SetDlgItemText(dlg, edt1, name.c_str());
      // Posting rather than sending lets the hook return before the dialog handles OK and closes.
      PostMessage(dlg, WM_COMMAND, IDOK, 0);
      return true;
    });
    BOOL saved = OedSaveApplication(TRUE);
    // The hook holds a reference to the local flag, so it is removed before this function returns.
    tarn::user::set_idle_hook(nullptr);
    return saved && seen;
  }
};

TEST_F(LineEditorTest, AnApplicationIsWrittenLineByLine) {
  ASSERT_TRUE(Start(""));
  HITEM globals = ItemFindByTypePath(0, 29, 124);
  HITEM functions = ItemFindByTypePath(0, 29, 124, 134);
  ASSERT_TRUE(globals && functions);

  // "+" on a section with nothing in it opens a first line for typing.
  Select(functions);
  Key(VK_ADD);
  ASSERT_TRUE(inPlaceEdit);
  Type("Function: Greet");
  Key(VK_RETURN);  // stored; a new line opens after it
  HITEM greet = ItemFirstChild(functions);
  ASSERT_TRUE(greet);
  EXPECT_EQ(135, ItemGetType(greet)) << "typed from its keyword";
  EXPECT_EQ("Greet", Text(greet));
  EXPECT_TRUE(ItemFirstChild(greet)) << "a function comes with its sections";
  ASSERT_TRUE(inPlaceEdit) << "Enter on a new line opens the next";
  Key(VK_ESCAPE);  // left blank: not stored, and gone
  EXPECT_FALSE(inPlaceEdit);
  // Greet is still the last child, so the blank line that Enter opened has left the outline.
  EXPECT_EQ(greet, ItemLastChild(functions));

  // A form window after the global declarations, with two fields.
  Select(globals);
  Key(VK_INSERT);
  ASSERT_TRUE(inPlaceEdit);
  Type("Form Window: frmMain");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  // Insert on the global declarations opened a line at the same level, so the form is their next
  // sibling and not a child.
  HITEM form = ItemNextSibling(globals);
  ASSERT_TRUE(form);
  EXPECT_EQ(1, ItemGetType(form));
  EXPECT_EQ("frmMain", Text(form));
  HITEM contents = Child(form, 114);
  ASSERT_TRUE(contents) << "the form has its Contents section";
  Select(contents);
  Key(VK_ADD);
  Type("Data Field: dfName");
  Key(VK_RETURN);
  Type("Pushbutton: pbOK");
  Key(VK_RETURN);
  // Each Enter on a new line opens another, so after the second field one blank line is open and
  // Escape drops it.
  Key(VK_ESCAPE);
  HITEM field = ItemFirstChild(contents);
  ASSERT_TRUE(field);
  HITEM button = ItemNextSibling(field);
  ASSERT_TRUE(button);
  EXPECT_EQ("dfName", Text(field));
  EXPECT_EQ("pbOK", Text(button));
  // Turning the handle into a text or null makes a failure print the words instead of a bare
  // handle.
  EXPECT_EQ(nullptr, ItemNextSibling(button) ? "a line too many" : nullptr);

  // Tab edits a line with a value; Escape gives it back as it was, Enter
  // stores, and Undo brings the old text back.
  Select(greet);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  EXPECT_EQ("Function: Greet", EditorText());
  // Typing straight after Tab replaces the text shown: the same words stored with Enter below
  // leave "Welcome" alone, with nothing of "Greet" beside it.
  Type("Function: Welcome");
  Key(VK_ESCAPE);
  EXPECT_FALSE(inPlaceEdit);
  EXPECT_EQ("Greet", Text(greet));
  Key(VK_TAB);
  Type("Function: Welcome");
  Key(VK_RETURN);
  EXPECT_FALSE(inPlaceEdit);
  EXPECT_EQ("Welcome", Text(greet));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 524, 0);
  Pump();
  EXPECT_EQ("Greet", Text(greet));

  // Down on the editor's last row goes on to the next line with a value,
  // Up back again.
  Select(greet);
  Key(VK_TAB);
  Key(VK_DOWN);
  ASSERT_TRUE(inPlaceEdit);
  HITEM below = OutlCurrentItem();
  EXPECT_NE(greet, below);
  // Down passes over lines whose type has no value to edit, so the line reached must have a value
  // kind other than 0.
  EXPECT_NE(0, ItemTypeValueKind(ItemGetType(below)));
  Key(VK_UP);
  ASSERT_TRUE(inPlaceEdit);
  EXPECT_EQ(greet, OutlCurrentItem());
  Key(VK_ESCAPE);
  EXPECT_EQ("Greet", Text(greet));

  // Saved in each form and read back, the application is what was typed.
  ASSERT_TRUE(SaveAs("typed.apt", 2));
  // This text is the reference for the rest of the test. Each of the three saved forms is opened,
  // saved again as list type 2, and must give the same bytes.
  const std::string text = apptest::ReadFile(Path("typed.apt"));
  for (const char* line : {"Function: Greet", "Form Window: frmMain", "Data Field: dfName", "Pushbutton: pbOK"})
    EXPECT_NE(std::string::npos, text.find(line)) << line;
  ASSERT_TRUE(SaveAs("typed.app", 0));
  ASSERT_TRUE(SaveAs("indented.apt", 3));
  const std::string indented = apptest::ReadFile(Path("indented.apt"));
  for (const char* name : {"typed.apt", "typed.app", "indented.apt"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(1, OedFileOpen(Path(name).c_str(), FALSE, FALSE));
    ASSERT_TRUE(SaveAs("again.apt", 2));
    EXPECT_EQ(text, apptest::ReadFile(Path("again.apt")));
  }
  (void)indented;
}

TEST_F(LineEditorTest, AnUnknownKeywordAsksAndYesKeepsTheLineAsAComment) {
  ASSERT_TRUE(Start(""));
  HITEM functions = ItemFindByTypePath(0, 29, 124, 134);
  Select(functions);
  Key(VK_ADD);
  // The box comes up while Enter is handled, so the reply has to be in place before the key.
  answer = IDYES;
  Type("Nonsense here");
  Key(VK_RETURN);
  EXPECT_TRUE(HasBox("Unknown item name or not allowed here, save anyway?"));
  HITEM line = ItemFirstChild(functions);
  ASSERT_TRUE(line);
  EXPECT_EQ(188, ItemGetType(line)) << "a Remark";
  EXPECT_EQ("Nonsense here", Text(line));
}

TEST_F(LineEditorTest, APasswordIsMaskedWhileTypedAndShown) {
  ASSERT_TRUE(Start(""));
  HITEM libraries = ItemFindByTypePath(0, 29, 130);
  ASSERT_TRUE(libraries);
  // The include database is not reached here: every value checks.
  IncLineStoreHooks accepting{[](LPCSTR) { return TRUE; }, [](HITEM, LPCSTR) { return TRUE; },
                              [](HITEM, LPCSTR) { return TRUE; }};
  IncSetLineStoreHooks(&accepting);
  Select(libraries);
  Key(VK_ADD);
  Type("Database Include: shared");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  HITEM include = ItemFirstChild(libraries);
  ASSERT_TRUE(include);
  ASSERT_EQ(62, ItemGetType(include));
  HITEM password = Child(include, 60);
  ASSERT_TRUE(password) << "a database include comes with its password line";

  Select(password);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  EXPECT_TRUE(GetWindowLong(inPlaceEdit, GWL_STYLE) & ES_PASSWORD) << "masked while typed";
  EXPECT_EQ("", EditorText()) << "the value alone, without its keyword";
  Type("s3cret");
  Key(VK_RETURN);
  EXPECT_FALSE(inPlaceEdit);
  // The item holds the password as typed; masking belongs to the edit window's style and to the
  // text made for display, which is checked next.
  EXPECT_EQ("s3cret", Text(password));
  int n = 0;
  std::string shown = OedLineValueText(password, &n);
  EXPECT_EQ(std::string::npos, shown.find("s3cret")) << "and shown masked: " << shown;
  IncSetLineStoreHooks(nullptr);
}

TEST_F(LineEditorTest, FormatPicturesAreCheckedBeforeTheyAreStored) {
  ASSERT_TRUE(Start(""));
  HITEM formats = ItemFindByTypePath(0, 29, 124, 238);
  ASSERT_TRUE(formats);
  struct Case {
    const char* line;
    const char* box;  // null: stored
  };
  // The first case is accepted on purpose of the later checks: it leaves a stored line, so the
  // refused rounds still find a last child to compare with.
  for (const Case& c : {Case{"Number: #,##0.00", nullptr}, Case{"Number: 0;0;0;0", "Invalid Number format: 0;0;0;0"},
                        Case{"Date/Time: yyyy-MM-dd", nullptr}, Case{"Date/Time: 'yyyy", "Invalid Date/Time format: 'yyyy"}}) {
    SCOPED_TRACE(c.line);
    boxes.clear();
    // In the first round the section is empty and "+" opens its first line. Later rounds select
    // the last line and use Insert to open one after it.
    Select(ItemLastChild(formats) ? ItemLastChild(formats) : formats);
    Key(ItemLastChild(formats) ? VK_INSERT : VK_ADD);
    ASSERT_TRUE(inPlaceEdit);
    Type(c.line);
    Key(VK_RETURN);
    // After a stored picture this drops the blank line that Enter opened; after a refused one it
    // drops the line that is still being edited.
    Key(VK_ESCAPE);
    HITEM line = ItemLastChild(formats);
    ASSERT_TRUE(line);
    // Skips the colon and the space after it. In "Number: #,##0.00" the colon is at 6, so the
    // value starts at 8.
    std::string value = std::string(c.line).substr(std::string(c.line).find(':') + 2);
    if (c.box) {
      EXPECT_TRUE(HasBox(c.box));
      // The refused line is gone, so the last child is the line stored in the round before, with a
      // different value.
      EXPECT_NE(value, Text(line)) << "the picture is not stored";
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(value, Text(line));
    }
  }
}

TEST(HelpWordTest, TheWordAtTheSelectionWithoutItsTrailingMark) {
  struct Case {
    const char* text;
    int start, end;
    const char* word;
  };
  const std::string longWord(300, 'w');
  // The selections take in one character past the word: 5 to 13 of "Call SalQuit( )" is
  // "SalQuit(", and the mark at its end is dropped. An empty selection gives an empty word.
  for (const Case& c : {Case{"Set nVisits = nVisits + 1", 4, 11, "nVisits"}, Case{"Call SalQuit( )", 5, 13, "SalQuit"},
                        Case{"On SAM_Click:", 3, 13, "SAM_Click"}, Case{"a, b", 0, 2, "a"},
                        Case{"x", 0, 0, ""}, Case{longWord.c_str(), 0, 300, nullptr}}) {
    char out[kMultiKeyRecordBytes - 3];
    // Filling the buffer with another letter makes a missing terminator show up in the comparison.
    std::memset(out, 'x', sizeof out);
    OedHelpWordAt(c.text, c.start, c.end, out, sizeof out);
    if (c.word) EXPECT_STREQ(c.word, out) << c.text;
    else EXPECT_EQ(std::string(sizeof out - 1, 'w'), out) << "a long word is cut to the record";
  }
}

TEST_F(LineEditorTest, ADoubleClickSelectsTheWordAndF1LooksItUp) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM set = SampleSetLine();
  ASSERT_TRUE(set);
  Select(set);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  // A double click selects the word at the caret.
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(7, 7));
  // The caret was put at 7, inside the first nVisits of "Set nVisits = nVisits + 1". That word
  // starts at 4 and is 7 characters long, hence the selection from 4 to 11.
  SendMessage(inPlaceEdit, WM_LBUTTONDBLCLK, 0, 0);
  DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  EXPECT_EQ(4, LOWORD(sel));
  EXPECT_EQ(11, HIWORD(sel));
  // Old requests are cleared so that the last one in the list can only come from the command
  // below.
  tarn::user::clear_help_requests();
  SendMessage(hwndOutlineFrame, WM_COMMAND, 771, 0);
  ASSERT_FALSE(tarn::user::help_requests().empty());
  EXPECT_EQ('L', tarn::user::help_requests().back().key_table);
  EXPECT_EQ("nVisits", tarn::user::help_requests().back().key);
}

TEST_F(LineEditorTest, OnlyAnOpenEditOfATypedLineIsATypedLine) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM set = SampleSetLine();
  ASSERT_TRUE(set);
  Select(set);
  // Selecting a line is not enough: the answer turns true with the open edit and false again once
  // Escape closes it.
  EXPECT_FALSE(OedEditIsTypedLine());
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  EXPECT_TRUE(OedEditIsTypedLine());
  Key(VK_ESCAPE);
  EXPECT_FALSE(OedEditIsTypedLine());
}

TEST_F(LineEditorTest, UpAndDownStepAChoiceFromWhatTheEditRecorded) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM visible = apptest::FindItem("Visible?", "Yes");
  ASSERT_TRUE(visible);
  WORD type = ItemGetType(visible);
  ASSERT_EQ(5, ItemTypeValueKind(type));
  Select(visible);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  ASSERT_EQ("Yes", EditorText());
  // What the edit edits is in the outline header, as it is stored.
  const BYTE* hdr = OutlCurrentHeader();
  // The header is raw bytes read 16 bits at a time at the ohdr offsets. The checks cover the value
  // kind, the choice list, the line number and the position within the list.
  int list = ItemTypeChoiceList(type);
  EXPECT_EQ(5, tarn::get16(hdr + ohdr::nEditDataType));
  EXPECT_EQ(list, tarn::get16(hdr + ohdr::EditChoiceList));
  EXPECT_EQ(ItemLineNumber(visible), tarn::get16(hdr + ohdr::nEditLine));
  int yes = tarn::get16(hdr + ohdr::EditChoiceIndex);
  ASSERT_STREQ("Yes", ItemChoiceListNth(list, yes)->text);

  Key(VK_DOWN);
  ASSERT_TRUE(inPlaceEdit) << "a choice steps; the edit stays on its line";
  // Past the last entry the lookup gives null and the step wraps round. If "Yes" were the last of
  // the list, Down would be expected to show entry 0.
  ChoiceEntry* next = ItemChoiceListNth(list, yes + 1);
  const std::string stepped = next ? next->text : ItemChoiceListNth(list, 0)->text;
  EXPECT_EQ(stepped, EditorText());
  Key(VK_UP);
  EXPECT_EQ("Yes", EditorText());
  // The steps so far changed only the edit window's text; it takes Enter to store the stepped
  // choice in the item.
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_FALSE(inPlaceEdit);
  EXPECT_EQ(stepped, Text(visible));
  EXPECT_EQ(0, tarn::get16(OutlCurrentHeader() + ohdr::nEditLine)) << "no line is edited now";
}

TEST_F(LineEditorTest, PageKeysPageTheViewAndTheEditorKeepsToItsLine) {
  ASSERT_TRUE(Start("sample.apt"));
  HWND view = hwndActiveView;
  ASSERT_TRUE(view);
  // Every level open: the outline is many pages long.
  Select(ItemFindByTypePath(0, 29));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 586, 0);
  Pump();
  HITEM visible = apptest::FindItem("Visible?", "Yes");
  ASSERT_TRUE(visible);
  Select(visible);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  HWND editor = inPlaceEdit;
  // The editor's top edge in the view's client coordinates, so that it can be compared with the
  // distance the view scrolled.
  auto editorTop = [&] {
    RECT r;
    GetWindowRect(editor, &r);
    POINT p{r.left, r.top};
    ScreenToClient(view, &p);
    return static_cast<int>(p.y);
  };
  const LONG top = OedViewTopLine(view);
  const int at = editorTop();
  const int lh = maiDisplay.outlineLineHeight;
  Key(VK_NEXT);
  // The handle must be the same one, so that the position read below is that of the edit opened
  // before paging and not of a new one.
  ASSERT_EQ(editor, inPlaceEdit) << "the edit stays open";
  LONG paged = OedViewTopLine(view) - top;
  EXPECT_GT(paged, 1) << "a page of the view, not a line";
  // With a line height of 16 and a page of 10 lines, an editor at 32 ends at 32 - 160 = -128: it
  // goes out of sight with its line instead of staying at its place on the screen.
  EXPECT_EQ(at - paged * lh, editorTop()) << "the editor moved with its line";
  EXPECT_EQ("Yes", EditorText());
  Key(VK_PRIOR);
  EXPECT_EQ(top, OedViewTopLine(view));
  EXPECT_EQ(at, editorTop());
}

TEST_F(LineEditorTest, ARowTypedIntoALineGivesItALineInEveryView) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM description = apptest::FindItem("Description:", "");
  ASSERT_TRUE(description);
  ASSERT_TRUE(ItemIsMultiLine(description));
  HITEM below = ItemNextSibling(description);
  ASSERT_TRUE(below);
  Select(description);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  // The number is taken before typing. The second row must push the next sibling down by exactly
  // one line while the edit is still open, before anything is stored.
  const WORD line = ItemLineNumber(below);
  const int lh = maiDisplay.outlineLineHeight;
  Type("first");
  CtrlEnter();
  Type("second");
  ASSERT_TRUE(inPlaceEdit);
  EXPECT_EQ(2, SendMessage(inPlaceEdit, EM_GETLINECOUNT, 0, 0));
  EXPECT_EQ(2, ItemOwnLines(description)) << "the item takes the new row at once";
  EXPECT_EQ(line + 1, ItemLineNumber(below)) << "the lines below moved down";
  RECT r;
  GetClientRect(inPlaceEdit, &r);
  EXPECT_EQ(2 * lh, r.bottom - r.top) << "the editor covers both rows";
  Key(VK_RETURN);
  EXPECT_FALSE(inPlaceEdit);
  // The new row is stored as a carriage return and line feed, though the key injected a line feed
  // alone.
  EXPECT_EQ("first\r\nsecond", Text(description));
  EXPECT_EQ(2, ItemOwnLines(description));
}

TEST_F(LineEditorTest, RowsThatAreNotStoredLeaveTheLineItsLines) {
  ASSERT_TRUE(Start(""));
  HITEM functions = ItemFindByTypePath(0, 29, 124, 134);
  Select(functions);
  Key(VK_ADD);
  Type("! note");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  HITEM remark = ItemFirstChild(functions);
  ASSERT_TRUE(remark);
  ASSERT_EQ(188, ItemGetType(remark));
  ASSERT_TRUE(ItemIsMultiLine(remark));
  Select(remark);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  // End puts the caret behind the text, so the new row is added after "note" and does not split
  // it.
  Key(VK_END);
  CtrlEnter();
  Type("more");
  ASSERT_EQ(2, ItemOwnLines(remark));
  // Typed over with a keyword that is not known here, and not kept.
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 1));
  Type("Nonsense");
  // The range 0 to 1 covers only the "!", so the line now starts with an unknown keyword in place
  // of the comment mark. No refuses to keep it.
  answer = IDNO;
  Key(VK_RETURN);
  EXPECT_TRUE(HasBox("Unknown item name or not allowed here, save anyway?"));
  EXPECT_FALSE(inPlaceEdit) << "Enter on a line that was there opens no new one";
  EXPECT_EQ("note", Text(remark));
  // The item had grown to two lines while the second row was typed. Dropping the edit has to give
  // that line back, or the outline would count a row that no longer exists.
  EXPECT_EQ(1, ItemOwnLines(remark)) << "one row, one line";
}

TEST_F(LineEditorTest, TheCaretStaysInSightAsRowsAreTypedBelowTheView) {
  ASSERT_TRUE(Start("sample.apt"));
  HWND view = hwndActiveView;
  Select(ItemFindByTypePath(0, 29));
  SendMessage(hwndOutlineFrame, WM_COMMAND, 586, 0);
  Pump();
  HITEM description = apptest::FindItem("Description:", "");
  ASSERT_TRUE(description);
  // The line is near the view's last whole row.
  const int lh = maiDisplay.outlineLineHeight;
  RECT client;
  GetClientRect(view, &client);
  const LONG rows = client.bottom / lh;
  OedScrollViewTo(view, ItemLineNumberLong(description) - rows);
  Select(description);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  const LONG top = OedViewTopLine(view);
  Type("first");
  EXPECT_EQ(top, OedViewTopLine(view)) << "the caret shows already";
  // Each of the three rows takes the editor one line further down, past the bottom of the view.
  for (const char* row : {"second", "third", "fourth"}) {
    CtrlEnter();
    Type(row);
  }
  ASSERT_TRUE(inPlaceEdit);
  ASSERT_EQ(4, SendMessage(inPlaceEdit, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(OedViewTopLine(view), top) << "the view scrolled to the new row";
  RECT r;
  GetWindowRect(inPlaceEdit, &r);
  POINT bottom{r.left, r.bottom};
  ScreenToClient(view, &bottom);
  // Both values are in the view's client coordinates. The editor's lower edge may touch the bottom
  // of the client area but not pass it.
  EXPECT_LE(bottom.y, client.bottom) << "the caret's row shows";
  Key(VK_ESCAPE);
}

TEST_F(LineEditorTest, AFindMatchIsForgottenOnceTheEditorOrABreakpointMovesOn) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM set = SampleSetLine();
  ASSERT_TRUE(set);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 801, 0);
  Pump();
  HWND dialog = hwndChangeDialog;
  ASSERT_TRUE(dialog);
  HWND change = GetDlgItem(dialog, kChangeButton);
  // Clear of the lines that are pressed.
  RECT d;
  GetWindowRect(dialog, &d);
  // The dialog goes to the lower right corner of the screen at its own size: 300 by 200 on a 1024
  // by 768 screen is placed at 724, 568.
  MoveWindow(dialog, GetSystemMetrics(SM_CXSCREEN) - (d.right - d.left), GetSystemMetrics(SM_CYSCREEN) - (d.bottom - d.top),
             d.right - d.left, d.bottom - d.top, TRUE);
  auto editSet = [&] {
    Select(set);
    Key(VK_TAB);
  };
  auto command = [&](UINT id) {
    // The inner function is kept in the table and runs long after this call, so it takes copies of
    // the id and the item. A reference to the id would outlive the parameter.
    return [this, id, set] {
      Select(set);
      SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
      Pump();
    };
  };
  struct Case {
    const char* what;
    bool editing;  // the match is found in the open editor
    std::function<void()> moveOn;
  };
  const Case cases[] = {
      {"a key in the line editor", true, [&] { Key(VK_END); }},
      {"a press in the line editor", true,
       [&] {
         RECT r;
         GetWindowRect(inPlaceEdit, &r);
         POINT p{r.left + 2, (r.top + r.bottom) / 2};
         // A design window shown over the outline steps aside.
         for (HWND over = WindowFromPoint(p); over && over != inPlaceEdit; over = WindowFromPoint(p)) {
           // Climbs from the window under the point to the one placed directly on the frame, so
           // that a whole window is hidden and not just a control in it.
           HWND below = over;
           while (GetParent(below) && GetParent(below) != hwndOutlineFrame) below = GetParent(below);
           // Hiding the outline's own windows would take the editor away too, so the loop stops
           // when it reaches one of them.
           if (below == hwndMDIClient || below == hwndOutlineFrame) break;
           ShowWindow(below, SW_HIDE);
         }
         tarn::user::inject_click(r.left + 2, (r.top + r.bottom) / 2);
         Pump();
       }},
      {"another line opened for editing", false, editSet},
      {"Set Breakpoint", false, command(764)},
      {"Clear Breakpoint", false, command(761)},
      {"Clear All Breakpoints", false, command(762)},
      {"Find Next Breakpoint", false, command(763)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases that begin in the editor open it afresh, and the others close what the round before
    // left open; the ASSERT below confirms the starting state.
    if (c.editing) editSet();
    else if (inPlaceEdit) Key(VK_ESCAPE);
    ASSERT_EQ(c.editing, inPlaceEdit != 0);
    SetDlgItemText(dialog, kFindTextEdit, "+ 1");
    SetDlgItemText(dialog, kChangeTextEdit, "- 1");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    Pump();
    // The match and the enabled button are confirmed first. Otherwise the checks after the step
    // would pass without there having been anything to forget.
    ASSERT_TRUE(edcSearch.matchSelected);
    ASSERT_TRUE(IsWindowEnabled(change));
    if (c.editing) {
      ASSERT_TRUE(inPlaceEdit) << "the match is shown in the edited line";
      DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
      // EM_GETSEL returns the start in the low word and the end in the high word. In "Set nVisits
      // = nVisits + 1" the match runs from 22 to 25, which gives a length of 3.
      EXPECT_EQ("+ 1", EditorText().substr(LOWORD(sel), HIWORD(sel) - LOWORD(sel)));
    }
    c.moveOn();
    EXPECT_FALSE(edcSearch.matchSelected);
    EXPECT_FALSE(IsWindowEnabled(change)) << "Change would replace what the developer has selected";
  }
  if (inPlaceEdit) Key(VK_ESCAPE);
  EXPECT_EQ("nVisits = nVisits + 1", Text(set)) << "nothing was changed";
}

TEST_F(LineEditorTest, RepeatLastFindGivesTheOpenEditorTheFocusBack) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM set = SampleSetLine();
  ASSERT_TRUE(set);
  Select(set);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 800, 0);
  Pump();
  ASSERT_TRUE(hwndFindDialog);
  SetDlgItemText(hwndFindDialog, kFindTextEdit, "+ 1");
  SendMessage(hwndFindDialog, WM_COMMAND, IDOK, 0);
  Pump();
  ASSERT_TRUE(inPlaceEdit) << "found in the edited line";
  // The focus is taken from the editor on purpose; only then does the last check show that
  // repeating the search brings it back.
  SetFocus(hwndFindDialog);
  SendMessage(hwndOutlineFrame, WM_COMMAND, 802, 0);
  Pump();
  ASSERT_TRUE(inPlaceEdit);
  EXPECT_EQ(inPlaceEdit, GetFocus());
}

TEST_F(LineEditorTest, TheDrawMenuAndTheToolsBoxFollowTheTool) {
  ASSERT_TRUE(Start("sample.apt"));
  HMENU menu = GetMenu(hwndOutlineFrame);
  auto checked = [&](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  OedShowToolsBox();
  Pump();
  HWND box = FedToolsBox();
  ASSERT_TRUE(box);
  HWND objects = GetDlgItem(box, FED_TOOLS_OBJECTS);
  for (UINT id : {204u, 206u, 223u}) {
    SCOPED_TRACE(id);
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
    Pump();
    // The three entries exclude one another: choosing one must also clear the mark of the one
    // chosen in the round before.
    for (UINT other : {204u, 206u, 223u}) EXPECT_EQ(other == id, checked(other)) << other;
    BOOL pointer = FALSE;
    // The tool's number is the command less 200, so 204 gives 4 and 223 gives 23. The lookup also
    // reports whether the tool is in the pointers' grid or the objects' grid.
    int cell = FedToolCellOf(static_cast<WORD>(id - 200), 0, FALSE, &pointer);
    HWND grid = pointer ? GetDlgItem(box, FED_TOOLS_POINTERS) : objects;
    EXPECT_EQ(cell, SendMessage(grid, FED_GRID_GETSEL, 0, 0)) << "the palette shows the tool";
  }
}

TEST_F(LineEditorTest, AnItemIsRevealedForItsAttributeMenu) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM form = apptest::FindItem("Form Window:", "frmCustomer");
  ASSERT_TRUE(form);
  ItemRecountLines(form, kLinesCollapse);
  OedRepaintAllViews();
  // Collapsed, the form counts only its own line. This is confirmed first so that the growth to
  // two or more lines is due to the reveal.
  ASSERT_LT(ItemTotalLines(form), 2);
  HITEM other = apptest::FindItem("Visible?", "Yes");
  // Another item is marked beforehand, so that the reveal has a selection to take away.
  Select(other);
  OedRevealItem(form);
  EXPECT_TRUE(ItemIsMarked(form));
  EXPECT_FALSE(ItemIsMarked(other)) << "selected alone";
  EXPECT_GE(ItemTotalLines(form), 2) << "a collapsed item opens one level";
  EXPECT_TRUE(OedViewShowsItem(hwndActiveView, ItemFirstLineChild(form), nullptr));
}

// A statement typed over between two runs: the second run compiles it
// again and runs what is in the outline now, not what the first compiled.
TEST_F(LineEditorTest, UserModeRunsTheStatementAsEditedSinceTheLastRun) {
  apptest::WriteFile(Path("edited.apt"),
                     ".head 0 +  Application Description: edited\n.head 1 -  Outline Version - 4.0.22\n"
                     ".head 1 +  Global Declarations\n.head 2 +  Variables\n.head 3 -  Number: nValue\n"
                     ".head 2 +  Application Actions\n.head 3 +  On TVM_AppStartup\n"
                     ".head 4 -  Set nValue = 1\n"
                     ".head 4 -  Call TevLogLine('run.log', 'value ' || TevNumberToStrX(nValue, 0))\n");
  ASSERT_TRUE(Start("edited.apt"));
  // One run from start to finish, left again so that the outline can be edited. A failed ASSERT
  // here ends only this function, not the test.
  auto run = [] {
    SendMessage(hwndOutlineFrame, WM_COMMAND, 525, 0);
    ASSERT_TRUE(RunState.running);
    MaiLeaveUserMode();
    ASSERT_FALSE(RunState.running);
  };
  run();
  HITEM set = apptest::FindItem("Set", "nValue = 1");
  ASSERT_TRUE(set);
  Select(set);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  Type("Set nValue = 2");
  Key(VK_RETURN);
  // The outline must hold the new value before the second run, so that a wrong log line can only
  // come from what was run.
  ASSERT_EQ("nValue = 2", Text(set));
  run();
  // Both runs write to the same log, and the second adds to it. Running the first compile again
  // would give "value 1" twice.
  EXPECT_EQ("8: value 1\r\n8: value 2\r\n", apptest::ReadFile(Path("run.log")));
}

}  // namespace

namespace {

// A line typed after Insert with a leading Tab: the indent makes it a
// child of the line above, where the grammar takes it; what is refused
// leaves nothing half-made, and the editor lets go on Escape.
TEST_F(LineEditorTest, AnIndentedLineIsStoredAsAChildOfTheLineAbove) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM vars = ItemFindByTypePath(0, 29, 1, 118);
  HITEM set = SampleSetLine();
  ASSERT_TRUE(vars && set);
  struct Case {
    std::function<HITEM()> after;  // the line Insert is pressed on
    const char* first;             // typed and stored before the indented line, or null
    const char* indented;          // typed after Tab
    WORD parentType, type;         // where it is stored and as what
    const char* value;
  };
  // The first case indents straight below the section line. The second first stores an If line,
  // and the indented line opened after it must become a child of that If and not of the Set line
  // above.
  for (const Case& c : {Case{[&] { return vars; }, nullptr, "Number: nClicks", 118, 172, "nClicks"},
                        Case{[&] { return set; }, "If nVisits > 1", "Set nVisits = 0", 129, 201, "nVisits = 0"}}) {
    SCOPED_TRACE(c.indented);
    boxes.clear();
    Select(c.after());
    Key(VK_INSERT);
    ASSERT_TRUE(inPlaceEdit);
    if (c.first) {
      Type(c.first);
      Key(VK_RETURN);
      ASSERT_TRUE(inPlaceEdit) << "Enter opens the next line";
    }
    // Tab comes before any text, where it sets the level of the new line. On a stored line that is
    // only selected, the same key opens the edit.
    Key(VK_TAB);
    Type(c.indented);
    Key(VK_RETURN);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    Key(VK_ESCAPE);
    EXPECT_FALSE(inPlaceEdit);
    HITEM made = 0;
    // The whole outline is walked in order and the line is matched by type and value alone, so a
    // line stored under the wrong parent is still found and the parent check reports it.
    for (HITEM h = ItemFindByTypePath(0, 29); h && !made; h = ItemNextInOrder(h))
      if (ItemGetType(h) == c.type && Text(h) == c.value) made = h;
    ASSERT_TRUE(made) << "stored with its type";
    EXPECT_EQ(c.parentType, ItemGetType(ItemParent(made)));
    EXPECT_GT(ItemSubtreeLines(ItemParent(made)), 0) << "the line above shows its new child";
  }
  // Saved and opened again, the lines are where they were typed.
  ASSERT_TRUE(OedSaveApplication(FALSE));
  const std::string text = apptest::ReadFile(Path("sample.apt"));
  // The section is now marked "+" because it has a child line, and the new line is one level
  // deeper.
  EXPECT_NE(std::string::npos, text.find(".head 2 +  Window Variables\r\n.head 3 -  Number: nClicks\r\n"));
  EXPECT_NE(std::string::npos, text.find("If nVisits > 1\r\n.head 6 -  Set nVisits = 0\r\n"));
  boxes.clear();
  ASSERT_EQ(1, OedFileOpen(Path("sample.apt").c_str(), FALSE, FALSE));
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

TEST_F(LineEditorTest, ARefusedLineLeavesNothingHalfMade) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM vars = ItemFindByTypePath(0, 29, 1, 118);
  ASSERT_TRUE(vars);
  // The file's bytes before any attempt. A save that is refused halfway must leave exactly these
  // on disk.
  const std::string saved = apptest::ReadFile(Path("sample.apt"));
  // A push button may not stand among the variables, indented or not.
  for (bool tab : {true, false}) {
    SCOPED_TRACE(tab ? "indented" : "not indented");
    Select(vars);
    Key(VK_INSERT);
    ASSERT_TRUE(inPlaceEdit);
    if (tab) Key(VK_TAB);
    Type("Pushbutton: pbNo");
    // Cancel stays the reply for the save below as well, which asks about the same line again.
    answer = IDCANCEL;
    boxes.clear();
    Key(VK_RETURN);
    EXPECT_TRUE(HasBox("Unknown item name or not allowed here, save anyway?"));
    EXPECT_EQ(1u, boxes.size()) << "asked once: no next line was opened behind it";
    ASSERT_TRUE(inPlaceEdit) << "Cancel goes back to the text";
    // Save stores the line first; refused again, nothing is written.
    EXPECT_FALSE(OedSaveApplication(FALSE));
    EXPECT_EQ(saved, apptest::ReadFile(Path("sample.apt")));
    // Escape lets go: the new line goes, and the editor with it.
    answer = 0;
    boxes.clear();
    // The focus is put back in the editor, so that Escape reaches the edit and not some other
    // window.
    SetFocus(inPlaceEdit);
    Key(VK_ESCAPE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(inPlaceEdit);
    EXPECT_EQ(nullptr, ItemFirstChild(vars) ? "a line was left" : nullptr);
    EXPECT_TRUE(ItemIsMarked(vars)) << "the line it was inserted at is selected again";
  }
  // With the refused lines gone, the same save that failed above goes through, and the file opens
  // without a box.
  ASSERT_TRUE(OedSaveApplication(FALSE));
  boxes.clear();
  ASSERT_EQ(1, OedFileOpen(Path("sample.apt").c_str(), FALSE, FALSE));
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

// A comment retyped as an item whose value is refused stays the comment
// it was; the item made for the new type goes.
TEST_F(LineEditorTest, ACommentRetypedWithARefusedValueStaysAComment) {
  ASSERT_TRUE(Start(""));
  HITEM formats = ItemFindByTypePath(0, 29, 124, 238);
  ASSERT_TRUE(formats);
  Select(formats);
  Key(VK_ADD);
  Type("! a note");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  HITEM note = ItemFirstChild(formats);
  ASSERT_TRUE(note);
  ASSERT_EQ(188, ItemGetType(note));
  Select(note);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  // The selection includes the "!" in front, so the new text replaces the comment mark and the
  // line is read as a Number format.
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  Type("Number: 0;0;0;0");
  Key(VK_RETURN);
  EXPECT_TRUE(HasBox("Invalid Number format: 0;0;0;0"));
  Key(VK_ESCAPE);
  EXPECT_FALSE(inPlaceEdit);
  HITEM line = ItemFirstChild(formats);
  ASSERT_TRUE(line);
  // Exactly one line may remain: neither the item made for the new type nor a blank line after it.
  EXPECT_EQ(nullptr, ItemNextSibling(line) ? "a second line" : nullptr);
  EXPECT_EQ(188, ItemGetType(line));
  EXPECT_EQ("a note", Text(line));
}

}  // namespace

namespace {

// The Outline menu's + - * work from the ordinary keys as from the
// keypad's, in the outline; in the line editor they are typed.
TEST_F(LineEditorTest, ThePlusMinusAndStarKeysExpandAndCollapse) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM form = ItemFindByTypePath(0, 29, 1);
  ASSERT_TRUE(form);
  ItemRecountLines(form, kLinesCollapse);
  OedRepaintAllViews();
  struct Case {
    const char* typed;
    bool keypad;
    bool expanded, all;
  };
  // The cases run in order on one form, each from the state the last one left. After "*" has
  // opened everything, "-" on the keypad must close the levels below too, so the next "*" opens
  // them all again.
  for (const Case& c : {Case{"+", false, true, false}, Case{"-", false, false, false}, Case{"*", false, true, true},
                        Case{"-", true, false, false}, Case{"*", true, true, true}}) {
    SCOPED_TRACE(std::string(c.typed) + (c.keypad ? " on the keypad" : ""));
    Select(form);
    // The keypad keys go in as key codes, the others as typed characters, so both ways in are
    // covered.
    if (c.keypad) Key(c.typed[0] == '+' ? VK_ADD : c.typed[0] == '-' ? VK_SUBTRACT : VK_MULTIPLY);
    else Type(c.typed);
    EXPECT_EQ(c.expanded, ItemSubtreeLines(form) > 0);
    // "+" opens only the form's own level, so its Contents line shows but stays closed; "*" opens
    // that as well.
    HITEM contents = Child(form, 114);
    EXPECT_EQ(c.all, ItemSubtreeLines(contents) > 0) << "the levels below";
    EXPECT_FALSE(inPlaceEdit);
  }
  HITEM set = SampleSetLine();
  Select(set);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  // Both ends lie past the text, which puts the caret at its end with nothing selected, so the
  // typing adds to the line.
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0x7FFF, 0x7FFF));
  Type(" + 2 - 1 * 1");
  EXPECT_EQ("Set nVisits = nVisits + 1 + 2 - 1 * 1", EditorText());
  Key(VK_ESCAPE);
}

}  // namespace

namespace {

// A compile error at a name selects the whole name in the line editor.
TEST_F(LineEditorTest, ACompileErrorSelectsTheWholeName) {
  ASSERT_TRUE(Start(""));
  for (const char* line : {"nX = nUndefined + 1", "nX = 1 + nOther", "nX = n"}) {
    SCOPED_TRACE(line);
    // Takes the last word of the line: "nOther" from the second and "n" from the third. The first
    // ends in "1", which is no name, so the next line puts in the undefined one.
    std::string name = std::string(line).substr(std::string(line).find_last_of(' ') + 1);
    if (name == "1") name = "nUndefined";
    apptest::WriteFile(Path("undefined.apt"),
                       ".head 0 +  Application Description: undefined\n.head 1 -  Outline Version - 4.0.22\n"
                       ".head 1 +  Global Declarations\n.head 2 +  Variables\n.head 3 -  Number: nX\n"
                       ".head 2 +  Internal Functions\n.head 3 +  Function: F\n.head 4 +  Actions\n.head 5 -  Set " +
                           std::string(line) + "\n");
    answer = IDNO;  // the application before is not saved
    ASSERT_EQ(1, OedFileOpen(Path("undefined.apt").c_str(), FALSE, FALSE));
    // The reply served only the question about saving; it is cleared so that the box of the
    // compile below is not answered with No.
    answer = 0;
    boxes.clear();
    SendMessage(hwndOutlineFrame, WM_COMMAND, 526, 0);
    Pump();
    EXPECT_TRUE(HasBox(name)) << "the error names it";
    ASSERT_TRUE(inPlaceEdit);
    const std::string text = EditorText();
    DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
    // The selection must match the name exactly, neither cut short nor running into the text
    // around it.
    EXPECT_EQ(name, text.substr(LOWORD(sel), HIWORD(sel) - LOWORD(sel)));
    Key(VK_ESCAPE);
  }
}

}  // namespace

namespace {

// What comes back when an application is opened again: the binary form
// keeps the items as they stood, breakpoints and collapsed lines with
// them; the text form keeps neither (its marks only say whether a line
// has child lines).
TEST_F(LineEditorTest, BreakpointsAndCollapsedLinesComeBackFromTheBinaryForm) {
  ASSERT_TRUE(Start("sample.apt"));
  struct Case {
    const char* name;
    int type;
    bool kept;
  };
  // The second round works on what the first one reopened from the binary form, so its line
  // already has a breakpoint when Set is sent again and has to keep it.
  for (const Case& c : {Case{"kept.app", 0, true}, Case{"kept.apt", 2, false}}) {
    SCOPED_TRACE(c.name);
    // The item is looked up in each round and again after the reopening, because a handle from the
    // application that was open before must not be used.
    HITEM set = SampleSetLine();
    Select(set);
    SendMessage(hwndOutlineFrame, WM_COMMAND, 764, 0);  // Break > Set
    Pump();
    ASSERT_TRUE(ItemHasBreakpoint(SampleSetLine()));
    HITEM globals = ItemFindByTypePath(0, 29, 124);
    Select(globals);
    Key(VK_SUBTRACT);
    // A count of 0 or less means collapsed. The same test is applied after reopening, so the two
    // states compare directly.
    ASSERT_LE(ItemSubtreeLines(globals), 0);
    ASSERT_TRUE(SaveAs(c.name, c.type));
    ASSERT_EQ(1, OedFileOpen(Path(c.name).c_str(), FALSE, FALSE));
    EXPECT_EQ(c.kept, ItemHasBreakpoint(SampleSetLine()) != FALSE);
    EXPECT_EQ(c.kept, ItemSubtreeLines(ItemFindByTypePath(0, 29, 124)) <= 0);
  }
}

}  // namespace

namespace {

// Typed over with a label that names neither a class nor a keyword, an
// object of a class is not stored and not offered as a comment.
TEST_F(LineEditorTest, AClassObjectRetypedWithAnUnknownLabelKeepsItsClass) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM contents = ItemFindByTypePath(0, 29, 1, 114);
  ASSERT_TRUE(contents);
  // The class has to exist before its name is typed as a label below; that is what makes the new
  // line an object of the class.
  ASSERT_TRUE(ClsCreateClass("clsButton", 252, 0, FALSE));
  HITEM button = ItemLastChild(contents);
  Select(button);
  Key(VK_INSERT);
  ASSERT_TRUE(inPlaceEdit);
  Type("clsButton: pbFromClass");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  HITEM ref = ItemNextSibling(button);
  ASSERT_TRUE(ref);
  ASSERT_TRUE(ItemIsClassRef(ref));
  Select(ref);
  Key(VK_TAB);
  ASSERT_TRUE(inPlaceEdit);
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  Type("clsNowhere: pbOther");
  answer = IDOK;
  boxes.clear();
  Key(VK_RETURN);
  EXPECT_TRUE(HasBox("This item value is not allowed here."));
  EXPECT_FALSE(HasBox("Unknown item name")) << "no offer to keep it as a comment";
  EXPECT_FALSE(inPlaceEdit) << "OK ends the edit";
  // The line is found again by its place after the button instead of through the earlier handle,
  // so the check also holds if the edit replaced the item.
  HITEM now = ItemNextSibling(button);
  ASSERT_TRUE(now);
  EXPECT_TRUE(ItemIsClassRef(now));
  EXPECT_EQ("clsButton", ClsClassNameOf(now));
  EXPECT_EQ("pbFromClass", Text(now));
}

// Menu entries made comments, by typing or by Comment Items, leave the
// form's menu bar in its design window.
TEST_F(LineEditorTest, CommentedMenuEntriesLeaveTheDesignMenu) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM form = ItemFindByTypePath(0, 29, 1);
  HITEM menu = ItemFindByTypePath(0, 29, 1, 159);
  ASSERT_TRUE(form && menu);
  Select(menu);
  Key(VK_ADD);
  ASSERT_TRUE(inPlaceEdit);
  Type("Popup Menu: &Records");
  Key(VK_RETURN);
  Type("Popup Menu: &Help");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  auto shown = [&] { return MenuBar(form); };
  ASSERT_EQ("&Records,&Help", shown());
  struct Case {
    const char* how;
    bool typed;
    const char* left;
  };
  // The rounds share one menu. Typing turns &Records into a comment and leaves &Help on the bar;
  // Comment Items then takes &Help, and the bar is empty.
  for (const Case& c : {Case{"typed", true, "&Help"}, Case{"Comment Items", false, ""}}) {
    SCOPED_TRACE(c.how);
    HITEM entry = 0;
    // Finds the first child that is still a popup entry, so the second round passes over the
    // comment made by the first.
    for (HITEM h = ItemFirstChild(menu); h && !entry; h = ItemNextSibling(h))
      if (ItemGetType(h) == 184) entry = h;
    ASSERT_TRUE(entry);
    std::string was = Text(entry);
    Select(entry);
    if (c.typed) {
      Key(VK_TAB);
      ASSERT_TRUE(inPlaceEdit);
      // The caret goes to the front with nothing selected, so "! " is put before the line and its
      // text stays.
      SendMessage(inPlaceEdit, EM_SETSEL, 0, 0);
      Type("! ");
      Key(VK_RETURN);
      if (inPlaceEdit) Key(VK_ESCAPE);
    } else {
      SendMessage(hwndOutlineFrame, WM_COMMAND, 808, 0);
      Pump();
    }
    EXPECT_EQ(c.left, shown()) << "the commented entry is gone from the menu bar";
    bool kept = false;
    // The comment's value is the whole former line with its keyword, such as "Popup Menu:
    // &Records", so nothing of the entry is lost.
    for (HITEM h = ItemFirstChild(menu); h; h = ItemNextSibling(h))
      kept = kept || (ItemGetType(h) == 188 && Text(h) == "Popup Menu: " + was);
    EXPECT_TRUE(kept) << "the comment holds the line";
  }
}

// Alt+Down moves a menu entry down: the design window's menu bar follows.
// A new line still blank is not moved; a new line opens at the place.
TEST_F(LineEditorTest, MovedEntriesReorderTheDesignMenuAndABlankLineMovesAsANewOne) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM form = ItemFindByTypePath(0, 29, 1);
  HITEM menu = ItemFindByTypePath(0, 29, 1, 159);
  ASSERT_TRUE(form && menu);
  Select(menu);
  Key(VK_ADD);
  ASSERT_TRUE(inPlaceEdit);
  for (const char* line : {"Popup Menu: &Records", "Popup Menu: &Help", "Popup Menu: &View"}) {
    Type(line);
    Key(VK_RETURN);
  }
  Key(VK_ESCAPE);
  auto shown = [&] { return MenuBar(form); };
  auto outline = [&] {
    std::string names;
    // A child that is not yet a popup entry is written as "(new)", so one string shows both the
    // order and the place of the blank line.
    for (HITEM h = ItemFirstChild(menu); h; h = ItemNextSibling(h))
      names += std::string(names.empty() ? "" : ",") + (ItemGetType(h) == 184 ? Text(h) : "(new)");
    return names;
  };
  auto alt = [](UINT vk) {
    // Alt is held down around the whole key press; the queue is pumped only after its release.
    tarn::user::inject_key_down(VK_MENU);
    tarn::user::inject_key(vk);
    tarn::user::inject_key_up(VK_MENU);
    Pump();
  };
  ASSERT_EQ("&Records,&Help,&View", shown());
  Select(ItemFirstChild(menu));
  alt(VK_DOWN);
  EXPECT_EQ("&Help,&Records,&View", outline());
  EXPECT_EQ("&Help,&Records,&View", shown()) << "the menu bar follows the outline";

  // A blank new line after &Records: Down opens one after &View instead,
  // Up one after &Help again.
  Select(ItemNextSibling(ItemFirstChild(menu)));
  Key(VK_INSERT);
  ASSERT_TRUE(inPlaceEdit);
  // The blank line is part of the outline already, though it has no type of its own and the menu
  // bar has no entry for it.
  ASSERT_EQ("&Help,&Records,(new),&View", outline());
  alt(VK_DOWN);
  EXPECT_EQ("&Help,&Records,&View,(new)", outline()) << "one blank line, after &View";
  ASSERT_TRUE(inPlaceEdit) << "the new line is open for typing";
  alt(VK_UP);
  EXPECT_EQ("&Help,&Records,(new),&View", outline());
  // Typing goes straight into the line that the last move opened, which shows that the new line
  // can be used at its new place.
  Type("Popup Menu: &Edit");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  EXPECT_EQ("&Help,&Records,&Edit,&View", outline());
  EXPECT_EQ("&Help,&Records,&Edit,&View", shown());
}

// Objects moved up and down keep their design windows on the form, and
// none is left behind by the item a move replaced.
TEST_F(LineEditorTest, MovedObjectsKeepTheirDesignWindows) {
  ASSERT_TRUE(Start("sample.apt"));
  HITEM form = ItemFindByTypePath(0, 29, 1);
  HITEM contents = ItemFindByTypePath(0, 29, 1, 114);
  ASSERT_TRUE(form && contents && ItemFirstChild(contents));
  HWND window = ItemWindow(form);
  ASSERT_TRUE(window && IsWindow(window));
  auto children = [&] {
    int n = 0;
    // The designer's selection handles come and go with the selection.
    for (HWND c = GetWindow(ItemWindow(form), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char name[40] = "";
      GetClassName(c, name, sizeof name);
      // Only windows of other classes are counted, so selecting a different object does not change
      // the number.
      n += std::string(name) != "Tarn:Handle";
    }
    return n;
  };
  auto names = [&] {
    std::string all;
    for (HITEM h = ItemFirstChild(contents); h; h = ItemNextSibling(h))
      all += std::string(all.empty() ? "" : ",") + Text(h);
    return all;
  };
  const int before = children();
  const std::string order = names();
  HITEM last = ItemLastChild(contents);
  // The object is followed by its value, because a move may put a new item in the place of the old
  // one and make the handle useless.
  const std::string moved = Text(last);
  struct Case {
    UINT command;
    bool lastAfter;  // the moved object ends the list again
  };
  // The object that ends the list goes up one place and then down again, so the second round
  // should restore the original order, which the last line of the test checks.
  for (const Case& c : {Case{583, false}, Case{582, true}}) {
    SCOPED_TRACE(c.command);
    HITEM object = 0;
    for (HITEM h = ItemFirstChild(contents); h; h = ItemNextSibling(h))
      if (Text(h) == moved) object = h;
    ASSERT_TRUE(object);
    Select(object);
    tarn::user::inject_key_down(VK_MENU);
    // The command number only selects the key here: Alt+Up for 583, Alt+Down for 582. The move
    // itself goes through the keyboard.
    tarn::user::inject_key(c.command == 583 ? VK_UP : VK_DOWN);
    tarn::user::inject_key_up(VK_MENU);
    Pump();
    EXPECT_EQ(c.lastAfter, Text(ItemLastChild(contents)) == moved) << names();
    for (HITEM h = ItemFirstChild(contents); h; h = ItemNextSibling(h)) {
      HWND w = ItemWindow(h);
      // Each item must own a live window inside the form's window. The count below covers the
      // other side: a window left without an item would make it larger.
      EXPECT_TRUE(w && IsWindow(w) && IsChild(ItemWindow(form), w)) << Text(h);
    }
    EXPECT_EQ(before, children());
  }
  EXPECT_EQ(order, names());
}

}  // namespace
