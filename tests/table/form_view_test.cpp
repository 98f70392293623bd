// The form view on the headless screen: fields placed below the band,
// the navigation buttons and keys moving the focus row, editing through
// a field, field dragging, the field-only and band-only views, and a
// picture of a form compared with its reference.
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "screen_crop.h"
#include "table/form_record.h"
#include "table/tbl_internal.h"
#include "table_fixture.h"

namespace {

// Builds a table, acts on it through injected mouse and key input or window messages, and then
// reads back the table's instance, its form record and its cells. MakeForm sets the table up, and
// one test with more columns creates its own. Input is queued, so a step is followed by Idle,
// which pumps messages until none are left, before anything is checked. Positions in the instance
// and record are in the table's client coordinates while the injected input takes screen
// coordinates, and Screen converts between them.
class FormView : public TableTest {
 protected:
  // A live form of `rows` rows and three one-line text fields.
  void MakeForm(int rows, WORD view = TBL_ViewForm, WORD flagsB = 0) {
    titles = {"Name", "City", "Code"};
    columns.clear();
    for (int i = 0; i < 3; ++i) {
      TblColumnDescriptor d{};
      d.width = i == 2 ? 40 : 90;
      d.maxLength = 30;
      // The descriptor packs two flag words into one DWORD, and COL_FixedHeight belongs to the
      // high one, hence the shift; readers use HIWORD.
      d.flags = COL_Visible | COL_Editable | static_cast<DWORD>(COL_FixedHeight) << 16;
      d.title = titles[i].c_str();
      columns.push_back(d);
    }
    record = TblCreateRecord{};
    record.columnCount = 3;
    record.viewKind = TBL_ViewColumns;
    record.flagsA = TCR_Live;
    record.flagsB = flagsB;
    record.rowHeaderColumn = 0xFFFF;
    // Taken after the last push_back, since growing the vector could move the descriptors.
    record.columns = columns.data();
    ASSERT_TRUE(MakeFrom(&record));
    // With no rows the range would end at -1, so it is not set at all.
    if (rows) Send(TBL_SetRange, 0, MAKELPARAM(0, rows - 1));
    static const char* kNames[] = {"Ann", "Bo", "Cy", "Di", "Ed"};
    for (int r = 0; r < rows; ++r) {
      Put(static_cast<short>(r), TBL_ColumnId, kNames[r % 5]);
      Put(static_cast<short>(r), TBL_ColumnId + 1, "Oslo");
    }
    ASSERT_TRUE(Send(TBL_SetView, view));
    Idle();
  }
  void Idle() { tarn::user::pump_until_idle(); }
  TblInstance* Inst() { return TblGetInstance(table); }
  TblFormViewRecord* Rec() { return TblFormRecord(table); }
  // The record keeps the button windows in consecutive entries from TFV_Buttons on: 0 First, 1
  // Prev, 2 Next, 3 Last. Enabled answers in the same order.
  HWND Button(int b) { return static_cast<HWND>(Rec()->w[TFV_Buttons + b]); }
  std::vector<int> Enabled() {
    std::vector<int> v;
    for (int b = 0; b < 4; ++b) v.push_back(IsWindowEnabled(Button(b)) ? 1 : 0);
    return v;
  }
  short Focus() { return Inst()->focusRow; }
  const TblColumnRecord& Col(int i) { return Inst()->columns()[i]; }
  POINT Screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(table, &p);
    return p;
  }
  void ClickButton(int b) {
    RECT r;
    GetWindowRect(Button(b), &r);
    tarn::user::inject_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Idle();
  }
  void Key(UINT vk) {
    tarn::user::inject_key(vk);
    Idle();
  }
};

TEST_F(FormView, FieldsArePlacedBelowTheBandInColumnOrder) {
  MakeForm(3);
  TblInstance* inst = Inst();
  int band = Rec()->w[TFV_BandHeight];
  int label = Rec()->w[TFV_LabelColumn];
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(HIWORD(Col(i).flags) & COL_FormPosSet) << i;
  // Adding 4 and clearing the low three bits rounds to the nearest multiple of 8, halves upward:
  // 43 gives 40 and 44 gives 48.
  EXPECT_EQ(Col(0).formX, (label + 4) & ~7);
  EXPECT_EQ(Col(0).formY, (band + inst->rowHeight - inst->borderY + 4) & ~7);
  EXPECT_EQ(Col(1).formX, Col(0).formX);
  // Each field leaves a row height and 4 pixels below the one above; the second 4 is the rounding.
  // With the first field at 40 and both heights 16, 40 + 16 + 16 + 4 + 4 = 80, which is already on
  // the grid.
  EXPECT_EQ(Col(1).formY, (Col(0).formY + inst->rowHeight + Col(0).formHeight + 4 + 4) & ~7);
  EXPECT_GT(Col(2).formY, Col(1).formY);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Col(i).formHeight, inst->rowHeight) << "fixed one-line fields";
  // Without a fixed height a text field takes the lines its longest text fills.
  TblColumnRecord& c = Inst()->columns()[2];
  c.flags &= ~(static_cast<DWORD>(COL_FixedHeight) << 16);
  TblFormColumnHeights(table);
  // The longest text is 30 characters and the column is 40 wide, so adding 39 before dividing
  // rounds the line count up. At a character width of 7 the text is 210 wide: 249 / 40 gives 6
  // lines.
  EXPECT_EQ(Col(2).formHeight, ((30 * Inst()->charWidth + 39) / 40) * Inst()->rowHeight);
}

