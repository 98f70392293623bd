// "KPCommandButton21": a push button that shows a bitmap on its face when
// it was given one, and the drawing of owner-drawn buttons in that look.
#include "platform/ctrls/kctrl_internal.h"

#include <string>

namespace tarn::ctrls {

namespace {

// The system button's procedure, set by register_command_button before the class is registered, so
// that windows of the class can forward to it.
WNDPROC g_base = nullptr;

void fill(HDC dc, const RECT& r, int sys_color) {
  HBRUSH b = CreateSolidBrush(GetSysColor(sys_color));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The face of a command button in `r`: black outline, raised (or pressed)
// edges, then the bitmap centred, else the text.
void draw_face(HWND button, HDC dc, RECT r, bool pushed, bool focus, bool disabled) {
  ControlColors* c = find_colors(button);
  // This also sets the text colour in `dc`, which the text branch below relies on.
  HBRUSH own = apply_colors(button, dc);
  if (own) FillRect(dc, &r, own);
  else fill(dc, r, COLOR_BTNFACE);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FrameRect(dc, &r, black);
  // Steps inside the outline so that the edges do not paint over it; `r` is a copy, so the
  // caller's rectangle stays as it was.
  InflateRect(&r, -1, -1);
  RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
  RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  if (pushed) {
    fill(dc, top, COLOR_BTNSHADOW);
    fill(dc, left, COLOR_BTNSHADOW);
  } else {
    // The shadow strips come last and win the two corners they share with the highlight. A pressed
    // face has no bottom or right strip.
    fill(dc, top, COLOR_BTNHIGHLIGHT);
    fill(dc, left, COLOR_BTNHIGHLIGHT);
    fill(dc, bottom, COLOR_BTNSHADOW);
    fill(dc, right, COLOR_BTNSHADOW);
  }
  int shift = pushed ? 1 : 0;
  // A bitmap set through KpSetButtonBitmap wins over the one named by the caption.
  HBITMAP picture = c ? (c->bitmap ? c->bitmap : c->caption_bitmap) : 0;
  if (picture) {
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    // In a client area 80 wide, `r` now runs from 1 to 79, so a 16-wide picture starts at (80 -
    // 16) / 2 = 32, or 33 when pressed.
    int x = (r.left + r.right - bm.bmWidth) / 2 + shift;
    int y = (r.top + r.bottom - bm.bmHeight) / 2 + shift;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture);
    if (picture == c->caption_bitmap && c->transparent != KP_CLR_NONE) {
      // Caption pictures are small arrows: copying pixel by pixel is enough.
      for (int py = 0; py < bm.bmHeight; ++py)
        for (int px = 0; px < bm.bmWidth; ++px) {
          COLORREF p = GetPixel(mem, px, py);
          if (p != c->transparent) SetPixel(dc, x + px, y + py, p);
        }
    } else {
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    }
    // The bitmap must leave the memory DC before others can select or delete it.
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    char text[256];
    int n = GetWindowText(button, text, sizeof text);
    HFONT font = static_cast<HFONT>(SendMessage(button, WM_GETFONT, 0, 0));
    HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
    SetBkMode(dc, TRANSPARENT);
    // Grey overrides a colour given by the parent; the button text colour is used only when none
    // was given.
    if (disabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    else if (!c || c->text == KP_CLR_NONE) SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT tr = r;
    OffsetRect(&tr, shift, shift);
    DrawText(dc, text, n, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old_font) SelectObject(dc, old_font);
  }
  if (focus) {
    RECT fr = r;
    // Together with the outline step this puts the focus rectangle 4 pixels in from the button's
    // edge.
    InflateRect(&fr, -3, -3);
    DrawFocusRect(dc, &fr);
  }
}

void paint_now(HWND hwnd, HDC dc) {
  RECT r;
  GetClientRect(hwnd, &r);
  // The system procedure still tracks the pressed and focus state, so it is asked directly.
  LRESULT state = CallWindowProc(g_base, hwnd, BM_GETSTATE, 0, 0);
  draw_face(hwnd, dc, r, (state & 0x0004) != 0, (state & 0x0008) != 0, !IsWindowEnabled(hwnd));
}

// Messages after which the system button may have redrawn itself. Mouse moves count because
// dragging off a held button releases its face.
bool changes_look(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE:
    case WM_KEYDOWN: case WM_KEYUP: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE:
    case WM_SETTEXT: case BM_SETSTATE: case BM_SETSTYLE: case WM_CANCELMODE:
      return true;
    default:
      return false;
  }
}

// An owner-drawn command button is drawn by its parent, as the system's
// is (usually by passing WM_DRAWITEM back to KpDrawItem).
bool owner_drawn(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & 0x0F) == BS_OWNERDRAW; }

void reload_caption_bitmap(HWND hwnd) {
  COLORREF transparent;
  HBITMAP loaded = load_caption_bitmap(hwnd, transparent);
  ControlColors* c = find_colors(hwnd);
  // With nothing loaded and nothing to drop, this returns before colors_of can add a table entry.
  if (!loaded && !(c && c->caption_bitmap)) return;
  ControlColors& cc = colors_of(hwnd);
  if (cc.caption_bitmap) DeleteObject(cc.caption_bitmap);
  // If the new caption names no bitmap this stores 0, and the face falls back to text unless a
  // bitmap was set explicitly.
  cc.caption_bitmap = loaded;
  cc.transparent = transparent;
}

LRESULT command_button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = CallWindowProc(g_base, hwnd, msg, wp, lp);
      // A failed creation is passed on before anything is stored for the window.
      if (r == -1) return r;
      reload_caption_bitmap(hwnd);
      query_colors(hwnd, KPK_COMMANDBUTTON);
      return r;
    }
    case WM_NCDESTROY: {
      LRESULT r = CallWindowProc(g_base, hwnd, msg, wp, lp);
      // Only the caption's bitmap is owned here; one given to KpSetButtonBitmap stays its
      // caller's. It must be deleted before drop_colors forgets its handle.
      if (ControlColors* c = find_colors(hwnd); c && c->caption_bitmap) DeleteObject(c->caption_bitmap);
      drop_colors(hwnd);
      return r;
    }
    case WM_PAINT: {
      // Asking before BeginPaint means that an invalidation caused by a changed colour is cleared
      // by this same paint. Owner-drawn buttons are asked too, then go on to the system procedure.
      query_colors(hwnd, KPK_COMMANDBUTTON);
      if (owner_drawn(hwnd)) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint_now(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  LRESULT r = call_with_colors(g_base, hwnd, msg, wp, lp);
  // The reload reads the caption from the window, so it must follow the base call that stores the
  // new text. IsWindow is tested because handling a message may destroy the button.
  if (msg == WM_SETTEXT && IsWindow(hwnd)) reload_caption_bitmap(hwnd);
  // The system button draws state changes at once; draw over them in this look.
  if (changes_look(msg) && IsWindow(hwnd) && IsWindowVisible(hwnd) && !owner_drawn(hwnd)) {
    HDC dc = GetDC(hwnd);
    paint_now(hwnd, dc);
    ReleaseDC(hwnd, dc);
  }
  return r;
}

}  // namespace

