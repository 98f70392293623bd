// The Options Box on the sample application: what it lists at a few
// outline positions against the grammar, adding the chosen kind beside or
// below the marked item, names and values offered while a line is edited,
// the refresh delay and the settings it keeps.
#include "app_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editors/options_box.h"
#include "editors/options_entries.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_attr.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/grammar/data_kinds.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/owner_draw.h"
#include "platform/user/dialogs.h"
#include "shell/app/frame_state.h"
#include "shell/app/options_bar.h"
#include "shell/app/tool_windows.h"
#include "shell/edc/edc.h"
#include "shell/frame/line_editor.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "tests/support/combo_drop.h"
#include "tests/support/list_entry_icons.h"
#include "windows/design_sync.h"

namespace {

using apptest::AppTest;

// The code is the low word of the list entry's item data. Its meaning depends on the list shown:
// an item type in the low twelve bits for addable kinds, a plain index for an enumerated line's
// values.
struct Entry {
  std::string text;
  WORD code;
};

// Opens the sample with a floating box and keeps its handle in box. A test that closes or remakes
// the box has to set box to 0 or read hwndOptionsBox again, because the helpers and TearDown work
// on that handle.
class OptionsBoxTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    // The style goes in before the command, since the box is made from it: the same command with
    // kOptDockedBar set makes a child of the frame instead of a floating window.
    OptionsBoxSettings[3] = kOptFloatingBox | kOptStyleHorizontal | kOptStyleRight;
    SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
    box = hwndOptionsBox;
    ASSERT_TRUE(box);
    ASSERT_EQ(box, OptBoxWindow());
  }
  void TearDown() override {
    // A test may have destroyed the box already, so the handle is tested first; a box still open
    // goes before the fixture takes the application down.
    if (box && IsWindow(box)) DestroyWindow(box);
    AppTest::TearDown();
  }
  // Copies a list box into a vector in list order, so an index into the result is also the index
  // the list box itself uses. The copy does not follow later refreshes: read it again after each
  // one.
  static std::vector<Entry> List(HWND box, int id) {
    std::vector<Entry> out;
    HWND list = GetDlgItem(box, id);
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[256] = "";
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      out.push_back({text, LOWORD(SendMessage(list, LB_GETITEMDATA, i, 0))});
    }
    return out;
  }
  // Gives the index of the first entry with exactly this text, or -1. Callers therefore test for
  // presence with >= 0, and Choose passes the result on as the selection.
  static int Find(const std::vector<Entry>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].text == text) return static_cast<int>(i);
    return -1;
  }
  // Walks down from the root by item type. The finder takes a list closed by 0, which is appended
  // here: {29, 124, 223} is passed as 29, 124, 223, 0.
  static HITEM Path(std::initializer_list<int> types) {
    std::vector<int> path(types);
    path.push_back(0);
    return ItemFindByTypePathList(0, path.data());
  }
  // The length reported by the call sets the end of the string, not a terminating zero. An item
  // without a value gives "", so it can be compared without a check for null.
  static std::string Text(HITEM h) {
    int n = 0;
    LPCSTR t = ItemGetValueText(h, kOwnTypeProperty, FALSE, &n, nullptr);
    return std::string(t ? t : "", t ? static_cast<size_t>(n) : 0);
  }
  // Looks at direct children only and returns the first match, or 0 when no child has that text.
  static HITEM Named(HITEM parent, const std::string& name) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (Text(c) == name) return c;
    return 0;
  }
  // Selects the item and then sends the box its timer message by hand, so the lists are up to date
  // on return without any waiting. A failed assertion here leaves only this helper; the calling
  // test goes on.
  void Mark(HITEM h) {
    ASSERT_TRUE(OedSelectItem(h, 1, 0));
    // The delay passes.
    SendMessage(box, WM_TIMER, 1, 0);
  }
  // Chooses an entry of a pane and presses its button.
  void Choose(int list, const std::string& text) {
    // The list is read afresh, so the index fits what the box shows now and not an earlier copy
    // held by the test.
    int at = Find(List(box, list), text);
    ASSERT_GE(at, 0) << text;
    // LB_SETCURSEL sends no notification, so the box learns of the choice when the button command
    // arrives and it looks at the selection.
    SendDlgItemMessage(box, list, LB_SETCURSEL, at, 0);
    SendMessage(box, WM_COMMAND, list == kOptLeftList ? kOptLeftButton : kOptRightButton, 0);
  }
  // Every entry of an addable pane is a kind the owner's grammar adds, by
  // its keyword without the colon, or an instance or name of one.
  static void ExpectAddable(const std::vector<Entry>& list, WORD ownerType) {
    // An empty list passes this loop, so a test that needs entries has to check for them
    // separately.
    for (const Entry& e : list) {
      // The low twelve bits are the item type: code 172 (0x00AC) is type 172. An entry with any of
      // the top three bits set is an instance or a name, whose text is not a keyword, so it is
      // skipped.
      WORD type = e.code & 0x0FFF;
      if (e.code & 0xE000) continue;
      EXPECT_TRUE(ItemTypeListHas(ownerType, type, TRUE)) << e.text;
      // The grammar's label may end in a colon and blanks that the pane leaves out: "Number: " is
      // cut back to "Number" before the comparison.
      std::string keyword = ItemTypeLabel(type);
      while (!keyword.empty() && (keyword.back() == ':' || keyword.back() == ' ')) keyword.pop_back();
      EXPECT_EQ(keyword, e.text);
    }
  }
  HWND box = 0;
};