TEST_F(FormView, ButtonsAndKeysMoveTheFocusRow) {
  MakeForm(4);
  EXPECT_EQ(Focus(), 0);
  EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 1, 1}));
  // Drops the notifications from building the form, so the count below covers the one click.
  received.clear();
  ClickButton(2);  // Next
  EXPECT_EQ(Focus(), 1);
  EXPECT_EQ(Count(TBN_FocusMoved), 1);
  EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1, 1}));
  ClickButton(3);  // Last
  EXPECT_EQ(Focus(), 3);
  EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 0, 0}));
  ClickButton(1);  // Prev
  EXPECT_EQ(Focus(), 2);
  ClickButton(0);  // First
  EXPECT_EQ(Focus(), 0);
  // Injected keys go to the window with the focus, so the table must have it before the row keys
  // are tried.
  SetFocus(table);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Focus(), 2);
  Key(VK_END);
  EXPECT_EQ(Focus(), 3);
  Key(VK_DOWN);  // at the last row nothing moves
  EXPECT_EQ(Focus(), 3);
  Key(VK_HOME);
  EXPECT_EQ(Focus(), 0);
  Key(VK_UP);
  EXPECT_EQ(Focus(), 0);
}

// Reports every row as fetched and never answers TBL_NoMoreRows, so a dynamic count that asks it
// finds no end.
int EndlessRows(int, HWND, LONG) { return TBL_RowFetched; }

TEST_F(FormView, AnEmptyTableOffersNoMoveAndADynamicCountKeepsNextOpen) {
  MakeForm(0);
  EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 0, 0}));
  Send(TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&EndlessRows));
  Send(TBL_StartDynamicCount);
  ASSERT_TRUE(Inst()->flags3 & TBF3_Dynamic);
  // Works out the button states again now that the count is dynamic; First and Prev stay off
  // because the focus has no earlier row to go to.
  TblFormButtonStates(table);
  EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 1, 1})) << "the count has not ended";
}

