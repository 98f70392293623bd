/*
 * Drives the table window class through its messages and checks the replies, the notifications
 * sent out and the instance behind the window. Most tests begin with Make or MakeFrom, then talk
 * to the fixture's table through Send, Put and Get, while the owner's notifications gather in
 * `received`. Hook callbacks are plain function pointers passed as LPARAM, so they report through
 * static or file-level variables that are cleared before use. Live state matters throughout: the
 * same message can be answered, refused or routed to another hook depending on it.
 */
#include <cstring>

#include "table_fixture.h"

using TableWindow = TableTest;

TEST_F(TableWindow, WithoutRecordIsAnEmptyListView) {
  HWND t = CreateWindow(TBL_TableClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, tarn::ProgramInstance(), nullptr);
  ASSERT_TRUE(t);
  EXPECT_EQ(SendMessage(t, TBL_GetView, 0, 0), TBL_ViewColumns);
  EXPECT_EQ(SendMessage(t, TBL_GetColumnCount, 0, 0), 0);
  EXPECT_EQ(SendMessage(t, TBL_IsLive, 0, 0), 0);
  EXPECT_EQ(TblGetClassKind(t), 1);
  // An answer of 1 tells the system that the background needs no further erasing.
  EXPECT_EQ(SendMessage(t, WM_ERASEBKGND, 0, 0), 1);
  // Going live gives a default row set of 100 rows.
  SendMessage(t, TBL_SetLive, 1, 0);
  EXPECT_EQ(SendMessage(t, TBL_IsLive, 0, 0), 1);
}

TEST_F(TableWindow, CreationClampsWidthsAndLengths) {
  TblColumnDescriptor d[3]{};
  d[0].width = 1;
  // 32600 is 0x7F58, so it lies above the 0x7F00 (32512) that comes back below.
  d[0].maxLength = 32600;
  d[1].width = 80;
  d[1].maxLength = 100;
  d[1].dataType = COL_DataLong;
  d[2].width = 60;
  d[2].maxLength = 10;
  d[2].title = "Name";
  TblCreateRecord r{};
  r.columnCount = 3;
  r.viewKind = TBL_ViewColumns;
  r.columns = d;
  ASSERT_TRUE(MakeFrom(&r));
  short metrics[TBL_MetricCount] = {};
  Send(TBL_GetMetrics, 0, reinterpret_cast<LPARAM>(metrics));
  EXPECT_GT(metrics[TBL_MetricCharWidth], 1);
  EXPECT_EQ(metrics[TBL_MetricCharWidth] % 2, 0);
  // The width of 1 asked for was raised to one character width. The check above that this width
  // exceeds 1 is what makes the raise visible.
  EXPECT_EQ(Send(TBL_GetColumnWidth, 0), metrics[TBL_MetricCharWidth]);
  EXPECT_EQ(Send(TBL_GetColumnMaxLength, 0), 0x7F00);
  // A length within the limit can change too: the long column asked for 100 and answers 104.
  EXPECT_EQ(Send(TBL_GetColumnMaxLength, 1), 104);
  // Column 1 is addressed here by 0x8001 instead of its index, and gives the type set in d[1].
  EXPECT_EQ(Send(TBL_GetDataType, 0x8001), COL_DataLong);
  HWND column = static_cast<HWND>(Send(TBL_GetColumnWindow, 2));
  ASSERT_TRUE(column);
  EXPECT_EQ(TblGetClassKind(column), 2);
  char buf[4];
  // Four bytes hold three characters and the terminator, so "Name" is cut to "Nam" and the count
  // leaves out the terminator.
  EXPECT_EQ(SendMessage(column, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 3);
  EXPECT_STREQ(buf, "Nam");
  EXPECT_EQ(Send(TBL_GetColumnWidth, 5), 0);  // no such column
}

TEST_F(TableWindow, LongClassNamesShareTheirFirstTenCharacters) {
  ASSERT_TRUE(TblRegisterClasses(tarn::ProgramInstance(), 0, "Tarn:VeryLongTable", 2, 6, 2, 2, TblListViewRegister,
                                 TblFormViewRegister));
  WNDCLASS wc{};
  // The column class takes the first ten characters of the table class, "Tarn:VeryL", and adds
  // ":Column".
  EXPECT_TRUE(GetClassInfo(tarn::ProgramInstance(), "Tarn:VeryL:Column", &wc));
  TblColumnDescriptor d{};
  d.width = 40;
  TblCreateRecord r{};
  r.columnCount = 1;
  r.viewKind = TBL_ViewColumns;
  r.columns = &d;
  HWND t = CreateWindow("Tarn:VeryLongTable", "", WS_CHILD, 0, 0, 100, 100, owner, 0, tarn::ProgramInstance(), &r);
  ASSERT_TRUE(t);
  EXPECT_TRUE(SendMessage(t, TBL_GetColumnWindow, 0, 0));
}

TEST_F(TableWindow, HookSlotsAreStoredAndRead) {
  ASSERT_TRUE(Make(1));
  // The plus turns the captureless lambda into an ordinary function pointer, which can then be
  // cast to LPARAM.
  static auto proc = +[](HWND, WORD, int) {};
  // Every slot is offered the same valid pointer, so a slot that reads back 0 below did not keep
  // it, rather than never having been set.
  for (WPARAM slot : {0, 11, 13, 14, 29, 30}) Send(TBL_SetHook, slot, reinterpret_cast<LPARAM>(proc));
  EXPECT_EQ(Send(TBL_GetHook, 11), reinterpret_cast<LRESULT>(proc));
  EXPECT_EQ(Send(TBL_GetHook, 29), reinterpret_cast<LRESULT>(proc));
  EXPECT_EQ(Send(TBL_GetHook, 13), 0);
  EXPECT_EQ(Send(TBL_GetHook, 14), 0);
  EXPECT_EQ(Send(TBL_GetHook, 30), 0);
}

namespace {
std::vector<std::string> order;
// TRUE ends the message with *answer as its reply; FALSE passes it on to the table. The column
// count is therefore replaced by 99, while the overflow character query is only noted.
BOOL PreLive(LRESULT* answer, HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == TBL_GetColumnCount) {
    order.push_back("pre");
    *answer = 99;
    return TRUE;
  }
  if (msg == TBL_GetOverflowChar) order.push_back("pre");
  return FALSE;
}
// Only looks on: it returns FALSE throughout, so the table's own reply stands.
BOOL PreNotLive(LRESULT*, HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == TBL_GetColumnCount) order.push_back("prenotlive");
  return FALSE;
}
}  // namespace

