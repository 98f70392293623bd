// The engine's answers to the designer's gestures on design windows (marks,
// new objects, captions, moved objects), to its tools (tab order, a tool's
// default class), and the cursor and scroll ranges the layer asks for.
#include "engine/host_callbacks.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "builtins/window_control.h"
#include "builtins/window_family.h"
#include "engine/engine.h"
#include "engine/host_shell.h"
#include "model/run_state.h"
#include "engine/run_query_columns.h"
#include "engine/run_window_services.h"
#include "model/item_attr.h"
#include "model/grammar/data_kinds.h"
#include "windows/window_identity.h"
#include "model/data_records.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/memory.h"
#include "model/outline_items.h"
#include "model/property_records.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/ctrls/kctrl.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "table/run_outline_services.h"
#include "table/table_window.h"
#include "table/tbl_internal.h"
#include "windows/tbl_messages.h"
#include "tests/engine/run_world.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"
#include "windows/item_create.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/run_hooks.h"

namespace {

struct Notice {
  HWND window;
  WORD code;
  LPARAM value;
};
// The service stubs are lambdas without captures, so what they record and answer lives at file
// scope. SetUp resets all three values, or one test's notices would count in the next.
std::vector<Notice> notices;
// What the owner stub returns for each notice. With 1 a new object is accepted, with 2 it is
// refused.
LONG ownerAnswer = 1;
int tabOrderEnds = 0;

// Builds a form item with its contents item and opens a design window on it. Tests act on that
// window through the host calls and then look at three places: the items, the marks and the
// notices sent to the owner stub.
class HostDesignTest : public enginetest::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    WndClearHostCallbacks();
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    ASSERT_TRUE(RunWindowLayerStart(0));
    notices.clear();
    ownerAnswer = 1;
    tabOrderEnds = 0;
    RunShellServices s{};
    s.notifyDesignOwner = [](HWND w, WORD code, LPARAM v) -> LONG {
      notices.push_back({w, code, v});
      return ownerAnswer;
    };
    s.tabOrderEnded = [](BOOL) { ++tabOrderEnds; };
    RunSetShellServices(s);
    // Items built by the outline's own insert, with their fixed children
    // and attribute fields.
    form = ItemAppendChild(app, itype::FormWindow, nullptr);
    ASSERT_TRUE(form);
    contents = ItemFindChildOfType(form, itype::FormContents, FALSE);
    // A search result equal to the form itself counts as not found, because new controls have to
    // be appended to a real contents item.
    if (!contents || contents == form) contents = ItemAppendChild(form, itype::FormContents, nullptr);
    ASSERT_TRUE(contents);
    formRef = WndCreateItemRef{0, 0, form, OutlCurrentIndex()};
    formWindow = Make("Tarn:Form", itype::FormWindow, WS_OVERLAPPED | WS_VISIBLE, 0, &formRef);
  }
  void TearDown() override {
    // The whole record is replaced, since some tests switch RunState.running on and leave it on.
    RunState = RunStateRecord{};
    RunSetShellServices(RunShellServices{});
    tarn::user::reset_for_tests();
    RunResetLiveWindows();
    RunWindowLayerStop();
    WndLibShutdown(TRUE);
    WndClearHostCallbacks();
    RunWorld::TearDown();
  }
  // A design-mode window of an item.
  HWND Make(LPCSTR cls, WORD type, DWORD style, HWND parent, const WndCreateItemRef* ref) {
    // The creation flags are 0 here, where the run-mode tests pass WND_CREATE_USER.
    WndCreateParams p{type, 0, ref};
    return CreateWindow(cls, "", style, 5, 5, 100, 30, parent, static_cast<HMENU>(parent ? 100 : 0), 0, &p);
  }
  HWND Control(HITEM item, LPCSTR cls, WORD type) {
    // The reference is passed on by address. A deque keeps its elements in place when more are
    // pushed at the end, so the references of earlier controls stay valid as a test adds others.
    refs.push_back(WndCreateItemRef{0, 0, item, OutlCurrentIndex()});
    return Make(cls, type, WS_CHILD | WS_VISIBLE, formWindow, &refs.back());
  }
  // An item's own value, or with a type the value of that attribute (a
  // child item or a field of the item).
  static std::string Value(HITEM item, WORD type = kOwnTypeProperty) {
    char b[64] = {};
    ItemTextCopy(item, type, b, sizeof b, FALSE, nullptr);
    return b;
  }

  HITEM form = 0, contents = 0;
  WndCreateItemRef formRef{};
  HWND formWindow = 0;
  std::deque<WndCreateItemRef> refs;
};

