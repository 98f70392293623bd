// The controls of the form view's cell-type columns: each sits in a
// container window of its own (the table's ":FormClip" class) whose
// control id is the column id + the column count. A check box shows the
// cell's on value as checked; a radio group checks the button whose value
// the cell holds (the default button when none does). Clicks write the
// matching value into the focus row's cell.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "table/tbl_internal.h"

namespace {

// What the enumerations need of a column: a copy of its data, taken before
// any message is sent (the instance may move meanwhile).
struct GroupData {
  // Zero-terminated strings one after another: the caption first, then label and value pairs for a
  // radio group, or the on and off values for a check box.
  std::string data;
  DWORD flags = 0;
  // For a radio group, the index of the default button, from 0.
  WORD word = 0;
  // The text of the cell that the buttons are compared with.
  std::string text;
  // Set by TBLENUMRADIOBUTTONS once a button's value fits; while it is FALSE the default button is
  // used.
  BOOL matched = FALSE;

  LPCSTR nth(int skip) const { return TblCellTypeString(data.data(), static_cast<DWORD>(data.size()), skip); }
  bool match(LPCSTR a, LPCSTR b) const {
    if (HIWORD(flags) & COL_IgnoreCase) return lstrcmpi(a, b) == 0;
    return std::strcmp(a, b) == 0;
  }
};

// The lock is held just for the copy. The length is passed along because the data has zeros
// inside, at which a plain string copy would stop.
GroupData CopyOf(const TblColumnRecord* col) {
  GroupData g;
  g.flags = col->flags;
  g.word = col->cellTypeWord;
  if (col->cellTypeData) {
    g.data.assign(static_cast<LPCSTR>(GlobalLock(col->cellTypeData)), col->cellTypeSize);
    GlobalUnlock(col->cellTypeData);
  }
  return g;
}

std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// The table, the column id and its record behind a control: the control's
// container is a child of the table with the column id + column count.
TblColumnRecord* ColumnOfControl(HWND control, HWND* table, WORD* column) {
  // The id is undone by subtracting the column count: with 8 columns, container 11 belongs to
  // column 3. A missing parent or instance gives null, and the window procedures then fall back on
  // DefWindowProc.
  HWND container = GetParent(control);
  *table = container ? GetParent(container) : 0;
  TblInstance* inst = *table ? TblGetInstance(*table) : nullptr;
  if (!inst) return nullptr;
  *column = static_cast<WORD>(GetDlgCtrlID(container) - inst->columnCount);
  return TblGetColumnRecord(*table, column);
}

// Fills the control's background with the table's background colour.
void EraseInTableColours(HWND table, HWND control, HDC dc) {
  // System colours are set first so that the hook may override them; the brush is made from
  // whatever background colour the DC then has. SaveDC and RestoreDC keep these changes from the
  // caller.
  int saved = SaveDC(dc);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (TblInstance* inst = TblGetInstance(table))
    if (auto hook = inst->hook<TblColorHook>(TBL_HookColors)) hook(table, dc);
  HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
  RECT r;
  GetClientRect(control, &r);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  RestoreDC(dc, saved);
}

// Coordinates go from the control's client area to the table's, read as signed because a captured
// mouse can be left of or above the control. Posting lets the control finish its own message
// first.
void PostToTable(HWND table, HWND control, UINT msg, WPARAM wp, LPARAM lp) {
  POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  MapWindowPoints(control, table, &p, 1);
  PostMessage(table, msg, wp, MAKELPARAM(p.x, p.y));
}

// Records a click's change of the focus row's cell as an edit.
void NoteEdit(HWND table, TblInstance* inst) {
  // The row's flags are read before the owner is told anything, so the test below sees the row as
  // it was before this edit. The row's first edit is reported after the cell's change.
  inst->flags2 |= TBF2_EditChanged;
  WORD flags = 0;
  RowSetGetFlags(inst->rows(), inst->focusRow, &flags);
  HWND column = GetDlgItem(table, inst->focusColumn);
  TblNotifyOwner(table, TBN_CellChanged, column);
  if (!(flags & ROW_Edited)) TblNotifyOwner(table, TBN_RowFirstEdit, column);
}

// Writes a value into the focus row's cell with its changed mark.
void WriteFocusCell(HWND table, WORD column, const std::string& value) {
  // Cell writes go to the context row, so the focus row is made the context for the write and the
  // old one is put back afterwards. The instance is looked up again for that, as it may have moved
  // or gone.
  TblInstance* inst = TblGetInstance(table);
  short context = inst->contextRow;
  short row = inst->focusRow;
  if (TblSetContextRowFetched(table, RowSetIndexToNumber(inst->rows(), row))) {
    TblSetCellText(table, column, reinterpret_cast<LPARAM>(value.c_str()));
    TblSetCellChanged(table, row, column, TRUE);
  }
  if ((inst = TblGetInstance(table))) inst->contextRow = context;
}

// Measures with the table's font, or with the DC's own font when the table has none. The old font
// goes back before the DC is released.
int TextWidth(HWND table, HWND window) {
  std::string text = TextOf(window);
  HDC dc = GetDC(table);
  TblInstance* inst = TblGetInstance(table);
  HGDIOBJ old = inst && inst->font ? SelectObject(dc, inst->font) : 0;
  SIZE size{};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(table, dc);
  return size.cx;
}

// Passed through the enumeration that lays out a group's buttons; x is the left edge of the next
// button and moves on with each one.
struct ButtonLayout {
  HWND table;
  HFONT font;
  int x;
  int rowHeight;
};

}  // namespace

