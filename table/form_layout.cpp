/*
 * Works out where the captions, buttons and boxes of the navigation band go and writes the results
 * into the form view's record, where painting and invalidation read them back. TblFormLayout takes
 * the steps in a fixed order: caption extents, label column, row header top, band height, then the
 * placing from left to right. The height follows the row header top because it is computed from
 * it, and centring needs the finished height. In the fields-only view the work stops after the
 * label column.
 */
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "table/form_record.h"
#include "table/tbl_internal.h"

namespace {
constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 22;
}  // namespace

int TblFormLabelColumn(HWND table, TblFormViewRecord* record) {
  TblInstance* inst = TblGetInstance(table);
  int label = TblWidestTitle(table) + 4 * inst->charWidth;
  record->w[TFV_LabelColumn] = static_cast<short>(label);
  return label;
}

BOOL TblFormBandHeight(HWND table, TblFormViewRecord* record) {
  TblInstance* inst = TblGetInstance(table);
  int bitmapThird = 0;
  if (HBITMAP first = static_cast<HBITMAP>(record->w[TFV_Bitmaps])) {
    BITMAP bm{};
    GetObject(first, sizeof bm, &bm);
    bitmapThird = bm.bmHeight / 3;
  }
  // Without a row header, with a 16 pixel row and a bitmap 48 high, this is max(0 + 16, max(16,
  // 22)) + 6 = 28.
  int height = std::max(record->w[TFV_RowHeaderTop] + inst->rowHeight, std::max(bitmapThird, kButtonHeight)) + 6;
  bool changed = record->w[TFV_BandHeight] != height;
  record->w[TFV_BandHeight] = static_cast<short>(height);
  return changed;
}

void TblFormLayout(HWND table, TblFormViewRecord* record) {
  TblInstance* inst = TblGetInstance(table);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  HGDIOBJ old = ic && inst->font ? SelectObject(ic, inst->font) : 0;
  for (auto [id, at] : {std::pair{10008, TFV_PosExtentX}, std::pair{10007, TFV_CountExtentX}}) {
    char text[128] = {};
    int n = LoadString(inst->instance ? inst->instance : tarn::ProgramInstance(), static_cast<UINT>(id), text,
                       sizeof text);
    // Zero width and one character height remain when there is no context to measure with or the
    // string did not load.
    SIZE size{0, inst->charHeight};
    if (ic && n > 0) GetTextExtentPoint(ic, text, n, &size);
    record->w[at] = static_cast<short>(size.cx);
    record->w[at + 1] = static_cast<short>(n > 0 ? size.cy : inst->charHeight);
  }
  if (old) SelectObject(ic, old);
  if (ic) DeleteDC(ic);
  TblFormLabelColumn(table, record);
  inst = TblGetInstance(table);
  if (inst->viewKind == TBL_ViewField) return;
  bool header = inst->rowHeaderFlags & TBL_RowHdr_Visible;
  record->w[TFV_RowHeaderTop] =
      header ? static_cast<short>(2 * inst->doubleBorderX + inst->externalLeading + inst->charHeight) : 0;
  TblFormBandHeight(table, record);
  TblFormColumnHeights(table);
  inst = TblGetInstance(table);
  int band = record->w[TFV_BandHeight];
  int x = 2 * inst->charWidth + (header ? inst->rowHeaderWidth : 0);
  // A band of 28 gives 14 - 11 = 3.
  int top = band / 2 - kButtonHeight / 2;
  int step = 2 * inst->charWidth + kButtonWidth;
  if (header) record->w[TFV_RowHeaderLeft] = static_cast<short>(x / 2 - inst->rowHeaderWidth / 2);
  for (int b = 0; b < 5; ++b) {
    HWND button = static_cast<HWND>(record->w[TFV_Buttons + b]);
    bool shown = b < 4 || (inst->flags2 & TBF2_Split);
    if (button) {
      MoveWindow(button, x, top, kButtonWidth, kButtonHeight, TRUE);
      ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
    }
    // The fifth button's place stays reserved while it is hidden, so the captions keep their place
    // when the split comes or goes.
    if (b < 4) x += step;
  }
  x += kButtonWidth + inst->charWidth;
  // Position caption and box, then the count caption and box.
  int boxWidth = 2 * inst->borderX + 7 * inst->charWidth;
  int boxHeight = 2 * inst->borderY + inst->charHeight;
  int boxTop = band / 2 - boxHeight / 2;
  for (auto [caption, box] : {std::pair{TFV_PosCaptionX, TFV_PosBox}, std::pair{TFV_CountCaptionX, TFV_CountBox}}) {
    // Relies on the order in TblFormField: a caption's X, Y, extent X and extent Y are four
    // consecutive words.
    int extentX = record->w[caption + 2], extentY = record->w[caption + 3];
    record->w[caption] = static_cast<short>(x);
    record->w[caption + 1] = static_cast<short>(band / 2 - extentY / 2);
    int left = x + extentX + inst->charWidth;
    record->w[box] = static_cast<short>(left);
    record->w[box + 1] = static_cast<short>(boxTop);
    record->w[box + 2] = static_cast<short>(left + boxWidth);
    record->w[box + 3] = static_cast<short>(boxTop + boxHeight);
    x = left + boxWidth + inst->charWidth;
  }
}