TEST_F(FormView, TabEditsTheFirstFieldAndUpDownStayInTheEditor) {
  MakeForm(3);
  SetFocus(table);
  Key(VK_TAB);
  TblInstance* inst = Inst();
  ASSERT_TRUE(inst->editor);
  EXPECT_EQ(inst->focusColumn, TBL_ColumnId);
  EXPECT_TRUE(inst->editorContainer) << "the band is not empty: the editor has a container";
  // The editor lies over the field, below the band.
  RECT er;
  GetWindowRect(inst->editor, &er);
  POINT o = Screen(0, 0);
  // Window rectangles are in screen coordinates, so the table's client origin is subtracted before
  // comparing with the record.
  EXPECT_GE(er.top - o.y, Rec()->w[TFV_BandHeight]);
  EXPECT_GE(er.left - o.x, Col(0).formX);
  // Selects the whole text, so that the first character typed replaces "Ann" instead of being
  // added to it.
  SendMessage(inst->editor, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  for (char ch : std::string("Zed")) SendMessage(inst->editor, WM_CHAR, static_cast<WPARAM>(ch), 0);
  Key(VK_DOWN);
  EXPECT_EQ(Focus(), 0) << "Down moves the caret, not the row";
  EXPECT_TRUE(Inst()->editor);
  // Ending the edit puts the editor's text into the cell, so it has to come before the cell is
  // read.
  TblEndEdit(table);
  EXPECT_EQ(Get(0, TBL_ColumnId), "Zed");
}

TEST_F(FormView, APressOnAFieldEditsIt) {
  MakeForm(2);
  POINT p = Screen(Col(1).formX + 10, Col(1).formY + 5);
  tarn::user::inject_click(p.x, p.y);
  Idle();
  EXPECT_TRUE(Inst()->editor);
  EXPECT_EQ(Inst()->focusColumn, TBL_ColumnId + 1);
  EXPECT_GE(Count(TBN_FocusMoved), 1);
}

TEST_F(FormView, ALabelDraggedThirteenPixelsLandsSixteenAway) {
  MakeForm(2, TBL_ViewForm, TCR_FormPositions);
  short x = Col(1).formX, y = Col(1).formY;
  // The 16 pixels expected below depend on a start on the grid: 13 + 4 = 17, which rounds down to
  // 16.
  ASSERT_EQ(x % 8, 0);
  // The label ends one average width left of the field, at its top.
  TblInstance* inst = Inst();
  POINT label = Screen(x - inst->charWidth - 3, y - inst->borderY + 2);
  received.clear();
  tarn::user::inject_button_down(label.x, label.y);
  Idle();
  POINT at;
  // The press itself moves the pointer, so the 13 pixels are counted from where it is now and not
  // from the point pressed.
  GetCursorPos(&at);  // the pointer now sits on the label's top-left
  tarn::user::inject_mouse_move(at.x + 13, at.y);
  Idle();
  tarn::user::inject_button_up(at.x + 13, at.y);
  Idle();
  EXPECT_EQ(Col(1).formX, x + 16);
  EXPECT_EQ(Col(1).formY, y);
  EXPECT_EQ(Count(TBN_ColumnWidth), 1) << "the owner hears of the new position";
  // Released outside the table the drag changes nothing.
  tarn::user::inject_button_down(label.x + 16, label.y);
  Idle();
  tarn::user::inject_mouse_move(2, 2);
  Idle();
  tarn::user::inject_button_up(2, 2);
  Idle();
  EXPECT_EQ(Col(1).formX, x + 16);
}

TEST_F(FormView, AHeldPressOnAFieldStartsADragOnlyAfterTheDoubleClickTime) {
  MakeForm(2, TBL_ViewForm, TCR_FormPositions);
  short x = Col(0).formX;
  POINT p = Screen(Col(0).formX + 5, Col(0).formY + 5);
  tarn::user::inject_button_down(p.x, p.y);
  Idle();
  EXPECT_FALSE(Inst()->editor) << "the press is held";
  // Moves the program's clock past the double-click time without waiting; the next Idle then
  // handles the press as a held one.
  tarn::AdvanceClock(GetDoubleClickTime() + 10);
  Idle();
  EXPECT_EQ(GetCapture(), table) << "the drag runs";
  POINT at;
  GetCursorPos(&at);
  tarn::user::inject_mouse_move(at.x + 21, at.y);
  Idle();
  tarn::user::inject_button_up(at.x + 21, at.y);
  Idle();
  // From a start on the grid the field lands 24 pixels away, as 21 + 4 = 25 rounds down to 24.
  EXPECT_EQ(Col(0).formX, (x + 21 + 4) & ~7);
  // A quick click is an ordinary press: the field is edited.
  p = Screen(Col(1).formX + 5, Col(1).formY + 5);
  tarn::user::inject_click(p.x, p.y);
  Idle();
  EXPECT_TRUE(Inst()->editor);
  EXPECT_EQ(Inst()->focusColumn, TBL_ColumnId + 1);
}

TEST_F(FormView, TheFieldViewHasNoBandAndTheBandViewNoFields) {
  MakeForm(2, TBL_ViewField);
  TblInstance* inst = Inst();
  EXPECT_EQ(Rec()->w[TFV_BandHeight], 0);
  EXPECT_FALSE(Button(0));
  // The same placing as in the form view, with a band height of 0.
  EXPECT_EQ(Col(0).formY, (inst->rowHeight - inst->borderY + 4) & ~7);
  EXPECT_FALSE(GetWindowLong(table, GWL_STYLE) & (WS_BORDER | WS_VSCROLL | WS_HSCROLL));
  SetFocus(table);
  Key(VK_TAB);
  ASSERT_TRUE(Inst()->editor);
  EXPECT_FALSE(Inst()->editorContainer) << "no band: no container";
  TblEndEdit(table);

  Send(TBL_SetView, TBL_ViewBand);
  Idle();
  ASSERT_EQ(Send(TBL_GetView), TBL_ViewBand);
  RECT client;
  GetClientRect(table, &client);
  // In the band view the table takes the size of its band: the height here, and below a width that
  // ends two average characters and the row header's width past the Last button.
  EXPECT_EQ(client.bottom, Rec()->w[TFV_BandHeight]);
  RECT last;
  GetWindowRect(Button(3), &last);
  POINT right{last.right, last.top};
  ScreenToClient(table, &right);
  EXPECT_EQ(client.right, 2 * Inst()->charWidth + Inst()->rowHeaderWidth + right.x);
  ClickButton(2);
  EXPECT_EQ(Focus(), 1) << "the band alone still navigates";
}

TEST_F(FormView, ManyFieldsScrollBelowTheBandWhileTheButtonsStay) {
  std::vector<std::string> names;
  columns.clear();
  // All names are stored before any title pointer is taken, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  for (int i = 0; i < 12; ++i) names.push_back("Field" + std::to_string(i));
  for (int i = 0; i < 12; ++i) {
    TblColumnDescriptor d{};
    d.width = 60;
    d.maxLength = 10;
    d.flags = COL_Visible | static_cast<DWORD>(COL_FixedHeight) << 16;
    d.title = names[i].c_str();
    columns.push_back(d);
  }
  record = TblCreateRecord{};
  record.columnCount = 12;
  record.viewKind = TBL_ViewForm;
  record.flagsA = TCR_Live;
  record.rowHeaderColumn = 0xFFFF;
  record.columns = columns.data();
  // Created straight in the form view, and only 200 pixels high, so that twelve fields do not fit
  // and the vertical range becomes positive.
  table = CreateWindow(TBL_ChildTableClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 300, 200, owner,
                       static_cast<HMENU>(7), tarn::ProgramInstance(), &record);
  ASSERT_TRUE(table);
  Send(TBL_SetRange, 0, MAKELPARAM(0, 0));
  Idle();
  int low = 0, high = 0;
  GetScrollRange(table, SB_VERT, &low, &high);
  EXPECT_GT(high, 0);
  RECT before;
  GetWindowRect(Button(0), &before);
  SetFocus(table);
  Key(VK_NEXT);
  EXPECT_GT(Rec()->w[TFV_VertPos], 0);
  // The scroll position counts row heights and the offset is the same distance in pixels: position
  // 3 at a row height of 16 is 48.
  EXPECT_EQ(Rec()->w[TFV_VertOffset], Rec()->w[TFV_VertPos] * Inst()->rowHeight);
  RECT after;
  GetWindowRect(Button(0), &after);
  EXPECT_EQ(after.top, before.top) << "the band does not scroll";
  // Bringing the first field into view scrolls back.
  TblScrollIntoView(table, -1, GetDlgItem(table, TBL_ColumnId), TBL_AutoScroll);
  EXPECT_EQ(Rec()->w[TFV_VertPos], 0);
}

// The form's row header shows the column it was given by index or by id:
// the focus row's name, which changes with the row.
TEST_F(FormView, TheRowHeaderShowsItsColumnsCellOfTheFocusRow) {
  MakeForm(3);
  Send(TBL_SetRowHeaderWidth, 40);
  Send(TBL_SetRowHeaderFlags, TBL_RowHdr_Visible, 1);
  Idle();
  // Copies the pixels inside the header cell, leaving out its edges, and masks the high byte so
  // that only the colour is compared.
  auto header = [&]() {
    POINT o = Screen(Rec()->w[TFV_RowHeaderLeft], Rec()->w[TFV_RowHeaderTop]);
    const auto& fb = tarn::display::screen().framebuffer();
    std::vector<uint32_t> p;
    for (int y = 1; y < Inst()->rowHeight - 2; ++y)
      for (int x = 1; x < 36; ++x) p.push_back(fb.row(o.y + y)[o.x + x] & 0xFFFFFF);
    return p;
  };
  std::vector<uint32_t> blank = header();
  // Index 0 and the id TBL_ColumnId name the same column, so both passes expect the same result.
  for (WPARAM given : {WPARAM{0}, WPARAM{TBL_ColumnId}}) {
    SCOPED_TRACE(given);
    Send(TBL_SetRowHeaderColumn, given);
    Send(TBL_SetRowHeaderFlags, TBL_RowHdr_ShowColumn, 1);
    InvalidateRect(table, nullptr, TRUE);
    Idle();
    std::vector<uint32_t> first = header();
    EXPECT_TRUE(first != blank) << "the header shows Ann";
    ClickButton(2);
    EXPECT_TRUE(header() != first) << "and then Bo";
    // Back to the first row, so that the second pass also starts on Ann.
    ClickButton(0);
  }
}

TEST_F(FormView, PaintedForm) {
  MakeForm(3);
  // The owner is enlarged as well, since a child window is clipped to its parent and the table is
  // to show 400 by 200 pixels.
  SetWindowPos(owner, 0, 0, 0, 480, 300, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(table, 0, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER);
  TblFocusRowOnly(table, 1);
  InvalidateRect(table, nullptr, TRUE);
  Idle();
  tabletest::ExpectLooksLike(table, RECT{0, 0, 400, 190}, "form_fields");
}

}  // namespace
