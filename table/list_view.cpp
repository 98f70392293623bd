// The list view: a title band, an optional row header, one line of cells
// per row and grid lines; selection and the focus frame are drawn by
// inversion, so toggling them never repaints a row.
#include "table/list_view.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "table/table_window.h"

namespace {

// p is a display position, not a storage index: order translates it into an index of columns().
// Callers keep p below columnCount.
TblColumnRecord& ColumnAt(TblInstance* inst, const WORD* order, int p) { return inst->columns()[order[p]]; }
bool Visible(const TblColumnRecord& col) { return LOWORD(col.flags) & COL_Visible; }

// The title of a column or of the row header (column 0xFFFF).
LPCSTR TitleOf(HWND table, TblInstance* inst, const TblColumnRecord* col) {
  // A null col selects the row header title. An absent or unreadable title comes back as an empty
  // string, so callers measure and draw it without a null test.
  HLOCAL h = col ? col->title : inst->rowHeaderTitle;
  auto* text = h ? static_cast<LPCSTR>(TblLocalPtr(table, h)) : nullptr;
  return text ? text : "";
}

// Draws a title line by line, each line centred by itself. A line must be narrower than width less
// one character to be centred; a longer one starts half a character in, so its beginning stays
// readable. With left 50, width 100 and charWidth 8, a line of 40 pixels starts at 50 + 30 + 1 =
// 81, while one of 95 starts at 50 + 4 + 1 = 55.
void DrawTitle(TblInstance* inst, HDC dc, LPCSTR title, int left, int width, int header, bool disabled) {
  RECT clip{left, 0, left + width, header - inst->borderY};
  int y = 2 * inst->borderX;
  for (LPCSTR at = title;;) {
    int length = 0;
    BOOL crlf = FALSE;
    LPCSTR next = TblNextLine(at, &length, &crlf);
    SIZE size{};
    GetTextExtentPoint(dc, at, length, &size);
    int x = size.cx < width - inst->charWidth ? left + (width - size.cx) / 2 + 1 : left + inst->charWidth / 2 + 1;
    // With no output function, GrayString draws the text through TextOut and takes the LPARAM as
    // the string pointer. Zero width and height let it measure the text itself.
    if (disabled)
      GrayString(dc, inst->blackBrush, nullptr, reinterpret_cast<LPARAM>(at), length, x, y, 0, 0);
    else
      ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, at, static_cast<UINT>(length), nullptr);
    if (!crlf) break;
    at = next;
    y += inst->externalLeading + inst->charHeight;
  }
}

// Both spans are half open, so a column that merely touches the edge of the paint area does not
// count.
bool Reaches(const RECT& paint, int left, int right) { return right > paint.left && left < paint.right; }

// Titles and vertical lines of the upper pane.
void PaintColumns(HWND table, TblInstance* inst, TblListViewRecord* lv, HDC dc, const RECT& paint, bool titles) {
  // Walks the columns in display order twice: first to find the last visible one, then to draw.
  // Locked columns keep a fixed x; the others start behind them, shifted left by hOffset.
  // PaintRows repeats this arithmetic for the cells, so a change here has to be made there too or
  // lines and cells drift apart.
  int header = lv->headerHeight, rh = TblListRowHeaderWidth(inst);
  bool grey = inst->flags3 & TBF3_GrayedHeaders;
  if (rh && paint.left < rh) {
    if (titles) DrawTitle(inst, dc, TitleOf(table, inst, nullptr), 0, rh, header, false);
    TblPatBlt(dc, rh - inst->borderX, paint.top, inst->borderX, paint.bottom - paint.top, BLACKNESS);
  }
  // Scrolled columns can have an x left of the row header's edge; the exclusion keeps them from
  // drawing over it. The row header's own title and line are therefore drawn before this.
  if (rh) ExcludeClipRect(dc, 0, 0, rh, lv->clientHeight);
  WORD* order = TblColumnOrder(table);
  int x = rh;
  int last = -1;
  for (int p = 0; p < inst->columnCount; ++p)
    if (Visible(ColumnAt(inst, order, p))) last = p;
  bool firstUnlocked = true;
  for (int p = 0; p < inst->columnCount; ++p) {
    TblColumnRecord& col = ColumnAt(inst, order, p);
    bool locked = p < inst->lockedInEffect;
    // Runs once, at the first unlocked position and before the visibility test, so a hidden column
    // there still triggers the switch. From here on the locked band is clipped away as well. With
    // rh 40, lockedWidth 101 and hOffset 30, x restarts at 40 + 100 - 30 = 110, and whatever falls
    // left of 140 stays hidden under the locked columns.
    if (!locked && firstUnlocked) {
      firstUnlocked = false;
      if (lv->lockedWidth) ExcludeClipRect(dc, rh, 0, rh + lv->lockedWidth, lv->clientHeight);
      x = rh + (lv->lockedWidth ? lv->lockedWidth - 1 : 0) - lv->hOffset;
    }
    if (!Visible(col)) continue;
    int right = x + col.width;
    // Widened by a pixel on both sides, so a line at the very edge of the paint area is still
    // drawn.
    if (Reaches(paint, x - 1, right + 1)) {
      if (titles && paint.top < header)
        DrawTitle(inst, dc, TitleOf(table, inst, &col), x, col.width, header, LOWORD(col.flags) & COL_Disabled);
      bool lineHere = !((inst->flags4 & TBF4_SuppressLastColLine) && p == last);
      if (lineHere) {
        if (titles) TblPatBlt(dc, right - inst->borderX, 0, inst->borderX, header, BLACKNESS);
        // The line that closes the locked columns is solid black below the header; the others use
        // the pattern brush that Paint has selected into the DC.
        if (p == inst->lockedInEffect - 1)
          TblPatBlt(dc, right - inst->borderX, header, inst->borderX, paint.bottom - header, BLACKNESS);
        else
          PatBlt(dc, right - inst->borderX, header, inst->borderX, paint.bottom - header, PATCOPY);
      }
      if (grey && titles) TblBrushBar(dc, x + inst->borderX, 0, inst->borderX, header - inst->borderY, inst->windowBrush);
    }
    if (x > paint.right) break;
    x = right;
  }
  // Drops the exclusions made above along with any clip the caller had set, so Paint sets its own
  // clip after this call, not before it.
  SelectClipRgn(dc, 0);
}