TEST_F(OptionsBoxTest, ListsWhatTheGrammarAddsBesideAndBelowTheMarkedItem) {
  HITEM variables = Path({29, 124, 223});
  HITEM globals = Path({29, 124});
  ASSERT_TRUE(variables && globals);
  Mark(variables);
  std::vector<Entry> below = List(box, kOptRightList), beside = List(box, kOptLeftList);
  ASSERT_FALSE(below.empty());
  ExpectAddable(below, 223);
  EXPECT_GE(Find(below, "Number"), 0);
  EXPECT_GE(Find(below, "String"), 0);
  // A new sibling becomes a child of the marked item's parent, so the left pane is checked against
  // type 124 and not against 223.
  ExpectAddable(beside, 124);
  // The grammar's order.
  const BYTE* addable = ItemTypeAddableList(223);
  // Walks the grammar with one index into the pane, which moves on only at a match. For a pane A,
  // C and a grammar A, B, C it goes to 1 at A, stays at B and reaches 2 at C. A pane C, A would
  // stop at 1 and fail. The grammar may hold kinds the pane does not show, but the order must
  // agree.
  size_t at = 0;
  for (int i = 0; ItemTypeListEntry(addable, i) && at < below.size(); ++i)
    if (below[at].code == ItemTypeListEntry(addable, i)) ++at;
  EXPECT_EQ(at, below.size());
  char button[40] = "";
  GetDlgItemText(box, kOptRightButton, button, sizeof button);
  EXPECT_STREQ("Add &Next Level", button);
  // With an item marked and no line being edited there is no category to choose on the left. The
  // combo is enabled once a statement line is open, as the function test checks.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, kOptLeftCombo)));

  // A function's Actions offer statements; an item below an included or
  // running owner offers nothing, nor do two marked items.
  HITEM actions = Path({29, 124, 134, 135});
  ASSERT_TRUE(actions);
  HITEM fnActions = ItemFindChildOfType(actions, 70, FALSE);
  ASSERT_TRUE(fnActions);
  Mark(fnActions);
  ExpectAddable(List(box, kOptRightList), 70);
  EXPECT_FALSE(List(box, kOptRightList).empty());
  HITEM first = ItemFirstChild(variables), second = ItemNextSibling(first);
  ASSERT_TRUE(first && second);
  // One item is selected the usual way and the second is added straight to the marks. That second
  // step is followed by an explicit refresh so that the box sees both.
  Mark(first);
  ItemSetMarkTree(second, TRUE, variables);
  OptBoxRefresh();
  EXPECT_TRUE(List(box, kOptLeftList).empty());
  EXPECT_TRUE(List(box, kOptRightList).empty());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, kOptRightButton)));
}

// The two buttons place the new item differently: below, it becomes the last child of the marked
// item; beside, it comes directly after the marked item under the same parent.
TEST_F(OptionsBoxTest, TheChosenKindIsAddedBelowOrBesideTheMarkedItem) {
  HITEM variables = Path({29, 124, 223});
  Mark(variables);
  Choose(kOptRightList, "Number");
  HITEM last = ItemLastChild(variables);
  ASSERT_TRUE(last);
  EXPECT_EQ(172, ItemGetType(last));
  // With no name yet, the new line opens for typing.
  EXPECT_TRUE(inPlaceEdit);
  EXPECT_EQ(last, OutlCurrentItem());
  // The line opened by the first addition is closed before another item is marked and the second
  // addition begins.
  EdcEndLineEdit(FALSE);

  HITEM visits = Named(variables, "nVisits");
  ASSERT_TRUE(visits);
  Mark(visits);
  Choose(kOptLeftList, "String");
  HITEM added = ItemNextSibling(visits);
  ASSERT_TRUE(added);
  // The item type of a String variable is 206, while a String parameter has the code 154 in
  // OptParamTypeName. Number is 172 in both, so the two sets of numbers are easy to mix up.
  EXPECT_EQ(206, ItemGetType(added));
  EXPECT_EQ(variables, ItemParent(added));
}

