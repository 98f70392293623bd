// The paint frame around the view's painter, the cell painter and the
// drawing routines that the views share.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/strings.h"
#include "table/tbl_internal.h"

// Holds 256 copies of the overflow character with no terminating zero, so it must be drawn with a
// count. It is shared by all tables and refilled at each paint, together with the width of one
// character below.
char tblOverflowText[256];
int tblOverflowExtent = 0;

namespace {
// Created by TblPatBlt on first use and kept until TblFreeGridBrush, which zeroes it so that a
// later bar can create it again.
HBRUSH gridBrush = 0;  // black pattern brush: bars in the context's text colour
}  // namespace

void TblFreeGridBrush() {
  if (gridBrush) DeleteObject(gridBrush);
  gridBrush = 0;
}

// Prepares the DC, lets the view paint, then adds the focus frame and column highlight on top. The
// instance is looked up again after calls that may run outside code, since the table may be gone
// by then.
void TblPaint(HWND table, TblInstance* inst) {
  PAINTSTRUCT ps;
  // A paint is already running. The empty BeginPaint and EndPaint pair validates the update
  // region; without it WM_PAINT would keep coming back.
  if (inst->paintDc) {
    BeginPaint(table, &ps);
    EndPaint(table, &ps);
    return;
  }
  HDC dc = BeginPaint(table, &ps);
  // Marks the paint as running and supplies the DC that TblDrawCell draws into.
  inst->paintDc = dc;
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  HBRUSH brush = 0;
  if (auto hook = inst->hook<TblColorHook>(TBL_HookColors)) brush = hook(table, dc);
  // Remembers who owns the brush, so that one supplied by the hook isn't deleted below.
  bool made = !brush;
  if (made) brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  UnrealizeObject(brush);
  inst = TblGetInstance(table);
  HGDIOBJ oldFont = inst->font ? SelectObject(dc, inst->font) : 0;
  // Filled and measured only after the table's font is selected, so that the width matches what is
  // drawn. '#' stands in when no overflow character is set.
  std::memset(tblOverflowText, inst->overflowChar ? inst->overflowChar : '#', sizeof tblOverflowText);
  SIZE one{};
  GetTextExtentPoint(dc, tblOverflowText, 1, &one);
  tblOverflowExtent = one.cx;
  if (auto paint = inst->method<TblViewPaint>(TVM_Paint)) paint(table, ps, brush);
  if ((inst = TblGetInstance(table))) {
    // Mode -1 puts back a frame that the view has just painted over, without changing its recorded
    // state.
    if (inst->live()) TblFocusFrame(table, dc, -1);
    if (auto m = inst->method<TblViewColumnHighlight>(TVM_ColumnHighlight)) m(table, dc);
  }
  if (made) DeleteObject(brush);
  if (oldFont) SelectObject(dc, oldFont);
  inst = TblGetInstance(table);
  if (inst && inst->viewKind != TBL_ViewBand)
    if (auto hook = inst->hook<TblPaintHook>(TBL_HookAfterPaint)) hook(table, dc);
  // Must be cleared, or every later paint would take the early branch above and draw nothing.
  if ((inst = TblGetInstance(table))) inst->paintDc = 0;
  EndPaint(table, &ps);
}