TEST_F(TableWindow, PreHooksRunByLiveStateBeforeTheDispatcher) {
  // The 0 leaves out TCR_Live, so the table starts not live and the first query meets the other
  // hook.
  ASSERT_TRUE(Make(2, 0));
  order.clear();
  Send(TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&PreLive));
  Send(TBL_SetHook, TBL_HookPreNotLive, reinterpret_cast<LPARAM>(&PreNotLive));
  EXPECT_EQ(Send(TBL_GetColumnCount), 2);  // not live: slot 6 looks, the table answers
  Send(TBL_SetLive, 1);
  EXPECT_EQ(Send(TBL_GetColumnCount), 99);  // live: slot 1 answers
  EXPECT_EQ(Send(TBL_GetOverflowChar), 0);
  // One entry for each query: the count while not live, then the count and the overflow character
  // while live. A hook running in the wrong state would add or change an entry.
  EXPECT_EQ(order, (std::vector<std::string>{"prenotlive", "pre", "pre"}));
}

TEST_F(TableWindow, LiveOnlyMessagesAnswerZeroWhileNotLive) {
  ASSERT_TRUE(Make(2, 0));
  EXPECT_TRUE(Send(TBL_SetCellText, 0, reinterpret_cast<LPARAM>("x")) == 0);  // no row set yet
  // The same message with the same character succeeds further down, so it is the live state that
  // decides, not the argument.
  EXPECT_EQ(Send(TBL_SetOverflowChar, '*'), 0);
  EXPECT_EQ(Send(TBL_QueryColumnFlags, 0, COL_Visible), 0);  // a column window message
  HWND column = static_cast<HWND>(Send(TBL_GetColumnWindow, 0));
  // The column window answers for itself even while its table is not live.
  EXPECT_EQ(SendMessage(column, TBL_QueryColumnFlags, 0, COL_Visible), 1);
  Send(TBL_SetLive, 1);
  EXPECT_EQ(Send(TBL_SetOverflowChar, '*'), 1);
  EXPECT_EQ(Send(TBL_GetOverflowChar), '*');
}

