// The form view: one row at a time as a form. Each visible column is a
// field (a sunken box with the cell's text) with its title as a label to
// the left, placed top to bottom or at its stored form position; above
// the fields a band holds the navigation buttons and the row's number and
// the number of rows. Views 2 (band and fields), 3 (fields only) and 4
// (the band only) share this code.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/controls.h"
#include "table/form_record.h"
#include "table/list_view.h"
#include "table/table_window.h"

namespace {

// The order must match the TFV_Bitmaps slots: Setup loads name b into slot TFV_Bitmaps + b and
// gives up on the view if one of the five is absent.
constexpr const char* kBitmapNames[5] = {"FirstRec", "PrevRec", "NextRec", "LastRec", "switch"};

bool Visible(const TblColumnRecord& col) { return LOWORD(col.flags) & COL_Visible; }
// Answers 0 without a record. The fields-only view (TBL_ViewField) also has 0 here, since Setup
// zeroes its record and runs the band layout for the other views alone, so callers can test the
// height to see whether there is a band.
int Band(TblFormViewRecord* fv) { return fv ? fv->w[TFV_BandHeight] : 0; }

// A missing title gives an empty string, not null, so the result can go straight into a
// std::string. PaintLabels copies it at once instead of keeping the pointer into the table's local
// memory.
LPCSTR TitleOf(HWND table, HLOCAL h) {
  auto* text = h ? static_cast<LPCSTR>(TblLocalPtr(table, h)) : nullptr;
  return text ? text : "";
}

// Measures with the table's font; without one the DC's own default font counts. The old font goes
// back before the DC is released, so the table's font is not left selected in it.
int TextWidth(HWND table, LPCSTR text) {
  HDC dc = GetDC(table);
  TblInstance* inst = TblGetInstance(table);
  HGDIOBJ old = inst->font ? SelectObject(dc, inst->font) : 0;
  SIZE size{};
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(table, dc);
  return size.cx;
}

// The old procedure is stored in the column record before the new one goes in, so it is already
// there when the first message reaches the new procedure.
void Subclass(HWND table, WORD column, HWND control, WNDPROC proc) {
  TblGetInstance(table)->column(column).controlClassProc.set(GetWindowProc(control));
  SetWindowProc(control, proc);
}

// The check box is created hidden and shown last, once it is subclassed and has its font and its
// enabled state. If creation fails, cellTypeControl stays 0, which MakeControl takes as the sign
// to destroy the container.
void MakeCheckBox(HWND table, WORD column, HWND container, const RECT& at, const std::string& label, WORD id) {
  TblInstance* inst = TblGetInstance(table);
  int width = TextWidth(table, label.c_str()) + 40;
  HWND check = CreateWindow("KPCheckBox21", label.c_str(), WS_CHILD | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX,
                            at.left, at.top, width, inst->rowHeight, container, static_cast<HMENU>(id),
                            inst->instance, nullptr);
  if (!check) return;
  // Creating a window sends messages and can run other code, so the instance is looked up again
  // instead of using the pointer from before. The same pattern recurs after most calls of this
  // kind below.
  inst = TblGetInstance(table);
  inst->column(column).cellTypeControl = check;
  Subclass(table, column, check, TBLCHECKBOXPROC);
  SendMessage(check, WM_SETFONT, reinterpret_cast<WPARAM>(TblGetInstance(table)->font), 0);
  if (LOWORD(TblGetInstance(table)->column(column).flags) & COL_Disabled) EnableWindow(check, FALSE);
  ShowWindow(check, SW_SHOW);
}

// The box starts with no width and the buttons with no size at all; they get their places when the
// box takes its font at the end. A null box leaves cellTypeControl at 0 for MakeControl to notice.
void MakeRadioGroup(HWND table, WORD column, HWND container, const RECT& at, const std::string& data) {
  TblInstance* inst = TblGetInstance(table);
  DWORD size = static_cast<DWORD>(data.size());
  DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
  LPCSTR title = TblCellTypeString(data.data(), size, 0);
  HWND box = CreateWindow("KPGroupBox21", title ? title : "", style | BS_GROUPBOX, at.left, at.top, 0,
                          3 * inst->rowHeight, container, 0, inst->instance, nullptr);
  if (!box) return;
  BOOL enable = !(LOWORD(TblGetInstance(table)->column(column).flags) & COL_Disabled);
  // String 0 is the title, so button k has its label at 1 + 2k and its value at 2 + 2k. With Size,
  // Small, S, Large, L the loop makes Small from string 1 (id 1) and Large from string 3 (id 2),
  // then ends when string 5 comes back null.
  for (int k = 0; LPCSTR label = TblCellTypeString(data.data(), size, 1 + 2 * k); ++k) {
    HWND button = CreateWindow("KPRadioButton21", label, style | BS_RADIOBUTTON, 0, 0, 0, 0, box,
                               static_cast<HMENU>(k + 1), TblGetInstance(table)->instance, nullptr);
    if (button) EnableWindow(button, enable);
  }
  inst = TblGetInstance(table);
  // The control must be recorded and subclassed before WM_SETFONT is sent, because laying out the
  // buttons is done in answer to that message. Sent earlier, it would miss TBLGROUPBOXPROC.
  inst->column(column).cellTypeControl = box;
  Subclass(table, column, box, TBLGROUPBOXPROC);
  // The group box lays its buttons out in one row as it takes the font.
  SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(TblGetInstance(table)->font), 0);
}

