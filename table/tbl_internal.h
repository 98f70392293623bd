// What the table window's files call of each other.
#pragma once

#include <cstring>

#include "table/row_set.h"
#include "table/tbl_instance.h"

// Window procedures and class services.
LRESULT TABLEWNDPROC(HWND table, UINT msg, WPARAM wp, LPARAM lp);
LRESULT COLUMNWNDPROC(HWND column, UINT msg, WPARAM wp, LPARAM lp);
LRESULT TblDefaultProc(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp);
LRESULT TblDispatch(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp);
BOOL TblCreateInstance(HWND table, HINSTANCE instance, const TblCreateRecord* record);
BOOL TblDestroyInstance(HWND table);
BOOL TblMeasureFont(HWND table);
BOOL TblLoadResources(HWND table);
BOOL TblSetView(HWND table, WORD kind);
LRESULT TblViewCommand(HWND table, int code, WORD a = 0, WORD b = 0, WORD c = 0, WORD d = 0);
int TblControlId(HWND table);

// Notifications and hooks.
void TblNotifyOwner(HWND table, WORD code, LONG windowOrRow);
BOOL TblSetHook(HWND table, int slot, FARPROC proc);
FARPROC TblGetHook(HWND table, int slot);
BOOL TblSetTableFlags(HWND table, WORD flags, BOOL on);
BOOL TblQueryTableFlags(HWND table, WORD flags);
void TblFocusFrame(HWND table, HDC dc, int mode);
int TblCellChangeAllowed(HWND table, WORD oldColumn, short oldRow, WORD newColumn, short newRow);
BOOL TblRowChangeAllowed(HWND table, short oldRow, short newRow);

// Allocation (each failure sends 1796).
HGLOBAL TblGlobalAlloc(HWND table, UINT flags, DWORD size);
BOOL TblGlobalReAlloc(HWND table, HGLOBAL handle, DWORD size, UINT flags, HGLOBAL* out);
HLOCAL TblLocalAlloc(HWND table, UINT flags, UINT size);
HLOCAL TblLocalReAlloc(HWND table, HLOCAL block, UINT size);
void TblLocalFree(HWND table, HLOCAL block);
void* TblLocalPtr(HWND table, HLOCAL block);
// A copy of a text in the private heap (an empty text for null).
HLOCAL TblLocalString(HWND table, LPCSTR text);

// Painting.
void TblPaint(HWND table, TblInstance* inst);
void TblDrawCell(HWND table, TblInstance* inst, TblColumnRecord* col, const BYTE* cells, UINT cellsSize, int x, int y,
                 int width, int height, BOOL useCellColor, BOOL multiLine);
BOOL TblStretchBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, BOOL flag);
void TblFrameRect(HWND table, HDC dc, HBRUSH brush, DWORD rop, const RECT* rect, POINT thickness, BOOL open);
void TblPatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
void TblBrushBar(HDC dc, int x, int y, int width, int height, HBRUSH brush);
void TblFreeGridBrush();
LPCSTR TblNextLine(LPCSTR text, int* length, BOOL* crlf);
int TblLineCount(LPCSTR text);
void TblClampRange(HWND table, BOOL upper, short* first, short* last);
BOOL TblCellRect(HWND table, short row, WORD column, RECT* cell, RECT* format, DWORD* extra);
BOOL TblTextWiderThanCell(HWND table, TblInstance* inst, HDC dc, LPCSTR text, int length, int width, int* extent);
int TblWidestTitle(HWND table);
// The overflow text of the current paint and the extent of one character.
extern char tblOverflowText[256];
extern int tblOverflowExtent;

