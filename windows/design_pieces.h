// Painting and class pieces of the window layer that the designer supplies:
// the placing of a combo box's list in design mode, the grayed painting of
// disabled background texts, the class style recorded for an object's
// type and the drawing of lines.
// The designer installs them at start-up; until it does a combo list
// stays where its box put it, texts paint as their base class paints them,
// class styles stay as they are, line objects are drawn plainly in their
// width and printed lines with the context's pen.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

struct WndDesignPieces {
  void (*placeComboList)(HWND combo);
  void (*paintGrayText)(HWND window, HDC dc);
  // 0 when nothing was recorded for the object's class.
  WORD (*classStyle)(HWND object);
  // A line object between two points in the context's text colour; without
  // keepColour (no colour was set for it) in the window-text colour.
  void (*drawLine)(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour);
  // A printed line: black, of the style's border width.
  void (*drawFrameLine)(HDC dc, POINT end, POINT start, DWORD style);
};

// Null entries (or a null record) keep the least answers.
void WndInstallDesignPieces(const WndDesignPieces* pieces);

void WndPlaceComboList(HWND combo);
// Answers WM_PAINT of a disabled text grayed; FALSE (nothing painted) when
// no painter is installed.
BOOL WndPaintGrayText(HWND window);
WORD WndRecordedClassStyle(HWND object);
void WndDrawLineObject(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour);
void WndDrawFrameLine(HDC dc, POINT end, POINT start, DWORD style);