// Makes the control of a cell-type column at its field (scrolled place).
void MakeControl(HWND table, int position) {
  TblInstance* inst = TblGetInstance(table);
  WORD index = TblColumnOrder(table)[position];
  WORD column = static_cast<WORD>(TBL_ColumnId + index);
  TblFormViewRecord* fv = TblFormRecord(table);
  POINT at = TblFormFieldOrigin(table, position);
  int x = at.x - fv->w[TFV_HorzOffset], y = at.y - fv->w[TFV_VertOffset];
  // A field scrolled up so that its top lies behind the band gets no control now. Its
  // cellTypeControl stays 0, so TblFormCellTypeControls tries again at a later paint.
  if (y < Band(fv)) return;
  TblEndEdit(table);
  inst = TblGetInstance(table);
  TblColumnRecord& col = inst->column(column);
  // The type's data is copied so that the global block is not kept locked while windows are
  // created.
  std::string data;
  if (col.cellTypeData) {
    data.assign(static_cast<LPCSTR>(GlobalLock(col.cellTypeData)), col.cellTypeSize);
    GlobalUnlock(col.cellTypeData);
  }
  bool check = HIWORD(col.flags) & COL_CheckBox;
  RECT rect{x, y, x + col.width, y + col.formHeight};
  HWND container = 0;
  // Adding the column count moves the id past those of the columns: with 5 columns, ids
  // TBL_ColumnId to TBL_ColumnId + 4 are the columns' own and the first column's control gets
  // TBL_ColumnId + 5. The container and the check box share the number.
  WORD id = static_cast<WORD>(column + inst->columnCount);
  if (!TblMakeCellTypeContainer(table, id, &container, &rect)) return;
  LPCSTR label = TblCellTypeString(data.data(), static_cast<DWORD>(data.size()), 0);
  if (check)
    MakeCheckBox(table, column, container, rect, label ? label : "", id);
  else
    MakeRadioGroup(table, column, container, rect, data);
  inst = TblGetInstance(table);
  TblColumnRecord& made = inst->column(column);
  // Neither maker reports failure directly; an unset cellTypeControl tells it. The empty container
  // is removed and the field's position is left as it was.
  if (!made.cellTypeControl) {
    DestroyWindow(container);
    return;
  }
  // The unscrolled place is stored, not x and y, so the field stays put in the form whatever the
  // scroll offsets were when its control was made.
  made.formX = static_cast<short>(at.x);
  made.formY = static_cast<short>(at.y);
  made.flags |= static_cast<DWORD>(COL_FormPosSet) << 16;
  ShowWindow(container, SW_SHOW);
  TblFormRanges(table);
}

// Handles are kept in the record's 16-bit words. IsWindow guards against buttons that went away
// with the table window, and zeroing the slots makes a second call harmless: Exit calls this first
// and FreeRecord calls it again.
void DestroyButtons(TblFormViewRecord* fv) {
  for (int b = 0; b < 5; ++b) {
    HWND button = static_cast<HWND>(fv->w[TFV_Buttons + b]);
    if (button && IsWindow(button)) DestroyWindow(button);
    fv->w[TFV_Buttons + b] = 0;
  }
}

// Leaves the view but keeps the record, which Release frees. The buttons and the cell-type
// controls go here, and the fields-only view gets back the border that Setup takes from it in a
// live table.
void Exit(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->viewKind == TBL_ViewField) {
    DWORD style = static_cast<DWORD>(GetWindowLong(table, GWL_STYLE));
    SetWindowLong(table, GWL_STYLE, static_cast<LONG>(style | WS_BORDER));
  }
  if (TblFormViewRecord* fv = TblFormRecord(table)) DestroyButtons(fv);
  inst = TblGetInstance(table);
  for (WORD i = 0; inst && i < inst->columnCount; ++i) {
    HWND control = inst->columns()[i].cellTypeControl;
    // The handle is cleared before the window is destroyed, so code that runs during the
    // destruction no longer finds it in the column. Destroying the parent container takes the
    // control with it.
    inst->columns()[i].cellTypeControl = 0;
    if (control && IsWindow(control)) DestroyWindow(GetParent(control));
    inst = TblGetInstance(table);
  }
}

// Gives every auto-placed visible field its position, in visual order.
void PlaceFields(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  WORD* order = TblColumnOrder(table);
  int hOff = fv->w[TFV_HorzOffset], vOff = fv->w[TFV_VertOffset];
  // -1 means that no visible field has a stored position yet; new fields then start under the band
  // instead of below the field whose top is lowest.
  int lowestY = -1, lowestHeight = 0;
  bool any = false;
  for (int p = 0; p < inst->columnCount; ++p) {
    const TblColumnRecord& col = inst->columns()[order[p]];
    if (!Visible(col)) continue;
    if (HIWORD(col.flags) & COL_FormPosSet) {
      if (col.formY > lowestY) lowestY = col.formY, lowestHeight = col.formHeight;
    } else {
      any = true;
    }
  }
  // Paint calls this on every pass that draws fields. When all visible fields already have
  // positions, neither the heights nor the scroll ranges are worked out again.
  if (!any) return;
  // Heights as the columns are now (a cell type may have come meanwhile).
  TblFormColumnHeights(table);
  inst = TblGetInstance(table);
  // Adding 4 and clearing the low three bits rounds to the nearest multiple of 8: 75 becomes 72
  // and 76 becomes 80. The rounding is done on the scrolled coordinate, and the offset is added
  // back when the position is stored.
  int x = (fv->w[TFV_LabelColumn] - hOff + 4) & ~7;
  // The first field starts one row height below the band, less a border. Otherwise it goes one row
  // height below the lowest field: a top of 120, a height of 20 and a row height of 16 give 156
  // unscrolled, which the rounding makes 160.
  int y = lowestY < 0 ? Band(fv) + inst->rowHeight - inst->borderY - vOff
                      : inst->rowHeight + lowestHeight + lowestY - vOff;
  y = (y + 4) & ~7;
  for (int p = 0; p < inst->columnCount; ++p) {
    TblColumnRecord& col = inst->columns()[order[p]];
    if (!Visible(col) || (HIWORD(col.flags) & COL_FormPosSet)) continue;
    col.formX = static_cast<short>(x + hOff);
    col.formY = static_cast<short>(y + vOff);
    // Once this flag is set the field counts as placed, so later paints leave it where it is even
    // if the label column or the other fields change.
    col.flags |= static_cast<DWORD>(COL_FormPosSet) << 16;
    // Adding 8 before the cut always leaves a gap of 1 to 8 pixels beyond the row height. From y
    // 40 with a row height of 16 and a field height of 20, 84 is cut to 80, four past the plain
    // sum of 76.
    y = (y + inst->rowHeight + col.formHeight + 4 + 4) & ~7;
  }
  TblFormRanges(table);
}

// Paints just the four edges and leaves the inside alone. The white bottom and right edges come
// last, so they own the two corners they share with the shadow edges.
void SunkenFrame(HDC dc, const RECT& r, HBRUSH shadow, int bx, int by) {
  RECT top{r.left, r.top, r.right, r.top + by}, left{r.left, r.top, r.left + bx, r.bottom};
  FillRect(dc, &top, shadow);
  FillRect(dc, &left, shadow);
  PatBlt(dc, r.left, r.bottom - by, r.right - r.left, by, WHITENESS);
  PatBlt(dc, r.right - bx, r.top, bx, r.bottom - r.top, WHITENESS);
}

// Paint has set a transparent background, so the digits do not wipe old ones; a changed number
// needs its box invalidated with erasing, as InvalidateBox does.
void DrawNumber(HDC dc, int value, int x, int y) {
  char text[16];
  int n = wsprintf(text, "%d", value);
  TextOut(dc, x, y, text, n);
}

