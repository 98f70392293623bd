// The list view driven by the mouse and keys on the headless screen: cell
// edits, row selection, column sizing and moving, scrolling, and what it
// paints compared with reference pictures.
#include "screen_crop.h"
#include "table/list_view.h"
#include "platform/kernel/clock.h"
#include "table_fixture.h"

namespace {

class ListView : public TableTest {
 protected:
  // A live table of three columns and n rows with texts "r<row>c<col>".
  void Fill(int n, WORD flagsA = TCR_Live, DWORD style = 0) {
    titles = {"C0", "C1", "C2"};
    columns.clear();
    for (int i = 0; i < 3; ++i) {
      TblColumnDescriptor d{};
      d.width = 50;
      d.maxLength = 40;
      d.flags = COL_Visible | COL_Editable;
      d.title = titles[i].c_str();
      columns.push_back(d);
    }
    record = TblCreateRecord{};
    record.columnCount = 3;
    record.viewKind = TBL_ViewColumns;
    record.flagsA = flagsA;
    record.rowHeaderColumn = 0xFFFF;
    record.columns = columns.data();
    table = CreateWindow(TBL_ChildTableClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 120, owner,
                         static_cast<HMENU>(7), tarn::ProgramInstance(), &record);
    ASSERT_TRUE(table);
    Send(TBL_SetRange, 0, MAKELPARAM(0, n - 1));
    for (short r = 0; r < n; ++r)
      for (WORD c = 0; c < 3; ++c)
        Put(r, static_cast<WORD>(TBL_ColumnId + c), ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
    Idle();
  }
  void Idle() { tarn::user::pump_until_idle(); }
  TblInstance* Inst() { return TblGetInstance(table); }
  int Header() { return TblListRecord(table)->headerHeight; }
  int RowY(int k) { return Header() + k * Inst()->rowHeight + Inst()->rowHeight / 2; }
  POINT Screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(table, &p);
    return p;
  }
  void Press(int x, int y) {
    POINT p = Screen(x, y);
    tarn::user::inject_button_down(p.x, p.y);
    Idle();
  }
  void MoveTo(int x, int y) {
    POINT p = Screen(x, y);
    tarn::user::inject_mouse_move(p.x, p.y);
    Idle();
  }
  void Up(int x, int y) {
    POINT p = Screen(x, y);
    tarn::user::inject_button_up(p.x, p.y);
    Idle();
  }
  void Click(int x, int y) {
    Press(x, y);
    Up(x, y);
  }
  void Key(UINT vk) {
    tarn::user::inject_key(vk);
    Idle();
  }
  bool Selected(short row) { return TblQueryRowFlags(table, row, ROW_Selected); }
  // The pixels of a client rectangle as the screen shows them.
  std::vector<uint32_t> Pixels(RECT r) {
    POINT o = Screen(r.left, r.top);
    const auto& fb = tarn::display::screen().framebuffer();
    std::vector<uint32_t> p;
    for (int y = 0; y < r.bottom - r.top; ++y)
      for (int x = 0; x < r.right - r.left; ++x) p.push_back(fb.row(o.y + y)[o.x + x] & 0xFFFFFF);
    return p;
  }
};

TEST_F(ListView, ClickingACellEditsItAndAnotherCommitsIt) {
  Fill(4);
  Click(75, RowY(2));
  TblInstance* inst = Inst();
  ASSERT_TRUE(inst->editor);
  EXPECT_EQ(inst->focusRow, 2);
  EXPECT_EQ(inst->focusColumn, TBL_ColumnId + 1);
  EXPECT_GE(Count(TBN_FocusMoved), 1);
  RECT er;
  GetWindowRect(inst->editor, &er);
  POINT cell = Screen(50, Header() + 2 * inst->rowHeight + 2 * inst->borderX);
  EXPECT_EQ(er.left, cell.x);
  EXPECT_EQ(er.top, cell.y);
  SendMessage(inst->editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
  received.clear();
  Click(25, RowY(0));
  inst = Inst();
  EXPECT_EQ(inst->focusRow, 0);
  EXPECT_EQ(inst->focusColumn, TBL_ColumnId);
  EXPECT_EQ(Get(2, TBL_ColumnId + 1), "typed");
  EXPECT_EQ(Count(TBN_CellWritten), 1);
}

TEST_F(ListView, RowsAreSelectedByClickDragAndShiftKeys) {
  Fill(6);
  for (WORD c = 0; c < 3; ++c) TblSetColumnFlags(table, FALSE, COL_Editable, 0, static_cast<WORD>(TBL_ColumnId + c));
  // A drag from row 1 to row 3 selects the three rows; moving back deselects.
  Press(20, RowY(1));
  EXPECT_TRUE(Selected(1));
  MoveTo(20, RowY(3));
  EXPECT_TRUE(Selected(2));
  EXPECT_TRUE(Selected(3));
  MoveTo(20, RowY(2));
  EXPECT_FALSE(Selected(3));
  Up(20, RowY(2));
  EXPECT_TRUE(Selected(1));
  EXPECT_TRUE(Selected(2));
  EXPECT_FALSE(Selected(3));
  EXPECT_EQ(Inst()->focusRow, 2);
  // Shift+Down on a selected focus row extends the selection.
  tarn::user::inject_key_down(VK_SHIFT);
  Key(VK_DOWN);
  tarn::user::inject_key_up(VK_SHIFT);
  Idle();
  EXPECT_EQ(Inst()->focusRow, 3);
  EXPECT_TRUE(Selected(3));
  EXPECT_TRUE(Selected(1));
  // A plain click selects just that row.
  Click(20, RowY(0));
  EXPECT_TRUE(Selected(0));
  EXPECT_FALSE(Selected(1));
  EXPECT_FALSE(Selected(3));
  // Space toggles the focus row.
  Key(VK_SPACE);
  EXPECT_FALSE(Selected(0));
}

TEST_F(ListView, TitleEdgesSizeAndTitlesMoveColumns) {
  Fill(2, TCR_Live | TCR_SizableCols | TCR_MovableCols);
  int y = Header() / 3;
  Press(49, y);
  MoveTo(79, y);
  Up(79, y);
  EXPECT_EQ(Inst()->column(TBL_ColumnId).width, 80);
  EXPECT_EQ(Count(TBN_ColumnWidth), 1);
  // Not narrower than two average widths.
  Press(79, y);
  MoveTo(0, y);
  Up(0, y);
  EXPECT_EQ(Inst()->column(TBL_ColumnId).width, 2 * Inst()->charWidth + 1);
  // The lowest strip of the title band moves a column.
  int strip = Header() - 3, c0 = Inst()->column(TBL_ColumnId).width;
  Press(c0 + 25, strip);
  MoveTo(c0 + 80, strip);
  Up(c0 + 80, strip);
  WORD* order = TblColumnOrder(table);
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 1);
  EXPECT_EQ(Count(TBN_ColumnMoved), 1);
}

TEST_F(ListView, KeysAndScrollBarScrollTheRows) {
  Fill(30, TCR_Live, WS_VSCROLL);
  int page = TblListRowsPerPage(table, 0);
  ASSERT_GT(page, 1);
  SetFocus(table);
  Send(TBL_SetFocusRow, 0, 0);
  Idle();
  Key(VK_NEXT);
  EXPECT_EQ(Inst()->upperTop, page);
  EXPECT_EQ(Inst()->focusRow, page);
  Key(VK_END);
  EXPECT_EQ(Inst()->focusRow, 29);
  EXPECT_EQ(Inst()->upperTop, 29 - page);
  Key(VK_HOME);
  EXPECT_EQ(Inst()->focusRow, 0);
  EXPECT_EQ(Inst()->upperTop, 0);
  Send(WM_VSCROLL, SB_LINEDOWN);
  Idle();
  EXPECT_EQ(Inst()->upperTop, 1);
  EXPECT_EQ(GetScrollPos(table, SB_VERT), 1);
  Send(WM_VSCROLL, SB_BOTTOM);
  Idle();
  int low = 0, high = 0;
  GetScrollRange(table, SB_VERT, &low, &high);
  EXPECT_EQ(Inst()->upperTop, high);
  // The rows shown after scrolling are the rows at the new top.
  Click(20, RowY(0));
  EXPECT_EQ(Inst()->focusRow, high);
}

TEST_F(ListView, PaintedRowsTitlesSelectionAndEditor) {
  Fill(3);
  Send(TBL_SetRowFlags, ROW_Selected, MAKELPARAM(1, 1));
  InvalidateRect(table, nullptr, TRUE);
  Idle();
  int bottom = Header() + 3 * Inst()->rowHeight + 2;
  tabletest::ExpectLooksLike(table, RECT{0, 0, 160, bottom}, "list_rows");
  // The editor over a cell, with the focus frame on its row.
  Click(75, RowY(2));
  ASSERT_TRUE(Inst()->editor);
  tabletest::ExpectLooksLike(table, RECT{0, 0, 160, bottom}, "list_editor");
}

// A row header that shows a column, named by its index or by its id,
// paints that column's cell of each row; the table answers the column's id.
TEST_F(ListView, TheRowHeaderShowsItsColumnsCellInEachRow) {
  Fill(3);
  Send(TBL_SetRowHeaderWidth, 40);
  Send(TBL_SetRowHeaderFlags, TBL_RowHdr_Visible, 1);
  Idle();
  auto strip = [&](int k) {
    int top = Header() + k * Inst()->rowHeight;
    return Pixels(RECT{0, top + 1, 36, top + Inst()->rowHeight - 2});
  };
  std::vector<uint32_t> blank = strip(0);
  for (WPARAM given : {WPARAM{1}, WPARAM{TBL_ColumnId + 1}}) {
    SCOPED_TRACE(given);
    Send(TBL_SetRowHeaderColumn, given);
    Send(TBL_SetRowHeaderFlags, TBL_RowHdr_ShowColumn, 1);
    InvalidateRect(table, nullptr, TRUE);
    Idle();
    EXPECT_EQ(Send(TBL_GetRowHeaderColumn), TBL_ColumnId + 1);
    EXPECT_TRUE(strip(0) != blank) << "the header shows r0c1";
    EXPECT_TRUE(strip(0) != strip(1)) << "each row's own cell";
    // A new text in that column's cell of the context row repaints the
    // row's header too.
    std::vector<uint32_t> before = strip(2);
    Send(TBL_SetContextRow, 0, 2);
    Send(TBL_SetCellText, TBL_ColumnId + 1, reinterpret_cast<LPARAM>(given == 1 ? "changed" : "again"));
    Idle();
    EXPECT_TRUE(strip(2) != before);
  }
}

TEST_F(ListView, SplitBarSitsAboveTheSplitRowsAndDragsWithinLimits) {
  Fill(10);
  TblListViewRecord* lv = TblListRecord(table);
  int rowH = Inst()->rowHeight, barH = GetSystemMetrics(SM_CYFRAME);
  ASSERT_TRUE(Send(TBL_DefineSplit, 1, 0));
  lv = TblListRecord(table);
  // No rows asked still leaves one row below the bar.
  EXPECT_EQ(lv->splitTop, 120 - rowH - barH);
  EXPECT_EQ(lv->splitPaneTop, lv->splitTop + barH);
  HWND upper = GetDlgItem(table, 0x100), lower = GetDlgItem(table, 0x200);
  ASSERT_TRUE(upper && lower);
  EXPECT_TRUE(IsWindowVisible(upper) && IsWindowVisible(lower));
  EXPECT_EQ(lv->dataWidth, 200 - lv->barWidth);
  RECT r;
  GetWindowRect(lower, &r);
  POINT o{0, 0};
  ClientToScreen(table, &o);
  EXPECT_EQ(r.top - o.y, lv->splitPaneTop);
  EXPECT_EQ(r.bottom - o.y, 120);

  // A fixed split bar does not move.
  int before = lv->splitTop;
  Press(20, before + 1);
  MoveTo(20, before - 30);
  Up(20, before - 30);
  EXPECT_EQ(TblListRecord(table)->splitTop, before);

  Send(TBL_SetTableFlags, TBL_Flag_AdjustableSplit, 1);
  struct {
    int to, expect;
  } drags[] = {{5, Header() + rowH}, {500, 120 - barH - rowH}, {60, 60}};
  int x = 60;  // each press elsewhere, so none makes a double click
  for (auto d : drags) {
    int from = TblListRecord(table)->splitTop;
    Press(x, from + 1);
    MoveTo(x, d.to + 1);
    Up(x, d.to + 1);
    x += 40;
    lv = TblListRecord(table);
    EXPECT_EQ(lv->splitTop, d.expect) << d.to;
    EXPECT_EQ(lv->splitPaneTop, d.expect + barH);
  }
  short metrics[11] = {};
  Send(TBL_GetMetrics, 0, reinterpret_cast<LPARAM>(metrics));
  EXPECT_EQ(metrics[TBL_MetricSplitTop], 60);

  ASSERT_TRUE(Send(TBL_DefineSplit, 0, 0));
  EXPECT_FALSE(IsWindow(upper) || IsWindow(lower));
  GetClientRect(table, &r);  // the table's own bar is back
  EXPECT_EQ(TblListRecord(table)->dataWidth, r.right);
  EXPECT_TRUE(GetWindowLong(table, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListView, SplitPaneShowsClicksAndScrollsItsOwnRows) {
  Fill(10);
  Send(TBL_SetTableFlags, TBL_Flag_AdjustableSplit, 1);
  ASSERT_TRUE(Send(TBL_DefineSplit, 1, 2));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(static_cast<short>(Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MinSplitRow))), TBL_MinSplitRow);
  for (short i = 0; i < 4; ++i)
    Put(static_cast<short>(TBL_MinSplitRow + i), TBL_ColumnId, ("s" + std::to_string(i)).c_str());
  for (short i = 0; i < 4; ++i) EXPECT_EQ(Get(static_cast<short>(TBL_MinSplitRow + i), TBL_ColumnId), "s" + std::to_string(i));
  InvalidateRect(table, nullptr, TRUE);
  Idle();
  TblListViewRecord* lv = TblListRecord(table);
  int rowH = Inst()->rowHeight;
  tabletest::ExpectLooksLike(table, RECT{0, 0, 200, 120}, "list_split");

  // A click in the split pane focuses a split row; the upper pane is left alone.
  Click(20, lv->splitPaneTop + rowH + rowH / 2);
  EXPECT_EQ(Inst()->focusRow, TBL_MinSplitRow + 1);
  EXPECT_EQ(Inst()->upperTop, 0);

  // The split pane's bar scrolls only that pane.
  SendMessage(table, WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, GetDlgItem(table, 0x200)));
  Idle();
  EXPECT_EQ(Inst()->splitTop, TBL_MinSplitRow + 1);
  EXPECT_EQ(Inst()->upperTop, 0);
  SendMessage(table, WM_VSCROLL, SB_BOTTOM, MAKELPARAM(0, GetDlgItem(table, 0x200)));
  Idle();
  EXPECT_EQ(Inst()->splitTop, TBL_MinSplitRow + 2);  // the last two rows fill the pane
  SendMessage(table, WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, GetDlgItem(table, 0x100)));
  Idle();
  EXPECT_EQ(Inst()->upperTop, 1);
  EXPECT_EQ(Inst()->splitTop, TBL_MinSplitRow + 2);
  EXPECT_EQ(Send(TBL_GetSplitRowCount), 4);
}