TEST_F(OptionsBoxTest, AStatementLineGetsFunctionsWithTheirParameterTypes) {
  HITEM fn = Path({29, 124, 134, 135});
  HITEM actions = ItemFindChildOfType(fn, 70, FALSE);
  HITEM statement = ItemFirstChild(actions);
  ASSERT_TRUE(statement);
  // From here inPlaceEdit is the open edit control, and the box offers text for that line instead
  // of kinds to add. The refresh that follows makes it change over at once.
  ASSERT_TRUE(OedEditItemInPlace(hwndActiveView, statement, 0x7FFF, 0x7FFF, TRUE, TRUE));
  OptBoxRefresh();
  std::vector<Entry> functions = List(box, kOptLeftList);
  EXPECT_GE(Find(functions, "Greeting"), 0);
  char button[40] = "";
  GetDlgItemText(box, kOptLeftButton, button, sizeof button);
  EXPECT_STREQ("Set to &Function", button);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, kOptLeftCombo)));
  // The default right category: constants, the application's and the
  // language's.
  EXPECT_FALSE(List(box, kOptRightList).empty());

  // Start and end both lie past the text, which puts the caret at the end with nothing selected.
  // The call is then added to the statement and replaces none of it.
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0x7FFF, 0x7FFF));
  Choose(kOptLeftList, "Greeting");
  char text[200] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  std::string line = text;
  EXPECT_NE(std::string::npos, line.find("Greeting( String )")) << line;
  // EM_GETSEL packs the start into the low word and the end into the high word. The parameter's
  // type name must be left selected so that typing replaces it. In a line holding just "Greeting(
  // String )" that is 10 to 16, a length of 6.
  DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  EXPECT_EQ("String", line.substr(LOWORD(sel), HIWORD(sel) - LOWORD(sel)));
  // The choice was made in the box, yet the keyboard has to be back in the line for the parameter
  // to be typed over.
  EXPECT_EQ(inPlaceEdit, GetFocus());
}

// Checks the text builder without the box. The two positions bound the first parameter, 10 and 16
// for Greeting. A name that is not found still gives a call, with two blanks between the
// parentheses and an empty range, so a caller has a caret position and nothing to replace.
TEST_F(OptionsBoxTest, FunctionCallTextsFollowTheParameters) {
  int from = 0, to = 0;
  std::string call = OptFunctionCallText("Greeting", 135, &from, &to);
  EXPECT_EQ("Greeting( String )", call);
  EXPECT_EQ("String", call.substr(from, to - from));
  call = OptFunctionCallText("NoSuchFunction", 135, &from, &to);
  EXPECT_EQ("NoSuchFunction(  )", call);
  EXPECT_EQ(from, to);
  const struct {
    WORD code;
    const char* name;
  } kTypes[] = {{37, "Boolean"}, {58, "Date/Time"}, {103, "File_Handle"}, {172, "Number"}, {204, "Sql_Handle"},
                {154, "String"}, {234, "Window_Handle"}, {98, "Template"}, {1, "???"}};
  for (const auto& t : kTypes) EXPECT_STREQ(t.name, OptParamTypeName(t.code)) << t.code;
}

TEST_F(OptionsBoxTest, AnEnumeratedLineListsItsValuesAndTheChoiceGoesIntoTheLine) {
  HITEM visible = ItemFindChildOfType(Path({29, 64, 176}), 226, FALSE);
  ASSERT_TRUE(visible);
  ASSERT_TRUE(OedEditItemInPlace(hwndActiveView, visible, 0x7FFF, 0x7FFF, TRUE, TRUE));
  OptBoxRefresh();
  std::vector<Entry> values = List(box, kOptLeftList);
  ASSERT_EQ(2u, values.size());
  // Here the item data is the position of the value, 0 and 1, and not an item type. ExpectAddable
  // would misread such a list.
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(i, values[i].code);
  EXPECT_GE(Find(values, "Yes"), 0);
  EXPECT_GE(Find(values, "No"), 0);
  Choose(kOptLeftList, "No");
  char text[100] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  EXPECT_NE(std::string::npos, std::string(text).find("No")) << text;
}

