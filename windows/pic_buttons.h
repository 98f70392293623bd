// Layout and frame choice of owner-drawn picture push and option buttons.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

struct ButtonLayout {
  int cx, cy;                  // border width and height
  int d, frameX, frameY;       // frame multiplier and thickness
  int o, offsetX, offsetY;     // press offset
  RECT label;
  RECT focus;
  int h, s;                    // highlight and shadow counts
  int highlightX, highlightY;
  int shadowX, shadowY;
  RECT picture;
  POINT pictureScreen;
};

// Button states (BM_GETSTATE): check state in bits 0-1, pressed in bit 2.
#define PIC_BTN_CHECKED 1
#define PIC_BTN_PRESSED 4

// dc 0 measures in the window's own context. style: kind in bits 0-3 (0
// push, 1 default push, others option buttons), face variant in 0x180.
// Answers the label's length.
int PicButtonLayout(HDC dc, HWND window, LPCSTR text, BOOL hasPicture, DWORD style, WORD state, ButtonLayout* out);
// The frame a multi-frame picture shows: state code 1 monochrome or
// printing, 2 normal, 3 checked, 4 disabled.
int PicButtonFrameOf(BOOL optionButton, int stateCode);
// Prints a button into a printer rectangle: its picture (the frame for
// printing) above a label of one and a half text heights, or the label
// alone, centred on one line.
void PicButtonPrint(HDC dc, HWND window, LPCSTR text, int length, HBRUSH brush, const RECT* rect);