TEST_F(ListView, EditorUnderTheLockedColumnsIsClippedAndReappears) {
  Fill(4);
  ASSERT_TRUE(Send(TBL_SetLockedColumns, 1));
  ASSERT_TRUE(Send(TBL_SetColumnWidth, 2, 200));
  Idle();
  int locked = TblListRecord(table)->lockedWidth;
  ASSERT_GT(locked, 0);
  Click(75, RowY(1));
  TblInstance* inst = Inst();
  ASSERT_TRUE(inst->editor);
  HWND clip = GetDlgItem(table, 1024);
  ASSERT_TRUE(clip);
  EXPECT_EQ(inst->editorContainer, clip);
  EXPECT_EQ(GetParent(inst->editor), clip);
  auto inTable = [&](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(table, &a);
    ScreenToClient(table, &b);
    return RECT{a.x, a.y, b.x, b.y};
  };
  RECT before = inTable(inst->editor);

  // Scrolled a little: the editor keeps its place on the screen but shows only right of the locked columns.
  int step = 3;
  SendMessage(table, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(step, 0));
  Idle();
  int shift = step * Inst()->charWidth;
  RECT e = inTable(Inst()->editor), c = inTable(clip);
  EXPECT_EQ(e.left, before.left - shift);
  EXPECT_LT(e.left, locked);
  EXPECT_EQ(c.left, locked);
  EXPECT_EQ(c.right, e.right);

  // Scrolled back: the clip window holds the editor whole again.
  SendMessage(table, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(0, 0));
  Idle();
  e = inTable(Inst()->editor);
  c = inTable(clip);
  EXPECT_EQ(e.left, before.left);
  EXPECT_EQ(c.left, std::max<int>(e.left, locked));  // the locked area's border line stays in sight
  EXPECT_EQ(c.right, e.right);

  // Ending the edit takes the clip window with the editor.
  ASSERT_TRUE(Send(TBL_KillEdit));
  EXPECT_FALSE(Inst()->editor);
  EXPECT_FALSE(IsWindow(clip));
  EXPECT_FALSE(Inst()->editorContainer);
}

