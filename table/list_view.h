// The list view's record and the geometry its painting and input share.
#pragma once

#include "table/tbl_internal.h"

struct TblListViewRecord {
  short dataWidth;
  short clientHeight;
  HWND upperBar, splitBar;
  short barWidth;
  short splitTop, splitHeight, splitPaneTop, splitPaneHeight, splitRows;
  short headerHeight;
  short lockedWidth;
  short contextTop;
  short hPos;     // scroll units: columns, or average character widths
  short hOffset;  // pixels
  WORD flags;
};

enum : WORD { TLV_SettingUp = 1, TLV_Split = 2, TLV_VScrolling = 4 };

TblListViewRecord* TblListRecord(HWND table);
int TblListRowHeaderWidth(TblInstance* inst);
// Recomputes the header height; TRUE when it changed.
BOOL TblListHeaderHeight(HWND table);
void TblListLockedColumns(HWND table);
// Unscrolled x of a column, -1 for a hidden one.
int TblListColumnX(HWND table, WORD column);
// A split-pane row index (the temporary row belongs to the upper pane).
inline bool TblListSplitIndex(short index) { return index < 0 && index != TBL_TempRow; }
// Top of the band of a row (row index) in its pane; may lie outside the window.
int TblListRowTop(HWND table, short index);
// The y range of a pane: rows from top, painted above bottom.
void TblListPaneBand(HWND table, int pane, int* top, int* bottom);
// Split bar placement: the clamp, creating and removing the bars, size layout.
int TblListClampSplit(HWND table, int y);
void TblListSplitChanged(HWND table, short rows);
void TblListSplitPosition(HWND table, int y);
void TblListSplitLayout(HWND table);
void TblListDestroySplitBars(HWND table);
void TblListSplitRange(HWND table);
// The editor's clip window: class registration and creation around a cell.
LRESULT CALLBACK TBLLISTCLIPWNDPROC(HWND clip, UINT msg, WPARAM wp, LPARAM lp);
BOOL TblListRegisterClip(HINSTANCE instance, LPCSTR prefix);
// A clip window class named after the table class prefix (its first ten
// characters) and the suffix.
BOOL TblRegisterClipClass(HINSTANCE instance, LPCSTR prefix, LPCSTR suffix, WNDPROC proc);
BOOL TblListCreateClip(HWND table, WORD column, HWND* container, RECT* rect);
int TblListRowsPerPage(HWND table, int pane);
void TblListVerticalRange(HWND table);
void TblListHorizontalRange(HWND table);
int TblListScroll(HWND table, HWND bar, BOOL vertical, int code, int position, int unit);
// The distance a scroll-bar code asks for, before it is clamped to the range;
// FALSE for a code that does not scroll. Code 53 is the list view's own.
BOOL TblScrollCodeAmount(int code, int position, int current, int page, BOOL listCodes, int* amount);
// The designer's hit test: which of the asked kinds (16 row-header edge, 1
// column edge, 2 title move strip, 8 title, 4 owner-sizing edge) lies at
// lParam = MAKELPARAM(x, y); 0 for none.
LRESULT TblListDesignHitTest(HWND table, WPARAM kinds, LPARAM at);
void TblListScrollIntoView(HWND table, short row, HWND column, int mode, int scrollMode);
BOOL TblListWndProc(LRESULT* answer, HWND table, UINT msg, WPARAM wp, LPARAM lp);
void TblListRepaintAll(HWND table, BOOL erase);