// index means something only when fetched is true; otherwise it is just 0.
struct ShownRow {
  bool fetched = false;
  short index = 0;
};

// The focus row fetched: a deleted row gives way to the next that stays.
ShownRow FetchShownRow(HWND table) {
  ShownRow shown;
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!inst->live() || !rs) return shown;
  // After a deleted row the loop reads focusRow and its pane's range afresh. The limit of 100
  // keeps a long run of deleted rows from holding up the paint without end; then nothing is shown
  // as fetched.
  for (int tries = 0; tries < 100; ++tries) {
    inst = TblGetInstance(table);
    short index = inst->focusRow;
    bool split = TblListSplitIndex(index);
    short first = split ? inst->splitFirst : inst->upperFirst, last = split ? inst->splitLast : inst->upperLast;
    // Also catches an empty pane, whose last row is before its first.
    if (index < first || index > last) return shown;
    WORD flags = 0;
    RowSetGetFlags(rs, index, &flags);
    if (!(flags & ROW_Fetched)) {
      int answer = TblFetchRow(table, RowSetIndexToNumber(rs, index));
      // Fetching can run other code, so the table may be gone or may have another row set
      // afterwards. In either case rs must not be used any more.
      if (!(inst = TblGetInstance(table)) || inst->rows() != rs || answer == TBL_NoMoreRows) return shown;
      if (answer == TBL_RowDeleted) continue;
      // The flags read before the fetch are out of date, and the hidden test below needs the
      // present ones.
      RowSetGetFlags(rs, inst->focusRow, &flags);
    }
    if (flags & ROW_Hidden) return shown;
    shown.fetched = true;
    shown.index = inst->focusRow;
    return shown;
  }
  return shown;
}

void PaintBand(HWND table, HDC dc, HBRUSH background, HBRUSH face, HBRUSH shadow, bool grey) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  int band = Band(fv), width = fv->w[TFV_ClientWidth];
  RECT r{0, 0, width, band};
  FillRect(dc, &r, grey ? face : background);
  if (grey) {
    RECT line{0, 0, width, inst->borderY};
    FillRect(dc, &line, background);
  }
  HINSTANCE res = inst->instance ? inst->instance : tarn::ProgramInstance();
  char text[128] = {};
  int n = LoadString(res, 10008, text, sizeof text);
  if (n > 0) TextOut(dc, fv->w[TFV_PosCaptionX], fv->w[TFV_PosCaptionY], text, n);
  // While rows are counted dynamically in the upper pane their total is not known yet, so the
  // count's caption and box are both left out. Paint leaves out the number under the same
  // condition.
  bool countShown = !TblFormDynamicUpper(inst);
  if (countShown) {
    n = LoadString(res, 10007, text, sizeof text);
    if (n > 0) TextOut(dc, fv->w[TFV_CountCaptionX], fv->w[TFV_CountCaptionY], text, n);
  }
  if (grey) {
    for (int box : {TFV_PosBox, TFV_CountBox}) {
      if (box == TFV_CountBox && !countShown) continue;
      RECT b{fv->w[box], fv->w[box + 1], fv->w[box + 2], fv->w[box + 3]};
      SunkenFrame(dc, b, shadow, inst->borderX, inst->borderY);
    }
  }
}

// The field's box: black frame, white lines outside right and bottom, white inside.
void PaintFieldBox(HWND table, HDC dc, const TblColumnRecord& col, int x, int y, HBRUSH window) {
  TblInstance* inst = TblGetInstance(table);
  RECT box{x, y, x + col.width, y + col.formHeight};
  TblFrameRect(table, dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), BLACKNESS, &box,
               POINT{inst->borderX, inst->borderY}, FALSE);
  // The white lines lie outside the box, so a field covers one border more than its width and
  // height. With x 100, width 80 and a border of 1, the inside runs from 101 to 179 and the white
  // line from 180 to 181. The extra border in the line's height fills the corner.
  PatBlt(dc, box.right, box.top, inst->borderX, col.formHeight + inst->borderY, WHITENESS);
  PatBlt(dc, box.left, box.bottom, col.width, inst->borderY, WHITENESS);
  RECT inside{box.left + inst->borderX, box.top + inst->borderY, box.right - inst->borderX,
              box.bottom - inst->borderY};
  FillRect(dc, &inside, window);
}

void PaintRowHeaderCell(HWND table, HDC dc, const RECT& paint, short index, const BYTE* data, UINT dataSize,
                        bool grey) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  // Nothing to do when the area being painted starts below the band, as the header cell lies
  // within it.
  if (!(inst->rowHeaderFlags & TBL_RowHdr_Visible) || paint.top >= Band(fv)) return;
  int left = fv->w[TFV_RowHeaderLeft], top = fv->w[TFV_RowHeaderTop];
  RECT cell{left, top, left + inst->rowHeaderWidth, top + inst->rowHeight};
  // With grey headers the cell moves up one border and loses two borders each way. A top of 10
  // with a row height of 16 and a border of 1 gives 9 to 23. InvalidateRowHeaderCell starts one
  // border higher to cover this.
  if (grey) cell = RECT{cell.left, cell.top - inst->borderY, cell.right - 2 * inst->borderX,
                        cell.bottom - inst->borderY - 2 * inst->borderY};
  WORD flags = 0;
  RowSetGetFlags(inst->rows(), index, &flags);
  // Marking edits takes precedence: the hook then draws the cell, and a column shown in the row
  // header is considered only without that flag.
  if (inst->rowHeaderFlags & TBL_RowHdr_MarkEdits) {
    if (auto hook = inst->hook<TblRowHeaderHook>(TBL_HookRowHeader)) hook(table, dc, index, flags, &cell);
  } else if (TblColumnRecord* col =
                 (inst->rowHeaderFlags & TBL_RowHdr_ShowColumn) ? inst->rowHeaderColumnRecord() : nullptr) {
    TblDrawCell(table, inst, col, data, dataSize, cell.left, cell.top, inst->rowHeaderWidth, col->formHeight,
                (inst->rowHeaderFlags & TBL_RowHdr_ShareColor) != 0, col->formHeight != inst->rowHeight);
  }
}