// Steps over zero-terminated strings. In "G\0Red\0r\0Blue\0b\0\0", 0 gives G, 1 Red, 4 b, and 5
// gives null. An empty string past the first counts as the end of the list, and a string without
// its zero inside the size gives null, so the result is terminated within the data.
LPCSTR TblCellTypeString(LPCSTR data, DWORD size, int skip) {
  if (!data) return nullptr;
  LPCSTR at = data, end = data + size;
  for (int i = 0; i < skip; ++i) {
    const void* zero = std::memchr(at, 0, static_cast<size_t>(end - at));
    if (!zero) return nullptr;
    at = static_cast<LPCSTR>(zero) + 1;
    if (at >= end || !*at) return nullptr;
  }
  return std::memchr(at, 0, static_cast<size_t>(end - at)) ? at : nullptr;
}

// Finds the button's label among the pairs (label k is string 1 + 2k, its value 2 + 2k) and checks
// the button when that value equals the cell's text. Unmatched buttons are unchecked by the same
// message. TRUE keeps the enumeration going, so the whole group is set.
BOOL TBLENUMRADIOBUTTONS(HWND button, LPARAM lp) {
  auto* g = reinterpret_cast<GroupData*>(lp);
  std::string label = TextOf(button);
  LPCSTR value = nullptr;
  for (int k = 0; LPCSTR l = g->nth(1 + 2 * k); ++k)
    if (g->match(l, label.c_str())) {
      value = g->nth(2 + 2 * k);
      break;
    }
  bool on = value && g->match(value, g->text.c_str());
  SendMessage(button, BM_SETCHECK, on, 0);
  if (on) g->matched = TRUE;
  return TRUE;
}

// Button k of the group has its label at string 1 + 2k. Returning FALSE ends the enumeration once
// the default is checked.
BOOL TBLENUMDEFRADIOBUTTON(HWND button, LPARAM lp) {
  auto* g = reinterpret_cast<GroupData*>(lp);
  LPCSTR label = g->nth(1 + 2 * g->word);
  if (label && TextOf(button) == label) {
    SendMessage(button, BM_SETCHECK, 1, 0);
    return FALSE;
  }
  return TRUE;
}

BOOL TBLENUMUNCHECKRADIOBUTTONS(HWND button, LPARAM) {
  SendMessage(button, BM_SETCHECK, 0, 0);
  return TRUE;
}

BOOL TBLENUMENABLERADIOBUTTONS(HWND button, LPARAM enable) {
  EnableWindow(button, static_cast<BOOL>(enable));
  return TRUE;
}

// Buttons stand in one line, a row height below the top of the box. Each gets 40 pixels beyond its
// text, and the next starts 5 further on: a text of 60 at x 5 fills 5..105, and the next button
// begins at 110.
BOOL TBLENUMSETRADIOBUTTONFONT(HWND button, LPARAM lp) {
  auto* layout = reinterpret_cast<ButtonLayout*>(lp);
  int width = TextWidth(layout->table, button);
  MoveWindow(button, layout->x, layout->rowHeight, width + 40, layout->rowHeight, TRUE);
  SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(layout->font), 0);
  layout->x += width + 45;
  return TRUE;
}

