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
// Top of the band of a row (row index) of the upper pane; may lie outside the window.
int TblListRowTop(HWND table, short index);
int TblListRowsPerPage(HWND table, int pane);
void TblListVerticalRange(HWND table);
void TblListHorizontalRange(HWND table);
int TblListScroll(HWND table, HWND bar, BOOL vertical, int code, int position, int unit);
void TblListScrollIntoView(HWND table, short row, HWND column, int mode, int scrollMode);
BOOL TblListWndProc(LRESULT* answer, HWND table, UINT msg, WPARAM wp, LPARAM lp);
void TblListRepaintAll(HWND table, BOOL erase);