// Lines and rows of a pane (0 upper, 1 split).
void PaintRows(HWND table, TblListViewRecord* lv, HDC dc, const RECT& paint, int pane) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  // Nothing to paint before the row set is made. A design table is never
  // live, yet the row set its clearing makes holds its sample row.
  if (!rs) return;
  int rh = TblListRowHeaderWidth(inst), height = inst->rowHeight;
  int header = 0, paneBottom = 0;
  // Yields the top and bottom of the pane's rows. From here on header means the top of this pane,
  // which for the split pane is not the title band.
  TblListPaneBand(table, pane, &header, &paneBottom);
  bool grey = inst->flags3 & TBF3_GrayedHeaders;
  short top = RowSetIndexToVisual(rs, pane ? inst->splitTop : inst->upperTop);
  // y is the grid line at the bottom of slot k. With header 20, borderY 1 and height 16 the first
  // line lies at 35 and slot 0 covers 20 to 35.
  int y0 = header - inst->borderY + height;
  int firstK = -1, lastK = -1;
  // Draws the row lines and, in the same pass, notes the first and last slot that the paint area
  // touches. Going one row height past the bottom includes a row that is only partly uncovered.
  for (int y = y0, k = 0; y <= paint.bottom + height; y += height, ++k) {
    if (y + inst->borderY <= paint.top) continue;
    if (firstK < 0) firstK = k;
    lastK = k;
    // Tested after firstK and lastK are noted, so rows are painted even when their lines are
    // suppressed.
    if (inst->flags4 & TBF4_SuppressRowLines) continue;
    if (rh) {
      TblPatBlt(dc, 0, y, rh, inst->borderY, BLACKNESS);
      if (grey) TblBrushBar(dc, 0, y + inst->borderY, rh - inst->borderX, inst->borderY, inst->windowBrush);
    }
    int left = rh ? rh : paint.left;
    PatBlt(dc, left, y, paint.right - left, inst->borderY, PATCOPY);
  }
  if (firstK < 0) return;
  // The loop moves the context row to each row it draws; the old one is put back at the end.
  short saved = inst->contextRow;
  WORD* order = TblColumnOrder(table);
  int k = firstK;
  // Two counters run here: visual walks the row set and k walks the slots on the screen. They part
  // when a row turns out to be hidden or deleted, so the rows below close the gap.
  for (short visual = static_cast<short>(top + firstK); k <= lastK; ++visual) {
    inst = TblGetInstance(table);
    short index = RowSetVisualToIndex(rs, visual);
    // Each pane has its own range of valid indices, and the first index outside it ends the
    // painting.
    if (pane ? index < inst->splitFirst || index > inst->splitLast : index < inst->upperFirst || index > inst->upperLast)
      break;
    WORD flags = 0;
    RowSetGetFlags(rs, index, &flags);
    // Rows are fetched on demand, when they are first painted. The flags are read again
    // afterwards, since the fetch may change them.
    if (!(flags & ROW_Fetched)) {
      int answer = TblFetchRow(table, RowSetIndexToNumber(rs, index));
      inst = TblGetInstance(table);
      // The fetch may end with the table gone or its row set replaced. rs and order would then be
      // stale, so the loop stops before using them.
      if (!inst || inst->rows() != rs || answer == TBL_NoMoreRows) break;
      if (answer == TBL_RowDeleted) {
        // The next row has moved up into the deleted row's place, so the same visual position is
        // tried again: the decrement cancels the loop's increment, and k keeps its slot.
        --visual;
        continue;
      }
      RowSetGetFlags(rs, index, &flags);
    }
    // Left before k is advanced, so a hidden row takes no slot and the next row is drawn in its
    // place.
    if (flags & ROW_Hidden) continue;
    int rowTop = header + k * height;
    ++k;
    inst->contextRow = index;
    // contextTop is the top of the row's text, two borders below the row's top. InvalidateCell and
    // TVC_RowCells subtract the same amount to get back to the row, so the three must agree.
    lv->contextTop = static_cast<short>(rowTop + 2 * inst->borderX);
    BYTE* data = nullptr;
    RowSetLockData(rs, index, &data);
    UINT dataSize = data ? RowSetDataSize(rs, index) : 0;
    if (rh && paint.left < rh) {
      RECT cell{0, rowTop, rh - inst->borderX, rowTop + height - inst->borderY};
      // With grey headers the cell is inset to spare the light and dark edges. For rh 40, rowTop
      // 20, height 16 and borders of 1, the plain cell is 0, 20, 39, 35 and the grey one 1, 20,
      // 38, 33.
      if (grey) cell = RECT{inst->borderX, rowTop, rh - 2 * inst->borderX, rowTop + height - 3 * inst->borderY};
      // With MarkEdits set the row header is left to the hook alone; a column mirrored there is
      // drawn only without that flag.
      if (inst->rowHeaderFlags & TBL_RowHdr_MarkEdits) {
        if (auto hook = inst->hook<TblRowHeaderHook>(TBL_HookRowHeader)) hook(table, dc, index, flags, &cell);
      } else if (TblColumnRecord* shown = (inst->rowHeaderFlags & 2) ? inst->rowHeaderColumnRecord() : nullptr) {
        TblDrawCell(table, inst, shown, data, dataSize, 0, rowTop, rh - 1, height,
                    (inst->rowHeaderFlags & TBL_RowHdr_ShareColor) != 0, FALSE);
      }
      inst = TblGetInstance(table);
    }
    if (rh) ExcludeClipRect(dc, 0, 0, rh, lv->clientHeight);
    int x = rh;
    for (int p = 0; p < inst->columnCount; ++p) {
      // The same switch from locked to scrolled columns as in PaintColumns. It comes before the
      // visibility test, so a hidden column at this position does not prevent it.
      if (p == inst->lockedInEffect) {
        if (lv->lockedWidth) ExcludeClipRect(dc, rh, 0, rh + lv->lockedWidth, lv->clientHeight);
        x = rh + (lv->lockedWidth ? lv->lockedWidth - 1 : 0) - lv->hOffset;
      }
      TblColumnRecord* col = &inst->columns()[order[p]];
      if (!Visible(*col)) continue;
      if (x > paint.right) break;
      // One border less than the column's width leaves the vertical line at its right edge intact.
      if (Reaches(paint, x, x + col->width))
        TblDrawCell(table, inst, col, data, dataSize, x, rowTop, col->width - inst->borderX, height, TRUE, FALSE);
      inst = TblGetInstance(table);
      x += col->width;
    }
    // Clip exclusions add up, so each row's are dropped and the pane's clip is built afresh.
    // Without this the highlight below would miss the row header and the locked columns, and so
    // would the next row.
    SelectClipRgn(dc, 0);
    IntersectClipRect(dc, paint.left, std::max<int>(paint.top, header - inst->borderY), paint.right,
                      std::min<int>(paint.bottom, paneBottom));
    if (data) RowSetUnlockData(rs, index);
    // Inverts finished pixels, so it has to follow the cells; cells drawn later would wipe out the
    // highlight.
    if (flags & ROW_Selected) TblInvertRowHighlight(table, dc, index);
    inst = TblGetInstance(table);
  }
  if ((inst = TblGetInstance(table))) {
    inst->contextRow = saved;
    // Makes Command work out contextTop again from the restored context row; otherwise it would
    // still describe the last row painted.
    TblViewCommand(table, TVC_ContextRow);
  }
}