TEST_F(HostDesignTest, MarksFollowTheDesignersSelection) {
  HITEM a = modeltest::AppendChild(contents, itype::PushButton);
  HITEM b = modeltest::AppendChild(contents, itype::PushButton);
  HWND wa = Control(a, "Tarn:Push", itype::PushButton);
  HWND wb = Control(b, "Tarn:Push", itype::PushButton);
  ASSERT_TRUE(wa && wb);
  // With no mark set there is no common parent to compare with, so a shift click is accepted. Once
  // a is marked, its sibling b passes and the form does not.
  EXPECT_TRUE(RunHostColumnShiftClick(wa)) << "nothing marked yet";

  RunHostObjectChanged(wa);
  EXPECT_TRUE(ItemIsMarked(a));
  EXPECT_TRUE(RunHostColumnShiftClick(wb)) << "a sibling of the marked item";
  EXPECT_FALSE(RunHostColumnShiftClick(formWindow)) << "the form lies outside the marked items' parent";
  RunHostObjectChanged(wb);
  EXPECT_TRUE(ItemIsMarked(b));
  // The toggle works on one item: a loses its mark while b keeps its own.
  RunHostObjectChanged(wa);
  EXPECT_FALSE(ItemIsMarked(a)) << "a second change toggles the mark";

  // Marks a again so that both controls are marked when the form changes. Without this the check
  // that a is cleared would hold already.
  RunHostObjectChanged(wa);
  RunHostFormChanged(formWindow);
  EXPECT_FALSE(ItemIsMarked(a));
  EXPECT_FALSE(ItemIsMarked(b));
}

TEST_F(HostDesignTest, AnEditedCaptionBecomesTheItemsTitleOrText) {
  HITEM button = ItemAppendChild(contents, itype::PushButton, nullptr);
  // The caption of a button is a child item, apart from the button's own value, which is its name.
  // The title is appended by hand if the insert did not bring one.
  HITEM title = ItemFindChildOfType(button, itype::WindowTitle, TRUE);
  if (!title) title = modeltest::AppendChild(button, itype::WindowTitle);
  HITEM label = ItemAppendChild(contents, itype::BkgdText, nullptr);
  HITEM field = ItemAppendChild(contents, itype::Field, nullptr);
  HWND wb = Control(button, "Tarn:Push", itype::PushButton);
  HWND wl = Control(label, "Tarn:BkText", itype::BkgdText);
  HWND wf = Control(field, "Tarn:Text", itype::Field);
  ASSERT_TRUE(wb && wl && wf);

  // The name is set to something other than the caption, so that an edit stored in the wrong place
  // would show as a changed name.
  ItemSetDataFromText(button, kOwnTypeProperty, "pbSave", 1, FALSE);
  EXPECT_FALSE(RunHostEditCommitted(wb, "&Save", 0)) << "the host set the window's text";
  EXPECT_EQ("&Save", Value(title, itype::WindowTitle));
  EXPECT_EQ("pbSave", Value(button)) << "the button keeps its name";
  char text[32] = {};
  GetWindowText(wb, text, sizeof text);
  EXPECT_STREQ("&Save", text);
  // A background text has no separate name here: the edited caption becomes the item's own value.
  EXPECT_FALSE(RunHostEditCommitted(wl, "Name:", 0));
  EXPECT_EQ("Name:", Value(label));
  // The return value says who still has to set the window's text. FALSE means that the host has
  // done it, TRUE leaves it to the designer.
  EXPECT_TRUE(RunHostEditCommitted(wf, "abc", 0)) << "a field has no caption item: the designer sets the text";
  EXPECT_TRUE(notices.empty()) << "windows of the current outline tell no owner";
}

