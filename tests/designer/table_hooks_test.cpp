// Child tables on a design form: the designer's hooks make them select,
// move and show their tab-order number like other objects, and turn a running table's notifications
// into the language's messages.
#include <cstring>
#include <vector>

#include "designer/selection.h"
#include "designer/table_hooks.h"
#include "designer/tab_order.h"
#include "platform/user/test_support.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "table/run_fetch.h"
#include "table/run_builtins.h"
#include "table/tbl_hook_passes.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "tests/table/table_fixture.h"
#include "tests/designer/design_fixture.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

namespace {

using designtest::DesignTest;

// One call made to the host's event callback, with its arguments as received. Keeping whole calls
// in the order they came lets a test check who was told first as well as what was said.
struct Sent {
  HWND window;
  WORD event;
  WORD wParam;
  LONG lParam;
};
// Shared by the whole file because the callback is a plain function with no context argument. Only
// the tests empty it, so clear it before each notification whose messages are to be counted.
std::vector<Sent> sent;
LONG RecordEvent(HWND window, WORD event, WORD wParam, LONG lParam) {
  sent.push_back({window, event, wParam, lParam});
  return 0;
}
// RowValidate reads this on each call, so a test can change the application's answer without
// installing another callback.
BOOL refuseRows = FALSE;
BOOL RowValidate(HWND, LONG) { return !refuseRows; }
// Answers FALSE for whatever field and row it gets, which the focus hook takes as an invalid
// value.
BOOL InvalidField(HWND, HWND, LONG) { return FALSE; }

// Puts one child table on the design form with tool 3 and leaves it unselected, so that a mark
// found on it later comes from the test's own action.
class TableHooksTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    table = Place(3, POINT{40, 40}, POINT{300, 200});
    ASSERT_TRUE(table);
    ASSERT_TRUE(WndIsTableClass(table));
    // Presses must select or drag instead of placing another object, hence the pointer tool.
    // Placing also leaves the new table selected, so the selection is moved to the form.
    FedSetCurrentTool(FED_TOOL_GRABBER, 0, FALSE);
    FedSelectWindowAlone(form);
    ASSERT_FALSE(Marked(table));
  }
  HWND table = 0;
};

TEST_F(TableHooksTest, AClickOnTheCellsSelectsTheTableAndADragMovesIt) {
  RECT before = RectOf(table);
  // The last argument is a distance, not an end point: left and top must grow by exactly 30 and
  // 20.
  DragObject(table, POINT{60, 100}, POINT{30, 20});
  EXPECT_TRUE(Marked(table));
  RECT after = RectOf(table);
  EXPECT_EQ(before.left + 30, after.left);
  EXPECT_EQ(before.top + 20, after.top);
}

TEST_F(TableHooksTest, AChildTableShowsItsTabOrderBadgeAfterItPaints) {
  SetActiveWindow(form);  // the tool opens for the active design window
  SendMessage(hwndOutlineFrame, WM_COMMAND, 918, 0);
  HWND box = hwndTabOrderBox;
  ASSERT_TRUE(box);
  EXPECT_EQ(1, FedTabOrderPosition(box, table));
  // The badge is drawn after the table's own painting, so all pending messages have to run before
  // the pixels are read. Pixel (0, 0) is then the badge's black border and (1, 1) its
  // highlight-coloured inside. The mask drops the top byte of the colour and leaves red, green and
  // blue.
  tarn::user::pump_until_idle();
  HDC dc = GetDC(table);
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), GetPixel(dc, 1, 1) & 0xFFFFFF);
  ReleaseDC(table, dc);
  // A click in tab-order mode numbers the table and does not select it.
  SendMessage(table, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 100));
  SendMessage(table, WM_LBUTTONUP, 0, At(60, 100));
  EXPECT_FALSE(Marked(table));
  SendMessage(box, WM_CLOSE, 0, 0);
}

