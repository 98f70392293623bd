// The edit built-ins on the focus window: edit fields of the window layer,
// a table window's selected rows, and plain text on the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "builtins/contract.h"
#include "builtins/edit_builtins.h"
#include "builtins/services.h"
#include "builtins/string_buffers.h"
#include "designer/designer.h"
#include "windows/edit_commands.h"
#include "platform/kernel/global_memory.h"
#include "tests/builtins/field_fixture.h"
#include "tests/builtins/table_fixture.h"

namespace {

constexpr WORD kCanCut = 33, kCanPaste = 34, kCanUndo = 35, kClear = 48, kCopy = 49, kCut = 50, kPaste = 51,
               kUndo = 52, kCopyString = 314, kPasteString = 315;

BOOL Call(WORD number) { return LibCallBuiltin<BOOL>(number); }

// The designer's engine, as the shell installs it.
void InstallEditCommands() {
  WndEditCommandRoutines edit;
  edit.command = FedEditCommand;
  edit.state = FedEditCommandState;
  WndInstallEditCommands(&edit);
}

std::string Clipboard() {
  std::string s;
  tarn::user::clipboard_text(s);
  return s;
}

// Only a format that is no text on the clipboard.
void PutNonText() {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
}

class EditBuiltinsTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    tarn::user::reset_clipboard();
    InstallEditCommands();
    RunState.running = TRUE;
    form = Form();
  }
  void TearDown() override {
    WndInstallEditCommands(nullptr);
    tarn::user::reset_clipboard();
    RunState = RunStateRecord{};
    WindowLibraryTest::TearDown();
    HstrFreeSegments();
  }
  // A data field holding text; editable as its Editable? attribute says.
  HWND Field(const char* text, bool editable, int id) {
    HWND f = Make("Tarn:Text", 4, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, form, id);
    WndSetPropWordAt(f, WND_EXT_FIELD_STATE, editable ? 1 : 0);
    WndSetPropWordAt(f, WND_EXT_MAX_LENGTH, 0xFFFF);
    SetWindowText(f, text);
    return f;
  }
  HWND form = 0;
};

// Cut, copy, paste, clear and undo reach the focus field, and what each
// can do follows its selection, its Editable? setting and the clipboard.
TEST_F(EditBuiltinsTest, CommandsReachTheFocusField) {
  HWND field = Field("hello world", true, 101);
  SetFocus(field);
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0));
  EXPECT_FALSE(Call(kCanCut)) << "no selection";
  EXPECT_FALSE(Call(kCanPaste)) << "nothing on the clipboard";
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 5));
  EXPECT_TRUE(Call(kCanCut));
  EXPECT_TRUE(Call(kCopy));
  EXPECT_EQ(Clipboard(), "hello");
  EXPECT_TRUE(Call(kCanPaste));
  EXPECT_TRUE(Call(kCut));
  EXPECT_EQ(Text(field), " world");
  EXPECT_TRUE(Call(kCanUndo));
  EXPECT_TRUE(Call(kUndo));
  EXPECT_EQ(Text(field), "hello world");
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(11, 11));
  EXPECT_TRUE(Call(kPaste));
  EXPECT_EQ(Text(field), "hello worldhello");
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 6));
  EXPECT_TRUE(Call(kClear));
  EXPECT_EQ(Text(field), "worldhello");

  // A field that is not editable still copies; it neither cuts nor takes
  // a paste.
  HWND shown = Field("fixed", false, 102);
  SetFocus(shown);
  SendMessage(shown, EM_SETSEL, 0, MAKELPARAM(0, 5));
  EXPECT_FALSE(Call(kCanCut));
  EXPECT_FALSE(Call(kCanPaste));
  EXPECT_TRUE(Call(kCopy));
  EXPECT_EQ(Clipboard(), "fixed");

  // A combo box's edit is a field of the combo box's Editable? setting.
  HWND combo = Make("Tarn:ComboBox", 15, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, form, 103);
  HWND edit = WndGetComboEditWindow(combo);
  ASSERT_TRUE(edit);
  SetWindowText(edit, "kiwi");
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
  EXPECT_FALSE(Call(kCanCut));
  WndSetPropWordAt(combo, WND_EXT_FIELD_STATE, 1);
  // The edit of a box that cannot be edited gave the focus to its list.
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
  EXPECT_TRUE(Call(kCanCut));
  EXPECT_TRUE(Call(kCut));
  EXPECT_EQ(Text(edit), "wi");

  // The OLE commands belong to pictures: none applies to a field.
  for (WORD n : {450, 452, 454, 461, 463}) EXPECT_FALSE(Call(n)) << n;

  // With no focus, or no engine installed, nothing can be done.
  SetFocus(0);
  for (WORD n : {kCanCut, kCanPaste, kCanUndo, kCut, kCopy, kPaste, kClear, kUndo}) EXPECT_FALSE(Call(n)) << n;
  SetFocus(field);
  WndInstallEditCommands(nullptr);
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 2));
  EXPECT_FALSE(Call(kCanCut));
  EXPECT_FALSE(Call(kCut));
  EXPECT_EQ(Text(field), "worldhello");
}

// Text to and from the clipboard as its only content.
TEST_F(EditBuiltinsTest, ClipboardText) {
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kCopyString, "one\r\ntwo")));
  EXPECT_EQ(Clipboard(), "one\r\ntwo");
  HSTRING s = 0;
  EXPECT_TRUE((LibCallBuiltin<BOOL, HSTRING*>(kPasteString, &s)));
  EXPECT_EQ(Str(s), "one\r\ntwo");
  EXPECT_EQ(GetOpenClipboardWindow(), HWND(0)) << "closed again";
  EXPECT_TRUE((LibCallBuiltin<BOOL, LPCSTR>(kCopyString, "")));
  EXPECT_TRUE((LibCallBuiltin<BOOL, HSTRING*>(kPasteString, &s)));
  EXPECT_EQ(Str(s), "");

  LibStrSetText(&s, "kept", 0);
  PutNonText();
  EXPECT_FALSE((LibCallBuiltin<BOOL, HSTRING*>(kPasteString, &s))) << "no text";
  EXPECT_EQ(Str(s), "kept");
  // An open clipboard is not taken from its holder.
  HWND holder = Form();
  ASSERT_TRUE(OpenClipboard(holder));
  EXPECT_FALSE((LibCallBuiltin<BOOL, LPCSTR>(kCopyString, "x")));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HSTRING*>(kPasteString, &s)));
  CloseClipboard();
  EXPECT_EQ(Str(s), "kept");
  HstrRelease(s);
}

// A table with the focus answers for its rows: Cut only with a selected
// row, Paste whenever the clipboard holds text.
TEST_F(TableBuiltinsTest, EditStateOfATableFollowsItsSelectedRows) {
  LibWindowServices services;
  services.tableAnyRows = TevTblAnyRows;
  LibSetWindowServices(services);
  Make(1, {{"a"}, {"b"}});
  SetFocus(table);
  EXPECT_FALSE(LibCallBuiltin<BOOL>(kCanCut)) << "rows, none selected";
  TevTblSetRowFlags(table, 1, 2, TRUE);  // ROW_Selected
  EXPECT_TRUE(LibCallBuiltin<BOOL>(kCanCut));
  EXPECT_FALSE(LibCallBuiltin<BOOL>(kCanPaste));
  tarn::user::set_clipboard_text(0, "c");
  EXPECT_TRUE(LibCallBuiltin<BOOL>(kCanPaste));
  LibSetWindowServices(LibWindowServices{});
}

}  // namespace