TEST_F(HostDesignTest, ANewObjectBecomesAnItemWithItsPlacementUnlessTheOwnerRefuses) {
  // Left, top, right and bottom, so the object is 100 wide and 25 high in window coordinates.
  RECT place{10, 20, 110, 45};
  HWND made = RunHostCreateObject(formWindow, itype::PushButton, &place);
  ASSERT_TRUE(made);
  HITEM item = ItemOfWindow(made);
  ASSERT_TRUE(item);
  // The object is drawn on the form window, but its item goes under the form's contents item and
  // not directly under the form.
  EXPECT_EQ(contents, ItemParent(item));
  EXPECT_TRUE(ItemIsMarked(item));
  EXPECT_FALSE(Value(item).empty()) << "it gets its default name";
  EXPECT_EQ(std::string::npos, Value(item).find('"')) << "its name is no coordinate: " << Value(item);
  HITEM position = ItemFindChildOfType(item, itype::WindowPosition, TRUE);
  ASSERT_TRUE(position);
  HITEM left = ItemFindChildOfType(position, itype::WindowLeft, FALSE);
  ASSERT_TRUE(left);
  // The left edge is stored as text under the position item and not as the drawn 10. The test
  // looks for a value starting below one unit and leaves the exact digits open.
  EXPECT_NE(std::string::npos, Value(left, itype::WindowLeft).find("0.")) << "the drawn place is stored";

  // A design window that the running application opened asks its owner.
  RunState.running = TRUE;
  // The item exists before the owner is asked, so a refusal has to delete it again. The count
  // below therefore expects just the button made earlier, and the last notice is the question
  // 0x2023.
  ownerAnswer = 2;
  EXPECT_EQ(0, RunHostCreateObject(formWindow, itype::PushButton, &place));
  int buttons = 0;
  for (HITEM c = ItemFirstRealChild(contents); c; c = ItemNextRealSibling(c)) ++buttons;
  EXPECT_EQ(1, buttons) << "the refused item is deleted again";
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(0x2023, notices.back().code);
  ownerAnswer = 1;
  // An accepted object ends on a different notice: the question comes first, and 0x202A follows
  // when the window has been made.
  ASSERT_TRUE(RunHostCreateObject(formWindow, itype::PushButton, &place));
  EXPECT_EQ(0x202A, notices.back().code) << "told once the window exists";
  EXPECT_EQ(0, RunHostCreateObject(formWindow, itype::FormWindow + 9999, &place)) << "a type the contents refuse";
}

TEST_F(HostDesignTest, TheTabOrderToolEndsItsModeOrTellsTheOwner) {
  // The second argument selects the request: 2 asks whether the tool may close, and 1 ends it. The
  // question sends no notice, as the count of one after the next call shows.
  EXPECT_EQ(1, RunHostTabOrder(0, 2, formWindow, nullptr, 0)) << "closing is allowed";
  RunHostTabOrder(0, 1, formWindow, nullptr, 0);
  ASSERT_EQ(1u, notices.size()) << "no mode was on";
  EXPECT_EQ(0x2026, notices[0].code);
  // With global flag 2 set a mode is on, and the same request now takes the other way. It clears
  // the flag, removes the window property and calls tabOrderEnded, and the owner hears nothing
  // more.
  WndSetGlobalFlags(2, TRUE);
  SetProp(formWindow, "TQ:TabOrderBox", 1);
  RunHostTabOrder(0, 1, formWindow, nullptr, 0);
  EXPECT_FALSE(WndTestGlobalFlags(2));
  EXPECT_EQ(0, GetProp(formWindow, "TQ:TabOrderBox"));
  EXPECT_EQ(1, tabOrderEnds);
  EXPECT_EQ(1u, notices.size());
}

TEST_F(HostDesignTest, TheWaitCursorAndScrollRangesAnswerTheLayer) {
  RunState.running = TRUE;
  // The last argument is laid out as in WM_SETCURSOR: the hit-test code in the low word and the
  // mouse message in the high word. FALSE leaves the cursor to the caller.
  EXPECT_FALSE(RunHostSetCursor(formWindow, formWindow, MAKELPARAM(1, WM_MOUSEMOVE))) << "no wait cursor";
  ASSERT_TRUE(TevWaitCursor(TRUE));
  EXPECT_TRUE(RunHostSetCursor(formWindow, formWindow, MAKELPARAM(1, WM_MOUSEMOVE)));
  EXPECT_EQ(LoadCursor(0, IDC_WAIT), GetCursor());
  // A high word of 0 gives the arrow even though the wait cursor is still on, so both words matter
  // to the answer.
  EXPECT_TRUE(RunHostSetCursor(formWindow, formWindow, MAKELPARAM(1, 0)));
  EXPECT_EQ(LoadCursor(0, IDC_ARROW), GetCursor()) << "no mouse message: the arrow";
  TevWaitCursor(FALSE);

  HWND bar = Make("Tarn:HScrl", 10, WS_CHILD, formWindow, nullptr);
  ASSERT_TRUE(TevScrollSetRange(bar, -5, 40, 2, 10));
  // All four start at 0, which differs from every value set above, so an output that is not
  // written makes its check fail.
  int lo = 0, hi = 0, line = 0, page = 0;
  RunHostScrollRange(bar, &lo, &hi, &line, &page);
  EXPECT_EQ(-5, lo);
  EXPECT_EQ(40, hi);
  EXPECT_EQ(2, line);
  EXPECT_EQ(10, page);
}

}  // namespace

