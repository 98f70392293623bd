// What the library's classes share: the colours and bitmap given to each
// control, the base procedures of the superclasses, the module handle.
#pragma once

#include "platform/ctrls/kctrl.h"

namespace tarn::ctrls {

struct ControlColors {
  COLORREF text = KP_CLR_NONE;
  HBRUSH brush = 0;
  HBITMAP bitmap = 0;  // command buttons: given by the parent
  HBITMAP caption_bitmap = 0;  // loaded from a "name|0xcolour" caption, owned here
  COLORREF transparent = KP_CLR_NONE;  // the caption bitmap's colour left undrawn
};

// The bitmap a command button's caption names ("name" or "name|0xRRGGBB")
// from the resources of the button's instance; 0 when the caption names
// none. `transparent` gets the colour after the bar, else KP_CLR_NONE.
HBITMAP load_caption_bitmap(HWND button, COLORREF& transparent);

// The record of a control of this library; made on first use, dropped when
// the window is destroyed.
ControlColors& colors_of(HWND ctl);
ControlColors* find_colors(HWND ctl);
void drop_colors(HWND ctl);

// Sends the colour query to the control's parent.
void query_colors(HWND ctl, int kind);

// Runs a base procedure so that the WM_CTLCOLOR the control sends to its
// parent meanwhile is answered with the colours it was given.
LRESULT call_with_colors(WNDPROC base, HWND ctl, UINT msg, WPARAM wp, LPARAM lp);
// Applies the given colours to a DC; answers the brush to paint with (0
// when the control has none of its own).
HBRUSH apply_colors(HWND ctl, HDC dc);

HINSTANCE module_instance();

// Registration of each group of classes.
void register_superclasses();
void register_command_button();
void register_meter();
void register_marquee();
void register_canvas();
void register_link();

// A class of this library with its own procedure, global.
void register_own_class(const char* name, WNDPROC proc, UINT style, HBRUSH background);

}  // namespace tarn::ctrls