TEST_F(TableWindow, NotificationsGoToTheOwnerOrToHookTen) {
  ASSERT_TRUE(Make(3));
  Send(TBL_SetColumnWidth, 1, 90);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].code, TBN_ColumnWidth);
  // 0x8001 is 32769, which as a signed 16-bit word is 32769 - 65536 = -32767.
  EXPECT_EQ(received[0].id, 0x8001 - 0x10000);  // the column's control id as a signed word
  static std::vector<WORD> viaHook;
  viaHook.clear();
  Send(TBL_SetHook, TBL_HookNotify, reinterpret_cast<LPARAM>(+[](HWND, WORD code, int) { viaHook.push_back(code); }));
  Send(TBL_SetColumnWidth, 1, 100);
  // The count stays at the one notification from before the hook was set: the hook takes the
  // owner's place and is not called in addition.
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(viaHook, (std::vector<WORD>{TBN_ColumnWidth}));
  DestroyWindow(table);
}

TEST_F(TableWindow, FailedAllocationsNotifyAndFail) {
  ASSERT_TRUE(Make(2));
  // Set only after Make, so the table gets its own memory and the failure falls on the reset.
  Send(TBL_SetHook, TBL_HookGlobalAlloc, reinterpret_cast<LPARAM>(+[](UINT, DWORD) -> HGLOBAL { return 0; }));
  EXPECT_FALSE(Send(TBL_Reset));  // a new row set cannot be had
  EXPECT_GE(Count(TBN_NoMemory), 1);
}

TEST_F(TableWindow, TableFlagsSetAndQuery) {
  ASSERT_TRUE(Make(1, TCR_Live | TCR_SizableCols, 0, TCR_SingleSelection));
  EXPECT_TRUE(Send(TBL_QueryTableFlags, TBL_Flag_SizableCols));
  EXPECT_TRUE(Send(TBL_QueryTableFlags, TBL_Flag_SingleSelection));
  EXPECT_FALSE(Send(TBL_QueryTableFlags, TBL_Flag_MovableCols));
  // The last argument chooses between setting (1) and clearing (0), and several flags can go in
  // one call.
  Send(TBL_SetTableFlags, TBL_Flag_MovableCols | TBL_Flag_GrayedHeaders, 1);
  EXPECT_TRUE(Send(TBL_QueryTableFlags, TBL_Flag_GrayedHeaders));
  Send(TBL_SetTableFlags, TBL_Flag_SizableCols, 0);
  EXPECT_FALSE(Send(TBL_QueryTableFlags, TBL_Flag_SizableCols));
}

TEST_F(TableWindow, RowHeaderTitleAndFlags) {
  ASSERT_TRUE(Make(1));
  Send(TBL_SetRowHeaderTitle, 0, reinterpret_cast<LPARAM>("Rows"));
  char buf[3];
  // Three bytes leave room for "Ro" and the terminator. The length message below still answers the
  // full 4, so a caller can size its buffer from it.
  EXPECT_EQ(Send(TBL_GetRowHeaderTitle, sizeof buf, reinterpret_cast<LPARAM>(buf)), 2);
  EXPECT_STREQ(buf, "Ro");
  EXPECT_EQ(Send(TBL_GetRowHeaderTitleLength), 4);
  // 0x20 is sent along with the visible flag but is not kept, as the query below shows.
  Send(TBL_SetRowHeaderFlags, TBL_RowHdr_Visible | 0x20, 1);
  EXPECT_TRUE(Send(TBL_QueryRowHeaderFlags, TBL_RowHdr_Visible));
  EXPECT_FALSE(Send(TBL_QueryRowHeaderFlags, 0x20));
}