namespace {

TEST_F(HostDesignTest, AColumnDroppedOnADesignTableBecomesAColumnItem) {
  HITEM tableItem = modeltest::AppendChild(app, itype::TableWindow);
  HITEM tableContents = ItemFindChildOfType(tableItem, itype::TableContents, FALSE);
  if (!tableContents) tableContents = modeltest::AppendChild(tableItem, itype::TableContents);
  HWND table = WndCreateItemWindow(OutlCurrentIndex(), tableItem, 0, FALSE, nullptr);
  ASSERT_TRUE(table);
  // The column is dropped on the window, but the new item has to turn up under the table's
  // contents item, marked like any object the designer has just made.
  ASSERT_TRUE(RunTblColumnDropped(table, 0));
  HITEM column = ItemFirstRealChild(tableContents);
  ASSERT_TRUE(column);
  EXPECT_EQ(itype::TableColumn, ItemGetType(column));
  EXPECT_TRUE(ItemIsMarked(column));
  EXPECT_FALSE(RunTblColumnDropped(formWindow, 0)) << "a form has no table contents";
}

TEST_F(HostDesignTest, ADesignColumnsMoveAndWidthGoToItsItem) {
  HITEM tableItem = ItemAppendChild(app, itype::TableWindow, nullptr);
  ASSERT_TRUE(tableItem);
  HITEM tableContents = ItemFindChildOfType(tableItem, itype::TableContents, FALSE);
  if (!tableContents || tableContents == tableItem) tableContents = ItemAppendChild(tableItem, itype::TableContents, nullptr);
  HITEM a = ItemAppendChild(tableContents, itype::TableColumn, nullptr);
  HITEM b = ItemAppendChild(tableContents, itype::TableColumn, nullptr);
  HITEM c = ItemAppendChild(tableContents, itype::TableColumn, nullptr);
  HWND table = WndCreateItemWindow(OutlCurrentIndex(), tableItem, 0, FALSE, nullptr);
  ASSERT_TRUE(table);
  auto order = [&] {
    std::vector<HITEM> v;
    for (HITEM i = ItemFirstRealChild(tableContents); i; i = ItemNextRealSibling(i)) v.push_back(i);
    return v;
  };
  // Looks the column up afresh on each call, through the control ids and the item behind each
  // window. Handles must not be kept across moves, because a refused move rebuilds the table and
  // its column windows.
  auto columnOf = [&](HITEM item) {
    for (WORD i = 0; i < 3; ++i)
      if (HWND w = GetDlgItem(table, TBL_ColumnId + i); ItemOfWindow(w) == item) return w;
    return HWND{0};
  };
  ASSERT_TRUE(columnOf(a));
  struct Move {
    HITEM item;
    WORD to;
    std::vector<HITEM> expected;
  } moves[] = {{a, 2, {b, c, a}}, {c, 0, {c, b, a}}, {a, 1, {c, a, b}}, {c, 2, {a, b, c}}};
  for (const Move& m : moves) {
    SendMessage(columnOf(m.item), TBL_SetColumnPos, 0, m.to);
    EXPECT_EQ(order(), m.expected) << "moved to " << m.to;
  }
  // A sized column writes its width into its item, in form units.
  auto width = [&](HITEM item) {
    // Gives -1 when the item has no width record, so a missing record cannot pass as a narrow
    // column.
    LONG units = 0;
    return OutlItemFindAttrRecord(OutlCurrentIndex(), item, itype::ColumnWidth, DK_COORD, &units, sizeof units) ? units : -1;
  };
  SendMessage(columnOf(b), TBL_SetColumnWidth, 0, 60);
  // The two widths are compared with each other and not with fixed units, so the test does not
  // depend on how pixels are converted.
  LONG narrow = width(b);
  SendMessage(columnOf(b), TBL_SetColumnWidth, 0, 120);
  EXPECT_GT(narrow, 0);
  EXPECT_GT(width(b), narrow);
  TblOutlineServices editing{};
  // A line edit that refuses to end blocks changes to the outline, so the move of a to position 2
  // below must leave the items at a b c.
  editing.endLineEdit = [] { return FALSE; };
  TblInstallOutlineServices(&editing);
  SendMessage(columnOf(a), TBL_SetColumnPos, 0, 2);
  EXPECT_EQ(order(), (std::vector<HITEM>{a, b, c})) << "a line edit that does not end keeps the outline";
  // The refused move rebuilds the table from its item: the columns snap
  // back to the outline's order, keep their widths and stay design columns.
  auto shown = [&] {
    // The slots start at 0. A column whose window is missing or whose position is out of range
    // leaves its slot empty, and the comparison fails.
    std::vector<HITEM> v(3, 0);
    for (HITEM i : {a, b, c})
      if (HWND w = columnOf(i)) {
        WORD at = static_cast<WORD>(SendMessage(w, TBL_GetColumnPos, 0, 0));
        if (at < 3) v[at] = i;
      }
    return v;
  };
  EXPECT_EQ(shown(), (std::vector<HITEM>{a, b, c}));
  LONG wide = width(b);
  SendMessage(columnOf(b), TBL_SetColumnWidth, 0, 60);
  EXPECT_LT(width(b), wide) << "the rebuilt columns still write their widths";
  // The refusing service has to go before the last move, which would otherwise be turned back like
  // the one above.
  TblInstallOutlineServices(nullptr);
  SendMessage(columnOf(c), TBL_SetColumnPos, 0, 0);
  EXPECT_EQ(order(), (std::vector<HITEM>{c, a, b})) << "and their moves";
}

// Clearing a design table with sample values shows each column's sample
// in the new first row; clearing without them empties the row again.
TEST_F(HostDesignTest, ClearingADesignTableWithSamplesShowsEachColumnsSample) {
  HITEM tableItem = ItemAppendChild(app, itype::TableWindow, nullptr);
  ASSERT_TRUE(tableItem);
  HITEM tableContents = ItemFindChildOfType(tableItem, itype::TableContents, FALSE);
  if (!tableContents || tableContents == tableItem) tableContents = ItemAppendChild(tableItem, itype::TableContents, nullptr);
  struct Column {
    const char* type;
    const char* length;
    // A String with a length shows that many letters, so 5 gives "AAAAA"; with the default length
    // it shows 100. For the number and the date this is just a part of the expected text, because
    // the format decides the rest.
    std::string sample;
  } kinds[] = {
      {"String", "5", "AAAAA"},
      {"String", "Default", std::string(100, 'A')},
      {"Number", "Default", "1"},         // in the column's format
      {"Date/Time", "Default", "1900"},   // the first day of 1900, likewise
  };
  for (const Column& k : kinds) {
    HITEM c = ItemAppendChild(tableContents, itype::TableColumn, nullptr);
    ASSERT_TRUE(c);
    ASSERT_TRUE(ItemCreatePropertyRecord(c));
    ASSERT_TRUE(ItemSetDataFromText(c, itype::DataType, k.type, 1, FALSE));
    ASSERT_TRUE(ItemSetDataFromText(c, itype::DataLength, k.length, 1, FALSE));
  }
  HWND table = WndCreateItemWindow(OutlCurrentIndex(), tableItem, 0, FALSE, nullptr);
  ASSERT_TRUE(table);
  // A design table is not live: its cells are read from the context row.
  auto cell = [&](WORD index) {
    // Has to hold the 100 sample letters and the closing zero; a shorter buffer would cut the text
    // and fail the comparison.
    char text[160] = {};
    TblGetCellText(table, static_cast<WORD>(TBL_ColumnId + index), text, sizeof text);
    return std::string(text);
  };
  // The low word says whether samples are shown, and the high word carries the table's handle.
  TblClearWindow(MAKELONG(TRUE, table));
  for (WORD i = 0; i < 2; ++i) EXPECT_EQ(cell(i), kinds[i].sample) << kinds[i].length;
  for (WORD i = 2; i < 4; ++i) EXPECT_NE(cell(i).find(kinds[i].sample), std::string::npos) << cell(i);
  TblClearWindow(MAKELONG(FALSE, table));
  for (WORD i = 0; i < 4; ++i) EXPECT_EQ(cell(i), "") << i;
  EXPECT_EQ(static_cast<short>(SendMessage(table, TBL_CountRows, 0, 0)), 0) << "one first row for both clearings";
}

TEST_F(HostDesignTest, ADefaultsChangeRemakesTheEtchedControlsOfDesignForms) {
  HITEM radio = modeltest::AppendChild(contents, itype::RadioButton);
  HWND before = Control(radio, "Tarn:Radio", itype::RadioButton);
  ASSERT_TRUE(before);
  HITEM defaults = modeltest::AppendChild(app, itype::FormWindowDefs);
  // The refresh is given an attribute item. It acts when that attribute belongs to the form
  // defaults, which is why the title is hung under the defaults item.
  HITEM attr = modeltest::AppendChild(defaults, itype::WindowTitle);
  WndSetFormFlags(formWindow, 256 | 512, TRUE);
  RunRefreshDesignClass(OutlCurrentIndex(), attr);
  EXPECT_FALSE(WndFormHasFlag(formWindow, 256)) << "a standard form drops the etched flags";
  EXPECT_FALSE(IsWindow(before));
  // The old handle is dead after the refresh, so the new window is reached through the item.
  HWND after = ItemWindow(radio);
  ASSERT_TRUE(after && IsWindow(after)) << "made again from its item";
  EXPECT_EQ(formWindow, GetParent(after));

  // A change under another item refreshes nothing.
  WndSetFormFlags(formWindow, 256, TRUE);
  RunRefreshDesignClass(OutlCurrentIndex(), radio);
  EXPECT_TRUE(WndFormHasFlag(formWindow, 256));
}

TEST_F(HostDesignTest, AQueryTableResetsOnlyAsAQueryTable) {
  EXPECT_FALSE(RunVantorTblReset(formWindow));
  HITEM query = modeltest::AppendChild(app, itype::VantorTableWindow);
  // The column count is the word at offset 4, low byte first, so the bytes 3, 0 read as 3. An item
  // without this record gives 0.
  BYTE info[6] = {0, 0, 0, 0, 3, 0};
  ASSERT_TRUE(ItemStoreAttr(query, DK_VANTORCOLUMNINFO, info, sizeof info));
  EXPECT_EQ(3, RunGetItemDataWord(OutlCurrentIndex(), query));
  EXPECT_EQ(0, RunGetItemDataWord(OutlCurrentIndex(), form));
  // The caller owns the copy and has to give it back through RunFreeGlobalCopy. An item that lacks
  // the attribute yields a null pointer and nothing to free.
  LPBYTE copy = static_cast<LPBYTE>(RunCopyItemAttrData(OutlCurrentIndex(), query, DK_VANTORCOLUMNINFO));
  ASSERT_TRUE(copy);
  EXPECT_EQ(3, copy[4]);
  RunFreeGlobalCopy(copy);
  EXPECT_EQ(nullptr, RunCopyItemAttrData(OutlCurrentIndex(), form, DK_VANTORQUERYDEF));
}

}  // namespace