TEST_F(OptionsBoxTest, TheRefreshWaitsForTheDelayWithTheListsDisabled) {
  Mark(Path({29, 124, 223}));
  // With a delay set, scheduling only disables the lists, so that nothing out of date can be
  // chosen. The timer message, sent here by hand, fills and enables them again.
  OptBoxSetRefreshDelay(500);
  OptBoxScheduleRefresh();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, kOptRightList)));
  SendMessage(box, WM_TIMER, 1, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, kOptRightList)));
  // With no delay every move refreshes at once.
  OptBoxSetRefreshDelay(0);
  // No timer message is sent after this selection, so an enabled list shows that the refresh
  // happened within the call.
  ASSERT_TRUE(OedSelectItem(Path({29, 124, 134}), 1, 0));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, kOptRightList)));
  // The content is checked as well: the pane was last filled for type 223, and being enabled alone
  // would not prove that it now belongs to 134.
  ExpectAddable(List(box, kOptRightList), 134);
  EXPECT_GE(Find(List(box, kOptRightList), "Function"), 0);
}

TEST_F(OptionsBoxTest, CategoriesNeedTheirListContent) {
  // Pairs a category with a content word. Parameters cannot be used with the globals alone but can
  // with the standard content, window names need some content, and variables can be used even with
  // 0.
  const struct {
    WORD category;
    WORD word;
    BOOL usable;
  } kCases[] = {
      {kOptCatParameters, kOptContentGlobals, FALSE},   {kOptCatParameters, kOptContentStandard, TRUE},
      {kOptCatWindowNames, 0, FALSE},                   {kOptCatWindowNames, kOptContentBoth, TRUE},
      {kOptCatTevFunctions, kOptContentStandard, FALSE}, {kOptCatConstants, kOptContentGlobals, TRUE},
      {kOptCatVariables, 0, TRUE},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.usable, OptCategoryUsable(c.category, c.word)) << c.category;
}

// Dropped, each category combo shows all its categories, floating or docked.
TEST_F(OptionsBoxTest, TheCategoryListsDropToShowEveryCategory) {
  for (WORD style : {WORD(kOptFloatingBox | kOptStyleHorizontal | kOptStyleRight),
                     WORD(kOptDockedBar | kOptStyleVertical | kOptDockLeft)}) {
    SCOPED_TRACE(style);
    // The old box has to go before the command is sent again, so that a new one is made from the
    // style just stored. The handle is then read anew.
    if (box) DestroyWindow(box);
    OptionsBoxSettings[3] = style;
    SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
    box = hwndOptionsBox;
    ASSERT_TRUE(box);
    for (int id : {kOptLeftCombo, kOptRightCombo}) {
      HWND combo = GetDlgItem(box, id);
      int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
      EXPECT_EQ(id == kOptLeftCombo ? 3 : 7, count);
      // At least as many rows as entries must fit when the combo is dropped, 3 on the left and 7
      // on the right, so that no category is hidden below the edge.
      EXPECT_GE(testsupport::DroppedRows(combo), count) << id;
    }
  }
}