TEST_F(TableWindow, RecreateFromRecordAndFailedRecreation) {
  ASSERT_TRUE(Make(2));
  TblColumnDescriptor d{};
  d.width = 40;
  TblCreateRecord r{};
  r.columnCount = 1;
  r.viewKind = TBL_ViewColumns;
  r.columns = &d;
  // Creating again in a window that already has an instance replaces it: two columns become one.
  EXPECT_TRUE(Send(TBL_Create, tarn::ProgramInstance(), reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(Send(TBL_GetColumnCount), 1);
  // A record whose global blocks cannot be had leaves no instance.
  r.globalAlloc = +[](UINT, DWORD) -> HGLOBAL { return 0; };
  EXPECT_FALSE(Send(TBL_Create, tarn::ProgramInstance(), reinterpret_cast<LPARAM>(&r)));
  // The window survives the failure but its former column does not come back, so the count is 0
  // and not 1.
  EXPECT_EQ(Send(TBL_GetColumnCount), 0);
}

// The instance is found through a kept entry: it must follow the block
// when columns grow it, and must go with its window.
TEST_F(TableWindow, TheInstanceFollowsItsBlockAndGoesWithItsWindow) {
  ASSERT_TRUE(Make(1));
  Send(TBL_SetRange, 0, MAKELPARAM(0, 4));
  Put(0, TBL_ColumnId, "kept");
  for (int i = 0; i < 12; ++i) {
    TblColumnDescriptor d{};
    d.width = 30;
    d.maxLength = 10;
    d.flags = COL_Visible;
    d.title = "added";
    ASSERT_TRUE(Send(TBL_CreateColumn, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(&d)));
    // Compared after each column, because any single growth may move the block and leave the kept
    // entry pointing at the old place.
    ASSERT_EQ(TblGetInstance(table), TblFindInstance(table)) << "after column " << i;
  }
  EXPECT_EQ(Send(TBL_GetColumnCount), 13);
  EXPECT_EQ(Get(0, TBL_ColumnId), "kept");
  HWND old = table;
  ASSERT_TRUE(TblGetInstance(old));
  DestroyWindow(old);
  // Asked with the handle of the destroyed window: the kept entry must not outlive it.
  EXPECT_EQ(TblGetInstance(old), nullptr);
  // Remade from a record in the same window: the new instance.
  ASSERT_TRUE(Make(2));
  // A copy of the fixture's record, still pointing at the same column descriptors; only the count
  // is lowered.
  TblCreateRecord r = record;
  r.columnCount = 1;
  TblInstance* before = TblGetInstance(table);
  ASSERT_TRUE(before);
  ASSERT_TRUE(Send(TBL_Create, tarn::ProgramInstance(), reinterpret_cast<LPARAM>(&r)));
  ASSERT_EQ(TblGetInstance(table), TblFindInstance(table));
  EXPECT_EQ(TblGetInstance(table)->columnCount, 1);
}

TEST_F(TableWindow, PaintsRowsThroughTheFetchCallback) {
  ASSERT_TRUE(Make(2));
  static int fetched;
  fetched = 0;
  // The callback fills the row while the table asks for it. The text message names no row, so it
  // writes to the one being fetched: row 2 gets "r2".
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(+[](int, HWND t, LONG row) {
         ++fetched;
         std::string s = "r" + std::to_string(row);
         SendMessage(t, TBL_SetCellText, 0, reinterpret_cast<LPARAM>(s.c_str()));
         return TBL_RowFetched;
       }));
  // The range holds 1000 rows, far more than fit in the window, so fetching them all would break
  // the upper bound below.
  Send(TBL_SetRange, 0, MAKELPARAM(0, 999));
  InvalidateRect(table, nullptr, TRUE);
  UpdateWindow(table);
  EXPECT_GT(fetched, 3);
  EXPECT_LT(fetched, 30);  // only the visible rows
  EXPECT_EQ(Get(2, 0), "r2");
}

TEST_F(TableWindow, FocusCrossingTheBorderNotifiesTheOwner) {
  ASSERT_TRUE(Make(1));
  // The focus starts at the owner and the list is cleared afterwards, so only the two moves that
  // follow are counted.
  SetFocus(owner);
  received.clear();
  SetFocus(table);
  SetFocus(owner);
  EXPECT_EQ(Codes(), (std::vector<WORD>{TBN_SetFocus, TBN_KillFocus}));
  // Hook slot 20 may keep the focus out of the focus cell: no notification then.
  Send(TBL_SetHook, TBL_HookValidate, reinterpret_cast<LPARAM>(+[](HWND, WORD, short, WORD, short) { return 0; }));
  received.clear();
  SetFocus(table);
  EXPECT_EQ(Count(TBN_SetFocus), 0);
}

TEST_F(TableWindow, DestroyingNotifiesForEachColumnAndTheTable) {
  ASSERT_TRUE(Make(2));
  received.clear();
  DestroyWindow(table);
  // Two columns and the table itself make three.
  EXPECT_EQ(Count(TBN_Destroy), 3);
}