namespace {

TEST_F(HostDesignTest, ADesignWindowOfAnotherOutlineHandsItsClipboardKeysToItsOwner) {
  LRESULT r = 0;
  EXPECT_TRUE(RunHostDesignFormMessage(&r, formWindow, WM_KEYDOWN, VK_DELETE, 0));
  EXPECT_TRUE(notices.empty()) << "a window of the current outline keeps its keys";

  HITEM other = modeltest::AppendChild(app, itype::FormWindow);
  // The outline index alone makes the window foreign: it is one above the current index, although
  // the item itself was added to the current outline.
  WndCreateItemRef ref{0, 0, other, static_cast<WORD>(OutlCurrentIndex() + 1)};
  HWND window = Make("Tarn:Form", itype::FormWindow, WS_OVERLAPPED, 0, &ref);
  ASSERT_TRUE(window);
  EXPECT_TRUE(RunHostDesignFormMessage(&r, window, WM_KEYDOWN, VK_DELETE, 0));
  EXPECT_TRUE(RunHostDesignFormMessage(&r, window, WM_KEYDOWN, 'A', 0));
  // Three messages are sent and one notice is expected: 'A' is no clipboard key, and the release
  // of Delete repeats nothing. The return value is TRUE in each case, so it does not tell whether
  // the owner was informed.
  EXPECT_TRUE(RunHostDesignFormMessage(&r, window, WM_KEYUP, VK_DELETE, 0));
  ASSERT_EQ(1u, notices.size()) << "only the key down of a clipboard key";
  EXPECT_EQ(0x202C, notices[0].code);
  EXPECT_EQ(window, notices[0].window);
  // The notice carries the clipboard message that the key stands for and not the key code: Delete
  // arrives as WM_CLEAR.
  EXPECT_EQ(WM_CLEAR, static_cast<UINT>(notices[0].value));
}

}  // namespace

