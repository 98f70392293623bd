// The "Button" class: push buttons, check boxes, three-state boxes, radio
// buttons, group boxes and owner-drawn buttons.
#include "platform/user/ctl_common.h"

#include <strings.h>

#include <algorithm>

namespace tarn::user::ctl {

namespace {

// The state of one button window, held in g_buttons from WM_NCCREATE to WM_NCDESTROY. The button
// type is not kept here: it is read from the window style each time, since BM_SETSTYLE can change
// it.
struct Button {
  int check = 0;        // 0, 1, or 2 (indeterminate)
  bool pushed = false;  // the highlight while the mouse or space holds it
  bool focus = false;
  // The mouse went down on the button and has not come up yet. It stays true while the pointer is
  // outside, whereas pushed follows the pointer in and out.
  bool tracking = false;
  // Pairs a key release with its press, and makes the repeats of a held key harmless.
  bool space_down = false;
  HFONT font = 0;
};

StateTable<Button> g_buttons;

constexpr int kBox = 12;  // check box and radio button square

// The type is the low four bits: a style ending in 0x23 is BS_AUTOCHECKBOX (3) with BS_LEFTTEXT.
int kind(HWND hwnd) { return static_cast<int>(style_of(hwnd) & 0x0F); }

bool is_check(int k) { return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE; }
bool is_radio(int k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

void draw_label(HWND hwnd, HDC dc, RECT r, UINT align, bool enabled) {
  char text[256];
  int n = GetWindowText(hwnd, text, sizeof text);
  if (n <= 0) return;
  SetBkMode(dc, TRANSPARENT);
  // An enabled label keeps the colour that is already set in dc, so callers choose it beforehand.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text, n, &r, align | DT_SINGLELINE | DT_VCENTER);
}

// Measures where draw_label puts the text, for the focus rectangle. In an area of 80 by 20, a
// centred text of 30 by 12 starts 25 from the left and 4 from the top.
RECT label_rect(HWND hwnd, HDC dc, RECT area, UINT align) {
  char text[256];
  int n = GetWindowText(hwnd, text, sizeof text);
  RECT calc = area;
  DrawText(dc, text, n, &calc, DT_CALCRECT | DT_SINGLELINE);
  int w = calc.right - calc.left, h = calc.bottom - calc.top;
  RECT r;
  r.top = area.top + ((area.bottom - area.top) - h) / 2;
  r.bottom = r.top + h;
  if (align & DT_CENTER) r.left = area.left + ((area.right - area.left) - w) / 2;
  else if (align & DT_RIGHT) r.left = area.right - w;
  else r.left = area.left;
  r.right = r.left + w;
  return r;
}

// Paints from the outside in: background, outline, the extra frame of a default button, face,
// bevel, label, focus.
void paint_push(HWND hwnd, HDC dc, const Button& b, bool enabled) {
  RECT r = client_of(hwnd);
  bool def = kind(hwnd) == BS_DEFPUSHBUTTON;
  HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_BTN);
  if (bg) FillRect(dc, &r, bg);
  // Each edge stops one pixel short of the corners. The background shows there, which makes the
  // button look rounded.
  fill_sys(dc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, COLOR_WINDOWFRAME);
  fill_sys(dc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, COLOR_WINDOWFRAME);
  fill_sys(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, COLOR_WINDOWFRAME);
  fill_sys(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, COLOR_WINDOWFRAME);
  RECT in = r;
  InflateRect(&in, -1, -1);
  // The second frame makes a default button's outline two pixels thick and its face smaller by one
  // more pixel on each side.
  if (def) {
    frame_sys(dc, in, COLOR_WINDOWFRAME);
    InflateRect(&in, -1, -1);
  }
  fill_sys(dc, in, COLOR_BTNFACE);
  // A pressed button gets a thinner, reversed bevel, and its label moves one pixel right and down
  // with it.
  draw_raised(dc, in, b.pushed ? 1 : 2, b.pushed);
  RECT text = in;
  InflateRect(&text, -2, -2);
  if (b.pushed) OffsetRect(&text, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  draw_label(hwnd, dc, text, DT_CENTER, enabled);
  if (b.focus) {
    RECT f = label_rect(hwnd, dc, text, DT_CENTER);
    InflateRect(&f, 1, 1);
    DrawFocusRect(dc, &f);
  }
}

void paint_box(HWND hwnd, HDC dc, const Button& b, bool enabled) {
  RECT r = client_of(hwnd);
  int k = kind(hwnd);
  HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_BTN);
  if (bg) FillRect(dc, &r, bg);
  bool left_text = style_of(hwnd) & BS_LEFTTEXT;
  // Centres the box vertically: in a client area 20 high it runs from 4 to 16.
  int top = r.top + ((r.bottom - r.top) - kBox) / 2;
  int left = left_text ? r.right - kBox : r.left;
  RECT box{left, top, left + kBox, top + kBox};
  // This pen draws the outline of the radio circle as well as the cross of a check box.
  HPEN pen = CreatePen(0, 1, GetSysColor(COLOR_WINDOWFRAME));
  HPEN old_pen = static_cast<HPEN>(SelectObject(dc, pen));
  if (is_radio(k)) {
    HBRUSH face = CreateSolidBrush(GetSysColor(b.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    HBRUSH old = static_cast<HBRUSH>(SelectObject(dc, face));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    // The old brush goes back before face is deleted, because GDI objects must not be deleted
    // while selected. The dot and the pen follow the same rule.
    SelectObject(dc, old);
    DeleteObject(face);
    if (b.check) {
      HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
      old = static_cast<HBRUSH>(SelectObject(dc, dot));
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
      SelectObject(dc, old);
      DeleteObject(dot);
    }
  } else {
    fill_sys(dc, box, b.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
    frame_sys(dc, box, COLOR_WINDOWFRAME);
    if (b.check == 1) {
      // The cross of a checked box.
      MoveTo(dc, box.left + 1, box.top + 1);
      // LineTo leaves out its end point. In a box from 0 to 12 the strokes cover 1 to 10 both ways
      // and so stay inside the frame.
      LineTo(dc, box.right - 1, box.bottom - 1);
      MoveTo(dc, box.right - 2, box.top + 1);
      LineTo(dc, box.left, box.bottom - 1);
    } else if (b.check == 2) {
      // The indeterminate state shows as a grey square inside the box.
      RECT in = box;
      InflateRect(&in, -2, -2);
      fill_sys(dc, in, COLOR_BTNSHADOW);
    }
  }
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  RECT text = r;
  // The label takes the rest of the width, four pixels away from the box on either side.
  if (left_text) text.right = box.left - 4;
  else text.left = box.right + 4;
  draw_label(hwnd, dc, text, DT_LEFT, enabled);
  if (b.focus) {
    RECT f = label_rect(hwnd, dc, text, DT_LEFT);
    InflateRect(&f, 1, 1);
    DrawFocusRect(dc, &f);
  }
}

void paint_group(HWND hwnd, HDC dc, bool enabled) {
  RECT r = client_of(hwnd);
  HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_BTN);
  int h = line_height(dc);
  // The top edge runs through the middle of the title line: with a line height of 16 it lies 8
  // down. Nothing fills the inside, where other controls stand.
  RECT frame{r.left, r.top + h / 2, r.right, r.bottom};
  frame_sys(dc, frame, COLOR_WINDOWFRAME);
  char text[256];
  int n = GetWindowText(hwnd, text, sizeof text);
  if (n > 0) {
    RECT t{r.left + 8, r.top, r.right - 8, r.top + h};
    RECT calc = t;
    DrawText(dc, text, n, &calc, DT_CALCRECT | DT_SINGLELINE);
    // Widens the title's rectangle by two pixels on each side, but not past its limit on the
    // right. Filling it then cuts a gap in the frame line for the title.
    calc.right = std::min(calc.right + 2, t.right);
    calc.left -= 2;
    if (bg) FillRect(dc, &calc, bg);
    draw_label(hwnd, dc, t, DT_LEFT, enabled);
  }
}

// Hands the drawing to the parent through WM_DRAWITEM. The record is on the stack, so it is valid
// only until SendMessage returns. itemAction says what changed, and itemState gives the complete
// state.
void paint_owner(HWND hwnd, HDC dc, const Button& b, UINT action) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = ctl_id(hwnd);
  dis.itemAction = action;
  dis.itemState = (b.pushed ? ODS_SELECTED : 0) | (b.focus ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = client_of(hwnd);
  ctl_color(hwnd, dc, CTLCOLOR_BTN);
  SendMessage(GetParent(hwnd), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, HDC dc, Button& b, UINT action = ODA_DRAWENTIRE) {
  // Selected before anything is measured, since line heights and label sizes depend on the font.
  HFONT old = select_font(dc, b.font);
  bool enabled = IsWindowEnabled(hwnd);
  int k = kind(hwnd);
  if (k == BS_OWNERDRAW) paint_owner(hwnd, dc, b, action);
  else if (k == BS_GROUPBOX) paint_group(hwnd, dc, enabled);
  else if (is_check(k) || is_radio(k)) paint_box(hwnd, dc, b, enabled);
  else if (k != BS_USERBUTTON) paint_push(hwnd, dc, b, enabled);
  SelectObject(dc, old);
}

// Draws at once instead of invalidating, so a press shows without waiting for WM_PAINT. An
// owner-drawn button also learns the reason through action.
void repaint(HWND hwnd, Button& b, UINT action = ODA_DRAWENTIRE) {
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  paint(hwnd, dc, b, action);
  ReleaseDC(hwnd, dc);
}

void set_pushed(HWND hwnd, Button& b, bool on) {
  // Mouse moves call this constantly during a press; only a real change redraws.
  if (b.pushed == on) return;
  b.pushed = on;
  repaint(hwnd, b, ODA_SELECT);
}

// The auto radio buttons of hwnd's group: from the nearest sibling with
// WS_GROUP at or before it up to the next one.
void check_in_group(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  HWND start = GetWindow(parent, GW_CHILD);
  HWND group_start = start;
  for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
    // Ends with the last WS_GROUP sibling up to and including hwnd, or with the first child if
    // there is none.
    if (style_of(h) & WS_GROUP) group_start = h;
    if (h == hwnd) break;
  }
  for (HWND h = group_start; h; h = GetWindow(h, GW_HWNDNEXT)) {
    // The first window carries WS_GROUP itself and must not end the loop. With radio buttons 1
    // (WS_GROUP), 2 and 3 followed by OK (WS_GROUP), a click on 3 clears 1 and 2 and stops at OK.
    if (h != group_start && (style_of(h) & WS_GROUP)) break;
    if (h == hwnd) continue;
    char cls[16];
    // The class has to be checked, because the same style bits and the same message number mean
    // something else to other controls.
    GetClassName(h, cls, sizeof cls);
    if (strcasecmp(cls, "Button") == 0 && (style_of(h) & 0x0F) == BS_AUTORADIOBUTTON)
      SendMessage(h, BM_SETCHECK, 0, 0);
  }
}

// The automatic types change their own check first, then the parent is told. For the other types
// the check is left to the parent.
void click(HWND hwnd, Button& b) {
  int k = kind(hwnd);
  if (k == BS_AUTOCHECKBOX) {
    SendMessage(hwnd, BM_SETCHECK, b.check ? 0 : 1, 0);
  } else if (k == BS_AUTO3STATE) {
    // Cycles through 0, 1, 2 and back to 0.
    SendMessage(hwnd, BM_SETCHECK, (b.check + 1) % 3, 0);
  } else if (k == BS_AUTORADIOBUTTON) {
    SendMessage(hwnd, BM_SETCHECK, 1, 0);
    check_in_group(hwnd);
  }
  notify_parent(hwnd, BN_CLICKED);
}

bool inside(HWND hwnd, LPARAM lp) {
  RECT r = client_of(hwnd);
  // The words are taken as signed: while the mouse is captured, a point left of or above the
  // button is negative, and 0xFFFF must read as -1.
  POINT pt{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))};
  return PtInRect(&r, pt);
}

LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    g_buttons.make(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  // Keeps the state alive until this call returns, even if a notification makes the parent destroy
  // the window and WM_NCDESTROY drops the entry.
  std::shared_ptr<Button> hold = g_buttons.get(hwnd);
  Button* b = hold.get();
  // Messages before WM_NCCREATE or after WM_NCDESTROY find no state and get the default handling.
  if (!b) return DefWindowProc(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    g_buttons.drop(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  if (font_message(hwnd, msg, wp, lp, b->font, result)) return result;
  int k = kind(hwnd);
  switch (msg) {
    case WM_GETDLGCODE:
      if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (k == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (is_radio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (k == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // A group box lies over the buttons it frames (dialog templates list
      // it first, so it is above them): clicks go to the windows below.
      return k == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(hwnd, msg, wp, lp);
    // Claims the erasing without doing any: push buttons and boxes fill their background when they
    // paint, and a group box fills only behind its title.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, *b);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling comes first, so that the repaint finds the new text or enabled state.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFOCUS:
      b->focus = true;
      repaint(hwnd, *b, ODA_FOCUS);
      return 0;
    case WM_KILLFOCUS:
      b->focus = false;
      // Losing the focus abandons a press without a click. The flags are cleared before the
      // capture goes, so messages caused by the release find no press in progress.
      if (b->space_down || b->tracking) {
        b->space_down = b->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        set_pushed(hwnd, *b, false);
      }
      repaint(hwnd, *b, ODA_FOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // These types report a double click as such. For the others the second press counts as a
      // normal one, so fast clicking on a check box loses none.
      if (k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON || k == BS_OWNERDRAW || k == BS_USERBUTTON) {
        notify_parent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (k == BS_GROUPBOX) return 0;
      // With the capture the release arrives here even when the pointer has left the button.
      SetCapture(hwnd);
      SetFocus(hwnd);
      b->tracking = true;
      set_pushed(hwnd, *b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) set_pushed(hwnd, *b, inside(hwnd, lp));
      return 0;
    case WM_LBUTTONUP:
      if (!b->tracking) return 0;
      b->tracking = false;
      ReleaseCapture();
      {
        // Worked out before set_pushed clears the highlight that it depends on. A release outside
        // the button does not click.
        bool fire = inside(hwnd, lp) && b->pushed;
        set_pushed(hwnd, *b, false);
        if (fire) click(hwnd, *b);  // last: the parent may destroy the button
      }
      return 0;
    case WM_CANCELMODE:
      // The press ends without a click, for instance when a modal window takes over.
      if (b->tracking) {
        b->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        set_pushed(hwnd, *b, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Repeated WM_KEYDOWN messages from a held key are ignored; the click comes with the
      // release.
      if (wp == VK_SPACE && k != BS_GROUPBOX && !b->space_down) {
        b->space_down = true;
        set_pushed(hwnd, *b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && b->space_down) {
        b->space_down = false;
        set_pushed(hwnd, *b, false);
        click(hwnd, *b);
      }
      return 0;
    case WM_CHAR:
      // The plus and minus keys set and clear a check box, as in dialogs.
      if (is_check(k) && (wp == '+' || wp == '=')) {
        // Only the automatic types react. The parent is notified even if the check was already in
        // the wanted state.
        if (k == BS_AUTOCHECKBOX || k == BS_AUTO3STATE) {
          SendMessage(hwnd, BM_SETCHECK, 1, 0);
          notify_parent(hwnd, BN_CLICKED);
        }
      } else if (is_check(k) && wp == '-') {
        if (k == BS_AUTOCHECKBOX || k == BS_AUTO3STATE) {
          SendMessage(hwnd, BM_SETCHECK, 0, 0);
          notify_parent(hwnd, BN_CLICKED);
        }
      }
      return 0;
    case BM_GETCHECK: return (is_check(k) || is_radio(k)) ? b->check : 0;
    case BM_SETCHECK: {
      if (!is_check(k) && !is_radio(k)) return 0;
      int v = wp;
      // Values are brought into range: 7 becomes 1, and 2 becomes 1 unless the type has three
      // states.
      if (v > 2) v = 1;
      if (v == 2 && k != BS_3STATE && k != BS_AUTO3STATE) v = 1;
      if (v != b->check) {
        b->check = v;
        repaint(hwnd, *b);
      }
      // A checked radio button is the one the tab key stops at.
      if (is_radio(k)) {
        LONG s = GetWindowLong(hwnd, GWL_STYLE);
        // The tab stop follows the check. When check_in_group clears the other buttons they lose
        // WS_TABSTOP, so the tab key reaches the group at its checked button.
        SetWindowLong(hwnd, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
      }
      return 0;
    }
    // A checked, pressed button with the focus answers 1 + 4 + 8 = 0xD.
    case BM_GETSTATE: return b->check | (b->pushed ? 0x4 : 0) | (b->focus ? 0x8 : 0);
    case BM_SETSTATE:
      // Changes only the highlight; neither the check nor the parent is involved.
      set_pushed(hwnd, *b, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG s = GetWindowLong(hwnd, GWL_STYLE);
      // Replaces only the type bits, so BS_LEFTTEXT and the window styles survive. The low word of
      // lp asks for a redraw.
      SetWindowLong(hwnd, GWL_STYLE, (s & ~0x0FL) | (wp & 0x0F));
      if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
void register_button() { register_system("Button", button_proc, CS_DBLCLKS, LoadCursor(0, IDC_ARROW)); }

}  // namespace tarn::user::ctl