// Paints from back to front: backgrounds, then titles and column lines of both panes, then the
// rows of the upper pane, the split bar and the rows of the lower pane. The background brush
// belongs to the caller; headerBrush is created, and deleted at the end, only with grey headers.
void Paint(HWND table, PAINTSTRUCT ps, HBRUSH background) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  HDC dc = ps.hdc;
  const RECT& paint = ps.rcPaint;
  bool grey = inst->flags3 & TBF3_GrayedHeaders;
  HBRUSH headerBrush = grey ? CreateSolidBrush(GetSysColor(COLOR_BTNFACE)) : background;
  SetBkMode(dc, TRANSPARENT);
  short ox = 0, oy = 0;
  if (auto m = inst->method<TblViewScrollOrigin>(TVM_ScrollOrigin)) m(table, 0, &ox, &oy);
  // Shifts the brush origin by the scroll position, so the dotted pattern of the grid lines moves
  // with the contents and joins up with pixels that were scrolled.
  SetBrushOrg(dc, -ox, -oy);
  int header = lv->headerHeight, rh = TblListRowHeaderWidth(inst);
  if (paint.top < header) {
    RECT band{paint.left, paint.top, paint.right, header};
    FillRect(dc, &band, headerBrush);
    if (grey) TblBrushBar(dc, paint.left, 0, paint.right - paint.left, inst->borderY, background);
  }
  if (rh && paint.left < rh) {
    RECT band{0, header, rh, lv->clientHeight};
    FillRect(dc, &band, headerBrush);
    if (grey) TblBrushBar(dc, 0, header, inst->borderX, lv->clientHeight - header, background);
  }
  if (!(inst->flags1 & TBF1_EditorDying)) {
    RECT rows{rh, header, lv->dataWidth + lv->barWidth, lv->clientHeight};
    FillRect(dc, &rows, background);
  }
  // UnrealizeObject makes GDI realize the pattern again at the new origin. It has to come after
  // SetBrushOrg and before the brush is selected.
  UnrealizeObject(inst->patternBrush);
  HGDIOBJ old = SelectObject(dc, inst->patternBrush);
  bool split = lv->flags & TLV_Split;
  RECT upper = paint;
  if (split) upper.bottom = std::min<LONG>(upper.bottom, lv->splitTop);
  PaintColumns(table, inst, lv, dc, upper, true);
  if (split && paint.bottom > lv->splitPaneTop) {
    RECT lower = paint;
    lower.top = std::max<LONG>(lower.top, lv->splitPaneTop);
    PaintColumns(table, inst, lv, dc, lower, false);
  }
  TblPatBlt(dc, paint.left, header - inst->borderY, paint.right - paint.left, inst->borderY, BLACKNESS);
  // PaintColumns has reset the clip, so it is set here to keep a half visible last row of the
  // upper pane off the split bar.
  IntersectClipRect(dc, paint.left, paint.top, paint.right, upper.bottom);
  PaintRows(table, lv, dc, upper, 0);
  SelectClipRgn(dc, 0);
  // Painting rows can fetch, and a fetch can destroy the table, so the instance and the record are
  // looked up again before the split half is drawn.
  if (split && (inst = TblGetInstance(table)) && (lv = TblListRecord(table))) {
    int width = lv->dataWidth + lv->barWidth;
    TblPatBlt(dc, 0, lv->splitTop, width, inst->borderY, BLACKNESS);
    HBRUSH bar = CreateSolidBrush(GetSysColor(COLOR_ACTIVEBORDER));
    RECT inside{0, lv->splitTop + inst->borderY, width, lv->splitPaneTop - inst->borderY};
    FillRect(dc, &inside, bar);
    DeleteObject(bar);
    TblPatBlt(dc, 0, lv->splitPaneTop - inst->borderY, width, inst->borderY, BLACKNESS);
    if (paint.bottom > lv->splitPaneTop) {
      RECT lower = paint;
      lower.top = std::max<LONG>(lower.top, lv->splitPaneTop);
      IntersectClipRect(dc, lower.left, lower.top, lower.right, lower.bottom);
      PaintRows(table, lv, dc, lower, 1);
      SelectClipRgn(dc, 0);
    }
  }
  SelectObject(dc, old);
  if (grey) DeleteObject(headerBrush);
}