namespace {

TEST_F(HostDesignTest, ASizedDesignFormKeepsItsSizeStateAsItsInitialState) {
  HITEM state = ItemFindChildOfType(form, itype::InitState, TRUE);
  ASSERT_TRUE(state);
  LRESULT r = 0;
  struct Case {
    WPARAM size;
    const char* state;
  } cases[] = {{SIZE_MAXIMIZED, "Maximized"}, {SIZE_MINIMIZED, "Minimized"}, {SIZE_RESTORED, "Normal"}};
  // The restored size comes last on purpose. "Normal" then has to overwrite "Minimized" and cannot
  // pass just because the item started out with it.
  for (const Case& c : cases) {
    RunHostDesignFormMessage(&r, formWindow, WM_SIZE, c.size, MAKELPARAM(100, 30));
    EXPECT_EQ(c.state, Value(state, itype::InitState)) << c.size;
  }
}

}  // namespace

namespace {

TEST_F(HostDesignTest, ADesignFormHasThePagesOfItsItem) {
  WORD pages = 0, width = 0, height = 0;
  WndHostFormExtent(formWindow, &pages, &width, &height);
  EXPECT_EQ(1, pages);
  // The window is not made again after the change: the page count follows the item at the next
  // call.
  ASSERT_TRUE(ItemSetDataFromText(form, itype::FormPages, "3", 1, FALSE));
  WndHostFormExtent(formWindow, &pages, &width, &height);
  EXPECT_EQ(3, pages);
}

}  // namespace