// Rows.
BOOL TblGoLive(HWND table);
BOOL TblResetRows(HWND table);
BOOL TblMakeRowSet(HWND table);
int TblFetchRow(HWND table, short row);
BOOL TblFetchUpTo(HWND table, short index);
short TblInsertRow(HWND table, short row);
BOOL TblDeleteRow(HWND table, short row, WORD mode, BOOL repaint);
BOOL TblSetRowFlags(HWND table, short row, WORD flags, BOOL set);
BOOL TblQueryRowFlags(HWND table, short row, WORD flags);
BOOL TblFindNextRow(HWND table, TblRowSearch* search);
BOOL TblFindPrevRow(HWND table, TblRowSearch* search);
BOOL TblSetContextRow(HWND table, short row);
BOOL TblSetContextRowFetched(HWND table, short row);
BOOL TblSetFocusCell(HWND table, short index, HWND column, short selStart, short selEnd, BOOL mouse, BOOL* refused);
BOOL TblFocusCellMessage(HWND table, const TblFocusRecord* record);
BOOL TblFocusRowOnly(HWND table, short row);
BOOL TblSetFocusRow(HWND table, short index, int scrollMode, BOOL control, BOOL shift, int select);
void TblSetFocusRowField(HWND table, short index);
BOOL TblEndEdit(HWND table);
// Defines (on) or removes the split window of rows rows; FALSE when the edit cannot end.
BOOL TblDefineSplit(HWND table, BOOL on, short rows);
void TblSetSplitPosition(HWND table, int y);
BOOL TblClearSelection(HWND table, int mode);
BOOL TblInvertRowHighlight(HWND table, HDC dc, short index);
BOOL TblSetRange(HWND table, short first, short last);
BOOL TblStartDynamicCount(HWND table);
BOOL TblCountRows(HWND table);
BOOL TblSetRowSetSize(HWND table, WORD size, BOOL goLive, BOOL discard);
BOOL TblSwapRows(HWND table, short a, short b);
void TblQueuePendingRow(HWND table, short row);
void TblProcessPendingRows(HWND table);
void TblForgetPendingRows();
BOOL TblRowInRange(HWND table, short index, BOOL fetchUpTo);
BOOL TblDestroyEditor(HWND table);
void TblKeepDynamicRangeAhead(HWND table);
void TblScrollIntoView(HWND table, short row, HWND column, int scrollMode);
void TblRepaintRows(HWND table, short first, short last, int mode);

// Columns and cells.
TblColumnRecord* TblGetColumnRecord(HWND table, WORD* column);
HWND TblCreateColumnWindow(HWND table, HINSTANCE instance, int index);
BOOL TblCreateColumn(HWND table, int position, const TblColumnDescriptor* d);
BOOL TblDestroyColumns(HWND table);
int TblColumnPosition(HWND table, WORD column);
BOOL TblMoveColumn(HWND table, int from, int to);
BOOL TblColumnLocked(HWND table, WORD column);
BOOL TblSetLockedColumns(HWND table, int count);
BOOL TblSetColumnWidth(HWND table, WORD column, int width);
BOOL TblSetColumnMaxLength(HWND table, WORD column, WORD length);
BOOL TblSetColumnFlags(HWND table, BOOL on, WORD low, WORD high, WORD column);
BOOL TblQueryColumnFlags(HWND table, WORD column, WORD flags);
BOOL TblSelectColumnClick(HWND table, WORD column, int scrollMode, BOOL control, BOOL shift, int select);
WORD TblTabSearch(HWND table, short* row);
LRESULT TblColumnPositionReport(HWND table, WORD column);
BOOL TblSetFormPosition(HWND table, WORD column, short y, short x);
LONG TblGetFormPosition(HWND table, WORD column);
WORD* TblColumnOrder(HWND table);

int TblGetCellText(HWND table, WORD column, LPSTR buffer, int size);
BOOL TblSetCellText(HWND table, WORD column, LPARAM text);
int TblGetRowCellText(HWND table, short row, WORD column, LPSTR buffer, int size);
int TblRowCellTextLength(HWND table, short row, WORD column);
BOOL TblWriteCellBytes(HWND table, TblInstance* inst, WORD column, UINT offset, const BYTE* source, UINT count);
BOOL TblSetLongData(HWND table, WORD column, const BYTE* data, WORD length);
int TblGetLongData(HWND table, WORD column, BYTE* buffer, int size);
int TblGetRowLongData(HWND table, short row, WORD column, BYTE* buffer, int size, BOOL fetch);
BOOL TblGetCellChanged(HWND table, short index, WORD column);
BOOL TblSetCellChanged(HWND table, short index, WORD column, BOOL value);
BOOL TblSetCellColor(HWND table, WORD column, DWORD color, BOOL keepDiscardable);
DWORD TblGetCellColor(HWND table, WORD column, short index);