namespace {

// Stops at the first checked button; with none, the caller's handle stays as it was.
BOOL FindChecked(HWND button, LPARAM lp) {
  if (!SendMessage(button, BM_GETCHECK, 0, 0)) return TRUE;
  *reinterpret_cast<HWND*>(lp) = button;
  return FALSE;
}

}  // namespace

// Shows a cell's text in the column's control, with null taken as empty. The column's data is
// copied before the first message, and the column record is not read again afterwards.
void TblApplyCellType(HWND table, TblColumnRecord* col, LPCSTR text) {
  HWND control = col->cellTypeControl;
  if (!control || !col->cellTypeData) return;
  GroupData g = CopyOf(col);
  g.text = text ? text : "";
  BOOL enable = !(LOWORD(g.flags) & COL_Disabled);
  if (HIWORD(g.flags) & COL_CheckBox) {
    EnableWindow(control, enable);
    SendMessage(control, BM_SETCHECK, 0, 0);
    // An on value that is missing leaves the box unchecked; other text than the on value, the off
    // value included, does the same.
    if (LPCSTR on = g.nth(1); on && g.match(g.text.c_str(), on)) SendMessage(control, BM_SETCHECK, 1, 0);
    return;
  }
  if (!(HIWORD(g.flags) & COL_RadioGroup)) return;
  EnumChildWindows(control, TBLENUMRADIOBUTTONS, reinterpret_cast<LPARAM>(&g));
  // The default needs the first pass to be complete, because only then is it known that no button
  // fits.
  if (!g.matched) EnumChildWindows(control, TBLENUMDEFRADIOBUTTON, reinterpret_cast<LPARAM>(&g));
  EnumChildWindows(control, TBLENUMENABLERADIOBUTTONS, enable);
  EnableWindow(control, enable);
  (void)table;
  // A one-time request to put the focus on the checked button. It is cleared after SetFocus,
  // because the group box ignores clicks while it is set, and taking the focus can make a radio
  // button report one.
  if (tblRadioGroupFocus) {
    HWND checked = 0;
    EnumChildWindows(control, FindChecked, reinterpret_cast<LPARAM>(&checked));
    if (checked) SetFocus(checked);
    tblRadioGroupFocus = FALSE;
  }
}

// Creates the clipping window with its top held below the form's origin. The caller's rectangle
// comes back with its full, uncut size moved to 0, 0, ready for placing the control inside.
BOOL TblMakeCellTypeContainer(HWND table, WORD id, HWND* out, RECT* rect) {
  TblInstance* inst = TblGetInstance(table);
  *out = 0;
  int band = 0;
  if (auto origin = inst->method<TblViewFormOrigin>(TVM_FormOrigin)) band = origin(table);
  RECT r = *rect;
  if (r.top < band) r.top = band;
  char name[64] = {};
  GetClassName(table, name, sizeof name);
  // The container's class name is the first 10 characters of the table's class name with the
  // suffix added, so it must be registered under exactly that name.
  std::string cls = std::string(name).substr(0, 10) + ":FormClip";
  HWND container = CreateWindow(cls.c_str(), "", WS_CHILD | WS_CLIPSIBLINGS, r.left, r.top, r.right - r.left,
                                std::max<LONG>(r.bottom - r.top, 0), table, static_cast<HMENU>(id),
                                TblGetInstance(table)->instance, nullptr);
  if (!container) return FALSE;
  *out = container;
  *rect = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  return TRUE;
}

