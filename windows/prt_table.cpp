// The printed table: header, grid, the rows each pane shows on screen,
// split panes, row-header cells and the scroll-bar outlines.
#include <algorithm>
#include <cstring>
#include <vector>

#include "windows/tbl_messages.h"
#include "windows/windows.h"
#include "windows/lib_startup.h"
#include "windows/prt_objects.h"
#include "windows/prt_page.h"

namespace {

// A fetch that keeps answering "deleted" for one row is not waited on.
constexpr int kFetchRetries = 2;

// One visible column as placed on paper. Text is positioned from left and right but clipped from
// clipLeft, so a half-scrolled column keeps its true alignment while its hidden part stays
// unprinted.
struct Column {
  WORD id;
  int left, right;  // printer pixels
  int clipLeft;     // scrolled columns pass under the locked ones
  UINT justify;     // 0 left, 1 centre, 2 right
  // Makes ColumnLines print this column's right-hand line in black among the grey ones of the
  // rows.
  bool lastLocked;
};

// Measures shared by the painters below. PrtPrintTable fills them in order: PlaceColumns reads r,
// pw, ch and rowHeader, so those must be set before it runs. Here ch is the printer font's
// character size and pw the line thickness. A rowHeader of 0 means the table shows no row header,
// and the painters test it that way.
struct Layout {
  HDC dc;
  HWND table;
  RECT r;
  POINT ch;
  int pw, margin, textTop, rowHeight, headerHeight, rowHeader;
  std::vector<Column> columns;
  WORD rowHeaderFlags;
};

void Grey(HDC dc, int x, int y, int w, int h) {
  // PATCOPY paints with the selected brush, so the shared pattern is selected for the call and the
  // old brush put back; the stock grey stands in when the pattern does not exist.
  HGDIOBJ old = SelectObject(dc, wndShared.patternBrushes[1] ? wndShared.patternBrushes[1] : GetStockObject(GRAY_BRUSH));
  PatBlt(dc, x, y, w, h, PATCOPY);
  SelectObject(dc, old);
}
void Black(HDC dc, int x, int y, int w, int h) { PatBlt(dc, x, y, w, h, BLACKNESS); }

// The outline and the bars it shows; answers the area left for the content.
RECT OutlineWithBars(const Layout& t, const RECT& r, bool vertical, bool horizontal) {
  PrtOutlineRect(t.dc, r);
  int vw = PrtScaleToPrinter(GetSystemMetrics(SM_CXVSCROLL), FALSE);
  int hh = PrtScaleToPrinter(GetSystemMetrics(SM_CYHSCROLL), TRUE);
  RECT inner = r;
  // Keeps the content off the outline. A side with a bar is then moved in to the bar's edge
  // instead.
  InflateRect(&inner, -t.pw, -t.pw);
  if (vertical) {
    // With both bars shown, this one stops short by the other's thickness, leaving the corner for
    // the box drawn last.
    PrtOutlineRect(t.dc, RECT{r.right - vw, r.top, r.right, r.bottom - (horizontal ? hh : 0)});
    inner.right = r.right - vw;
  }
  if (horizontal) {
    PrtOutlineRect(t.dc, RECT{r.left, r.bottom - hh, r.right - (vertical ? vw : 0), r.bottom});
    inner.bottom = r.bottom - hh;
  }
  if (vertical && horizontal) PrtOutlineRect(t.dc, RECT{r.right - vw, r.bottom - hh, r.right, r.bottom});
  return inner;
}

// Prints a title line by line, each centred between left and right. The text in title is cut up by
// strtok, so the caller must pass a buffer it can spare; an empty title prints nothing.
void TitleLines(const Layout& t, char* title, int left, int clipLeft, int right, int top, int bottom) {
  int y = top + t.textTop;
  RECT cell{clipLeft, top, right, bottom};
  // Lines end at a carriage return; the line feeds and returns after it are skipped.
  for (char* line = std::strtok(title, "\r\n"); line; line = std::strtok(nullptr, "\r\n"), y += t.ch.y) {
    UINT n = static_cast<UINT>(std::strlen(line));
    SIZE e{};
    GetTextExtentPoint(t.dc, line, static_cast<int>(n), &e);
    // A line too wide to centre starts half a character in, so its beginning stays readable and
    // its end is clipped. With left 100, right 300 and ch.x 10, a 60-pixel line starts at 170; a
    // 240-pixel one would start at 80 and is moved to 105.
    int x = std::max(left + t.ch.x / 2, (left + right - static_cast<int>(e.cx)) / 2);
    ExtTextOut(t.dc, x, y, ETO_CLIPPED, &cell, line, n, nullptr);
  }
}

// Columns in position order, visible ones only, the locked ones from the
// left edge after the row header and the others from the scroll position.
void PlaceColumns(Layout& t, const POINT& displayChar) {
  auto scale = [&](int v) { return PrtScaleByChar(v, FALSE, &displayChar, &t.ch); };
  int locked = static_cast<int>(SendMessage(t.table, TBL_GetLockedColumns, 0, 0));
  int scrolled = scale(static_cast<short>(LOWORD(SendMessage(t.table, TBL_GetScrollOrigin, 0, 0))));
  int count = static_cast<int>(SendMessage(t.table, TBL_GetColumnCount, 0, 0));
  int x = t.r.left + t.pw + t.rowHeader, lockedRight = x, shown = 0;
  for (int pos = 0; pos < count; ++pos) {
    LRESULT index = SendMessage(t.table, TBL_GetColumnOrder, static_cast<WPARAM>(pos), 0);
    if (index < 0) continue;
    HWND column = static_cast<HWND>(SendMessage(t.table, TBL_GetColumnWindow, static_cast<WPARAM>(index), 0));
    if (!column || !SendMessage(column, TBL_QueryColumnFlags, 1, COL_Visible)) continue;
    // The first unlocked column jumps back by the scroll distance. Example: start 50, one locked
    // column, widths 100, 80, 80, scrolled 90. The locked column takes 50 to 150, the next 60 to
    // 140 and is dropped, the third 140 to 220 with clipLeft 150.
    if (shown++ == locked) x = lockedRight - scrolled;
    int width = scale(static_cast<int>(SendMessage(column, TBL_GetColumnWidth, 0, 0)));
    Column c{static_cast<WORD>(TBL_ColumnId + index), x, x + width, x, 0, shown == locked};
    // Advanced before the out-of-sight test, so that a dropped column still pushes the following
    // ones to their places.
    x = c.right;
    if (shown <= locked) lockedRight = c.right;
    if (shown > locked && c.right <= lockedRight) continue;  // scrolled out of sight
    if (shown > locked) c.clipLeft = std::max(c.left, lockedRight);
    // Right justification is asked last and wins if a column answers to both flags.
    if (SendMessage(column, TBL_QueryColumnFlags, 1, COL_CenterJustify)) c.justify = 1;
    if (SendMessage(column, TBL_QueryColumnFlags, 1, COL_RightJustify)) c.justify = 2;
    t.columns.push_back(c);
  }
}

void Header(const Layout& t) {
  int top = t.r.top + t.pw, line = top + t.headerHeight;
  SetBkMode(t.dc, TRANSPARENT);
  if (t.rowHeader) {
    char title[256] = "";
    SendMessage(t.table, TBL_GetRowHeaderTitle, sizeof title, reinterpret_cast<LPARAM>(title));
    int left = t.r.left + t.pw;
    TitleLines(t, title, left, left, left + t.rowHeader, top, line);
  }
  for (const Column& c : t.columns) {
    char title[256] = "";
    HWND column = GetDlgItem(t.table, c.id);
    if (column) GetWindowText(column, title, sizeof title);
    TitleLines(t, title, c.left, c.clipLeft, c.right, top, line);
  }
  // The line lies just below the header area, which is why the rows start one pen width further
  // down.
  Black(t.dc, t.r.left, line, t.r.right - t.r.left, t.pw);
}

// The vertical lines after the row header and each column, down to `bottom`.
void ColumnLines(const Layout& t, int top, int bottom, bool header) {
  auto line = [&](int x, bool black) {
    if (black || header) Black(t.dc, x, top, t.pw, bottom - top);
    else Grey(t.dc, x, top, t.pw, bottom - top);
  };
  if (t.rowHeader) line(t.r.left + t.pw + t.rowHeader, true);
  for (const Column& c : t.columns) line(c.right, c.lastLocked);
}

// Prints one cell in the column's justification. The row is not an argument: PaneRows fetches it
// first, and the text is asked for by column id alone.
void CellText(const Layout& t, const Column& c, int top) {
  char text[256] = "";
  TblCellBuffer buf{0, c.id, text, sizeof text};
  SendMessage(t.table, TBL_GetCellText, 0, reinterpret_cast<LPARAM>(&buf));
  RECT cell{c.clipLeft + t.pw, top + t.pw, c.right - t.pw, top + t.rowHeight};
  UINT n = static_cast<UINT>(std::strlen(text));
  int y = top + t.textTop;
  if (c.justify == 2) {
    // With TA_RIGHT the x given is the text's right end, so no measuring is needed. The old
    // alignment must come back, since the other branches and the titles count x from the left.
    UINT align = SetTextAlign(t.dc, TA_RIGHT);
    ExtTextOut(t.dc, c.right - t.margin, y, ETO_CLIPPED, &cell, text, n, nullptr);
    SetTextAlign(t.dc, align);
  } else if (c.justify == 1) {
    SIZE e{};
    GetTextExtentPoint(t.dc, text, static_cast<int>(n), &e);
    ExtTextOut(t.dc, (c.left + c.right - static_cast<int>(e.cx)) / 2, y, ETO_CLIPPED, &cell, text, n, nullptr);
  } else {
    ExtTextOut(t.dc, c.left + t.margin, y, ETO_CLIPPED, &cell, text, n, nullptr);
  }
}

// Fills the row header in one of two ways: a column's text shown there, which takes precedence, or
// the edit marks drawn by the table's row-header hook. With neither flag set the cell stays empty.
void RowHeaderCell(const Layout& t, short row, int top) {
  RECT cell{t.r.left + t.pw, top + t.pw, t.r.left + t.pw + t.rowHeader, top + t.rowHeight};
  if (t.rowHeaderFlags & TBL_RowHdr_ShowColumn) {
    LRESULT index = SendMessage(t.table, TBL_GetRowHeaderColumn, 0, 0);
    // A stand-alone column spanning the header cell lets CellText do the printing, left justified
    // whatever the real column's setting.
    Column c{static_cast<WORD>(TBL_ColumnId + index), static_cast<int>(cell.left), static_cast<int>(cell.right),
             static_cast<int>(cell.left), 0, false};
    CellText(t, c, top);
    return;
  }
  if (!(t.rowHeaderFlags & TBL_RowHdr_MarkEdits)) return;
  auto hook = reinterpret_cast<TblRowHeaderHook>(SendMessage(t.table, TBL_GetHook, TBL_HookRowHeader, 0));
  if (!hook) return;
  WORD flags = 0;
  // Tests the sixteen flags one by one. The cast back to WORD turns the shift after 0x8000 into 0,
  // which ends the loop.
  for (WORD bit = 1; bit; bit = static_cast<WORD>(bit << 1))
    if (SendMessage(t.table, TBL_QueryRowFlags, bit, row)) flags |= bit;
  hook(t.table, t.dc, row, flags, &cell);
}

// The rows of one pane, from the first one it shows on screen.
void PaneRows(const Layout& t, int pane, int top, int bottom) {
  int saved = SaveDC(t.dc);
  IntersectClipRect(t.dc, t.r.left, top, t.r.right, bottom);
  int height = bottom - top;
  // Whole rows that fit. With height 105, row height 20 and margin 3 there are 5, and the 5 pixels
  // left over give a sixth slot; at height 102 the 2 left over do not.
  int lines = std::max(0, height / t.rowHeight);
  // The partly shown row under the last line counts when more than its margin shows.
  int slots = lines + (height - lines * t.rowHeight > t.margin ? 1 : 0);
  for (int i = 1; i <= lines; ++i) {
    int y = top + i * t.rowHeight - t.pw;
    if (t.rowHeader) Black(t.dc, t.r.left, y, t.rowHeader + t.pw, t.pw);
    Grey(t.dc, t.r.left + t.pw + t.rowHeader, y, t.r.right - t.r.left - t.rowHeader - t.pw, t.pw);
  }
  ColumnLines(t, top, bottom, false);
  TblRangeRecord range{};
  // Starting row if the pane's range is empty or its visible range cannot be had. The second query
  // reuses the record, overwriting the full range with the rows on screen.
  short row = pane ? TBL_MinSplitRow : 0;
  if (SendMessage(t.table, TBL_GetRange, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&range)) &&
      range.first <= range.last &&
      SendMessage(t.table, TBL_GetVisibleRange, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&range)))
    row = range.first;
  // The split pane's rows are told from the others by their sign, so the walk ends when the next
  // row's sign changes.
  bool negative = row < 0;
  SetBkMode(t.dc, TRANSPARENT);
  for (int drawn = 0, tries = 0; drawn < slots;) {
    LRESULT answer = SendMessage(t.table, TBL_FetchRow, 0, row);
    if (answer == TBL_NoMoreRows) break;
    bool skip = false;
    if (answer == TBL_RowDeleted) {
      // The same row is fetched once more; a second "deleted" answer passes over it without using
      // up a slot. Hidden rows likewise take no slot.
      if (++tries < kFetchRetries) continue;
      skip = true;
    }
    tries = 0;
    if (!skip && !SendMessage(t.table, TBL_QueryRowFlags, ROW_Hidden, row)) {
      int y = top + drawn * t.rowHeight;
      if (t.rowHeader) RowHeaderCell(t, row, y);
      for (const Column& c : t.columns) CellText(t, c, y);
      ++drawn;
    }
    TblRowSearch next{row, 0, 0};
    if (!SendMessage(t.table, TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&next))) break;
    // A search that answers the same row would otherwise loop forever.
    if ((next.row < 0) != negative || next.row == row) break;
    row = next.row;
  }
  // Undoes the pane's clipping and the background mode together.
  RestoreDC(t.dc, saved);
}

}  // namespace