// The band of a row (top line to the next line); FALSE when not in view.
BOOL RowBand(HWND table, short index, int* top, int* bottom) {
  // Negative indices belong to the split pane, so without a split they have no band. A row whose
  // top lies outside its pane counts as not in view.
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (!inst->rows() || index == TBL_TempRow) return FALSE;
  if (index < 0 && !(lv->flags & TLV_Split)) return FALSE;
  int paneTop = 0, paneBottom = 0;
  TblListPaneBand(table, TblListSplitIndex(index) ? 1 : 0, &paneTop, &paneBottom);
  int t = TblListRowTop(table, index);
  if (t < paneTop || t >= paneBottom) return FALSE;
  *top = t;
  // A row half under the split bar leaves the bar and the other pane alone.
  *bottom = std::min(t + inst->rowHeight - inst->borderY, paneBottom - inst->borderY);
  return TRUE;
}

// The frame is drawn by inverting, so a second call with the same geometry removes it. It reaches
// over the grid lines above and below the row.
void FocusFrame(HWND table, HDC dc) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  int top = 0, bottom = 0;
  if (!RowBand(table, inst->focusRow, &top, &bottom)) return;
  RECT r{0, top - inst->borderY, lv->dataWidth, bottom + inst->borderY};
  // During a paint on another DC, inverting directly would mix with pixels that are still being
  // drawn, so the area is only invalidated.
  if (inst->paintDc && dc != inst->paintDc) {
    InvalidateRect(table, &r, FALSE);
    return;
  }
  HDC use = dc ? dc : GetDC(table);
  if (!use) return;
  TblFrameRect(table, use, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), DSTINVERT, &r,
               POINT{inst->borderX, static_cast<LONG>(3 * inst->borderY)}, TRUE);
  if (!dc) ReleaseDC(table, use);
}

// A row out of view needs no work and counts as success; FALSE means that no DC could be had. A DC
// passed in stays the caller's, and one fetched here is released here.
BOOL RowHighlight(HWND table, HDC dc, short index) {
  TblListViewRecord* lv = TblListRecord(table);
  int top = 0, bottom = 0;
  if (!RowBand(table, index, &top, &bottom)) return TRUE;
  RECT r{0, top, lv->dataWidth, bottom};
  HDC use = dc ? dc : GetDC(table);
  if (!use) return FALSE;
  InvertRect(use, &r);
  if (!dc) ReleaseDC(table, use);
  return TRUE;
}