// Draws one cell into inst->paintDc, so it works only during a paint. The column's data type
// selects a bitmap, the paint hook or text. Null cells are treated as an empty cell.
void TblDrawCell(HWND table, TblInstance* inst, TblColumnRecord* col, const BYTE* cells, UINT cellsSize, int x, int y,
                 int width, int height, BOOL useCellColor, BOOL multiLine) {
  WORD low = LOWORD(col->flags);
  if (low & COL_HiddenText) return;
  HDC dc = inst->paintDc;
  // The index comes from pointer arithmetic, so col must point into this instance's own column
  // array, not at a copy.
  int index = static_cast<int>(col - inst->columns());
  TblParsedCell cell{};
  if (cells) {
    BYTE* row = const_cast<BYTE*>(cells);
    TblParseCell(TblCellData(row, row + cellsSize, index), row + cellsSize, &cell);
  }
  const char* text = cell.length ? reinterpret_cast<const char*>(cell.data) : "";
  if ((inst->viewKind == TBL_ViewForm || inst->viewKind == TBL_ViewField) &&
      (HIWORD(col->flags) & (COL_RadioGroup | COL_CheckBox)))
    return;  // the cell-type control shows the value
  // The first data byte picks the bitmap: 0x12 gives the first, anything else, including an empty
  // cell, the second. It is one character high, whatever the cell's height.
  if (col->dataType == COL_DataLong) {
    int w = width - 2 * inst->cellMargin;
    if (w > 0)
      TblStretchBitmap(dc, x + inst->cellMargin, y, w, inst->charHeight,
                       inst->longBitmaps[cell.length && cell.data[0] == 0x12 ? 0 : 1], FALSE);
    return;
  }
  if (col->dataType == COL_DataPainted) {
    if (auto hook = inst->hook<TblPaintCellHook>(TBL_HookPaintCell)) {
      RECT r{x, y, x + width, y + height};
      // The row is taken from contextRow, so the caller must have made the row being drawn the
      // context row.
      hook(table, RowSetIndexToNumber(inst->rows(), inst->contextRow), static_cast<WORD>(TBL_ColumnId + index), dc, &r);
    }
    return;
  }
  if (col->dataType != COL_DataText) return;
  // The stored length can include a terminating zero. Counting stops at the first zero, so "abc"
  // stored as four bytes is drawn as three.
  int length = 0;
  while (length < static_cast<int>(cell.length) && text[length]) ++length;
  if (!length) return;
  int available = width - 2 * inst->cellMargin;
  COLORREF oldColor = 0;
  bool colored = useCellColor && cell.hasColor;
  if (colored) oldColor = SetTextColor(dc, cell.color);
  RECT clip{x, y, x + width, y + height};
  if (!multiLine) {
    SIZE extent{};
    GetTextExtentPoint(dc, text, length, &extent);
    const char* shown = text;
    int count = length;
    // With 50 units available and an overflow character 7 wide, 7 characters are drawn, 49 units
    // in all. Only the local copy of the flags switches to centring; the column keeps its own.
    if ((low & COL_IndicateOverflow) && extent.cx > available && tblOverflowExtent > 0) {
      count = std::clamp(available / tblOverflowExtent, 0, 256);
      shown = tblOverflowText;
      extent.cx = count * tblOverflowExtent;
      low = static_cast<WORD>((low & ~COL_RightJustify) | COL_CenterJustify);
    }
    // The offset goes negative when text is wider than the space. Right-justified text 80 wide in
    // 50 starts 30 to the left, so the clip rectangle cuts its beginning and leaves its end
    // visible.
    int offset = low & COL_CenterJustify ? (available - extent.cx + 1) / 2
                 : low & COL_RightJustify ? available - extent.cx
                                          : 0;
    SetTextAlign(dc, 0);
    ExtTextOut(dc, x + inst->cellMargin + offset, y, ETO_CLIPPED, &clip, shown, static_cast<UINT>(count), nullptr);
  } else {
    RECT r{x + inst->cellMargin, y, x + width - inst->cellMargin, y + height};
    UINT just = low & COL_CenterJustify ? DT_CENTER : low & COL_RightJustify ? DT_RIGHT : DT_LEFT;
    // DT_NOPREFIX keeps an ampersand in the data as a character instead of underlining the next
    // one.
    DrawText(dc, text, length, &r, just | DT_NOPREFIX | DT_WORDBREAK);
  }
  if (colored) SetTextColor(dc, oldColor);
}

BOOL TblStretchBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, BOOL flag) {
  if (!bitmap) return FALSE;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return FALSE;
  SetMapMode(mem, GetMapMode(dc));
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BOOL ok;
  if (!flag) {
    ok = StretchBlt(dc, x, y, width, height, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCAND);
  } else {
    PatBlt(mem, 0, 0, bm.bmWidth, bm.bmHeight, 0x00FA0089);
    ok = StretchBlt(dc, x, y, width, height, mem, 0, 0, bm.bmWidth, bm.bmHeight, 0x00B8074A);
  }
  // The bitmap is taken out before the memory DC goes, since a bitmap can be selected into only
  // one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
  return ok;
}

// Draws a frame as separate bars; open leaves out the left and right sides. The sides begin and
// end inside the top and bottom bars, so no corner is painted twice, which an inverting rop would
// undo. With height 20 and thickness 2 they are 16 high.
void TblFrameRect(HWND table, HDC dc, HBRUSH brush, DWORD rop, const RECT* r, POINT thickness, BOOL open) {
  (void)table;
  UnrealizeObject(brush);
  HGDIOBJ old = SelectObject(dc, brush);
  int w = r->right - r->left, h = r->bottom - r->top;
  PatBlt(dc, r->left, r->top, w, thickness.y, rop);
  PatBlt(dc, r->left, r->bottom - thickness.y, w, thickness.y, rop);
  if (!open) {
    PatBlt(dc, r->left, r->top + thickness.y, thickness.x, h - 2 * thickness.y, rop);
    PatBlt(dc, r->right - thickness.x, r->top + thickness.y, thickness.x, h - 2 * thickness.y, rop);
  }
  SelectObject(dc, old);
}

// BLACKNESS is treated specially: the bar appears in the DC's current text colour, not in black.
// Any other rop uses the brush already selected in the DC.
void TblPatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (rop != BLACKNESS) {
    PatBlt(dc, x, y, width, height, rop);
    return;
  }
  if (!gridBrush) {
    // Zero bits in a monochrome pattern brush are painted in the text colour. The brush keeps its
    // own copy of the pattern, so the bitmap can be deleted at once.
    static const WORD kZero[8] = {};
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, kZero);
    gridBrush = CreatePatternBrush(bm);
    DeleteObject(bm);
  }
  HGDIOBJ old = SelectObject(dc, gridBrush);
  PatBlt(dc, x, y, width, height, PATCOPY);
  SelectObject(dc, old);
}