void PaintLabels(HWND table, HDC dc) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  int band = Band(fv);
  // Fields scrolled up have labels that would land on the band, so it is cut out of the clip
  // region.
  if (band) ExcludeClipRect(dc, 0, 0, fv->w[TFV_ClientWidth], band);
  if ((inst->rowHeaderFlags & TBL_RowHdr_Visible) && band) {
    // The row header's title belongs inside the band, so the clip is lifted for this one text and
    // the band excluded again right after.
    SelectClipRgn(dc, 0);
    std::string title = TitleOf(table, inst->rowHeaderTitle);
    RECT r{0, 0, inst->rowHeaderWidth, band};
    DrawText(dc, title.c_str(), static_cast<int>(title.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ExcludeClipRect(dc, 0, 0, fv->w[TFV_ClientWidth], band);
    inst = TblGetInstance(table);
  }
  WORD* order = TblColumnOrder(table);
  int line = inst->externalLeading + inst->charHeight;
  for (int p = 0; p < inst->columnCount; ++p) {
    inst = TblGetInstance(table);
    const TblColumnRecord& col = inst->columns()[order[p]];
    // A check box or radio group shows its own label in its control, so no title is drawn beside
    // it.
    if (!Visible(col) || TblFormIsCellType(col)) continue;
    std::string text = std::string(TitleOf(table, col.title)) + ":";
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    POINT at = TblFormFieldOrigin(table, p);
    // Labels are right-aligned and end one average character width before the field. With the
    // field at 120, a character width of 6 and a text 50 wide, the label runs from 64 to 114.
    int right = at.x - fv->w[TFV_HorzOffset] - inst->charWidth;
    int y = at.y - inst->borderY - fv->w[TFV_VertOffset];
    RECT clip{right - size.cx, y, right, y + line};
    if (LOWORD(col.flags) & COL_Disabled)
      GrayString(dc, inst->blackBrush, nullptr, reinterpret_cast<LPARAM>(text.c_str()), static_cast<int>(text.size()),
                 right - size.cx, y, 0, 0);
    else
      ExtTextOut(dc, right - size.cx, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  }
  SelectClipRgn(dc, 0);
}

// Paints the band, the empty field boxes and the cell-type controls first, then fetches the focus
// row and adds its number, cells and labels. The form thus already stands while a slow fetch runs,
// and the boxes and labels appear even when there is no row to show.
void Paint(HWND table, PAINTSTRUCT ps, HBRUSH background) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv) return;
  HDC dc = ps.hdc;
  const RECT& paint = ps.rcPaint;
  bool grey = inst->flags3 & TBF3_GrayedHeaders;
  HBRUSH face = grey ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE)) : 0;
  HBRUSH shadow = grey ? CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)) : 0;
  SetBkMode(dc, TRANSPARENT);
  // The brush origin follows the scroll offsets, so a patterned background moves together with the
  // fields instead of breaking at the scrolled edge.
  SetBrushOrg(dc, -fv->w[TFV_HorzOffset], -fv->w[TFV_VertOffset]);
  int band = Band(fv);
  WORD view = inst->viewKind;
  if (band && paint.top < band) PaintBand(table, dc, background, face, shadow, grey);
  inst = TblGetInstance(table);
  if (!(inst->flags1 & TBF1_EditorDying) && view != TBL_ViewBand) {
    RECT area{0, band, fv->w[TFV_ClientWidth], fv->w[TFV_ClientHeight]};
    FillRect(dc, &area, background);
  }
  if (band) TblPatBlt(dc, 0, band - inst->borderY, fv->w[TFV_ClientWidth], inst->borderY, BLACKNESS);
  HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  if (view != TBL_ViewBand) {
    // Must come before the boxes and cells are drawn, since both use formX and formY directly and
    // those mean nothing until a field is placed.
    PlaceFields(table);
    WORD* order = TblColumnOrder(table);
    inst = TblGetInstance(table);
    for (int p = 0; p < inst->columnCount; ++p) {
      const TblColumnRecord& col = inst->columns()[order[p]];
      if (!Visible(col) || TblFormIsCellType(col)) continue;
      PaintFieldBox(table, dc, col, col.formX - fv->w[TFV_HorzOffset], col.formY - fv->w[TFV_VertOffset], window);
    }
    TblFormCellTypeControls(table);
  }
  DeleteObject(window);
  inst = TblGetInstance(table);
  ShownRow shown = FetchShownRow(table);
  inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (view != TBL_ViewField && band && paint.top < band) {
    short index = inst->focusRow;
    bool split = rs && TblListSplitIndex(index);
    int number = 0;
    if (rs && (shown.fetched || TblFormDynamicUpper(inst) || inst->upperLast >= inst->upperFirst)) {
      short visual = RowSetIndexToVisual(rs, index);
      // Rows are numbered from 1 within their pane. An upper row of visual index 4 shows 5; a
      // split row at ROWSET_SplitBias + 2 shows 3.
      number = split ? visual - ROWSET_SplitBias + 1 : visual + 1;
    }
    // An empty upper pane shows 0, not the number its leftover focus row would give, unless
    // counting is dynamic.
    if (rs && !split && inst->upperLast < inst->upperFirst && !TblFormDynamicUpper(inst)) number = 0;
    DrawNumber(dc, number, fv->w[TFV_PosBox] + inst->borderX, fv->w[TFV_PosBox + 1] + inst->borderY);
    if (!TblFormDynamicUpper(inst)) {
      short first = split ? inst->splitFirst : inst->upperFirst, last = split ? inst->splitLast : inst->upperLast;
      // The range is inclusive, so first 0 and last 9 show 10. An empty pane such as first 0 and
      // last -1 comes to 0, and max keeps a wider gap from showing a negative count.
      DrawNumber(dc, std::max(last - first + 1, 0), fv->w[TFV_CountBox] + inst->borderX,
                 fv->w[TFV_CountBox + 1] + inst->borderY);
    }
  }
  if (shown.fetched) {
    // The context row is borrowed while the cells are drawn, so code that reads it sees the shown
    // row. It is put back below, after checking that the table still exists.
    short saved = inst->contextRow;
    inst->contextRow = shown.index;
    BYTE* data = nullptr;
    RowSetLockData(rs, shown.index, &data);
    UINT dataSize = data ? RowSetDataSize(rs, shown.index) : 0;
    PaintRowHeaderCell(table, dc, paint, shown.index, data, dataSize, grey);
    inst = TblGetInstance(table);
    if (view != TBL_ViewBand) {
      // Cells of fields scrolled partly behind the band must not draw over it. The clip is removed
      // again after the loop, because PaintLabels sets its own.
      if (band) IntersectClipRect(dc, 0, band, fv->w[TFV_ClientWidth], fv->w[TFV_ClientHeight]);
      WORD* order = TblColumnOrder(table);
      for (int p = 0; p < inst->columnCount; ++p) {
        inst = TblGetInstance(table);
        TblColumnRecord* col = &inst->columns()[order[p]];
        if (!Visible(*col) || TblFormIsCellType(*col)) continue;
        // The cell is drawn one border inside its box and two borders narrower, so the frame from
        // PaintFieldBox stays intact.
        TblDrawCell(table, inst, col, data, dataSize, col->formX + inst->borderX - fv->w[TFV_HorzOffset],
                    col->formY + inst->borderY - fv->w[TFV_VertOffset], col->width - 2 * inst->borderX,
                    col->formHeight, TRUE, col->formHeight != inst->rowHeight);
      }
      SelectClipRgn(dc, 0);
    }
    if (data) RowSetUnlockData(rs, shown.index);
    if ((inst = TblGetInstance(table))) inst->contextRow = saved;
  }
  if (view != TBL_ViewBand) PaintLabels(table, dc);
  if (face) DeleteObject(face);
  if (shadow) DeleteObject(shadow);
}