// Mode 1 covers the rows over the full data width, mode 2 only the row header; other modes do
// nothing. TBL_MinRow and TBL_MaxRow leave that end open, so the area runs from the header or to
// the window's bottom.
void RepaintRows(HWND table, short first, short last, int mode, BOOL flag) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  if (!inst->rows() || (mode != 1 && mode != 2)) return;
  int top = lv->headerHeight, bottom = lv->clientHeight;
  if (first != TBL_MinRow && (first >= 0 || (lv->flags & TLV_Split)))
    top = std::max(top, TblListRowTop(table, first) - inst->borderY);
  if (last != TBL_MaxRow && (last >= 0 || (lv->flags & TLV_Split)))
    bottom = std::min(bottom, TblListRowTop(table, last) + inst->rowHeight);
  // Row tops far from the window can be huge; the limit keeps the rectangle within 16-bit
  // coordinates.
  top = std::min(top, 30000);
  bottom = std::min(bottom, 30000);
  if (bottom <= top) return;
  RECT r{0, top, mode == 1 ? lv->dataWidth : TblListRowHeaderWidth(inst), bottom};
  // Mode 1 always erases. In the row header a single row is erased only if flag asks for it, a
  // range of rows always.
  InvalidateRect(table, &r, mode == 1 ? TRUE : (first != last || flag));
}

BOOL CellRect(HWND table, short row, WORD column, RECT* rect, DWORD* extra) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  int x = col ? TblListColumnX(table, column) : -1;
  // Tested before hOffset is taken off: -1 stands for a missing or hidden column, while a column
  // scrolled to the left may well end up with a negative x.
  if (x < 0 || !inst->rows()) return FALSE;
  x -= lv->hOffset;
  int top = TblListRowTop(table, row) + 2 * inst->borderX;
  *rect = RECT{x, top, x + col->width - inst->borderX, top + inst->charHeight};
  if (extra) *extra = ES_AUTOHSCROLL;
  InvalidateRect(table, rect, FALSE);
  // Brings the window up to date before the caller goes on, except during a paint or a fetch,
  // where it would enter painting a second time.
  if (!inst->paintDc && !(inst->flags3 & TBF3_Fetching)) UpdateWindow(table);
  return TRUE;
}

void InvalidateTitle(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  int x = col ? TblListColumnX(table, column) : -1;
  if (x < 0) return;
  RECT r{x - lv->hOffset, 0, x - lv->hOffset + col->width, lv->headerHeight - inst->borderY};
  InvalidateRect(table, &r, TRUE);
}

void InvalidateCell(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  // Works on the context row, whose position is contextTop. A negative value means a row above the
  // window, and during a paint nothing is invalidated.
  if (inst->paintDc || lv->contextTop < 0) return;
  int top = lv->contextTop - 2 * inst->borderX;
  // A row below the window (most rows of a fill) has nothing on the screen.
  if (top >= lv->clientHeight) return;
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  int x = col ? TblListColumnX(table, column) : -1;
  if (x < 0) return;
  RECT r{x - lv->hOffset, top, x - lv->hOffset + col->width, top + inst->rowHeight - inst->borderY};
  InvalidateRect(table, &r, TRUE);
  // The row header shows the same column, so its copy of the cell is invalidated too.
  if ((inst->rowHeaderFlags & 2) && column == inst->rowHeaderColumn) {
    RECT h{0, top, TblListRowHeaderWidth(inst), r.bottom};
    InvalidateRect(table, &h, TRUE);
  }
}

LRESULT Command(HWND table, int code, WORD a, WORD b, WORD, WORD) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return 0;
  auto* lv = static_cast<TblListViewRecord*>(inst->listViewRecord.get());
  switch (code) {
    case TVC_ContextRow:
      // The clamp comes before the cast to short. A row 4100 rows down at 16 pixels lies at 65600,
      // which would wrap to 64 and look like a row on the screen.
      if (inst->rows())
        lv->contextTop = static_cast<short>(std::clamp(TblListRowTop(table, inst->contextRow), -30000, 30000) +
                                            2 * inst->borderX);
      break;
    case TVC_Title:
      // TRUE means that the header height changed. Every row then moves, so repainting one title
      // would not be enough.
      if (TblListHeaderHeight(table)) {
        TblListRepaintAll(table, TRUE);
      } else if (a == 0xFFFF) {
        RepaintRows(table, TBL_MinRow, TBL_MaxRow, 2, TRUE);
      } else {
        InvalidateTitle(table, a);
      }
      break;
    case TVC_RowHeaderFlags:
      TblListHeaderHeight(table);
      TblListHorizontalRange(table);
      TblListRepaintAll(table, TRUE);
      break;
    case TVC_ColumnWidth:
    case TVC_RowHeaderWidth:
    case TVC_ColumnsMoved:
      // Locked columns come first because lockedWidth enters into the horizontal layout. That call
      // updates the range by itself only when the width changes, hence the explicit call after it.
      TblListLockedColumns(table);
      TblListHorizontalRange(table);
      TblListRepaintAll(table, TRUE);
      break;
    case TVC_CellText:
    case TVC_CellColor:
      InvalidateCell(table, a);
      break;
    case TVC_RowCells:
      // A row below the window has nothing on the screen.
      if (lv->contextTop >= 0 && lv->contextTop - 2 * inst->borderX < lv->clientHeight)
        for (WORD i = 0; i < b; ++i) InvalidateCell(table, static_cast<WORD>(a + i));
      break;
    case TVC_ColumnAdded:
      TblListHorizontalRange(table);
      TblListLockedColumns(table);
      TblListHeaderHeight(table);
      TblListRepaintAll(table, TRUE);
      break;
    case TVC_LockedColumns: {
      short before = lv->lockedWidth;
      TblListLockedColumns(table);
      if (TblListRecord(table)->lockedWidth != before) TblListRepaintAll(table, TRUE);
      break;
    }
    case TVC_RangeChanged:
      TblListVerticalRange(table);
      break;
    case TVC_Font:
      TblListHeaderHeight(table);
      TblListHorizontalRange(table);
      TblListVerticalRange(table);
      break;
    default:
      break;
  }
  return 0;
}