// Sets the text colour to the brush's colour for a moment, since that is the colour TblPatBlt
// paints a BLACKNESS bar in.
void TblBrushBar(HDC dc, int x, int y, int width, int height, HBRUSH brush) {
  LOGBRUSH lb{};
  GetObject(brush, sizeof lb, &lb);
  COLORREF old = SetTextColor(dc, lb.lbColor);
  TblPatBlt(dc, x, y, width, height, BLACKNESS);
  SetTextColor(dc, old);
}

// Finds the end of one line and returns the start of the next. For "ab\r\ncd" the length is 2,
// crlf is TRUE and the result points at "cd". The length is in bytes, even with double-byte
// characters.
LPCSTR TblNextLine(LPCSTR text, int* length, BOOL* crlf) {
  LPCSTR at = text;
  while (*at && *at != '\r') at = AnsiNext(at);
  *length = static_cast<int>(at - text);
  *crlf = *at == '\r';
  if (*at == '\r') {
    // Skips the carriage return and one character after it without checking that it is a line
    // feed, but never steps past the terminating zero.
    ++at;
    if (*at) ++at;
  }
  return at;
}

// Counts line breaks plus one, so empty text is one line and text ending in a break has an empty
// last line.
int TblLineCount(LPCSTR text) {
  int lines = 1;
  for (;;) {
    int n;
    BOOL crlf;
    text = TblNextLine(text, &n, &crlf);
    if (!crlf) return lines;
    ++lines;
  }
}

// Limits a row range to one pane. In an upper pane with a dynamic count a last row beyond the end
// extends the pane instead: with upperLast 99 and last 120, upperLast becomes 120. Otherwise last
// is cut to 99. The result can have first above last, which means no rows.
void TblClampRange(HWND table, BOOL upper, short* first, short* last) {
  TblInstance* inst = TblGetInstance(table);
  short lo = upper ? inst->upperFirst : inst->splitFirst;
  short hi = upper ? inst->upperLast : inst->splitLast;
  *first = std::max(*first, lo);
  if (*last > hi) {
    if (upper && (inst->flags3 & TBF3_Dynamic)) {
      inst->upperLast = *last;
      TblViewCommand(table, TVC_RangeChanged);
    } else {
      *last = hi;
    }
  }
}

// The view supplies the cell's rectangle; FALSE means it has no such method or gave no rectangle.
// The format rectangle is relative to the cell's own corner: a cell from 100 to 180 with margin 3
// gives 3 to 77.
BOOL TblCellRect(HWND table, short row, WORD column, RECT* cell, RECT* format, DWORD* extra) {
  TblInstance* inst = TblGetInstance(table);
  auto m = inst->method<TblViewCellRect>(TVM_CellRect);
  DWORD style = 0;
  if (!m || !m(table, row, column, cell, &style)) return FALSE;
  inst = TblGetInstance(table);
  if (extra) *extra = style;
  if (format) {
    *format = RECT{inst->cellMargin, 0, cell->right - cell->left - inst->cellMargin, cell->bottom - cell->top};
    TblColumnRecord* col = TblGetColumnRecord(table, &column);
    if (col && (HIWORD(col->flags) & COL_MultiLine)) format->right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  return TRUE;
}

// Keeps one average character in reserve: with charWidth 8 and width 80, text 72 wide fits and 73
// doesn't. A DC passed in is measured with the font it already has; otherwise the table's font is
// selected.
BOOL TblTextWiderThanCell(HWND table, TblInstance* inst, HDC dc, LPCSTR text, int length, int width, int* extent) {
  HDC use = dc ? dc : GetDC(table);
  HGDIOBJ old = !dc && inst->font ? SelectObject(use, inst->font) : 0;
  SIZE size{};
  GetTextExtentPoint(use, text, length, &size);
  if (old) SelectObject(use, old);
  if (!dc) ReleaseDC(table, use);
  if (extent) *extent = size.cx;
  return size.cx > width - inst->charWidth;
}

// Gives the width of the longest visible title plus a colon. Hidden columns don't count, and with
// none visible the result is the colon's width alone.
int TblWidestTitle(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  HDC dc = GetDC(table);
  HGDIOBJ old = inst->font ? SelectObject(dc, inst->font) : 0;
  int widest = 0;
  WORD* order = TblColumnOrder(table);
  for (int p = 0; p < inst->columnCount; ++p) {
    TblColumnRecord& col = inst->columns()[order[p]];
    if (!(LOWORD(col.flags) & COL_Visible)) continue;
    auto* title = static_cast<LPCSTR>(TblLocalPtr(table, col.title));
    SIZE s{};
    GetTextExtentPoint(dc, title, static_cast<int>(std::strlen(title)), &s);
    widest = std::max<int>(widest, s.cx);
  }
  SIZE colon{};
  GetTextExtentPoint(dc, ":", 1, &colon);
  if (old) SelectObject(dc, old);
  ReleaseDC(table, dc);
  return widest + colon.cx;
}