void InvalidateFields(HWND table, BOOL erase) {
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv) return;
  RECT r{0, Band(fv), fv->w[TFV_ClientWidth], fv->w[TFV_ClientHeight]};
  if (TblGetInstance(table)->viewKind != TBL_ViewBand) InvalidateRect(table, &r, erase);
}

// box is the index of the first of four consecutive words: left, top, right, bottom. The record
// must exist; callers for the fields-only view skip this, as it has no boxes.
void InvalidateBox(HWND table, int box) {
  TblFormViewRecord* fv = TblFormRecord(table);
  RECT r{fv->w[box], fv->w[box + 1], fv->w[box + 2], fv->w[box + 3]};
  InvalidateRect(table, &r, TRUE);
}

void InvalidateBand(HWND table) {
  TblFormViewRecord* fv = TblFormRecord(table);
  RECT r{0, 0, fv->w[TFV_ClientWidth], Band(fv)};
  InvalidateRect(table, &r, TRUE);
}

void InvalidateRowHeaderCell(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!(inst->rowHeaderFlags & TBL_RowHdr_Visible)) return;
  int left = fv->w[TFV_RowHeaderLeft], top = fv->w[TFV_RowHeaderTop];
  RECT r{left, top - inst->borderY, left + inst->rowHeaderWidth, top + inst->rowHeight};
  InvalidateRect(table, &r, TRUE);
}

void InvalidateLabel(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  int p = TblColumnPosition(table, column);
  if (p < 0) return;
  POINT at = TblFormFieldOrigin(table, p);
  int y = at.y - inst->borderY - fv->w[TFV_VertOffset];
  // The label column is the widest title plus 4 average widths and labels end one width before the
  // field, so the widest label of an unscrolled field at that column starts at 3 widths.
  RECT r{3 * inst->charWidth, y, at.x - fv->w[TFV_HorzOffset], y + inst->rowHeight};
  InvalidateRect(table, &r, TRUE);
}

// Mode 3 repaints the fields whatever the rows. Modes 1 and 2 act only when the focus row lies in
// first to last, both included, since no other row is on show: 3 to 7 counts for focus row 5, not
// for 8. Mode 1 takes the fields, row header cell and position box, mode 2 just the row header
// cell.
void RepaintRows(HWND table, short first, short last, int mode, BOOL) {
  TblInstance* inst = TblGetInstance(table);
  if (mode == 3) {
    InvalidateFields(table, TRUE);
    return;
  }
  if (!inst->rows() || inst->focusRow < first || inst->focusRow > last) return;
  if (mode == 1) {
    InvalidateFields(table, TRUE);
    InvalidateRowHeaderCell(table);
    if (inst->viewKind != TBL_ViewField) InvalidateBox(table, TFV_PosBox);
  } else if (mode == 2) {
    InvalidateRowHeaderCell(table);
  }
}

// The count box (and caption) after the loaded range or the pane changed.
void InvalidateCount(HWND table, bool caption) {
  TblFormViewRecord* fv = TblFormRecord(table);
  if (TblGetInstance(table)->viewKind == TBL_ViewField) return;
  InvalidateBox(table, TFV_CountBox);
  // The caption appears and disappears with dynamic counting, so it needs erasing too when that
  // state changes. Its area runs from the caption's left edge up to the count box.
  if (caption) {
    RECT r{fv->w[TFV_CountCaptionX], fv->w[TFV_CountCaptionY], fv->w[TFV_CountBox],
           fv->w[TFV_CountCaptionY] + fv->w[TFV_CountExtentY]};
    InvalidateRect(table, &r, TRUE);
  }
}

// Handles notices in two steps. The first switch serves all three views, as it concerns the
// buttons and boxes of the band; the second is about fields and layout, and the band-only view
// takes just the row header and font notices from it.
LRESULT Command(HWND table, int code, WORD a, WORD, WORD, WORD) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!inst || !fv) return 0;
  WORD view = inst->viewKind;
  static short lastPaneSplit = 0;
  switch (code) {
    case TVC_RangeChanged:
      TblFormButtonStates(table);
      if (!(TblFormDynamicUpper(inst) && !TblListSplitIndex(inst->focusRow))) InvalidateCount(table, false);
      return 0;
    case TVC_FocusRow: {
      TblFormButtonStates(table);
      InvalidateFields(table, TRUE);
      inst = TblGetInstance(table);
      short split = TblListSplitIndex(inst->focusRow) ? 1 : 0;
      // Each pane has its own count, so the count box is repainted when the focus changes panes.
      // With dynamic counting the caption goes along, since it is hidden for the upper pane and
      // shown for the split one.
      if (split != lastPaneSplit) InvalidateCount(table, (inst->flags3 & TBF3_Dynamic) != 0);
      lastPaneSplit = split;
      if (view != TBL_ViewField) InvalidateBox(table, TFV_PosBox);
      InvalidateRowHeaderCell(table);
      return 0;
    }
    case TVC_DynamicEnded:
      // With the count now known, its caption and box appear, and Next and Last depend on the
      // loaded range again. In the split pane nothing changes, because it was never counted
      // dynamically.
      if (!TblListSplitIndex(inst->focusRow)) {
        InvalidateCount(table, true);
        TblFormButtonStates(table);
      }
      return 0;
    default: break;
  }
  if (view == TBL_ViewBand && code != TVC_RowHeaderFlags && code != TVC_RowHeaderWidth && code != TVC_Font)
    return 0;
  switch (code) {
    case TVC_Title: {
      // For 0xFFFF the band is repainted, which is where the row header's title is drawn; other
      // values are column ids.
      if (a == 0xFFFF) {
        InvalidateBand(table);
        break;
      }
      short before = fv->w[TFV_LabelColumn];
      TblFormLabelColumn(table, fv);
      // If the widest title stays the same only this label needs repainting. Otherwise the label
      // column has moved, and with it the fields not yet placed.
      if (fv->w[TFV_LabelColumn] == before)
        InvalidateLabel(table, a);
      else
        InvalidateFields(table, TRUE);
      break;
    }
    case TVC_RowHeaderFlags:
    case TVC_RowHeaderWidth:
      if (view != TBL_ViewField) TblFormLayout(table, fv);
      InvalidateBand(table);
      break;
    case TVC_ColumnWidth:
    case TVC_ColumnAdded:
      if (code == TVC_ColumnAdded) TblFormLabelColumn(table, fv);
      // Heights come first: a text field's line count depends on its width, and the scroll ranges
      // are built from the heights.
      TblFormColumnHeights(table);
      TblFormRanges(table);
      InvalidateFields(table, TRUE);
      break;
    case TVC_ColumnsMoved: InvalidateFields(table, TRUE); break;
    case TVC_CellText:
    case TVC_CellColor:
    case TVC_RowCells:
      // The form shows only the focus row, so a change to a cell of another row needs no repaint.
      if (inst->contextRow == inst->focusRow) InvalidateFields(table, TRUE);
      break;
    case TVC_Font: {
      if (view != TBL_ViewField) TblFormLayout(table, fv);
      else TblFormColumnHeights(table);
      inst = TblGetInstance(table);
      for (WORD i = 0; i < inst->columnCount; ++i) {
        HWND control = inst->columns()[i].cellTypeControl;
        if (control) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(inst->font), TRUE);
        inst = TblGetInstance(table);
      }
      // Runs after the controls have taken the new font, because a control can resize its field in
      // doing so.
      TblFormRanges(table);
      InvalidateRect(table, nullptr, TRUE);
      break;
    }
    default: break;
  }
  return 0;
}