void register_command_button() {
  WNDCLASS probe{};
  if (GetClassInfo(module_instance(), "KPCommandButton21", &probe)) return;
  WNDCLASS wc{};
  if (!GetClassInfo(0, "Button", &wc)) return;
  // The copied class keeps the system's extra window bytes, which its procedure expects. Only the
  // procedure, style, instance and name change.
  g_base = wc.lpfnWndProc;
  wc.lpfnWndProc = command_button_proc;
  wc.style |= CS_GLOBALCLASS;
  wc.hInstance = module_instance();
  wc.lpszClassName = "KPCommandButton21";
  RegisterClass(&wc);
}

}  // namespace tarn::ctrls

using namespace tarn::ctrls;

// Returns the previous bitmap without deleting it, so freeing it is up to the caller. The same
// handle again causes no repaint.
HBITMAP WINAPI KpSetButtonBitmap(HWND button, HBITMAP bitmap) {
  if (!IsWindow(button)) return 0;
  ControlColors& c = colors_of(button);
  HBITMAP old = c.bitmap;
  c.bitmap = bitmap;
  if (old != bitmap) InvalidateRect(button, nullptr, TRUE);
  return old;
}

// FALSE tells the owner that the message was not for a button and nothing was drawn. The look
// comes from the item's state, not from BM_GETSTATE as in paint_now.
BOOL WINAPI KpDrawItem(HWND /*owner*/, UINT msg, WPARAM /*wp*/, const DRAWITEMSTRUCT* item) {
  if (msg != WM_DRAWITEM || !item || item->CtlType != ODT_BUTTON) return FALSE;
  draw_face(item->hwndItem, item->hDC, item->rcItem, (item->itemState & ODS_SELECTED) != 0,
            (item->itemState & ODS_FOCUS) != 0, (item->itemState & ODS_DISABLED) != 0);
  return TRUE;
}