void PrtPrintTable(HDC dc, HWND table, const RECT* rect) {
  Layout t{};
  t.dc = dc;
  t.table = table;
  t.r = *rect;
  HFONT font = PrtMakePrinterFont(dc, table);
  // Selected before measuring, because the character size is read from the device context.
  HGDIOBJ oldFont = SelectObject(dc, font);
  WndGetDcCharSize(&t.ch, dc);
  t.ch.x = std::max<LONG>(1, t.ch.x);
  t.ch.y = std::max<LONG>(1, t.ch.y);
  t.pw = std::max(1, PrtPenWidth(dc));

  // The table's own measures, from its font on the display to the printer's.
  short m[TBL_MetricCount] = {};
  SendMessage(table, TBL_GetMetrics, 0, reinterpret_cast<LPARAM>(m));
  POINT displayChar{m[TBL_MetricCharWidth], m[TBL_MetricCharHeight]};
  // Without usable character metrics from the table, its font is measured on the screen, so that
  // the scaling has a real display size to start from.
  if (displayChar.x <= 0 || displayChar.y <= 0) {
    HDC screen = GetDC(0);
    HGDIOBJ sf = SelectObject(screen, static_cast<HGDIOBJ>(SendMessage(table, WM_GETFONT, 0, 0)));
    WndGetDcCharSize(&displayChar, screen);
    SelectObject(screen, sf);
    ReleaseDC(0, screen);
  }
  auto scaleY = [&](int v) { return PrtScaleByChar(v, TRUE, &displayChar, &t.ch); };
  auto scaleX = [&](int v) { return PrtScaleByChar(v, FALSE, &displayChar, &t.ch); };
  // At least one character plus a line. As both are at least 1, the height cannot be 0 when
  // PaneRows divides by it.
  t.rowHeight = std::max<int>(t.ch.y + t.pw, scaleY(m[TBL_MetricRowHeight]));
  t.headerHeight = std::max<int>(t.rowHeight, scaleY(m[TBL_MetricHeaderHeight]));
  t.margin = std::max(1, scaleX(m[TBL_MetricCellMargin]));
  // Centres a text line in the row: height 40 and character height 30 give 5. Titles use the same
  // offset for their first line.
  t.textTop = std::max(t.pw, (t.rowHeight - static_cast<int>(t.ch.y)) / 2);
  t.rowHeaderFlags = 0;
  for (WORD f : {TBL_RowHdr_MarkEdits, TBL_RowHdr_ShowColumn, TBL_RowHdr_Visible})
    if (SendMessage(table, TBL_QueryRowHeaderFlags, f, 0)) t.rowHeaderFlags |= f;
  t.rowHeader = (t.rowHeaderFlags & TBL_RowHdr_Visible)
                    ? scaleX(static_cast<int>(SendMessage(table, TBL_GetRowHeaderWidth, 0, 0)))
                    : 0;
  PlaceColumns(t, displayChar);

  LONG style = GetWindowLong(table, GWL_STYLE);
  bool vbar = (style & WS_VSCROLL) != 0, hbar = (style & WS_HSCROLL) != 0;
  int splitRows = static_cast<int>(SendMessage(table, TBL_GetSplitRowCount, 0, 0));
  int hh = PrtScaleToPrinter(GetSystemMetrics(SM_CYHSCROLL), TRUE);
  auto clipped = [&](const RECT& area, auto draw) {
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    draw();
    RestoreDC(dc, saved);
  };
  RECT inner = t.r;
  // When split, inner remains the whole frame less its outline; otherwise it is replaced by the
  // area the bars leave.
  InflateRect(&inner, -t.pw, -t.pw);
  int headerBottom = inner.top + t.headerHeight;
  if (!splitRows) {
    inner = OutlineWithBars(t, t.r, vbar, hbar);
    clipped(inner, [&] {
      Header(t);
      ColumnLines(t, inner.top, headerBottom, true);
      PaneRows(t, 0, headerBottom + t.pw, inner.bottom);
    });
  } else {
    // At least two pens thick: the upper pane's outline takes the first, and the grey strip fills
    // the rest.
    int bar = std::max(2 * t.pw, scaleY(m[TBL_MetricSplitHeight]));
    int height = inner.bottom - inner.top - (hbar ? hh : 0);
    // The split rows keep their count and the upper pane gets what remains, but at least one row.
    // With height 500, bar 10, header 40, row height 20 and 5 split rows: 450 / 20 is 22, less 5
    // leaves 17.
    int upperRows = std::max(1, (height - bar - t.headerHeight) / t.rowHeight - splitRows);
    int upperBottom = headerBottom + t.pw + upperRows * t.rowHeight;
    // The upper pane has a vertical bar; the lower one the bars of the style.
    RECT upper = OutlineWithBars(t, RECT{t.r.left, t.r.top, t.r.right, upperBottom + t.pw}, true, false);
    RECT lower = OutlineWithBars(t, RECT{t.r.left, upperBottom + bar, t.r.right, t.r.bottom}, vbar, hbar);
    Grey(dc, inner.left, upperBottom + t.pw, inner.right - inner.left, bar - t.pw);
    clipped(upper, [&] {
      Header(t);
      ColumnLines(t, inner.top, headerBottom, true);
      PaneRows(t, 0, headerBottom + t.pw, upperBottom);
    });
    // The lower pane has no header, so its rows start at the top of its content area.
    clipped(lower, [&] { PaneRows(t, 1, lower.top, lower.bottom); });
  }
  // A font must be out of the device context before it is deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
}