void Reset(HWND table) {
  TblListViewRecord* lv = TblListRecord(table);
  lv->hPos = lv->hOffset = lv->contextTop = 0;
  SetScrollPos(table, SB_HORZ, 0, TRUE);
  if (lv->flags & TLV_Split) {
    if (lv->upperBar) SetScrollPos(lv->upperBar, SB_CTL, 0, TRUE);
    if (lv->splitBar) {
      // A maximum one below the minimum marks an empty range; split rows are counted from
      // ROWSET_SplitBias. The position set next does the redrawing.
      SetScrollRange(lv->splitBar, SB_CTL, ROWSET_SplitBias, ROWSET_SplitBias - 1, FALSE);
      SetScrollPos(lv->splitBar, SB_CTL, ROWSET_SplitBias, TRUE);
    }
  } else {
    SetScrollPos(table, SB_VERT, 0, TRUE);
  }
}

void FlagsChanged(HWND table, WORD flags, BOOL) {
  TblListViewRecord* lv = TblListRecord(table);
  if (flags & TBL_Flag_ShowVScroll) TblListVerticalRange(table);
  if (flags & TBL_Flag_HScrollByCols) {
    lv->hPos = lv->hOffset = 0;
    TblListHorizontalRange(table);
    TblListRepaintAll(table, TRUE);
  }
  if (flags & (TBL_Flag_GrayedHeaders | TBL_Flag_SuppressRowLines | TBL_Flag_SuppressLastColLine))
    TblListRepaintAll(table, TRUE);
}

short HorizontalPos(HWND table) { return TblListRecord(table)->hPos; }

// w is indexed by the TBL_Metric constants, so the caller's array must reach the highest of the
// four used here.
void Metrics(HWND table, short* w) {
  TblListViewRecord* lv = TblListRecord(table);
  w[TBL_MetricHeaderHeight] = lv->headerHeight;
  w[TBL_MetricSplitTop] = lv->splitTop;
  w[TBL_MetricSplitHeight] = lv->splitHeight;
  w[TBL_MetricLockedWidth] = lv->lockedWidth;
}

void ScrollOrigin(HWND table, int pane, short* x, short* y) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  *x = lv->hOffset;
  DWORD style = static_cast<DWORD>(GetWindowLong(table, GWL_STYLE));
  // With a split each pane has its own scroll bar control; otherwise the window's own bar counts,
  // and without WS_VSCROLL the position is 0. Positions are in rows, turned into pixels by
  // charHeight.
  HWND bar = lv->flags & TLV_Split ? (pane ? lv->splitBar : lv->upperBar) : 0;
  int position = bar ? GetScrollPos(bar, SB_CTL) : style & WS_VSCROLL ? GetScrollPos(table, SB_VERT) : 0;
  *y = static_cast<short>(position * inst->charHeight);
}

void Exit(HWND table) { TblListDestroySplitBars(table); }

// Compares the column's flags now with the old ones.
void ColumnFlagsChanged(HWND table, WORD column, WORD, WORD, BOOL, DWORD oldFlags) {
  // If the column no longer exists, now stays equal to the old flags and nothing counts as
  // changed.
  WORD oldLow = LOWORD(oldFlags), now = oldLow;
  if (TblColumnRecord* col = TblGetColumnRecord(table, &column)) now = LOWORD(col->flags);
  WORD changed = static_cast<WORD>(oldLow ^ now);
  // These flags affect the layout or how every cell of the column is drawn. The full repaint also
  // covers a changed title or selection, so the function returns; inverting as well would be
  // wrong.
  if (changed & (COL_Visible | COL_HiddenText | COL_RightJustify | COL_CenterJustify | COL_IndicateOverflow)) {
    if (changed & COL_Visible) {
      TblListHorizontalRange(table);
      TblListHeaderHeight(table);
    }
    TblListLockedColumns(table);
    TblListRepaintAll(table, TRUE);
    return;
  }
  if (!(now & COL_Visible)) return;
  if (changed & COL_Disabled) InvalidateTitle(table, column);
  if (changed & COL_Selected) {
    TblListViewRecord* lv = TblListRecord(table);
    TblColumnRecord* col = TblGetColumnRecord(table, &column);
    int x = TblListColumnX(table, column) - lv->hOffset;
    if (col && x < lv->dataWidth) {
      HDC dc = GetDC(table);
      // Must stay the same rectangle as in ColumnHighlight: selection is toggled by inverting, and
      // only equal areas cancel out. The last pixel is left to the grid line.
      RECT r{x, 0, x + col->width - 1, lv->clientHeight};
      InvertRect(dc, &r);
      ReleaseDC(table, dc);
    }
  }
}