void Reset(HWND table) {
  TblFormViewRecord* fv = TblFormRecord(table);
  // Both the positions in scroll units and the offsets in pixels go back to 0. Clearing one pair
  // alone would leave the bars and the fields at odds.
  fv->w[TFV_HorzPos] = fv->w[TFV_HorzOffset] = fv->w[TFV_VertPos] = fv->w[TFV_VertOffset] = 0;
  SetScrollPos(table, SB_HORZ, 0, TRUE);
  SetScrollPos(table, SB_VERT, 0, TRUE);
  TblFormButtonStates(table);
}

void FlagsChanged(HWND table, WORD flags, BOOL) {
  if (flags & TBL_Flag_GrayedHeaders) InvalidateFields(table, TRUE);
  if (flags & TBL_Flag_GrayedHeaders) InvalidateBand(table);
}

short HorizontalPos(HWND table) { return TblFormRecord(table)->w[TFV_HorzPos]; }

// The form shows a single row, so it has no split area and no locked columns to report; the band
// counts as its header.
void Metrics(HWND table, short* w) {
  w[TBL_MetricHeaderHeight] = Band(TblFormRecord(table));
  w[TBL_MetricSplitTop] = 0;
  w[TBL_MetricSplitHeight] = 0;
  w[TBL_MetricLockedWidth] = 0;
}

void ScrollOrigin(HWND table, int, short* x, short* y) {
  TblFormViewRecord* fv = TblFormRecord(table);
  *x = fv->w[TFV_HorzOffset];
  *y = fv->w[TFV_VertOffset];
}

void SplitChanged(HWND table, short rows) {
  TblFormViewRecord* fv = TblFormRecord(table);
  // The Switch button is useful only while there is a split pane. In the fields-only view the slot
  // is 0 and nothing happens.
  if (HWND button = static_cast<HWND>(fv->w[TFV_Buttons + 4])) ShowWindow(button, rows ? SW_SHOW : SW_HIDE);
}

void SplitPosition(HWND, int) {}

// Inverting twice restores the picture, so this must run once when a column is selected and once
// when it is deselected. The field must have a stored position.
void InvertField(HWND table, HDC dc, const TblColumnRecord& col) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  int x = col.formX - fv->w[TFV_HorzOffset], y = col.formY - fv->w[TFV_VertOffset];
  RECT r{x, y - 1, x + col.width - 1, y + col.formHeight};
  (void)inst;
  InvertRect(dc, &r);
}

void ColumnHighlight(HWND table, HDC dc) {
  TblInstance* inst = TblGetInstance(table);
  // A caller's DC is used and left to the caller; without one, the table's own is taken and
  // released here.
  HDC use = dc ? dc : GetDC(table);
  for (WORD i = 0; i < inst->columnCount; ++i) {
    const TblColumnRecord& col = inst->columns()[i];
    if (Visible(col) && (LOWORD(col.flags) & COL_Selected) && (HIWORD(col.flags) & COL_FormPosSet))
      InvertField(table, use, col);
  }
  if (!dc) ReleaseDC(table, use);
}

void ColumnFlagsChanged(HWND table, WORD column, WORD, WORD, BOOL, DWORD oldFlags) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return;
  // The XOR leaves the flags that differ: if the old flags were visible and disabled and the new
  // ones just visible, changed holds only COL_Disabled.
  WORD now = LOWORD(col->flags), changed = static_cast<WORD>(LOWORD(oldFlags) ^ now);
  if (changed & (COL_Visible | COL_HiddenText | COL_RightJustify | COL_CenterJustify | COL_IndicateOverflow)) {
    if (changed & COL_Visible) {
      TblFormLabelColumn(table, TblFormRecord(table));
      TblFormRanges(table);
    }
    InvalidateFields(table, TRUE);
    // Returns before the selection is looked at, since all the fields are repainted anyway and
    // inverting the old picture as well would be pointless.
    return;
  }
  if (!(now & COL_Visible)) return;
  if (changed & COL_Disabled) InvalidateLabel(table, column);
  if ((changed & COL_Selected) && (HIWORD(col->flags) & COL_FormPosSet)) {
    HDC dc = GetDC(table);
    InvertField(table, dc, *col);
    ReleaseDC(table, dc);
  }
}

LRESULT EditQuery(HWND, int) { return 0; }
// One row fills the form, so a page is one row.
int RowsPerPage(HWND, int) { return 1; }
int FormOrigin(HWND table) { return Band(TblFormRecord(table)); }
void FocusFrame(HWND, HDC) {}
BOOL RowHighlight(HWND, HDC, short) { return TRUE; }