TEST_F(TableHooksTest, NotificationsBecomeTheLanguagesMessagesColumnFirst) {
  auto saved = WndGetHostCallback(32);
  WndSetHostCallback(32, RecordEvent);
  HWND column = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, 0, 0));
  // Without a column window the id becomes -1, and the loop below then expects a single message,
  // to the table, for each code.
  int id = column ? GetDlgCtrlID(column) : -1;
  struct Case {
    WORD code;
    WORD event;
    bool toColumn;
    bool columnAsWParam;
  };
  // The two flags say whether the column window is told before the table and whether its handle
  // travels as wParam. TBN_DoubleClick, for example, must give event 2 to the column with the
  // column as wParam and then event 2 to the table, while TBN_RowHeaderClick gives just event 7 to
  // the table.
  const Case cases[] = {
      {TBN_FocusMoved, 1, true, false},         {TBN_DoubleClick, 2, true, true},
      {TBN_CellChanged, 3, true, false},        {TBN_TitleDoubleClick, 11, true, true},
      {TBN_ColumnClickSelected, 12, true, true}, {TBN_RowHeaderClick, 7, false, false},
      {TBN_CornerDoubleClick, 10, false, false}, {TBN_RowSetFull, 13, false, false},
  };
  for (const Case& c : cases) {
    sent.clear();
    FedTableNotify(table, c.code, id);
    bool column_first = c.toColumn && column;
    ASSERT_EQ(column_first ? 2u : 1u, sent.size()) << "notification " << c.code;
    if (column_first) {
      EXPECT_EQ(column, sent[0].window);
      EXPECT_EQ(c.event, sent[0].event);
      EXPECT_EQ(c.columnAsWParam ? static_cast<WORD>(column) : 0, sent[0].wParam);
    }
    // Taking the last entry works for both shapes, one message or two. The table hears the same
    // event number as the column did.
    EXPECT_EQ(table, sent.back().window) << "the table gets the message last";
    EXPECT_EQ(c.event, sent.back().event);
  }
  sent.clear();
  FedTableNotify(table, TBN_ColumnWidth, id);
  EXPECT_TRUE(sent.empty()) << "other notifications are not translated";
  WndSetHostCallback(32, saved);
}

// The hook's numbers are the column and row being left, then the column and row being entered. It
// returns 1 to let the focus move and 0 to hold it. Going from row 1 to row 2 therefore follows
// RowValidate's answer, while row 2 to row 2 gives 1 even with refuseRows set.
TEST_F(TableHooksTest, APlainRowChangeAsksTheApplication) {
  auto saved = WndGetHostCallback(27);
  WndSetHostCallback(27, RowValidate);
  refuseRows = TRUE;
  EXPECT_EQ(0, FedTableFocusHook(table, 0, 1, 0, 2));
  EXPECT_EQ(1, FedTableFocusHook(table, 0, 2, 0, 2)) << "staying on the row asks nothing";
  refuseRows = FALSE;
  EXPECT_EQ(1, FedTableFocusHook(table, 0, 1, 0, 2));
  WndSetHostCallback(27, saved);
}

// A plain static child with id 0x8000 serves as the column, since the hook looks the window up by
// its id. Column 0 stands for no column and row -1 for no row, so the second call describes the
// focus leaving the cells altogether.
TEST_F(TableHooksTest, LeavingTheCellsChecksTheColumnThatWasEntered) {
  HWND column = CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, table, static_cast<HMENU>(0x8000), 0, nullptr);
  ASSERT_TRUE(column);
  EXPECT_EQ(1, FedTableFocusHook(table, 0, 1, 0x8000, 1));
  LONG row = 0;
  EXPECT_EQ(column, WndGetPendingField(&row)) << "the entered column waits to be checked";
  EXPECT_EQ(1, row);
  auto saved = WndGetHostCallback(4);
  WndSetHostCallback(4, InvalidField);
  // The pending field recorded on entry is what gets checked here. It is used up by the check even
  // though the move is refused, as the empty pending field afterwards shows.
  EXPECT_EQ(0, FedTableFocusHook(table, 0x8000, 1, 0, -1)) << "an invalid value keeps the focus";
  EXPECT_EQ(0, WndGetPendingField(nullptr));
  WndSetHostCallback(4, saved);
  DestroyWindow(column);
}

// In a running application the pre-hook tells a table it leaves the row
// fetch alone, and the cell texts of a column without an input mask; a
// column with a mask keeps its cell texts offered to the mask.
BOOL MaskOnSecondColumn(HWND window, LPSTR buffer, int size) {
  // The mask needs four bytes, three digits and the terminator. FALSE means the column has no
  // mask, and is also the answer when the buffer is too small.
  if (GetDlgCtrlID(window) != TBL_ColumnId + 1 || size < 4) return FALSE;
  std::strcpy(buffer, "999");
  return TRUE;
}