void ColumnHighlight(HWND table, HDC dc) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  for (WORD i = 0; i < inst->columnCount; ++i) {
    TblColumnRecord& col = inst->columns()[i];
    if (!Visible(col) || !(LOWORD(col.flags) & COL_Selected)) continue;
    int x = TblListColumnX(table, static_cast<WORD>(TBL_ColumnId + i)) - lv->hOffset;
    if (x >= lv->dataWidth || x + col.width <= 0) continue;
    RECT r{x, 0, x + col.width - 1, lv->clientHeight};
    InvertRect(dc, &r);
  }
}

LRESULT EditQuery(HWND, int query) { return query == 1; }

int FormOrigin(HWND table) { return TblListRecord(table)->headerHeight; }

int RowsPerPage(HWND table, int pane) { return TblListRowsPerPage(table, pane); }

BOOL Setup(HWND table, WORD reason, void** record) {
  // An existing record is reused, so a second setup keeps its state. A new one is handed out
  // through record and later freed by Release.
  if (!*record) {
    auto* lv = new (std::nothrow) TblListViewRecord{};
    if (!lv) {
      TblNotifyOwner(table, TBN_NoMemory, 0);
      return FALSE;
    }
    *record = lv;
  }
  TblInstance* inst = TblGetInstance(table);
  inst->listViewRecord.set(*record);
  // Each slot holds an untyped FARPROC, so the compiler does not check that a function fits its
  // slot; its signature has to match what callers of that slot expect.
  auto set = [&](int slot, auto fn) { inst->view[slot].set(TblProcCast<FARPROC>(fn)); };
  set(TVM_Exit, &Exit);
  set(TVM_Paint, &Paint);
  set(TVM_SplitChanged, &TblListSplitChanged);
  set(TVM_SplitPosition, &TblListSplitPosition);
  set(TVM_FocusFrame, &FocusFrame);
  set(TVM_RepaintRows, &RepaintRows);
  set(TVM_RowHighlight, &RowHighlight);
  set(TVM_CellRect, &CellRect);
  set(TVM_Command, &Command);
  set(TVM_Reset, &Reset);
  set(TVM_FlagsChanged, &FlagsChanged);
  set(TVM_WndProc, &TblListWndProc);
  set(TVM_HorizontalPos, &HorizontalPos);
  set(TVM_DesignHitTest, &TblListDesignHitTest);
  set(TVM_Metrics, &Metrics);
  set(TVM_ScrollOrigin, &ScrollOrigin);
  set(TVM_ScrollIntoView, &TblListScrollIntoView);
  set(TVM_RowsPerPage, &RowsPerPage);
  set(TVM_CreateCellWindow, &TblListCreateClip);
  set(TVM_ColumnFlagsChanged, &ColumnFlagsChanged);
  set(TVM_ColumnHighlight, &ColumnHighlight);
  set(TVM_EditQuery, &EditQuery);
  set(TVM_FormOrigin, &FormOrigin);
  TblListViewRecord* lv = TblListRecord(table);
  lv->flags |= TLV_SettingUp;
  TblListHeaderHeight(table);
  bool split = inst->flags2 & TBF2_Split;
  // The split bars are rebuilt if they are missing or were made for another number of rows;
  // otherwise the existing ones are just shown again.
  bool rebuild = split && !(lv->upperBar && (lv->flags & TLV_Split) && lv->splitRows == inst->splitWindowRows);
  inst = TblGetInstance(table);
  lv->hPos = lv->hOffset = 0;
  RECT client;
  GetClientRect(table, &client);
  TblListRepaintAll(table, TRUE);
  // Sent by hand so that the layout is worked out for the current client size even though the
  // window has not changed. The handler may run other code, so the instance is read again.
  SendMessage(table, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  inst = TblGetInstance(table);
  if (inst && split) {
    if (rebuild) {
      TblListSplitChanged(table, inst->splitWindowRows);
    } else if ((lv = TblListRecord(table)) && lv->upperBar) {
      ShowWindow(lv->upperBar, SW_SHOW);
      ShowWindow(lv->splitBar, SW_SHOW);
    }
    inst = TblGetInstance(table);
  }
  if (inst && inst->live() && reason != 1 && inst->rows())
    TblListScrollIntoView(table, RowSetIndexToNumber(inst->rows(), inst->focusRow), 0, 2, TBL_AutoScroll);
  // The record is looked up once more, since the calls above may have removed it.
  if ((lv = TblListRecord(table))) lv->flags &= ~TLV_SettingUp;
  return TRUE;
}

void Release(HWND table, void* record) {
  delete static_cast<TblListViewRecord*>(record);
  // Clears the instance's pointer only if it still refers to this record; one installed since then
  // is kept.
  if (TblInstance* inst = TblGetInstance(table))
    if (inst->listViewRecord.get() == record) inst->listViewRecord.set(nullptr);
}

}  // namespace

