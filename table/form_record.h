// The form view's record (39 words in the table's private heap) and the
// layout routines of its navigation band.
#pragma once

#include "platform/kernel/wintypes.h"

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

struct TblFormViewRecord {
  short w[TFV_WordCount];
};

// Widest visible title + ":" + 4 average widths, stored as the label column.
int TblFormLabelColumn(HWND table, TblFormViewRecord* record);
// Recomputes the band height; TRUE when it changed.
BOOL TblFormBandHeight(HWND table, TblFormViewRecord* record);
// Lays the band out: captions, label column, band height, buttons, boxes.
void TblFormLayout(HWND table, TblFormViewRecord* record);