TEST_F(ListView, CursorFollowsWhatAPressWouldDo) {
  Fill(10);
  Send(TBL_SetTableFlags, TBL_Flag_SizableCols | TBL_Flag_MovableCols | TBL_Flag_AdjustableSplit, 1);
  ASSERT_TRUE(Send(TBL_DefineSplit, 1, 1));
  TblListViewRecord* lv = TblListRecord(table);
  HCURSOR* c = Inst()->cursors;
  auto res = [c](int id) { return c[TBL_Cursor10001 + (id == 10001 ? 0 : id == 10002 ? 1 : id - 10003)]; };
  HCURSOR arrow = c[TBL_CursorArrow], ibeam = c[TBL_CursorIBeam];
  struct {
    int x, y;
    HCURSOR expect;
    const char* where;
  } spots[] = {
      {49, 4, res(10005), "column edge in the titles"},
      {20, Header() - 3, res(10006), "title move strip"},
      {20, 4, arrow, "title"},
      {75, RowY(1), ibeam, "editable text cell"},
      {175, RowY(1), res(10001), "beyond the columns"},
      {75, lv->splitTop + 1, res(10008), "adjustable split bar"},
  };
  for (auto& spot : spots) {
    MoveTo(spot.x, spot.y);
    EXPECT_EQ(GetCursor(), spot.expect) << spot.where;
  }
  Send(TBL_SetTableFlags, TBL_Flag_AdjustableSplit, 0);
  MoveTo(76, lv->splitTop + 1);
  EXPECT_EQ(GetCursor(), arrow) << "fixed split bar";
}

