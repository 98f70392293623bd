// Picture push and option buttons: the record a button keeps (kind,
// picture content, check state, face style), the messages their window
// procedure answers in both modes, and their owner drawing.
#pragma once

#include "platform/user/owner_draw.h"
#include "platform/user/user.h"

#define PIC_BTN_SETSTYLE 1605
#define PIC_BTN_GETSTYLE 1606

// Face style bits (PIC_BTN_SETSTYLE).
#define PIC_BTN_SQUARE 0x0010
#define PIC_BTN_TOGGLES 0x0040
#define PIC_BTN_FACE_MASK 0x0180
#define PIC_BTN_NO_FOCUS 0x0200
#define PIC_BTN_PARENT_COLOURS 0x0400

// An option button's record at WM_NCCREATE; it becomes owner-drawn. FALSE
// when no record can be made.
BOOL FrmOptButtonCreate(HWND window);
// The messages of push (6) and option (20) buttons that do not depend on
// the mode; *handled is FALSE for the others.
LRESULT FrmButtonMessage(WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);
// The form's WM_DRAWITEM for a button with a record; FALSE for others.
// The option button clicked last is not painted until its form has the click.
BOOL PicButtonDraw(HWND parent, WORD id, const DRAWITEMSTRUCT* item);
// A form has a button's click: the option button clicked last paints again,
// showing what the click left.
void PicButtonClickArrived();
// Shows the frame of a multi-frame picture for a state code (1 monochrome
// or printing, 2 normal, 3 checked, 4 disabled).
void PicButtonSelectFrame(HWND window, WORD content, int stateCode);
void PicButtonInvalidatePicture(HWND window, BOOL erase);
// The label's rectangle in the button's client area, measured in its font
// (an empty caption as "X"): where the designer edits the caption.
BOOL PicButtonTextRect(HWND window, RECT* out);
// The picture content of a button, 0 when it has none.
WORD PicButtonContent(HWND window);
// An option button's check state.
BOOL PicButtonIsOn(HWND window);