TEST_F(OptionsBoxTest, ACategoryChoiceIsSavedWithTheApplicationAndTheBoxForgetsItselfOnClose) {
  HWND combo = GetDlgItem(box, kOptRightCombo);
  int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  // The entry is found by its item data, the category's code, so the test depends neither on the
  // order of the categories nor on their wording.
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (SendMessage(combo, CB_GETITEMDATA, i, 0) == kOptCatVariables) at = i;
  ASSERT_GE(at, 0);
  SendMessage(combo, CB_SETCURSEL, at, 0);
  // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand, with the
  // combo's handle in the low word and the notification code in the high word.
  SendMessage(box, WM_COMMAND, kOptRightCombo, MAKELPARAM(combo, CBN_SELCHANGE));
  EXPECT_EQ(kOptCatVariables, OptionsBoxSettings[0] & kOptRightMask);
  WORD len = 0;
  // The choice is written to the location item's attribute straight away, without a save. Its 8
  // bytes are room for four 16-bit words, and the first must equal OptionsBoxSettings[0].
  BYTE* stored = ItemFindAttr(Path({29, 64, 176}), DK_VIEWINFO, &len);
  ASSERT_TRUE(stored);
  ASSERT_EQ(8, len);
  EXPECT_EQ(OptionsBoxSettings[0], tarn::get16(stored));

  HITEM visible = ItemFindChildOfType(Path({29, 64, 176}), 226, FALSE);
  // Closing does more than destroy the window: both ways of asking for the box must give 0, and
  // the Visible item must read "No", so the outline agrees with the screen.
  SendMessage(box, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(HWND(0), hwndOptionsBox);
  EXPECT_EQ(HWND(0), OptBoxWindow());
  EXPECT_EQ("No", Text(visible));
  box = 0;
}

// The bar is a child of the frame that takes its width from the MDI client's left side and gives
// it back when it is destroyed.
TEST_F(OptionsBoxTest, TheDockedBarTakesItsSideOfTheFrame) {
  DestroyWindow(box);
  box = 0;
  OptionsBoxSettings[3] = kOptDockedBar | kOptStyleVertical | kOptDockLeft;
  SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
  box = hwndOptionsBox;
  ASSERT_TRUE(box);
  EXPECT_TRUE(GetWindowLong(box, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(hwndOutlineFrame, GetParent(box));
  RECT bar, client;
  GetWindowRect(box, &bar);
  GetWindowRect(hwndMDIClient, &client);
  EXPECT_EQ(OedOptionsBarWidth(), bar.right - bar.left);
  // The bar and the client may overlap by one border width, so the edges need not meet exactly.
  EXPECT_LE(bar.right, client.left + GetSystemMetrics(SM_CXBORDER));
  DestroyWindow(box);
  box = 0;
  GetWindowRect(hwndMDIClient, &client);
  // The bar's rectangle was taken while it existed; the client's is read again after the bar is
  // gone. Its left edge must have moved back into the space the bar had.
  EXPECT_LT(client.left, bar.right - 1);
}

// Setting the item's text does not touch the box by itself here: OedApplyOptionsBoxItem compares
// the item with the box and makes, destroys or remakes it.
TEST_F(OptionsBoxTest, TheLocationItemsVisibleChildMakesOrDestroysTheBox) {
  HITEM place = Path({29, 64, 176});
  HITEM visible = ItemFindChildOfType(place, 226, FALSE);
  ASSERT_TRUE(visible);
  ASSERT_TRUE(ItemSetDataFromText(visible, kOwnTypeProperty, "No", 1, FALSE));
  OedApplyOptionsBoxItem(place);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(HWND(0), hwndOptionsBox);
  ASSERT_TRUE(ItemSetDataFromText(visible, kOwnTypeProperty, "Yes", 1, FALSE));
  OedApplyOptionsBoxItem(place);
  box = hwndOptionsBox;
  ASSERT_TRUE(box);
  EXPECT_FALSE(GetWindowLong(box, GWL_STYLE) & WS_CHILD);
  // Another style chosen meanwhile: the box is made again as a bar.
  OptionsBoxSettings[3] = kOptDockedBar | kOptStyleVertical | kOptStyleRight;
  // The item still says "Yes", so what forces the change is the style. A floating window is
  // replaced by a child window, and the old handle must not be used after this call.
  OedApplyOptionsBoxItem(place);
  box = hwndOptionsBox;
  ASSERT_TRUE(box);
  EXPECT_TRUE(GetWindowLong(box, GWL_STYLE) & WS_CHILD);
}

// Takes the path of an edit in the outline: the test refreshes the item's views and never calls
// OedApplyOptionsBoxItem itself, and the box must still follow.
TEST_F(OptionsBoxTest, AnEditedVisibleLineReachesTheBoxThroughTheDesignWindows) {
  HITEM visible = ItemFindChildOfType(Path({29, 64, 176}), 226, FALSE);
  ASSERT_TRUE(visible);
  ASSERT_TRUE(ItemSetDataFromText(visible, kOwnTypeProperty, "No", 1, FALSE));
  ItemRefreshViews(visible, kOwnTypeProperty);
  EXPECT_FALSE(IsWindow(box));
  ASSERT_TRUE(ItemSetDataFromText(visible, kOwnTypeProperty, "Yes", 1, FALSE));
  ItemRefreshViews(visible, kOwnTypeProperty);
  box = hwndOptionsBox;
  EXPECT_TRUE(box && IsWindow(box));
}

// A category entry of the right combo drawn into a bitmap: the colour
// behind it and the darkest pixel of its text.
struct DrawnCategory {
  COLORREF background;
  int darkest;  // the lowest channel sum of any pixel, 765 for none
};

// Draws one entry without dropping the combo: it fills in a DRAWITEMSTRUCT as the system would and
// sends it to the box, which owns the drawing. Fields not set stay 0, so the entry is drawn as
// neither selected nor focused.
DrawnCategory DrawCategory(HWND box, WORD category) {
  HWND combo = GetDlgItem(box, kOptRightCombo);
  int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (SendMessage(combo, CB_GETITEMDATA, i, 0) == category) at = i;
  EXPECT_GE(at, 0);
  constexpr int w = 150, h = 18;
  // The bitmap starts out black, so a background the box failed to paint shows up as black in the
  // corner pixel and does not pass for the expected colour.
  testsupport::EntryBitmap drawn(w, h, BLACKNESS);
  HDC dc = drawn.dc();
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_COMBOBOX;
  d.CtlID = kOptRightCombo;
  d.itemID = static_cast<UINT>(at);
  d.itemAction = ODA_DRAWENTIRE;
  d.hwndItem = combo;
  d.hDC = dc;
  d.rcItem = RECT{0, 0, w, h};
  d.itemData = category;
  SendMessage(box, WM_DRAWITEM, kOptRightCombo, reinterpret_cast<LPARAM>(&d));
  // Reading the entry's text leaves the combo's entries as they were.
  EXPECT_EQ(n, SendMessage(combo, CB_GETCOUNT, 0, 0));
  // The background is read at the bottom right pixel (149, 17), which the text has to leave free.
  // The search for the darkest pixel starts at 765, the sum for white, 3 * 255.
  DrawnCategory out{drawn.At(w - 1, h - 1), 765};
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      COLORREF c = drawn.At(x, y);
      out.darkest = std::min(out.darkest, GetRValue(c) + GetGValue(c) + GetBValue(c));
    }
  return out;
}

TEST_F(OptionsBoxTest, CategoryEntriesAreGrayedWithoutTheirContentAndLightGrayOnTheBar) {
  // Only Globals: parameters can list nothing.
  OptionsBoxSettings[0] = static_cast<WORD>((OptionsBoxSettings[0] & ~0x18C0) | kOptContentGlobals);
  const struct {
    bool bar;
    WORD category;
    COLORREF background;
    bool grayed;
  } kCases[] = {
      {false, kOptCatVariables, GetSysColor(COLOR_WINDOW), false},
      {false, kOptCatParameters, GetSysColor(COLOR_WINDOW), true},
      {true, kOptCatVariables, RGB(192, 192, 192), false},
      {true, kOptCatParameters, RGB(192, 192, 192), true},
  };
  // The floating box from SetUp serves the first pass, and the bar is made once before the second.
  // The order matters, since nothing in the loop makes a floating box again.
  for (bool bar : {false, true}) {
    if (bar) {
      DestroyWindow(box);
      OptionsBoxSettings[3] = kOptDockedBar | kOptStyleVertical | kOptDockLeft;
      SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
      box = hwndOptionsBox;
      ASSERT_TRUE(box);
    }
    for (const auto& c : kCases) {
      if (c.bar != bar) continue;
      SCOPED_TRACE(::testing::Message() << bar << " " << c.category);
      DrawnCategory d = DrawCategory(box, c.category);
      // The mask drops the high byte of the COLORREF, leaving the three colour channels that a
      // pixel can be compared with.
      EXPECT_EQ(c.background & 0xFFFFFF, d.background);
      // Some text is drawn: black, or the gray of unavailable entries.
      if (c.grayed) {
        // The sum must lie from 288 up to 527. The bar's own background is 3 * 192 = 576, so an
        // entry with no text fails the upper limit, and black text at 0 fails the lower one.
        // RGB(128, 128, 128) would give 384.
        EXPECT_GE(d.darkest, 3 * 0x60);
        EXPECT_LT(d.darkest, 3 * 0xB0);
      } else {
        EXPECT_LT(d.darkest, 3 * 0x40);
      }
    }
  }
}

}  // namespace

// The same message is offered under one owner and not under another: TVM_AppStartup belongs to the
// application's actions and not to a form, while a form does get TVM_Timer.
TEST_F(OptionsBoxTest, MessagesOfferedUnderAnOnItemAreThoseTheOwnersWindowTypeReceives) {
  HITEM root = Path({29});
  HITEM form = ItemFindChildOfType(root, 1, TRUE);
  HITEM appActions = ItemFindChildOfType(root, 28, TRUE);
  ASSERT_TRUE(form && appActions);
  struct Case {
    HITEM owner;
    const char* message;
    bool offered;
  } cases[] = {
      {form, "On TVM_Timer", true},
      {form, "On TVM_AppStartup", false},
      {appActions, "On TVM_AppStartup", true},
  };
  for (const Case& c : cases) {
    // With both flags set the texts carry the "On " prefix and the list is filtered by the owner.
    // With both clear, as further down, the bare names come back unfiltered, so even a form lists
    // TVM_AppStartup.
    OptEntries entries = OptMessageEntries(c.owner, TRUE, TRUE);
    bool found = std::any_of(entries.begin(), entries.end(), [&](const OptEntry& e) { return e.text == c.message; });
    EXPECT_EQ(c.offered, found) << c.message << " under type " << ItemGetType(c.owner);
  }
  // A case's constants are not filtered: any number may be compared.
  OptEntries all = OptMessageEntries(form, FALSE, FALSE);
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const OptEntry& e) { return e.text == "TVM_AppStartup"; }));
}