TEST_F(ListView, OwnerSizingAsksTheOwnerAtAnEdgeAndClicksWhenRefused) {
  Fill(4, TCR_Live | TCR_OwnerSizing);
  MoveTo(49, RowY(1));
  EXPECT_EQ(GetCursor(), Inst()->cursors[TBL_Cursor10001 + 4]);  // cursor 10007
  // The owner answers 0: the press at the first column's edge is a click on the row.
  Click(49, RowY(1));
  EXPECT_EQ(Inst()->focusRow, 1);
  // A hook that takes the edge gets the column's place + 1; the focus stays.
  static int asked = -1;
  TblColumnPosHook take = [](int, HWND, int position) -> LRESULT { return asked = position, 1; };
  Send(TBL_SetHook, TBL_HookColumnPos, reinterpret_cast<LPARAM>(take));
  Click(99, RowY(2));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Inst()->focusRow, 1);
}

TEST_F(ListView, ScrollingByColumnsStepsAColumnOrAPartOfAWideOne) {
  Fill(4, TCR_Live, WS_HSCROLL);
  Send(TBL_SetTableFlags, TBL_Flag_HScrollByCols, 1);
  ASSERT_TRUE(Send(TBL_SetColumnWidth, 0, 60));
  ASSERT_TRUE(Send(TBL_SetColumnWidth, 1, 100));
  ASSERT_TRUE(Send(TBL_SetColumnWidth, 2, 400));
  Idle();
  TblListViewRecord* lv = TblListRecord(table);
  int s = lv->dataWidth - TblListRowHeaderWidth(Inst()) - lv->lockedWidth;
  ASSERT_TRUE(s > 160 && 2 * s < 400 && 400 < 3 * s) << s;
  // Steps 60, 100, then the wide column in three parts (s, s, the rest);
  // the last part fits at the end, so the last position shows it.
  int low = 0, high = 0;
  GetScrollRange(table, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 4);

  SendMessage(table, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(lv->hPos, 1);
  EXPECT_EQ(lv->hOffset, 60);
  SendMessage(table, WM_HSCROLL, SB_LINEDOWN, 0);  // one column, however often it repeats
  EXPECT_EQ(lv->hOffset, 160);
  SendMessage(table, WM_HSCROLL, SB_PAGEDOWN, 0);  // a part of the wide column fills the page
  EXPECT_EQ(lv->hPos, 3);
  EXPECT_EQ(lv->hOffset, 160 + s);
  SendMessage(table, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(lv->hPos, 4);
  EXPECT_EQ(lv->hOffset, 160 + 2 * s);
  SendMessage(table, WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(lv->hPos, 0);
  EXPECT_EQ(lv->hOffset, 0);
}

TEST_F(ListView, ADragBelowTheRowsScrollsThemWhileTheMouseStaysThere) {
  Fill(30, TCR_Live, WS_VSCROLL);
  for (WORD c = 0; c < 3; ++c) TblSetColumnFlags(table, FALSE, COL_Editable, 0, static_cast<WORD>(TBL_ColumnId + c));
  RECT client;
  GetClientRect(table, &client);
  Press(20, RowY(1));
  MoveTo(20, client.bottom + 10);
  EXPECT_EQ(Inst()->upperTop, 0) << "a quick stray does not scroll";
  tarn::AdvanceClock(GetDoubleClickTime() / 2 + 1);
  Idle();
  short top = Inst()->upperTop;
  EXPECT_GT(top, 0);
  tarn::AdvanceClock(60);
  Idle();
  EXPECT_GT(Inst()->upperTop, top) << "the mouse held below keeps it scrolling";
  short end = RowSetVisualToIndex(Inst()->rows(), Inst()->upperTop);
  EXPECT_TRUE(Selected(end));
  EXPECT_TRUE(Selected(2));

  MoveTo(20, RowY(2));  // back inside: the scrolling stops
  top = Inst()->upperTop;
  tarn::AdvanceClock(200);
  Idle();
  EXPECT_EQ(Inst()->upperTop, top);
  Up(20, RowY(2));
  tarn::AdvanceClock(200);
  Idle();
  EXPECT_EQ(Inst()->upperTop, top);
}

TEST_F(ListView, ScrollingOnePaneLeavesTheOtherPanesEditorAndTheBarsInPlace) {
  Fill(10);
  ASSERT_TRUE(Send(TBL_DefineSplit, 1, 2));
  for (int i = 0; i < 4; ++i) Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MinSplitRow));
  Idle();
  TblListViewRecord* lv = TblListRecord(table);
  int rowH = Inst()->rowHeight;
  Click(75, lv->splitPaneTop + rowH / 2);
  ASSERT_TRUE(Inst()->editor);
  ASSERT_EQ(Inst()->focusRow, TBL_MinSplitRow);
  HWND upper = GetDlgItem(table, 0x100), lower = GetDlgItem(table, 0x200);
  auto rectOf = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
  };
  auto same = [&](RECT a, HWND w) {
    RECT b = rectOf(w);
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  RECT editor = rectOf(Inst()->editor), upperBar = rectOf(upper), lowerBar = rectOf(lower);

  SendMessage(table, WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, upper));
  Idle();
  ASSERT_EQ(Inst()->upperTop, 1);
  EXPECT_TRUE(same(editor, Inst()->editor));
  EXPECT_TRUE(same(upperBar, upper));
  EXPECT_TRUE(same(lowerBar, lower));
  EXPECT_EQ(Inst()->ownScroll, 0);

  // The editor's own pane takes it along.
  SendMessage(table, WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, lower));
  Idle();
  ASSERT_EQ(Inst()->splitTop, TBL_MinSplitRow + 1);
  EXPECT_EQ(rectOf(Inst()->editor).top, editor.top - rowH);
  EXPECT_TRUE(same(lowerBar, lower));
}