LRESULT TBLGROUPBOXPROC(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
  HWND table = 0;
  WORD column = 0;
  TblColumnRecord* col = ColumnOfControl(box, &table, &column);
  WNDPROC base = col ? col->controlClassProc.get() : nullptr;
  if (!base) return DefWindowProc(box, msg, wp, lp);
  TblInstance* inst = TblGetInstance(table);
  switch (msg) {
    case WM_ERASEBKGND:
      EraseInTableColours(table, box, reinterpret_cast<HDC>(wp));
      return 1;
    case WM_NCHITTEST:
      // The box holds its buttons: a transparent box would hide them from the mouse.
      return HTCLIENT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (inst->live()) PostToTable(table, box, msg, wp, lp);
      break;
    case WM_SETFONT: {
      // The first button starts 5 pixels in. After the enumeration x lies past the last button and
      // serves as the width of box, container and column.
      ButtonLayout layout{table, reinterpret_cast<HFONT>(wp), 5, inst->rowHeight};
      EnumChildWindows(box, TBLENUMSETRADIOBUTTONFONT, reinterpret_cast<LPARAM>(&layout));
      // The instance and column are fetched again, since the messages sent to the buttons may have
      // moved them.
      inst = TblGetInstance(table);
      col = &inst->column(column);
      // Three rows: the caption, the buttons one row down, and a row below them.
      col->formHeight = static_cast<WORD>(3 * inst->rowHeight);
      col->width = static_cast<WORD>(layout.x);
      SetWindowPos(box, 0, 0, 0, layout.x, 3 * inst->rowHeight, SWP_NOMOVE | SWP_NOZORDER);
      SetWindowPos(GetParent(box), 0, 0, 0, layout.x, 3 * inst->rowHeight, SWP_NOMOVE | SWP_NOZORDER);
      break;
    }
    case WM_COMMAND: {
      // A button's click: wParam is its number, from 1.
      if (!LOWORD(lp) || HIWORD(lp) != BN_CLICKED) break;
      // Clicks are ignored while the focus is being moved by the program, and for a table that is
      // not live or a read-only column.
      if (tblRadioGroupFocus || !inst->live() || (LOWORD(col->flags) & COL_ReadOnlyText)) break;
      GroupData g = CopyOf(col);
      // Button 1 takes string 2, button 2 string 4.
      LPCSTR value = g.nth(2 + 2 * (static_cast<int>(wp) - 1));
      if (!value) break;
      std::string copy = value;
      // Noted before the cell is written, so that the row's edited flag is still the old one.
      NoteEdit(table, inst);
      // The whole group is unchecked before the clicked button is checked, which leaves one button
      // on.
      EnumChildWindows(box, TBLENUMUNCHECKRADIOBUTTONS, 0);
      if (HWND button = GetDlgItem(box, static_cast<int>(wp))) SendMessage(button, BM_SETCHECK, 1, 0);
      WriteFocusCell(table, column, copy);
      break;
    }
    default: break;
  }
  return CallWindowProc(base, box, msg, wp, lp);
}

LRESULT TBLCHECKBOXPROC(HWND check, UINT msg, WPARAM wp, LPARAM lp) {
  HWND table = 0;
  WORD column = 0;
  TblColumnRecord* col = ColumnOfControl(check, &table, &column);
  WNDPROC base = col ? col->controlClassProc.get() : nullptr;
  if (!base) return DefWindowProc(check, msg, wp, lp);
  TblInstance* inst = TblGetInstance(table);
  bool locked = !inst->live() || (LOWORD(col->flags) & COL_ReadOnlyText);
  switch (msg) {
    case WM_ERASEBKGND:
      EraseInTableColours(table, check, reinterpret_cast<HDC>(wp));
      return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      // Swallowed before the control's own procedure, so the keyboard cannot toggle a locked box.
      if (locked) return 1;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // A live table hears of the press even when the column is read-only; the box itself then
      // does not.
      if (inst->live()) PostToTable(table, check, msg, wp, lp);
      if (locked) return 1;
      break;
    case WM_SETFONT: {
      // The control's own procedure stores the font first. Its result is kept, as the sizing below
      // must not change what the sender gets.
      LRESULT r = CallWindowProc(base, check, msg, wp, lp);
      int width = TextWidth(table, check) + 40;
      inst = TblGetInstance(table);
      int height = inst->rowHeight;
      SetWindowPos(check, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
      SetWindowPos(GetParent(check), 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
      InvalidateRect(check, nullptr, TRUE);
      // Looked up again after the resizing messages, before the column's size is stored.
      inst = TblGetInstance(table);
      col = &inst->column(column);
      col->width = static_cast<WORD>(width);
      col->formHeight = static_cast<WORD>(height);
      return r;
    }
    default: break;
  }
  return CallWindowProc(base, check, msg, wp, lp);
}