// Accepts null and a partly filled record: unloaded bitmap and uncreated button slots are 0 and
// are passed over. Setup relies on this when a bitmap fails to load.
void FreeRecord(TblFormViewRecord* fv) {
  if (!fv) return;
  DestroyButtons(fv);
  for (int b = 0; b < 5; ++b)
    if (fv->w[TFV_Bitmaps + b]) DeleteObject(static_cast<HBITMAP>(fv->w[TFV_Bitmaps + b]));
  delete fv;
}

// The instance's pointer is cleared only if it still refers to this record, so releasing an older
// record does not detach a newer one.
void Release(HWND table, void* record) {
  FreeRecord(static_cast<TblFormViewRecord*>(record));
  if (TblInstance* inst = TblGetInstance(table))
    if (inst->formViewRecord.get() == record) inst->formViewRecord.set(nullptr);
}

// Starts the view: makes the record, fills the instance's table of view functions, then creates
// and sizes the windows. The record is stored in the instance before anything that can call back,
// because the handlers find it through TblFormRecord.
BOOL Setup(HWND table, WORD, void** record) {
  // The record is made anew for every form view.
  if (*record) {
    Release(table, *record);
    *record = nullptr;
  }
  TblInstance* inst = TblGetInstance(table);
  WORD view = inst->viewKind;
  DWORD style = static_cast<DWORD>(GetWindowLong(table, GWL_STYLE));
  if ((view == TBL_ViewField && inst->live()) || view == TBL_ViewBand)
    SetWindowLong(table, GWL_STYLE, static_cast<LONG>(style & ~(WS_HSCROLL | WS_VSCROLL | WS_BORDER)));
  // The braces zero all the words, so scroll offsets start at 0 and handle slots start empty, as
  // FreeRecord and DestroyButtons expect.
  auto* fv = new (std::nothrow) TblFormViewRecord{};
  if (!fv) {
    TblNotifyOwner(table, TBN_NoMemory, 0);
    return FALSE;
  }
  if (view != TBL_ViewField) {
    HINSTANCE res = inst->instance ? inst->instance : tarn::ProgramInstance();
    for (int b = 0; b < 5; ++b) {
      HBITMAP bitmap = LoadBitmap(res, kBitmapNames[b]);
      if (!bitmap) {
        FreeRecord(fv);
        return FALSE;
      }
      fv->w[TFV_Bitmaps + b] = static_cast<short>(bitmap);
    }
  }
  *record = fv;
  inst = TblGetInstance(table);
  inst->formViewRecord.set(fv);
  // The functions are stored without their types, so each signature here must match the one
  // callers name when they fetch the slot. TVM_RepaintRows, for example, is fetched as a
  // TblViewRepaintRows.
  auto set = [&](int slot, auto fn) { inst->view[slot].set(TblProcCast<FARPROC>(fn)); };
  set(TVM_Exit, &Exit);
  set(TVM_Paint, &Paint);
  set(TVM_FocusFrame, &FocusFrame);
  set(TVM_RepaintRows, &RepaintRows);
  set(TVM_RowHighlight, &RowHighlight);
  set(TVM_CellRect, &TblFormCellRect);
  set(TVM_Command, &Command);
  set(TVM_Reset, &Reset);
  set(TVM_FlagsChanged, &FlagsChanged);
  set(TVM_WndProc, &TblFormWndProc);
  set(TVM_DesignHitTest, &TblFormDesignHitTest);
  set(TVM_HorizontalPos, &HorizontalPos);
  set(TVM_Metrics, &Metrics);
  set(TVM_ScrollOrigin, &ScrollOrigin);
  set(TVM_ScrollIntoView, &TblFormScrollIntoView);
  set(TVM_SplitChanged, &SplitChanged);
  set(TVM_SplitPosition, &SplitPosition);
  set(TVM_RowsPerPage, &RowsPerPage);
  set(TVM_CreateCellWindow, &TblFormCreateClip);
  set(TVM_ColumnFlagsChanged, &ColumnFlagsChanged);
  set(TVM_ColumnHighlight, &ColumnHighlight);
  set(TVM_EditQuery, &EditQuery);
  set(TVM_FormOrigin, &FormOrigin);
  // Marks the record while the calls below send messages to a view that is not complete yet; it is
  // cleared as the last step.
  fv->w[TFV_Flags] |= TFV_SettingUp;
  if (inst->live() && inst->rows()) {
    // A form shows one row, so a selection of several carried over from another view is reduced to
    // the focus row.
    TblClearSelection(table, 2);
    inst = TblGetInstance(table);
    TblSetRowFlags(table, RowSetIndexToNumber(inst->rows(), inst->focusRow), ROW_Selected, TRUE);
    inst = TblGetInstance(table);
  }
  style = static_cast<DWORD>(GetWindowLong(table, GWL_STYLE));
  if (style & WS_HSCROLL) {
    SetScrollRange(table, SB_HORZ, 0, 0, FALSE);
    SetScrollPos(table, SB_HORZ, 0, FALSE);
  }
  if (style & WS_VSCROLL) {
    SetScrollRange(table, SB_VERT, 0, 0, FALSE);
    SetScrollPos(table, SB_VERT, 0, FALSE);
  }
  if (view != TBL_ViewField) {
    for (int b = 0; b < 5; ++b) {
      // Made hidden at a provisional 20 by 20. All five handles must be in the record before
      // TblFormLayout runs, since it places the buttons.
      HWND button = CreateWindow("KPCommandButton21", "", WS_CHILD, 0, 0, 20, 20, table,
                                 static_cast<HMENU>(TFV_FirstButton + b), TblGetInstance(table)->instance, nullptr);
      if (!button) return FALSE;
      fv->w[TFV_Buttons + b] = static_cast<short>(button);
    }
    TblFormLayout(table, fv);
  } else {
    TblFormLabelColumn(table, fv);
    TblFormColumnHeights(table);
  }
  InvalidateRect(table, nullptr, TRUE);
  inst = TblGetInstance(table);
  RECT client;
  GetClientRect(table, &client);
  if (view == TBL_ViewBand) {
    fv->w[TFV_ClientWidth] = static_cast<short>(client.right);
    fv->w[TFV_ClientHeight] = fv->w[TFV_BandHeight];
    // Slot 3 is the Last button, and its right edge sets the width of the band-only window. With
    // that edge at 300, a row header of 40 and a character width of 6 the client area is 352 wide;
    // AdjustWindowRect then adds the frame.
    HWND last = static_cast<HWND>(fv->w[TFV_Buttons + 3]);
    RECT lr{};
    GetWindowRect(last, &lr);
    POINT right{lr.right, lr.top};
    ScreenToClient(table, &right);
    RECT want{0, 0, 2 * inst->charWidth + inst->rowHeaderWidth + right.x, fv->w[TFV_BandHeight]};
    AdjustWindowRect(&want, static_cast<DWORD>(GetWindowLong(table, GWL_STYLE)), FALSE);
    SetWindowPos(table, 0, 0, 0, want.right - want.left, want.bottom - want.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // The size has not changed, so Windows would send no WM_SIZE by itself; this one makes the
    // view take in its client size.
    SendMessage(table, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  }
  // The record is looked up again because the messages sent above can run code that releases it.
  if ((fv = TblFormRecord(table))) {
    if (view != TBL_ViewField) TblFormButtonStates(table);
    fv->w[TFV_Flags] &= ~TFV_SettingUp;
  }
  return TRUE;
}

}  // namespace

TblFormViewRecord* TblFormRecord(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  return inst ? static_cast<TblFormViewRecord*>(inst->formViewRecord.get()) : nullptr;
}

bool TblFormIsCellType(const TblColumnRecord& col) { return HIWORD(col.flags) & (COL_RadioGroup | COL_CheckBox); }

bool TblFormDynamicUpper(TblInstance* inst) {
  return (inst->flags3 & TBF3_Dynamic) && !TblListSplitIndex(inst->focusRow);
}

// Stores the heights as it adds them up, so calling it for the stored values alone is normal.
// Hidden columns are not counted and keep their old height.
int TblFormColumnHeights(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  bool formKind = inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField;
  int sum = 0;
  for (WORD i = 0; i < inst->columnCount; ++i) {
    TblColumnRecord& col = inst->columns()[i];
    if (!Visible(col)) continue;
    if (TblFormIsCellType(col)) {
      // The control sizes its field once it is made.
      if (!col.cellTypeControl)
        col.formHeight = static_cast<WORD>((HIWORD(col.flags) & COL_RadioGroup ? 3 : 1) * inst->rowHeight);
      sum += col.formHeight;
      continue;
    }
    int lines = 1;
    if (col.dataType == COL_DataText) {
      if (formKind && (HIWORD(col.flags) & COL_FixedHeight)) {
        lines = HIWORD(col.flags) & COL_MultiLine ? 4 : 1;
      } else {
        int width = std::max<int>(col.width, 1);
        // Rounds up to whole lines: a length of 100 at 6 pixels a character in a width of 250
        // gives (600 + 249) / 250 = 3 lines. The width is held to at least 1, so a column of width
        // 0 cannot divide by zero.
        lines = std::max(1, (col.maxLength * inst->charWidth + width - 1) / width);
      }
    }
    // The cap of 0x7000 (28672) keeps one very long text field below 32767, the largest signed
    // 16-bit value.
    col.formHeight = static_cast<WORD>(std::min(lines * inst->rowHeight, 0x7000));
    sum += col.formHeight;
  }
  return sum;
}

// The result is unscrolled; callers subtract the offsets. An unplaced field is stacked under the
// visible ones before it: band 30, row height 16, border 1 and one earlier field 20 high give 45 +
// 36 = 81. PlaceFields later rounds to its grid, so the final place can differ a little.
POINT TblFormFieldOrigin(HWND table, int position) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  WORD* order = TblColumnOrder(table);
  const TblColumnRecord& col = inst->columns()[order[position]];
  if (HIWORD(col.flags) & COL_FormPosSet) return POINT{col.formX, col.formY};
  int y = Band(fv) + inst->rowHeight - inst->borderY;
  for (int p = 0; p < position; ++p) {
    const TblColumnRecord& before = inst->columns()[order[p]];
    if (Visible(before)) y += inst->rowHeight + before.formHeight;
  }
  return POINT{fv ? fv->w[TFV_LabelColumn] : 0, y};
}