// A row's cell: its place in the data block. A cell is read only within
// the block that ends at `end`: a cell that claims bytes past it is clipped
// to what the block holds (whole is FALSE), and a cell whose length word
// lies past it reads as empty.
struct TblParsedCell {
  UINT length;
  BOOL changed;
  BOOL hasColor;
  DWORD color;
  BYTE* data;
  UINT headerSize;  // colour prefix and length word
  BOOL whole;       // header and data lie within the block
};
void TblParseCell(BYTE* cell, const BYTE* end, TblParsedCell* out);
void TblWriteCellHeader(BYTE* cell, const TblParsedCell& parsed);
// The cell of a column in a row's data (column index, 0-based).
BYTE* TblCellData(BYTE* row, const BYTE* end, int columnIndex);
// Total size of the cells of a row: above end - row when the block is
// shorter than its cells.
UINT TblRowDataLength(BYTE* row, const BYTE* end, int columnCount);
// The longest data a cell records: a length word from 0x7F01 up would read
// as a colour tag or a skipped prefix word. A longer text is cut to fit
// with its zero.
constexpr UINT TBL_MaxCellData = 0x7F00;
inline UINT TblCellTextLength(LPCSTR text) { return static_cast<UINT>(strnlen(text, TBL_MaxCellData - 1)); }

// Views.
BOOL TblListViewSetup(HWND table, WORD oldKind, void** record);
void TblListViewRelease(HWND table, void* record);
BOOL TblFormViewSetup(HWND table, WORD oldKind, void** record);
void TblFormViewRelease(HWND table, void* record);

// The editors. With the mouse flag a and b are the click point in table
// client coordinates, else the selection to set.
LRESULT CELLEDITWNDPROC(HWND editor, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CELLLONGWNDPROC(HWND window, UINT msg, WPARAM wp, LPARAM lp);
BOOL TblBeginCellEdit(HWND table, short row, WORD column, BOOL mouse, short a, short b);
BOOL TblBeginLongCellEdit(HWND table, short row, WORD column, BOOL mouse);
// Creates an editor window over the focus cell, in the view's container when it makes one.
BOOL TblMakeCellWindow(HWND table, LPCSTR className, LPCSTR text, DWORD style, RECT rect, LPVOID param,
                       HWND* container);
void TblEditorKeepVisible(HWND table);
// Cell types of the form view (check boxes, radio groups).
BOOL TblCellValuesMatch(const TblColumnRecord* col, LPCSTR a, LPCSTR b);
void TblClearCellType(HWND table, TblColumnRecord* col);
BOOL TblSetCellType(HWND table, WORD column, const TblCellTypeRecord* record);
void TblSetCellTypeDefaults(HWND table);
void TblApplyCellType(HWND table, TblColumnRecord* col, LPCSTR text);
// The string after `skip` strings of cell-type data, null past its end.
LPCSTR TblCellTypeString(LPCSTR data, DWORD size, int skip);
// A container for a cell-type control at rect (table coordinates, kept
// below the form's band); rect becomes the control's place inside it.
BOOL TblMakeCellTypeContainer(HWND table, WORD id, HWND* out, RECT* rect);
LRESULT TBLGROUPBOXPROC(HWND box, UINT msg, WPARAM wp, LPARAM lp);
LRESULT TBLCHECKBOXPROC(HWND check, UINT msg, WPARAM wp, LPARAM lp);
LRESULT TBLFORMCLIPWNDPROC(HWND clip, UINT msg, WPARAM wp, LPARAM lp);
BOOL TBLENUMRADIOBUTTONS(HWND button, LPARAM lp);
BOOL TBLENUMDEFRADIOBUTTON(HWND button, LPARAM lp);
BOOL TBLENUMUNCHECKRADIOBUTTONS(HWND button, LPARAM lp);
BOOL TBLENUMENABLERADIOBUTTONS(HWND button, LPARAM enable);
BOOL TBLENUMSETRADIOBUTTONFONT(HWND button, LPARAM lp);
// Messages 1126 and 1127: the definition dialog of a form-view column;
// 1 when it ended with OK.
LRESULT TblDefineCellType(HWND table, WORD column, BOOL radioGroup);
BOOL TBLRADIOBUTTONCOLUMN(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL TBLCHECKBOXCOLUMN(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Creates or refreshes the form view's cell-type controls at their fields
// and shows the focus row's values (the form view's paint).
void TblFormCellTypeControls(HWND table);
void TblToggleCheckCell(HWND table, TblColumnRecord* col, int index, short row);
// Set when the focus cell moves to a radio-group column; the group's checked button takes the focus.
extern BOOL tblRadioGroupFocus;

// Program-wide state of fetching.
extern BOOL tblInFetch;
