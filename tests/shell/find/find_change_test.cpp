// The Find and Change dialogs, their buttons and Change All.
#include "find_fixture.h"
#include "model/item_flags.h"
#include "model/selection.h"
#include "platform/user/dialogs.h"
#include "platform/kernel/module.h"
#include "platform/user/messages.h"
#include "platform/user/winhelp.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"

namespace findtest {
namespace {

class ChangeTest : public FindTest {
 protected:
  HWND OpenChange(const char* find, const char* change) {
    EdcShowChangeDialog(frame_, OEDDLGFNREPLACE);
    HWND d = hwndChangeDialog;
    EXPECT_TRUE(d);
    SetDlgItemText(d, kFindTextEdit, find);
    SetDlgItemText(d, kChangeTextEdit, change);
    return d;
  }
  static void Press(HWND d, int id) { SendMessage(d, WM_COMMAND, id, MAKELONG(GetDlgItem(d, id), BN_CLICKED)); }
  static bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != 0; }
  // An editor open on the item's own text, its caret at `caret`.
  void OpenEditor(HITEM item, int caret) {
    editor = CreateWindow("EDIT", Own(item).c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 300, 20, frame_,
                          50, 0, nullptr);
    OutlSetCurrentItem(item, ItemGetType(item));
    SendMessage(editor, EM_SETSEL, 0, MAKELONG(caret, caret));
  }
  static std::string EditorText() {
    char buf[200] = "";
    GetWindowText(editor, buf, sizeof buf);
    return buf;
  }
  static std::pair<int, int> EditorSelection() {
    DWORD sel = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
    return {LOWORD(sel), HIWORD(sel)};
  }
};

TEST_F(ChangeTest, ChangeAllReplacesEveryMatchTwiceInALineIncluded) {
  HITEM variable = Find("nVisits"), statement = Find("nVisits = nVisits + 1");
  HWND d = OpenChange("nVisits", "nCount");
  Press(d, kChangeAllButton);
  EXPECT_EQ(Own(variable), "nCount");
  EXPECT_EQ(Own(statement), "nCount = nCount + 1");
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(boxes.empty());
  Press(d, kChangeAllButton);  // nothing left
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Search text not found.");
  EXPECT_FALSE(Enabled(d, kChangeButton));
  EXPECT_FALSE(Enabled(d, kChangeThenFindButton));
}

TEST_F(ChangeTest, ChangeAllPassesOverIncludedItemsEvenWithAnEmptyChangeText) {
  HITEM variable = Find("nVisits"), statement = Find("nVisits = nVisits + 1");
  ItemSetIncluded(statement, TRUE);
  HWND d = OpenChange("nVisits", "nCount");
  Press(d, kChangeAllButton);
  EXPECT_EQ(Own(variable), "nCount");
  EXPECT_EQ(Own(statement), "nVisits = nVisits + 1");
  // The only matches are in the included line: an empty change text must
  // still end.
  HITEM greeting = Find("'Hello, ' || sName");
  ItemSetIncluded(greeting, TRUE);
  d = OpenChange("Hello, ", "");
  Press(d, kChangeAllButton);
  EXPECT_EQ(Own(greeting), "'Hello, ' || sName");
  EXPECT_TRUE(boxes.empty());  // something was found, so the views are repainted instead
}

TEST_F(ChangeTest, ChangeAllInAViewStaysUnderItsRoot) {
  viewRoot = Find("frmCustomer");
  HITEM function = Find("Greeting");
  HWND d = OpenChange("Greet", "Hail");
  Press(d, kChangeAllButton);
  EXPECT_TRUE(Find("pbHail"));
  EXPECT_EQ(Own(function), "Greeting");
}

TEST_F(ChangeTest, AValueTheFieldRefusesEndsChangeAll) {
  viewRoot = Find("frmCustomer");
  HWND d = OpenChange("Yes", "Perhaps");
  Press(d, kChangeAllButton);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, "This item value is not allowed here.");
  EXPECT_EQ(boxes[0].style & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(boxes.size(), 1u);  // the loop ended at the refusal
}

TEST_F(ChangeTest, ChangeAllWhileTheApplicationRunsOnlyDisablesItsButton) {
  HITEM variable = Find("nVisits");
  HWND d = OpenChange("nVisits", "nCount");
  RunState.running = TRUE;
  Press(d, kChangeAllButton);
  EXPECT_FALSE(Enabled(d, kChangeAllButton));
  EXPECT_EQ(Own(variable), "nVisits");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ChangeTest, ChangeInTheEditorThenFindAndChange) {
  HITEM statement = Find("nVisits = nVisits + 1");
  OpenEditor(statement, 0);
  HWND d = OpenChange("nVisits", "nCount");
  EXPECT_FALSE(Enabled(d, kChangeButton));
  Press(d, IDOK);
  EXPECT_EQ(EditorSelection(), (std::pair<int, int>{0, 7}));
  EXPECT_TRUE(Enabled(d, kChangeButton));
  EXPECT_TRUE(Enabled(d, kChangeThenFindButton));
  Press(d, kChangeThenFindButton);
  EXPECT_EQ(EditorText(), "nCount = nVisits + 1");
  EXPECT_EQ(EditorSelection(), (std::pair<int, int>{9, 16}));  // the next match, found after the change
  Press(d, kChangeButton);
  EXPECT_EQ(EditorText(), "nCount = nCount + 1");
  EXPECT_EQ(EditorSelection(), (std::pair<int, int>{9, 15}));  // the replacement
  EXPECT_TRUE(SendMessage(editor, EM_GETMODIFY, 0, 0));
  EXPECT_FALSE(Enabled(d, kChangeButton));  // no match is selected now
  editorWritable = FALSE;
  Press(d, IDOK);  // wraps to the variable, which ends the edit
  EXPECT_EQ(editor, 0);
  EXPECT_TRUE(Enabled(d, kChangeButton));  // changed in the item itself now
}

// Without a line editor the match that Find Next selected is changed in its
// item: by the buttons and by Enter, which presses "Change, then Find".
TEST_F(ChangeTest, WithoutAnEditorTheFoundMatchIsChangedInItsItem) {
  HITEM statement = Find("nVisits = nVisits + 1");
  // Selected: the search starts at the first marked item.
  OutlSelectItem(statement, TRUE, FALSE, TRUE, 0);
  HWND d = OpenChange("nVisits", "nCount");
  EXPECT_FALSE(Enabled(d, kChangeButton));
  Press(d, IDOK);
  EXPECT_TRUE(Enabled(d, kChangeButton));
  EXPECT_TRUE(Enabled(d, kChangeThenFindButton));
  Press(d, kChangeButton);
  EXPECT_EQ(Own(statement), "nCount = nVisits + 1");
  EXPECT_FALSE(Enabled(d, kChangeButton));  // no match is selected now

  Press(d, IDOK);  // the second match in the line
  ASSERT_TRUE(Enabled(d, kChangeThenFindButton));
  SetFocus(GetDlgItem(d, kChangeTextEdit));
  tarn::user::inject_key(VK_RETURN);
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(d, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  EXPECT_EQ(Own(statement), "nCount = nCount + 1");
  EXPECT_TRUE(boxes.empty());

  // While an application runs the outline stays as it is.
  Press(d, IDOK);
  RunState.running = TRUE;
  Press(d, kCaseCheck);
  EXPECT_FALSE(Enabled(d, kChangeButton));
}

TEST_F(ChangeTest, ChangeInAnIncludedLineIsRefusedAndTheSearchGoesOnAfterTheMatch) {
  HITEM statement = Find("nVisits = nVisits + 1");
  ItemSetIncluded(statement, TRUE);
  OpenEditor(statement, 0);
  HWND d = OpenChange("nVisits", "nVisitsCounter");
  Press(d, IDOK);
  Press(d, kChangeButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Can't change an included item.");
  EXPECT_EQ(EditorText(), "nVisits = nVisits + 1");
  Press(d, IDOK);
  EXPECT_EQ(EditorSelection(), (std::pair<int, int>{10, 17}));  // the second match, not past it
}

TEST_F(ChangeTest, EditingTheFindTextOrTheCaseStartsAgain) {
  HWND d = OpenChange("nVisits", "x");
  EXPECT_TRUE(Enabled(d, IDOK));
  EXPECT_TRUE(Enabled(d, kChangeAllButton));
  Press(d, IDOK);
  EXPECT_NE(edcSearch.startItem, 0u);
  EXPECT_EQ(EdcStateWord(eds::FoundFlag), 1);
  CheckDlgButton(d, kCaseCheck, 1);
  Press(d, kCaseCheck);
  EXPECT_FALSE(edcSearch.matchSelected);
  EXPECT_EQ(EdcStateWord(eds::FoundFlag), 0);
  SetDlgItemText(d, kFindTextEdit, "");  // EN_CHANGE
  EXPECT_EQ(edcSearch.startItem, 0u);
  EXPECT_FALSE(Enabled(d, IDOK));
  EXPECT_FALSE(Enabled(d, kChangeAllButton));
  Press(d, IDOK);  // a disabled Find Next does nothing
  EXPECT_TRUE(boxes.empty());
  // Case sensitivity read from the box: "NVISITS" is not there.
  SetDlgItemText(d, kFindTextEdit, "NVISITS");
  Press(d, IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Search text not found.");
  EXPECT_EQ(EdcStateWord(eds::CaseSensitive), 1);
}

// The dialogs' life: one of each, in the modeless list while open, help,
// closing.
std::vector<std::pair<UINT, LPARAM>> helpCalls;
BOOL RecordHelp(UINT command, LPARAM data) {
  helpCalls.push_back({command, data});
  return TRUE;
}

TEST_F(ChangeTest, DialogsAreOpenedOnceListedAndClosed) {
  helpCalls.clear();
  EdcSetFindText("keep");
  EdcSetStateWord(eds::CaseSensitive, 1);
  EdcShowFindDialog(frame_, OEDDLGFNSEARCH);
  HWND find = hwndFindDialog;
  ASSERT_TRUE(find);
  char text[32];
  GetDlgItemText(find, kFindTextEdit, text, sizeof text);
  EXPECT_STREQ(text, "keep");
  EXPECT_TRUE(IsDlgButtonChecked(find, kCaseCheck));
  EdcShowFindDialog(frame_, OEDDLGFNSEARCH);
  EXPECT_EQ(hwndFindDialog, find);
  EdcShowChangeDialog(frame_, OEDDLGFNREPLACE);
  HWND change = hwndChangeDialog;
  ASSERT_TRUE(change);
  EXPECT_EQ(MaiModelessDialogs(), (std::vector<HWND>{find, change}));
  LPARAM help = reinterpret_cast<LPARAM>(tarn::AsFarProc(RecordHelp));
  SendMessage(find, kMaiHelpMessage, find, help);
  SendMessage(change, kMaiHelpMessage, change, help);
  EXPECT_EQ(helpCalls, (std::vector<std::pair<UINT, LPARAM>>{{HELP_CONTEXT, 8}, {HELP_CONTEXT, 9}}));
  SendMessage(find, WM_COMMAND, IDCANCEL, 0);
  SendMessage(change, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(find));
  EXPECT_FALSE(IsWindow(change));
  EXPECT_EQ(hwndFindDialog, 0);
  EXPECT_EQ(hwndChangeDialog, 0);
  EXPECT_TRUE(MaiModelessDialogs().empty());
}

// Search View: the views under the MDI client, the active one selected;
// choosing another activates it, and the views' refresh starts a new
// search when the root changed.
HWND client = 0, viewA = 0, viewB = 0, activeView = 0;
std::vector<HWND> activated;

TEST_F(ChangeTest, SearchViewListsTheViewsAndFollowsTheChoice) {
  client = CreateWindow("Rec", "client", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300, frame_, 1, 0, nullptr);
  viewA = CreateWindow("Rec", "sample.app", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, client, 2, 0, nullptr);
  viewB = CreateWindow("Rec", "sample.app:2 - frmCustomer", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, client, 3, 0,
                       nullptr);
  CreateWindow("Rec", "not a view", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, client, 4, 0, nullptr);
  activeView = viewA;
  activated.clear();
  tarn::user::set_handler(client, [](HWND, UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
    if (msg == WM_MDIACTIVATE) activated.push_back(static_cast<HWND>(wp)), activeView = static_cast<HWND>(wp);
    handled = msg == WM_MDIACTIVATE;
    return 0;
  });
  EdcFindServices s = kServices;
  s.activeView = [] { return activeView; };
  s.viewRoot = [](HWND v) -> HITEM { return v == viewB ? Find("frmCustomer") : 0; };
  s.mdiClient = [] { return client; };
  s.isOutlineView = [](HWND w) -> BOOL { return w == viewA || w == viewB; };
  EdcSetFindServices(&s);

  EdcShowFindDialog(frame_, OEDDLGFNSEARCH);
  HWND d = hwndFindDialog;
  HWND combo = GetDlgItem(d, kSearchViewCombo);
  ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
  LRESULT sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
  ASSERT_GE(sel, 0);
  EXPECT_EQ(static_cast<HWND>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0)), viewA);

  SetDlgItemText(d, kFindTextEdit, "Greet");
  Press(d, IDOK);
  ASSERT_NE(edcSearch.startItem, 0u);
  int other = -1;
  for (int i = 0; i < 2; ++i)
    if (static_cast<HWND>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == viewB) other = i;
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(other), 0);
  SendMessage(d, WM_COMMAND, kSearchViewCombo, MAKELONG(combo, CBN_SELCHANGE));
  EXPECT_EQ(activated, (std::vector<HWND>{viewB}));
  OedRefreshSearchViews();  // as the views do when the active one changes
  EXPECT_EQ(edcSearch.startItem, 0u);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
  Press(d, IDOK);
  EXPECT_EQ(Own(edcSearch.currentItem), "pbGreet");  // the form's subtree only
  client = viewA = viewB = activeView = 0;
}

}  // namespace
}  // namespace findtest