class TableHookPassesTest : public TableTest {};

TEST_F(TableHookPassesTest, TheRowFetchAndUnmaskedCellsAreLeftAlone) {
  // The hook behaves differently on design forms, so the test first makes sure that no design
  // window is taken to exist.
  WndResetDesignWindowsExist();
  HWND t = Make(2);
  ASSERT_TRUE(t);
  auto saved = WndGetHostCallback(40);
  WndSetHostCallback(40, MaskOnSecondColumn);
  struct Case {
    UINT message;
    HWND column;
    bool alone;
  } cases[] = {
      {TBL_FetchRow, 0, true},
      {TBL_SetCellText, GetDlgItem(t, TBL_ColumnId), true},
      {TBL_SetCellText, GetDlgItem(t, TBL_ColumnId + 1), false},  // masked
      {TBL_SetCellText, 0, false},
      {WM_SETTEXT, 0, false},
  };
  // The hook is called directly, with the message in question as wParam and the column as lParam.
  // Leaving a message alone takes both a handled result and the passes answer; either one by
  // itself counts as not alone. A cell text with no column given is not left alone, because its
  // mask can't be ruled out.
  for (const Case& c : cases) {
    LRESULT answer = 0;
    BOOL handled = FedTablePreHook(&answer, t, TBL_QueryHookPasses, c.message, static_cast<LPARAM>(c.column));
    EXPECT_EQ(c.alone, handled && answer == TBL_HookPassesAnswer) << c.message << " " << c.column;
  }
  WndSetHostCallback(40, saved);
}

// A running application's table with the designer's hooks: its columns are
// the window layer's objects, and the cells of the second one (and of a
// third when there is one) take the input mask "99-99".
BOOL MaskSecondColumn(HWND window, LPSTR buffer, int size) {
  // Five mask characters and the terminator need six bytes. The third column is included for the
  // long-data case, which needs a column that does have a mask.
  int id = GetDlgCtrlID(window);
  if ((id != TBL_ColumnId + 1 && id != TBL_ColumnId + 2) || size < 6) return FALSE;
  std::strcpy(buffer, "99-99");
  return TRUE;
}

// Runs a table as an application would. Old callbacks and design state are cleared before the
// window layer starts, the columns become the layer's objects before the hooks are attached, and
// the mask callback goes in last, since clearing the callbacks would remove it. TearDown destroys
// the table while the layer is still up.
class RunTableHooksTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    WndClearHostCallbacks();
    WndResetDesignWindowsExist();
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    ASSERT_TRUE(Make(2));
    Send(TBL_SetRange, 0, MAKELPARAM(0, 1));
    TblAttachItemColumns(table, TRUE);
    FedAttachTableHooks(table, TRUE, FALSE, 3);
    WndSetHostCallback(40, MaskSecondColumn);
  }
  void TearDown() override {
    if (IsWindow(table)) DestroyWindow(table);
    WndLibShutdown(TRUE);
    WndClearHostCallbacks();
    TableTest::TearDown();
  }
  HWND Column(int index) { return GetDlgItem(table, TBL_ColumnId + index); }
  std::string Title(int index) {
    char buf[32] = {};
    GetWindowText(Column(index), buf, sizeof buf);
    return buf;
  }
  // Returns whether the table accepted the move. Messages are drained first, so callers see the
  // state after everything the move posted has run.
  bool Focus(short row, int column) {
    TblFocusRecord rec{row, Column(column), -1, -1};
    bool ok = Send(TBL_SetFocusCell, 0, reinterpret_cast<LPARAM>(&rec)) != 0;
    tarn::user::pump_until_idle();
    return ok;
  }
  HWND Editor() { return TblGetInstance(table)->editor; }
  // The bit sits on the column window, not on a cell, so one bit serves every row of the column.
  bool Validated(int column) { return (WndGetPropWord(Column(column), WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED) != 0; }
};

