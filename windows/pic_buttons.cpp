/*
 * Works out the geometry of owner-drawn picture buttons, chooses the frame of a multi-frame
 * picture and prints a button. PicButtonLayout takes one inner area from the client rectangle and
 * derives the label, focus and picture rectangles from it, so that they move together when the
 * button is pressed. PicButtonPrint does not use that layout: it splits the printer rectangle
 * itself, selects the printing frame and leaves the picture to PicDraw.
 */
#include "windows/pic_buttons.h"

#include <cstring>

#include "windows/pic_button_procs.h"
#include "windows/pic_content.h"

namespace {
// The label's width less one ampersand per mnemonic marker; "&&" is one.
int LabelWidth(HDC dc, LPCSTR text, int length) {
  int width = LOWORD(GetTextExtent(dc, text, length));
  int amp = LOWORD(GetTextExtent(dc, "&", 1));
  for (int i = 0; i < length; ++i)
    if (text[i] == '&') {
      // For "A&&B" one ampersand is taken off and the second is skipped, so the shown one still
      // counts. The look-ahead reads text[length] when the last character is an ampersand, so the
      // text must be zero-terminated.
      width -= amp;
      if (text[i + 1] == '&') ++i;
    }
  return width;
}
}  // namespace

int PicButtonLayout(HDC dc, HWND window, LPCSTR text, BOOL hasPicture, DWORD style, WORD state, ButtonLayout* out) {
  ButtonLayout l{};
  l.cx = GetSystemMetrics(SM_CXBORDER);
  l.cy = GetSystemMetrics(SM_CYBORDER);
  int k = static_cast<int>(style & 0xF);
  bool push = k == 0 || k == 1;
  l.d = k == 1 ? 2 : 1;
  int e = push ? 2 : 1, f = 1;
  // The check state must be exactly 1; a value of 2 counts as unchecked. Pressed wins over
  // checked, and push buttons ignore the check state.
  bool pressed = (state & PIC_BTN_PRESSED) != 0, checked = (state & 3) == PIC_BTN_CHECKED;
  DWORD face = style & 0x180;
  if (push) {
    if (pressed) l.o = 1, l.h = 1, l.s = 0;
    else l.o = 0, l.s = 2, l.h = face == 0x100 ? 1 : 2;
    f = face == 0x100 ? 1 : 2;
  } else if (pressed) {
    l.o = 2, l.h = 2, l.s = 0;
  } else if (checked) {
    l.o = 1, l.s = 0, l.h = face == 0x80 ? 2 : 1;
  } else {
    l.o = 0, l.h = 1, l.s = 2;
  }
  l.frameX = l.d * l.cx, l.frameY = l.d * l.cy;
  l.offsetX = l.o * l.cx, l.offsetY = l.o * l.cy;
  l.highlightX = l.h * l.cx, l.highlightY = l.h * l.cy;
  l.shadowX = l.s * l.cx, l.shadowY = l.s * l.cy;

  RECT inner;
  GetClientRect(window, &inner);
  // Insets are counted in borders: a push button with face 0 loses 2 + 2 on each side, with face
  // 0x100 only 2 + 1 at the left and top.
  inner.left += (e + f) * l.cx;
  inner.top += (e + f) * l.cy;
  inner.right -= (e + 2) * l.cx;
  inner.bottom -= (e + 2) * l.cy;
  OffsetRect(&inner, l.offsetX, l.offsetY);

  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  HDC own = dc ? 0 : GetDC(window);
  HDC measure = dc ? dc : own;
  TEXTMETRIC tm{};
  GetTextMetrics(measure, &tm);
  int width = length ? LabelWidth(measure, text, length) : 0;
  if (own) ReleaseDC(window, own);
  int x = inner.left + (inner.right - inner.left - width) / 2;
  // Under a picture the label sits one border above the inner bottom. Alone it is centred by its
  // ascent, not its full height: 30 rows and an ascent of 13 put it 8 rows down.
  int top = hasPicture ? inner.bottom - tm.tmHeight - l.cy : inner.top + (inner.bottom - inner.top - tm.tmAscent) / 2;
  l.label = RECT{x, top, x + width, top + tm.tmHeight};
  if (hasPicture || !length) {
    l.focus = inner;
    InflateRect(&l.focus, -l.cx, -l.cy);
  } else {
    RECT grown{l.label.left - 2 * l.cx, l.label.top - l.cy, l.label.right + 2 * l.cx, l.label.bottom + 2 * l.cy};
    // A label wider than the button starts left of the inner area, so the intersection keeps the
    // focus rectangle inside the button.
    IntersectRect(&l.focus, &grown, &inner);
  }
  l.picture = inner;
  if (hasPicture && length) l.picture.bottom = l.label.top - 2 * l.cy;
  l.pictureScreen = POINT{l.picture.left, l.picture.top};
  ClientToScreen(window, &l.pictureScreen);
  *out = l;
  return length;
}

int PicButtonFrameOf(BOOL optionButton, int stateCode) {
  // Indexed by state code less one: code 4 gives frame 1 for a push button and 2 for an option
  // button. Push buttons have no checked frame, so code 3 shows frame 0.
  static const int push[] = {2, 0, 0, 1}, option[] = {3, 0, 1, 2};
  if (stateCode < 1 || stateCode > 4) return 0;
  return (optionButton ? option : push)[stateCode - 1];
}

void PicButtonPrint(HDC dc, HWND window, LPCSTR text, int length, HBRUSH brush, const RECT* rect) {
  if (!dc || !rect) return;
  WORD content = PicButtonContent(window);
  const PicContent* c = PicGetContent(content);
  RECT label = *rect;
  if (c && (c->handle || c->object)) {
    RECT picture = *rect;
    if (length > 0) {
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      // With a text height of 16 the lowest 24 rows go to the label. If nothing is left above
      // them, the picture is skipped and the label still printed.
      picture.bottom -= tm.tmHeight * 3 / 2;
      label.top = picture.bottom;
    }
    if (picture.bottom > picture.top) {
      PicButtonSelectFrame(window, content, 1);
      BOOL disabled = (GetWindowLong(window, GWL_STYLE) & WS_DISABLED) != 0;
      int saved = SaveDC(dc);
      // PicDraw does not clip, so a picture scaled larger than its area would otherwise run over
      // the label.
      IntersectClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
      PicDraw(window, content, dc, brush, &picture, TRUE, disabled);
      RestoreDC(dc, saved);
    }
  }
  if (length > 0) {
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, length, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetBkMode(dc, mode);
  }
}
