/*
 * Holds one shared record of five drawing and class routines and forwards the layer's calls to it.
 * The record starts with plain routines, so most forwarding functions call through it untested;
 * paintGrayText alone may be null and is tested first. An install sets the whole record, so
 * entries left null drop what an earlier install gave.
 */
#include "windows/design_pieces.h"

#include "windows/frame_painter.h"

namespace {

void PlaceNothing(HWND) {}
WORD NoStyle(HWND) { return 0; }
void PlainLine(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour) {
  COLORREF old = keepColour ? 0 : SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  FrmDrawLine(dc, start.x, start.y, end.x, end.y, style);
  if (!keepColour) SetTextColor(dc, old);
}
// With the context's pen.
void PlainFrameLine(HDC dc, POINT end, POINT start, DWORD) {
  MoveTo(dc, start.x, start.y);
  LineTo(dc, end.x, end.y);
}

WndDesignPieces pieces{PlaceNothing, nullptr, NoStyle, PlainLine, PlainFrameLine};

template <class F>
void Take(F& slot, F from, F least) {
  slot = from ? from : least;
}

}  // namespace

void WndInstallDesignPieces(const WndDesignPieces* p) {
  static const WndDesignPieces none{};
  const WndDesignPieces& from = p ? *p : none;
  Take(pieces.placeComboList, from.placeComboList, PlaceNothing);
  // Copied as it is, null included, since null is how WndPaintGrayText knows to decline.
  pieces.paintGrayText = from.paintGrayText;
  Take(pieces.classStyle, from.classStyle, NoStyle);
  Take(pieces.drawLine, from.drawLine, PlainLine);
  Take(pieces.drawFrameLine, from.drawFrameLine, PlainFrameLine);
}

void WndPlaceComboList(HWND combo) { pieces.placeComboList(combo); }

BOOL WndPaintGrayText(HWND window) {
  // Answered before BeginPaint, which would validate the window and leave the caller nothing to
  // paint.
  if (!pieces.paintGrayText) return FALSE;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc) pieces.paintGrayText(window, dc);
  EndPaint(window, &ps);
  return TRUE;
}

WORD WndRecordedClassStyle(HWND object) { return pieces.classStyle(object); }
void WndDrawLineObject(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour) {
  pieces.drawLine(dc, end, start, style, keepColour);
}
void WndDrawFrameLine(HDC dc, POINT end, POINT start, DWORD style) { pieces.drawFrameLine(dc, end, start, style); }
