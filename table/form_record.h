// The form view's record (39 words), the layout routines of its navigation
// band, and what its painting, input and scrolling share.
#pragma once

#include "platform/kernel/wintypes.h"
#include "table/tbl_internal.h"

enum TblFormField : int {
  TFV_ClientWidth = 0,
  TFV_ClientHeight = 1,
  TFV_VertPos = 2,
  TFV_VertOffset = 3,
  TFV_LabelColumn = 4,
  TFV_RowHeaderTop = 5,
  TFV_RowHeaderLeft = 6,
  TFV_CountCaptionX = 9,
  TFV_CountCaptionY = 10,
  TFV_CountExtentX = 11,
  TFV_CountExtentY = 12,
  TFV_PosCaptionX = 13,
  TFV_PosCaptionY = 14,
  TFV_PosExtentX = 15,
  TFV_PosExtentY = 16,
  TFV_CountBox = 17,     // left, top, right, bottom
  TFV_PosBox = 21,       // left, top, right, bottom
  TFV_Buttons = 25,      // First, Prev, Next, Last, Switch windows
  TFV_Bitmaps = 30,      // FirstRec, PrevRec, NextRec, LastRec, switch
  TFV_BandHeight = 35,
  TFV_HorzPos = 36,
  TFV_HorzOffset = 37,
  TFV_Flags = 38,
  TFV_WordCount = 39,
};

enum : short { TFV_SettingUp = 1 };

// Control ids of the navigation buttons: First, Prev, Next, Last, Switch.
constexpr WORD TFV_FirstButton = 32758;

struct TblFormViewRecord {
  short w[TFV_WordCount];
};

// Widest visible title + ":" + 4 average widths, stored as the label column.
int TblFormLabelColumn(HWND table, TblFormViewRecord* record);
// Recomputes the band height; TRUE when it changed.
BOOL TblFormBandHeight(HWND table, TblFormViewRecord* record);
// Lays the band out: captions, label column, band height, buttons, boxes.
void TblFormLayout(HWND table, TblFormViewRecord* record);

TblFormViewRecord* TblFormRecord(HWND table);
// The sum of the visible columns' form heights; each is stored on the way.
int TblFormColumnHeights(HWND table);
bool TblFormIsCellType(const TblColumnRecord& col);
// A field's unscrolled place (visual position): its form position, else
// the label column below the fields before it.
POINT TblFormFieldOrigin(HWND table, int position);
// Both scroll ranges from the fields' places and sizes.
void TblFormRanges(HWND table);
// The scroll engine; answers the amount scrolled (rows or average widths).
int TblFormScroll(HWND table, BOOL vertical, int code, int position, int unit);
void TblFormScrollIntoView(HWND table, short row, HWND column, int mode, int scrollMode);
// Counts the focus notices that bringing a row into view sent, so that a
// key's move does not send a second one.
extern int tblFormFocusNotices;
// First and Prev, Next and Last enabled as the focus row allows.
void TblFormButtonStates(HWND table);
BOOL TblFormWndProc(LRESULT* answer, HWND table, UINT msg, WPARAM wp, LPARAM lp);
LRESULT TblFormDesignHitTest(HWND table, WPARAM kinds, LPARAM at);
BOOL TblFormCellRect(HWND table, short row, WORD column, RECT* rect, DWORD* extra);
BOOL TblFormCreateClip(HWND table, WORD column, HWND* container, RECT* rect);
// The row the form shows (pane row numbers): dynamic counting for an upper row.
bool TblFormDynamicUpper(TblInstance* inst);

// The field under a point (client coordinates), below the band.
struct TblFormHit {
  WORD column;  // 0: none
  BOOL editable;
  BYTE dataType;
  int right, top;
};
BOOL TblFormHitField(HWND table, int x, int y, BOOL edge, TblFormHit* hit);
