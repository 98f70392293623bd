// The "Static" class: text, icons, and black, grey and white rectangles and
// frames.
#include "platform/user/ctl_common.h"

namespace tarn::user::ctl {

namespace {

// Draws a control that shows text, an icon or a shaded rectangle or frame, and lets mouse clicks
// pass through. static_proc keeps a font and an icon for a window in g_statics, made at
// WM_NCCREATE and dropped at WM_NCDESTROY, and the low style bits, read by kind, choose what paint
// does. For an icon control the window text is a resource name, so setting the text loads an icon
// through set_icon. Icon handles are only held here, not destroyed.
struct Static {
  HFONT font = 0;
  HICON icon = 0;
};

StateTable<Static> g_statics;

// Only the low four bits name the kind; flags sit above them, so SS_RIGHT with SS_NOPREFIX, 0x82,
// gives 2.
int kind(HWND hwnd) { return static_cast<int>(style_of(hwnd) & 0x0F); }

// The colour of a rectangle or frame: black is the window frame's, grey the
// desktop's, white the window background's.
int shade_color(int k) {
  switch (k) {
    case SS_BLACKRECT: case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT: case SS_GRAYFRAME: return COLOR_BACKGROUND;
    default: return COLOR_WINDOW;
  }
}

void paint_text(HWND hwnd, HDC dc, int k) {
  RECT r = client_of(hwnd);
  HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_STATIC);
  if (bg) FillRect(dc, &r, bg);
  int n = GetWindowTextLength(hwnd);
  // One more than the length leaves room for the terminating zero that GetWindowText writes.
  std::string text(n + 1, '\0');
  n = GetWindowText(hwnd, text.data(), n + 1);
  if (n <= 0) return;
  UINT flags = DT_EXPANDTABS;
  switch (k) {
    case SS_CENTER: flags |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: flags |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigned, not added: SS_SIMPLE text is a single line without tab expansion or wrapping.
    case SS_SIMPLE: flags = DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: break;
    default: flags |= DT_WORDBREAK; break;
  }
  if (style_of(hwnd) & SS_NOPREFIX) flags |= DT_NOPREFIX;
  // Comes after ctl_color, so for a disabled control the grey replaces whatever text colour the
  // context had by then.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), n, &r, flags);
}

void paint(HWND hwnd, HDC dc, Static& s) {
  int k = kind(hwnd);
  RECT r = client_of(hwnd);
  switch (k) {
    case SS_ICON:
      if (s.icon) DrawIcon(dc, 0, 0, s.icon);
      return;
    case SS_BLACKRECT: case SS_GRAYRECT: case SS_WHITERECT:
      fill_sys(dc, r, shade_color(k));
      return;
    case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME:
      frame_sys(dc, r, shade_color(k));
      return;
    case SS_USERITEM: return;
    default: {
      HFONT old = select_font(dc, s.font);
      paint_text(hwnd, dc, k);
      SelectObject(dc, old);
    }
  }
}

void set_icon(HWND hwnd, Static& s, HICON icon) {
  s.icon = icon;
  // The control takes the system's icon size whatever size it was created with; clearing the icon
  // leaves the size alone.
  if (icon)
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    g_statics.make(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  std::shared_ptr<Static> hold = g_statics.get(hwnd);
  Static* s = hold.get();
  if (!s) return DefWindowProc(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    g_statics.drop(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  if (font_message(hwnd, msg, wp, lp, s->font, result)) return result;
  int k = kind(hwnd);
  switch (msg) {
    case WM_CREATE:
      if (k == SS_ICON) {
        // The window's text names the icon in the program's resources.
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        if (cs && cs->lpszName && *cs->lpszName) set_icon(hwnd, *s, LoadIcon(cs->hInstance, cs->lpszName));
      }
      return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;  // clicks go to the window below
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, *s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      // The text is stored first and then used as the icon's name; a null text clears the icon.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      if (k == SS_ICON) set_icon(hwnd, *s, lp ? LoadIcon(GetWindowWord(hwnd, GWW_HINSTANCE), reinterpret_cast<LPCSTR>(lp)) : 0);
      else InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case STM_GETICON: return s->icon;
    case STM_SETICON: {
      HICON old = s->icon;
      // The previous handle is returned to the caller and not destroyed here; kinds other than
      // SS_ICON ignore the new one.
      if (k == SS_ICON) set_icon(hwnd, *s, static_cast<HICON>(wp));
      return old;
    }
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

void register_static() { register_system("Static", static_proc, 0, LoadCursor(0, IDC_ARROW)); }

}  // namespace tarn::user::ctl