TEST_F(RunTableHooksTest, AMaskedColumnsCellTextsAreMaskedIntoTheCellsNotTheTitle) {
  ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, 0));
  struct Case {
    const char* how;
    int column;
    const char* text;
    const char* cell;
  };
  const Case cases[] = {
      {"index", 1, "1234", "12-34"},
      {"id", 1, "5678", "56-78"},
      {"column window", 1, "4321", "43-21"},
      {"language", 1, "8765", "87-65"},
      {"index", 1, "12-43", "12-43"},  // masked already
      {"index", 1, "fig", "fig"},      // no fit for the mask: as it is
      {"index", 0, "1234", "1234"},    // no mask
      {"language", 0, "5678", "5678"},
  };
  for (const Case& c : cases) {
    auto lp = reinterpret_cast<LPARAM>(c.text);
    LRESULT answer = 0;
    std::string how = c.how;
    // Four ways to name the same column: zero-based index, column id, the column's own window, and
    // the language function, which counts from one and so gets column + 1.
    if (how == "index") answer = Send(TBL_SetCellText, static_cast<WPARAM>(c.column), lp);
    else if (how == "id") answer = Send(TBL_SetCellText, TBL_ColumnId + c.column, lp);
    else if (how == "column window") answer = SendMessage(Column(c.column), TBL_SetCellText, TBL_ColumnId + c.column, lp);
    else answer = TevTblSetColumnText(table, c.column + 1, c.text);
    EXPECT_TRUE(answer) << how << " " << c.text;
    EXPECT_EQ(c.cell, Get(0, static_cast<WORD>(TBL_ColumnId + c.column))) << how << " " << c.text;
    EXPECT_EQ("C0", Title(0));
    // The title is the column window's text, so a cell text that went through as a window text
    // would show up here.
    EXPECT_EQ("C1", Title(1)) << how << " " << c.text;
  }
  // A cell being edited shows the masked text in its editor.
  ASSERT_TRUE(Focus(0, 1));
  HWND editor = Editor();
  ASSERT_TRUE(editor);
  // The text is set while the editor is open. It must appear there masked, and closing the editor
  // must leave the same text in the cell.
  ASSERT_TRUE(Send(TBL_SetCellText, 1, reinterpret_cast<LPARAM>("9988")));
  char text[32] = {};
  GetWindowText(editor, text, sizeof text);
  EXPECT_STREQ("99-88", text);
  EXPECT_EQ("C1", Title(1));
  Send(TBL_KillEdit, 0, 0);
  EXPECT_EQ("99-88", Get(0, TBL_ColumnId + 1));
  // A long-data column's 1062 carries a marker number, no text: no mask.
  TblColumnDescriptor d{};
  d.width = 50;
  d.maxLength = 40;
  d.flags = COL_Visible | COL_Editable;
  d.dataType = COL_DataLong;
  d.title = "C2";
  ASSERT_TRUE(Send(TBL_CreateColumn, 2, reinterpret_cast<LPARAM>(&d)));
  ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, 0));
  // MaskSecondColumn answers for this column too, so only its data type keeps the mask away.
  // Treating 10002 as a string pointer would read an arbitrary address.
  EXPECT_TRUE(Send(TBL_SetCellText, 2, 10002));
  EXPECT_EQ("C2", Title(2));
}

TEST_F(RunTableHooksTest, ACellEditorClearsTheValidatedBitOnlyOverAChangedCell) {
  // The loop ends with row 1 as the context row, so the modify flag set below lands on that row's
  // cell and row 0 stays unchanged.
  for (short row : {0, 1}) {
    ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, static_cast<WORD>(row)));
    ASSERT_TRUE(Send(TBL_SetCellText, 0, reinterpret_cast<LPARAM>("x")));
  }
  // Row 1's cell was changed before and not validated since.
  ASSERT_TRUE(SendMessage(Column(0), EM_SETMODIFY, 1, 0));
  // The bit has to be set at this point, or the check on row 0 would prove nothing. Row 0 is
  // entered first for the same reason: entering row 1 clears the bit.
  ASSERT_TRUE(Validated(0));
  ASSERT_TRUE(Focus(0, 0));
  ASSERT_TRUE(Editor());
  EXPECT_TRUE(Validated(0)) << "an unchanged cell is entered as it was";
  ASSERT_TRUE(Focus(1, 0));
  ASSERT_TRUE(Editor());
  EXPECT_FALSE(Validated(0)) << "a changed cell is validated again";
}

}  // namespace