namespace {

WORD queryView = 1;

struct FrameCalls {
  std::vector<std::pair<HWND, BOOL>> activations;
  std::vector<HMENU> popups;
  std::vector<UINT> toShell;
} frame;

// A query table window of two columns whose record describes nothing: the
// layer's creation needs only the column count.
class QueryTableTest : public HostDesignTest {
 protected:
  void SetUp() override {
    HostDesignTest::SetUp();
    // A copy of the hooks is kept and one entry is replaced in a second copy, so the other hooks
    // go on working. The base SetUp must have run before, since it starts the layers.
    saved = WndGetRunHooks();
    WndRunHooks hooks = saved;
    hooks.qryBuildTableRecord = [](WORD, HITEM, TblCreateRecord* record, char*) -> BOOL {
      // The view kind is read when a table is created, so a test sets queryView before it calls
      // QueryTable.
      record->viewKind = queryView;
      return TRUE;
    };
    queryView = 1;
    WndSetRunHooks(&hooks);
    frame = {};
    // Starts from the services in force, so the owner stub of the base fixture stays installed
    // beside the new ones.
    RunShellServices s = RunShell();
    s.designWindowActivated = [](HWND w, BOOL on) { frame.activations.push_back({w, on}); };
    s.designMenuInitPopup = [](HWND, HMENU popup, BOOL) { frame.popups.push_back(popup); };
    s.designWindowProc = [](LRESULT*, HWND, UINT m, WPARAM, LPARAM) -> BOOL {
      frame.toShell.push_back(m);
      return FALSE;
    };
    RunSetShellServices(s);
  }
  void TearDown() override {
    // The hooks are put back before the base class stops the window layer.
    WndSetRunHooks(&saved);
    RunSetQueryServices(nullptr);
    HostDesignTest::TearDown();
  }
  HWND QueryTable(WORD type, HWND parent, BOOL run) {
    HITEM q = modeltest::AppendChild(parent ? contents : app, type);
    BYTE info[6] = {0, 0, 0, 0, 2, 0};
    // An EXPECT and not an ASSERT, because the fatal form returns without a value and so cannot be
    // used in a function that returns a handle.
    EXPECT_TRUE(ItemStoreAttr(q, DK_VANTORCOLUMNINFO, info, sizeof info));
    return WndCreateItemWindow(OutlCurrentIndex(), q, parent, run, nullptr);
  }
  WndRunHooks saved{};
};

TEST_F(QueryTableTest, DesignWindowsTellTheFrameOfActivationAndMenusOnTheirOwnRoads) {
  LRESULT r = 0;
  RunHostDesignFormMessage(&r, formWindow, WM_ACTIVATE, WA_ACTIVE, 0);
  RunHostDesignFormMessage(&r, formWindow, WM_ACTIVATE, WA_INACTIVE, 0);
  HMENU popup = CreatePopupMenu();
  RunHostDesignFormMessage(&r, formWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  HWND table = QueryTable(itype::VantorTableWindow, 0, FALSE);
  ASSERT_TRUE(table);
  // Creating the table may already have sent messages to the shell, and those must not count in
  // the check at the end.
  frame.toShell.clear();
  RunHostDesignWindowMessage(&r, table, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  RunHostDesignWindowMessage(&r, table, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, 1));
  ASSERT_GE(frame.activations.size(), 3u);
  EXPECT_EQ((std::pair<HWND, BOOL>{formWindow, TRUE}), frame.activations[0]);
  EXPECT_EQ((std::pair<HWND, BOOL>{formWindow, FALSE}), frame.activations[1]);
  // Creation may have reported activations of its own, so the table's is looked for at the end of
  // the list and the size check above sets just a lower bound.
  EXPECT_EQ((std::pair<HWND, BOOL>{table, TRUE}), frame.activations.back());
  ASSERT_EQ(2u, frame.popups.size());
  EXPECT_EQ(popup, frame.popups[0]);
  // Activation and menu messages have callbacks of their own. If they also reached the general
  // window procedure, the frame would deal with them twice.
  for (UINT m : frame.toShell) EXPECT_TRUE(m != WM_ACTIVATE && m != WM_INITMENUPOPUP) << m;
  DestroyMenu(popup);
}

TEST_F(QueryTableTest, ADesignQueryTableShownAsAFormOrFieldRefusesToScroll) {
  for (WORD view : {1, 2, 3}) {
    queryView = view;
    HWND table = QueryTable(itype::VantorTableWindow, 0, FALSE);
    ASSERT_TRUE(table);
    ASSERT_EQ(view, static_cast<WORD>(SendMessage(table, TBL_GetView, 0, 0)));
    for (UINT m : {WM_VSCROLL, WM_HSCROLL}) {
      frame.toShell.clear();
      LRESULT r = 5;
      // View 1 scrolls: the message goes to the shell stub once, and the stub's FALSE comes back.
      // Views 2 and 3 answer TRUE themselves and the stub is not called.
      BOOL refused = view != 1;
      EXPECT_EQ(refused, RunHostDesignWindowMessage(&r, table, m, SB_LINEDOWN, 0)) << view << " " << m;
      EXPECT_EQ(refused ? 0u : 1u, frame.toShell.size()) << "what is not refused goes on to the frame";
    }
  }
}

TEST_F(QueryTableTest, QueryColumnsAnswerWithTheirQuerysKindsTitlesAndFormats) {
  RunQueryServices s{};
  s.columnKind = [](WORD, HITEM, int index, WORD* kind) -> BOOL {
    *kind = index == 0 ? 1 : 4;
    // Kinds are known for the indexes 0 to 2, although the item records a column count of 2. Index
    // 2 is the extra column that the test fetches as the hidden one.
    return index <= 2;
  };
  s.columnTitle = [](WORD, HITEM, int index, LPSTR b, int size) -> BOOL {
    lstrcpyn(b, index == 0 ? "Amount" : "", size);
    return TRUE;
  };
  s.columnFormat = [](WORD, HITEM, int index, LPSTR b, int size) -> BOOL {
    lstrcpyn(b, index == 0 ? "#,##0.00" : "", size);
    return TRUE;
  };
  // A static can be used in a lambda without captures. It is set to 0 again because it keeps its
  // value if the test runs more than once in a process.
  static int fills = 0;
  fills = 0;
  s.fill = [](HWND) -> BOOL { return ++fills > 0; };
  RunSetQueryServices(&s);
  HWND table = QueryTable(itype::VantorChildTable, formWindow, FALSE);
  ASSERT_TRUE(table);
  EXPECT_TRUE(RunIsQueryTableWindow(table)) << "its class says only that it is a table";
  HWND first = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, 0, 0));
  HWND hidden = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, 2, 0));
  ASSERT_TRUE(first && hidden);
  char text[16] = "x";
  WORD kind = 0;
  ASSERT_TRUE(RunGetChildControlText(first, text, sizeof text, &kind));
  EXPECT_STREQ("Amount", text);
  EXPECT_EQ(1, kind);
  EXPECT_EQ(2, RunMapParamMode(kind)) << "a Number";
  ASSERT_TRUE(RunGetChildControlText(hidden, text, sizeof text, &kind));
  // The buffer still held "Amount" from the first column, so an empty text proves that the call
  // wrote to it.
  EXPECT_STREQ("", text);
  char format[16] = "x";
  ASSERT_TRUE(RunGetColumnAttrText(first, format, sizeof format));
  EXPECT_STREQ("#,##0.00", format);
  EXPECT_TRUE(RunGetColumnAttrText(hidden, format, sizeof format));
  EXPECT_STREQ("", format);
  // Windows that are no query columns.
  EXPECT_FALSE(RunGetChildControlText(formWindow, text, sizeof text, &kind));
  EXPECT_FALSE(RunGetColumnAttrText(table, format, sizeof format));

  // Message 0x2036 fills the table; other windows are not filled.
  LRESULT r = 0;
  EXPECT_TRUE(RunHostRunWindowMessage(&r, table, TVM_VantorFill, 0, 0));
  EXPECT_EQ(1, fills);
  // The result is what the fill service returned, and the service returns TRUE and counts its
  // calls. The count staying at 1 after the next call shows that a form does not reach it.
  EXPECT_TRUE(r);
  EXPECT_FALSE(RunQueryFill(formWindow));
  EXPECT_EQ(1, fills);
}

TEST_F(QueryTableTest, TheDataBlocksOfACreationRecordAreFreedOnce) {
  TblColumnDescriptor d[3]{};
  // The middle descriptor is left without a block, so the loop has to step over a null entry and
  // still reach the last one.
  d[0].cellTypeData = static_cast<BYTE*>(MemAllocFar(4));
  d[0].cellTypeSize = 4;
  d[2].cellTypeData = static_cast<BYTE*>(MemAllocFar(8));
  d[2].cellTypeSize = 8;
  TblCreateRecord record{};
  record.columnCount = 3;
  record.columns = d;
  // Frees the data blocks but not the descriptors, which are on the stack here. Clearing each
  // pointer and size is what makes the second call find nothing, and a null record is accepted
  // too.
  RunFreeQueryColumnBlocks(&record);
  for (const TblColumnDescriptor& c : d) {
    EXPECT_EQ(nullptr, c.cellTypeData);
    EXPECT_EQ(0, c.cellTypeSize);
  }
  RunFreeQueryColumnBlocks(&record);  // nothing left to free
  RunFreeQueryColumnBlocks(nullptr);
}

}  // namespace