void TblFormButtonStates(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv || inst->viewKind == TBL_ViewField) return;
  RowSet* rs = inst->rows();
  bool back = false, forward = false;
  if (rs) {
    short index = inst->focusRow;
    bool split = TblListSplitIndex(index);
    short first = split ? inst->splitFirst : inst->upperFirst, last = split ? inst->splitLast : inst->upperLast;
    bool any = last >= first;
    back = any && index > first;
    // With dynamic counting there may be more rows past those loaded, so Next and Last stay
    // enabled even on the last loaded row.
    forward = TblFormDynamicUpper(inst) || (any && index < last);
  }
  // Buttons 0 and 1 (First, Prev) follow back, 2 and 3 (Next, Last) follow forward. Switch is left
  // out, as SplitChanged looks after it.
  for (int b = 0; b < 4; ++b)
    if (HWND button = static_cast<HWND>(fv->w[TFV_Buttons + b])) EnableWindow(button, b < 2 ? back : forward);
}

// Works in two passes: the first makes the controls that are still missing, the second, in a live
// table with rows, sets each control from the focus row's text. Paint calls it after PlaceFields,
// so the controls land on final positions.
void TblFormCellTypeControls(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->viewKind != TBL_ViewForm && inst->viewKind != TBL_ViewField) return;
  for (int p = 0; p < inst->columnCount; ++p) {
    inst = TblGetInstance(table);
    const TblColumnRecord& col = inst->columns()[TblColumnOrder(table)[p]];
    if (!Visible(col) || !TblFormIsCellType(col) || !col.cellTypeData) continue;
    if (!col.cellTypeControl) {
      MakeControl(table, p);
    } else if (!inst->live()) {
      InvalidateRect(GetParent(col.cellTypeControl), nullptr, TRUE);
    }
  }
  inst = TblGetInstance(table);
  if (!inst->live() || !inst->rows()) return;
  short row = RowSetIndexToNumber(inst->rows(), inst->focusRow);
  for (WORD i = 0; i < inst->columnCount; ++i) {
    inst = TblGetInstance(table);
    if (!inst->columns()[i].cellTypeControl) continue;
    char text[256] = {};
    TblGetRowCellText(table, row, static_cast<WORD>(TBL_ColumnId + i), text, sizeof text);
    // Reading the cell's text can run other code, so the column record passed on is taken from a
    // fresh instance pointer.
    inst = TblGetInstance(table);
    TblApplyCellType(table, &inst->columns()[i], text);
  }
}

BOOL TblFormViewRegister(HINSTANCE instance, int skip, LPCSTR className, TblViewSetupProc* setup,
                         TblViewReleaseProc* release) {
  // A nonzero skip leaves the clip window class unregistered here and just hands out the two
  // procedures. If registration fails, setup and release are not written.
  if (!skip && !TblRegisterClipClass(instance, className, ":FormClip", TBLFORMCLIPWNDPROC)) return FALSE;
  *setup = &Setup;
  *release = &Release;
  return TRUE;
}
