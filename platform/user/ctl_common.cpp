// Helpers shared by the standard controls, and their registration.
#include "platform/user/ctl_common.h"

#include "platform/user/user_internal.h"

#include <cstring>

namespace tarn::user::ctl {

// Wraps the window and GDI calls that the controls repeat: reading styles and ids, notifying and
// asking the parent, measuring text, and drawing with system colours. The helpers keep no state of
// their own; fonts, colours and results stay with the caller or in the DC.
// RegisterStandardControls starts the window system first and then registers each class through
// register_system.
DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

UINT ctl_id(HWND hwnd) { return static_cast<UINT>(GetWindowWord(hwnd, GWW_ID)); }

void notify_parent(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(ctl_id(hwnd)),
              MAKELPARAM(hwnd, static_cast<WORD>(code)));
}

HBRUSH ctl_color(HWND hwnd, HDC dc, int type) {
  HWND parent = GetParent(hwnd);
  LRESULT r = parent ? SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, type))
                     : DefWindowProc(hwnd, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, type));
  // The brush comes from whoever answered, so the caller only uses it and does not delete it.
  return static_cast<HBRUSH>(r);
}

HFONT select_font(HDC dc, HFONT font) {
  return static_cast<HFONT>(SelectObject(dc, font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT))));
}

int line_height(HDC dc, bool leading) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight + (leading ? tm.tmExternalLeading : 0);
}

int text_width(HDC dc, const char* s, int n) {
  if (n <= 0) return 0;
  return LOWORD(GetTextExtent(dc, s, n));
}

void fill_sys(HDC dc, const RECT& r, int color_index) {
  // Made for this one call and deleted after the fill, so a caller has no brush to look after.
  HBRUSH b = CreateSolidBrush(GetSysColor(color_index));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void frame_sys(HDC dc, const RECT& r, int color_index) {
  HBRUSH b = CreateSolidBrush(GetSysColor(color_index));
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

void draw_raised(HDC dc, const RECT& r, int width, bool pushed) {
  // Each pass draws one ring inside the last: in a 20 by 20 rectangle the second top edge runs
  // from 1 to 19. Where edges meet, the one drawn later keeps the corner.
  for (int i = 0; i < width; ++i) {
    RECT top{r.left + i, r.top + i, r.right - i, r.top + i + 1};
    RECT left{r.left + i, r.top + i, r.left + i + 1, r.bottom - i};
    RECT bottom{r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i};
    RECT right{r.right - i - 1, r.top + i, r.right - i, r.bottom - i};
    if (pushed) {
      // Pressed: the shadow runs along the top and left only.
      fill_sys(dc, top, COLOR_BTNSHADOW);
      fill_sys(dc, left, COLOR_BTNSHADOW);
    } else {
      fill_sys(dc, top, COLOR_BTNHIGHLIGHT);
      fill_sys(dc, left, COLOR_BTNHIGHLIGHT);
      fill_sys(dc, bottom, COLOR_BTNSHADOW);
      fill_sys(dc, right, COLOR_BTNSHADOW);
    }
  }
}

RECT client_of(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

bool font_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, HFONT& font, LRESULT& result) {
  if (msg == WM_SETFONT) {
    font = static_cast<HFONT>(wp);
    if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
    result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    result = font;
    return true;
  }
  return false;
}

void register_system(const char* name, WNDPROC proc, UINT style, HCURSOR cursor) {
  // A class already known is left alone, so registering again does no harm.
  if (find_class(name, 0)) return;
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hCursor = cursor;
  wc.lpszClassName = name;
  register_class(wc, true);
}

}  // namespace tarn::user::ctl

void RegisterStandardControls() {
  using namespace tarn::user::ctl;
  tarn::user::ensure_started();
  register_button();
  register_static();
  register_edit();
  register_listbox();
  register_combobox();
  register_scrollbar();
}
