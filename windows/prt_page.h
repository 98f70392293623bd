// Form printing: the page callback that lays a form out over printer
// sheets (margins, sheet columns and rows, form pages, copies), and the
// scaling services the object painters use.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The print job's page callback for the print window (PrtSetPrintWindow).
BOOL PrtPageCallback(HDC dc, int code, const RECT* rect);

// The running job's context, 0 outside a job.
HDC PrtGetPrinterDC();
// The object's rectangle in printer pixels of the form picture.
void PrtObjectRect(HWND window, RECT* out);
// A display rectangle relative to the print window's client area in
// printer pixels of the form picture.
void PrtScaleRect(const RECT* display, RECT* out);
int PrtScaleToPrinter(int pixels, BOOL vertical);
int PrtScaleByChar(int value, BOOL vertical, const POINT* displayChar, const POINT* printerChar);
// The window's font made for the printer (delete it after use).
HFONT PrtMakePrinterFont(HDC dc, HWND window);
HFONT PrtMakeFont(HDC dc, LPCSTR face, int points, WORD enhancement);
int PrtPenWidth(HDC dc);
POINT PrtDeviceSize(HDC dc);
// The frame pen of the running job (black, inside frame, width 1).
HPEN PrtFramePen();

// The sheet layout of a job, worked out at its start: public for tests.
struct PrtLayout {
  int sx = 0, sy = 0;  // form page size
  int mx = 0, my = 0;  // margins
  int w = 0, h = 0;    // printable page
  int nx = 1, ny = 1;  // sheet columns and rows
  int copies = 1;      // made by the program
  int first = 1, last = 1;
};
// Sheets per form page, sheet columns and rows, corrected page range.
void PrtPlanSheets(PrtLayout* layout, int pages, BOOL printAll, int from, int to);