namespace {

// An application with user constants, classes that derive
// from each other and a Select Case.
const char kListsApp[] =
    ".head 0 +  Application Description: What the Options Box lists through the frame\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 +  External Functions\r\n"
    ".head 3 +  Library name: geo.dll\r\n"
    ".head 4 +  Function: Area\r\n"
    ".head 5 -  Description:\r\n"
    ".head 5 -  Export Ordinal: 0\r\n"
    ".head 5 -  Returns\r\n"
    ".head 5 +  Parameters\r\n"
    ".head 6 -  Number: LONG\r\n"
    ".head 2 +  Constants\r\n"
    ".head 3 -  System\r\n"
    ".head 3 +  User\r\n"
    ".head 4 -  Number: MAXROWS = 10\r\n"
    ".head 2 -  Variables\r\n"
    ".head 2 -  Internal Functions\r\n"
    ".head 2 +  Class Definitions\r\n"
    ".head 3 -  Form Window Class: clsBase\r\n"
    ".head 3 +  Form Window Class: clsPanel\r\n"
    ".head 4 +  Derived From\r\n"
    ".head 5 -  Class: clsBase\r\n"
    ".head 3 +  Form Window Class: clsSub\r\n"
    ".head 4 +  Derived From\r\n"
    ".head 5 -  Class: clsPanel\r\n"
    ".head 3 -  Form Window Class: clsOther\r\n"
    ".head 3 -  Functional Class: fcHelper\r\n"
    ".head 3 -  Data Field Class: dfcField\r\n"
    ".head 2 +  Application Actions\r\n"
    ".head 3 +  On TVM_AppStartup\r\n"
    ".head 4 +  Select Case 1\r\n"
    ".head 5 +  Case 1\r\n"
    ".head 6 -  Break\r\n";

// Runs on the small outline above, whose names are known in full, so a test can compare a whole
// list and not just look for single entries.
class OptionsBoxListsTest : public OptionsBoxTest {
 protected:
  void SetUp() override {
    // Calls AppTest's SetUp and passes over that of OptionsBoxTest, which would start sample.apt.
    // The file has to be on disk before Start is given its name.
    AppTest::SetUp();
    apptest::WriteFile(dir + "/lists.apt", kListsApp);
    ASSERT_TRUE(Start("lists.apt"));
    // A message box during the load would mean that the outline was not taken as written. Its text
    // is read only when the assertion fails, and then there is at least one entry.
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;
    OptionsBoxSettings[3] = kOptFloatingBox | kOptStyleHorizontal | kOptStyleRight;
    SendMessage(hwndOutlineFrame, WM_COMMAND, 772, 0);
    box = hwndOptionsBox;
    ASSERT_TRUE(box);
  }
  static std::vector<std::string> Texts(const std::vector<Entry>& list) {
    std::vector<std::string> out;
    for (const Entry& e : list) out.push_back(e.text);
    return out;
  }
  // Checks the type as well as the name, and accepts a parent of 0 by returning 0, so the result
  // of a failed lookup can be passed straight in.
  static HITEM ChildNamed(HITEM parent, WORD type, const std::string& name) {
    for (HITEM c = parent ? ItemFirstChild(parent) : 0; c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type && Text(c) == name) return c;
    return 0;
  }
};

// A base class line lists the classes it may name: of its class's kind or
// functional, neither its own class nor one derived from it.
TEST_F(OptionsBoxListsTest, ABaseClassLineListsTheClassesItsClassMayDeriveFrom) {
  HITEM classes = Path({29, 124, 244});
  HITEM panel = ChildNamed(classes, 247, "clsPanel");
  ASSERT_TRUE(panel);
  // The first line under clsPanel's Derived From section, which names clsBase in this outline.
  HITEM base = ItemFirstChild(ItemFindChildOfType(panel, 243, FALSE));
  ASSERT_TRUE(base);
  ASSERT_EQ(262, ItemGetType(base));
  ASSERT_TRUE(OedEditItemInPlace(hwndActiveView, base, 0x7FFF, 0x7FFF, TRUE, TRUE));
  OptBoxRefresh();
  char button[40] = "";
  GetDlgItemText(box, kOptRightButton, button, sizeof button);
  EXPECT_STREQ("Set to &Class", button);
  // For clsPanel, clsSub is left out because it derives from clsPanel and would close a circle,
  // and dfcField because it is of another kind. clsBase stays although the line names it already,
  // and fcHelper is functional. The vectors are compared whole, so the order counts too.
  EXPECT_EQ((std::vector<std::string>{"clsBase", "clsOther", "fcHelper"}), Texts(List(box, kOptRightList)));
  // The name chosen goes into the line.
  SendMessage(inPlaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  // The line was fully selected just before, so the chosen name takes the place of its text and is
  // not added to it.
  Choose(kOptRightList, "clsOther");
  char text[100] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  EXPECT_NE(std::string::npos, std::string(text).find("clsOther")) << text;
}

// A Case line may compare with any constant, the application's and the
// language's, messages or not.
TEST_F(OptionsBoxListsTest, ACaseLineListsEveryConstant) {
  // Steps from the application's actions to the On item and from there to its Select Case; the
  // Case line is the first child of that.
  HITEM select = ItemFirstChild(ItemFirstChild(Path({29, 124, 28})));
  ASSERT_TRUE(select);
  HITEM caseLine = ItemFirstChild(select);
  ASSERT_EQ(139, ItemGetType(caseLine));
  ASSERT_TRUE(OedEditItemInPlace(hwndActiveView, caseLine, 0x7FFF, 0x7FFF, TRUE, TRUE));
  OptBoxRefresh();
  std::vector<Entry> names = List(box, kOptRightList);
  // One name from each source: MAXROWS is the application's own, TVM_AppStartup is a message and
  // TRUE is one of the language's.
  for (const char* name : {"MAXROWS", "TVM_AppStartup", "TRUE"}) EXPECT_GE(Find(names, name), 0) << name;
  Choose(kOptRightList, "MAXROWS");
  char text[100] = "";
  GetWindowText(inPlaceEdit, text, sizeof text);
  // The line was "Case 1". The choice replaces the constant and keeps the keyword, so the result
  // is neither "Case 1MAXROWS" nor a bare "MAXROWS".
  EXPECT_STREQ("Case MAXROWS", text);
}

// Below an external function's parameters the named UDV structs are
// offered, each standing for a UDV parameter.
TEST_F(OptionsBoxListsTest, TheUdvStructsAreOfferedBelowAFunctionsParameters) {
  // The structs section is one the text form does not type.
  HITEM maps = ItemAppendChild(Path({29, 124, 81}), 432, nullptr);
  ASSERT_TRUE(maps);
  // The struct without a name stands between the two named ones, so an entry made for it would
  // push them apart and the last check would see a distance of 2.
  for (const char* name : {"udvPoint", "", "udvRect"}) {
    HITEM map = ItemAppendChild(maps, 433, nullptr);
    ASSERT_TRUE(map);
    if (*name) {
      ASSERT_TRUE(ItemSetDataFromText(map, kOwnTypeProperty, name, 1, FALSE));
    }
  }
  HITEM function = ItemFirstChild(ChildNamed(Path({29, 124, 81}), 145, "geo.dll"));
  ASSERT_TRUE(function);
  HITEM parameters = ItemFindChildOfType(function, 86, FALSE);
  ASSERT_TRUE(parameters);
  // Marking comes after the structs are added, so the refresh it sets off already finds them.
  Mark(parameters);
  std::vector<Entry> below = List(box, kOptRightList);
  for (const char* name : {"udvPoint", "udvRect"}) {
    int at = Find(below, name);
    ASSERT_GE(at, 0) << name;
    // The entry carries the type of the parameter to be added, 437, and not 433, the type of the
    // struct item its name comes from. Both names share the code, so the text alone tells them
    // apart.
    EXPECT_EQ(437, below[static_cast<size_t>(at)].code) << name;
  }
  EXPECT_EQ(1, Find(below, "udvRect") - Find(below, "udvPoint")) << "in outline order; the unnamed one is left out";
}

}  // namespace