TEST_F(ListView, TheDesignHitTestAnswersTheAskedKindAtAPoint) {
  Fill(4, TCR_Live | TCR_OwnerSizing);
  Send(TBL_SetTableFlags, TBL_Flag_SizableCols | TBL_Flag_MovableCols | TBL_Flag_SelectableCols, 1);
  int title = Header() / 2, strip = Header() - 2;
  struct Case {
    WPARAM kinds;
    int x, y;
    LRESULT want;
  } cases[] = {
      {1 | 2 | 8, 49, title, 1},     // the first column's right edge
      {2 | 8, 49, title, 8},         // the edge not asked: the title
      {2 | 8, 75, strip, 2},         // the move strip at the band's foot
      {8, 75, strip, 8},
      {1 | 2 | 8, 75, RowY(1), 0},   // the rows area has none of those
      {4, 50, RowY(1), 4},           // owner sizing at a column edge
      {4, 75, RowY(1), 0},
      {16, 0, title, 0},             // no row header
  };
  for (const Case& c : cases)
    EXPECT_EQ(Send(TBL_DesignHitTest, c.kinds, MAKELPARAM(c.x, c.y)), c.want) << c.kinds << " at " << c.x << "," << c.y;
  Send(TBL_SetTableFlags, TBL_Flag_SizableCols | TBL_Flag_MovableCols | TBL_Flag_SelectableCols, 0);
  EXPECT_EQ(Send(TBL_DesignHitTest, 1 | 2 | 8, MAKELPARAM(49, title)), 0);
}

}  // namespace