TblListViewRecord* TblListRecord(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  return inst ? static_cast<TblListViewRecord*>(inst->listViewRecord.get()) : nullptr;
}

// Gives 0 for a hidden row header, which callers also use as the test for whether there is one.
int TblListRowHeaderWidth(TblInstance* inst) {
  return inst->rowHeaderFlags & TBL_RowHdr_Visible ? inst->rowHeaderWidth : 0;
}

// The tallest title among the visible columns and the row header sets the height. With charHeight
// 13, no leading and rowHeight 16, three lines give 13 * 2 + 16 = 42. TRUE is returned only if the
// height changed, which callers use to choose a full repaint.
BOOL TblListHeaderHeight(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  int lines = 1;
  for (WORD i = 0; i < inst->columnCount; ++i)
    if (Visible(inst->columns()[i])) lines = std::max(lines, TblLineCount(TitleOf(table, inst, &inst->columns()[i])));
  if (inst->rowHeaderFlags & TBL_RowHdr_Visible) lines = std::max(lines, TblLineCount(TitleOf(table, inst, nullptr)));
  short height = static_cast<short>((inst->externalLeading + inst->charHeight) * (lines - 1) + inst->rowHeight);
  if (height == lv->headerHeight) return FALSE;
  lv->headerHeight = height;
  return TRUE;
}

void TblListLockedColumns(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  // Two characters are kept free so that some of the scrolled columns always remains visible. With
  // dataWidth 400, charWidth 8 and a row header of 40 the room is 344. Of columns 200, 100 and 80
  // wide the first two are then locked, as 380 would not fit, and lockedWidth becomes 301 with a
  // border of 1.
  int room = lv->dataWidth - 2 * inst->charWidth - TblListRowHeaderWidth(inst);
  WORD* order = TblColumnOrder(table);
  int sum = 0, walked = 0;
  for (; walked < inst->lockedSet && walked < inst->columnCount; ++walked) {
    TblColumnRecord& col = ColumnAt(inst, order, walked);
    // A hidden column is counted as locked but takes no room, because lockedInEffect is a display
    // position, not a number of visible columns.
    if (!Visible(col)) continue;
    if (sum + col.width > room) break;
    sum += col.width;
  }
  inst->lockedInEffect = static_cast<WORD>(walked);
  short width = static_cast<short>(sum ? sum + inst->borderX : 0);
  if (width != lv->lockedWidth) {
    // Stored before the horizontal range is updated, so that the range is worked out with the new
    // width.
    lv->lockedWidth = width;
    TblListHorizontalRange(table);
  }
}

int TblListColumnX(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  int p = TblColumnPosition(table, column);
  if (p < 0 || !Visible(inst->column(column))) return -1;
  WORD* order = TblColumnOrder(table);
  int x = TblListRowHeaderWidth(inst), from = 0;
  if (p < inst->lockedInEffect) {
    // Callers subtract hOffset from every result. Adding it here cancels that for locked columns,
    // which do not scroll: with hOffset 30, a column at 40 is returned as 70 and ends up at 40
    // again.
    x += lv->hOffset;
  } else {
    x += lv->lockedWidth ? lv->lockedWidth - 1 : 0;
    from = inst->lockedInEffect;
  }
  for (int q = from; q < p; ++q)
    if (Visible(ColumnAt(inst, order, q))) x += ColumnAt(inst, order, q).width;
  return x;
}

// Needs a row set, so callers test rows() first. The result counts from the pane's top row and can
// lie above or far below the window. With the pane at 20, top row at visual 5 and height 16,
// visual 8 gives 20 + 3 * 16 = 68.
int TblListRowTop(HWND table, short index) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  RowSet* rs = inst->rows();
  bool split = TblListSplitIndex(index);
  int paneTop = split ? lv->splitPaneTop : lv->headerHeight;
  short top = split ? inst->splitTop : inst->upperTop;
  return paneTop + (RowSetIndexToVisual(rs, index) - RowSetIndexToVisual(rs, top)) * inst->rowHeight;
}

int TblListRowsPerPage(HWND table, int pane) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  // Keeps the divisions below from dividing by zero. The result is one less than the full rows
  // that fit: client height 200, header 20 and row height 16 give 181 / 16 - 1 = 10.
  int height = std::max<int>(inst->rowHeight, 1);
  if (pane) return (lv->clientHeight - lv->splitPaneTop) / height - 1;
  int bottom = lv->flags & TLV_Split ? lv->splitTop : lv->clientHeight;
  return (bottom - lv->headerHeight + 1) / height - 1;
}

void TblListRepaintAll(HWND table, BOOL erase) { InvalidateRect(table, nullptr, erase); }

BOOL TblListViewRegister(HINSTANCE instance, int skip, LPCSTR className, TblViewSetupProc* setup,
                         TblViewReleaseProc* release) {
  // A non-zero skip leaves out the class registration. If registration fails, setup and release
  // are not written.
  if (!skip && !TblListRegisterClip(instance, className)) return FALSE;
  *setup = &Setup;
  *release = &Release;
  return TRUE;
}