namespace {

// The pixels of a window's client area on the screen.
std::vector<uint32_t> ClientPixels(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  POINT o{0, 0};
  ClientToScreen(w, &o);
  const auto& fb = tarn::display::screen().framebuffer();
  std::vector<uint32_t> px;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) px.push_back(fb.at(o.x + x, o.y + y));
  return px;
}

// Scrolling by line and by page, down and up, in a pane of its own or the
// table's, and across: what the table shows after each step is what a
// full repaint paints.
TEST_F(ListView, ScrollingPaintsWhatAFullRepaintPaints) {
  struct Step {
    UINT message;
    int code;
  };
  const std::vector<Step> vertical = {{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_PAGEDOWN},
                                      {WM_VSCROLL, SB_LINEUP},   {WM_VSCROLL, SB_PAGEUP},   {WM_VSCROLL, SB_LINEUP}};
  const std::vector<Step> across = {{WM_HSCROLL, SB_LINERIGHT}, {WM_HSCROLL, SB_LINERIGHT}, {WM_HSCROLL, SB_LINELEFT},
                                    {WM_HSCROLL, SB_PAGERIGHT}, {WM_HSCROLL, SB_PAGELEFT}};
  struct Case {
    const char* name;
    bool split, locked;
    int bar;  // 0: the table's own, else the pane bar's id
    const std::vector<Step>* steps;
  };
  for (const Case& c : {Case{"rows", false, false, 0, &vertical}, Case{"upper pane", true, false, 0x100, &vertical},
                        Case{"split pane", true, false, 0x200, &vertical},
                        Case{"columns", false, false, 0, &across}, Case{"columns past a locked one", false, true, 0, &across}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Fill(40, TCR_Live, WS_VSCROLL | WS_HSCROLL);
    if (c.locked) { ASSERT_TRUE(Send(TBL_SetLockedColumns, 1)); }
    ASSERT_TRUE(Send(TBL_SetColumnWidth, 2, 200));
    if (c.split) {
      ASSERT_TRUE(Send(TBL_DefineSplit, 1, 3));
      for (short i = 0; i < 12; ++i) {
        Send(TBL_InsertRow, 0, static_cast<WORD>(TBL_MinSplitRow + i));
        Put(static_cast<short>(TBL_MinSplitRow + i), TBL_ColumnId, ("s" + std::to_string(i)).c_str());
      }
    }
    InvalidateRect(table, nullptr, TRUE);
    Idle();
    HWND bar = c.bar ? GetDlgItem(table, c.bar) : 0;
    int n = 0;
    for (const Step& s : *c.steps) {
      SCOPED_TRACE(n++);
      SendMessage(table, s.message, static_cast<WPARAM>(s.code), MAKELPARAM(0, bar));
      Idle();
      std::vector<uint32_t> scrolled = ClientPixels(table);
      InvalidateRect(table, nullptr, TRUE);
      Idle();
      EXPECT_TRUE(scrolled == ClientPixels(table));
    }
  }
}

}  // namespace
