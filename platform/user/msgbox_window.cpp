// MessageBox as a modal dialog: the text, the icon of the MB_ICON style,
// the buttons of the MB_ type with the chosen default, application-, task-
// or system-modal.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/dlg_internal.h"
#include "platform/user/user_internal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarn::user {

namespace {

// Sizes a message box around its measured text, builds a dialog template in memory and runs it
// modally, so the answer is the id handed to EndDialog. window_message_box keeps a BoxInfo on its
// stack and passes its address through the dialog's lParam; box_proc files that pointer by window
// handle at WM_INITDIALOG, reads it for commands and painting, and drops it at WM_NCDESTROY. The
// pointer is borrowed, so the BoxInfo must outlive the dialog. Layout is worked out in pixels and
// turned into dialog units last.
struct BoxInfo {
  UINT type = 0;
  std::vector<int> buttons;
  int def = IDOK;
};

std::unordered_map<HWND, const BoxInfo*>& boxes() {
  static std::unordered_map<HWND, const BoxInfo*> m;
  return m;
}

// The button id is the index into the table, so the order of the labels must follow the ids 1 to
// 7; other ids get an empty label.
const char* label_of(int id) {
  static const char* const kLabels[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
  return id >= 1 && id <= 7 ? kLabels[id] : "";
}

constexpr int kIconSize = 32;
constexpr int kMargin = 12;  // pixels around the icon and the text

RECT icon_rect() { return RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize}; }

// The four icons, drawn with the drawing library in their usual colours.
void draw_icon(HDC dc, UINT icon) {
  RECT r = icon_rect();
  COLORREF ground, mark;
  const char* sign;
  switch (icon) {
    case MB_ICONHAND: ground = RGB(255, 0, 0), mark = RGB(255, 255, 255), sign = "X"; break;
    case MB_ICONQUESTION: ground = RGB(255, 255, 255), mark = RGB(0, 0, 255), sign = "?"; break;
    case MB_ICONEXCLAMATION: ground = RGB(255, 255, 0), mark = RGB(0, 0, 0), sign = "!"; break;
    case MB_ICONASTERISK: ground = RGB(255, 255, 255), mark = RGB(0, 0, 255), sign = "i"; break;
    default: return;
  }
  HBRUSH b = CreateSolidBrush(ground);
  HPEN p = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
  if (icon == MB_ICONEXCLAMATION) {
    // The rectangle's right and bottom edges are exclusive, hence the -1: with the icon at 12..44
    // the corners are (28,12), (43,43) and (12,43).
    POINT tri[3] = {{(r.left + r.right) / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Polygon(dc, tri, 3);
  } else {
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
  }
  // The old brush and pen go back into the DC first, because a GDI object must not be deleted
  // while it is selected.
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(b);
  DeleteObject(p);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, mark);
  HGDIOBJ of = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT t = r;
  // A triangle is widest at its base, so the sign is centred in 20..44 instead of 12..44, which
  // puts it 4 pixels lower.
  if (icon == MB_ICONEXCLAMATION) t.top += 8;
  DrawText(dc, sign, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, of);
}

BOOL box_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const BoxInfo* info = reinterpret_cast<const BoxInfo*>(lp);
      boxes()[dlg] = info;
      // The default button has the focus when the box opens.
      SendMessage(dlg, DM_SETDEFID, info->def, 0);
      if (dlg::DialogState* s = dlg::state(dlg)) s->focus = GetDlgItem(dlg, info->def);
      MessageBeep(info->type & MB_ICONMASK);
      // FALSE tells the dialog manager not to set the focus itself, so the choice of the default
      // button stands.
      return FALSE;
    }
    case WM_COMMAND: {
      auto it = boxes().find(dlg);
      if (it == boxes().end()) return FALSE;
      const BoxInfo& info = *it->second;
      int id = static_cast<int>(wp);
      // Only ids of buttons in this box end it. In a Yes/No box, for instance, Escape arrives as
      // IDCANCEL, matches nothing and the box stays open.
      if (std::find(info.buttons.begin(), info.buttons.end(), id) != info.buttons.end()) {
        EndDialog(dlg, id);
      } else if (id == IDCANCEL && info.buttons.size() == 1) {
        EndDialog(dlg, IDOK);  // Escape closes a box that has only OK
      }
      return TRUE;
    }
    case WM_PAINT: {
      auto it = boxes().find(dlg);
      PAINTSTRUCT ps;
      // BeginPaint runs even when there is no entry for the window, since it validates the update
      // region and WM_PAINT would otherwise keep coming.
      HDC dc = BeginPaint(dlg, &ps);
      if (it != boxes().end()) draw_icon(dc, it->second->type & MB_ICONMASK);
      EndPaint(dlg, &ps);
      return TRUE;
    }
    case WM_NCDESTROY:
      boxes().erase(dlg);
      return FALSE;
    default: return FALSE;
  }
}

// Both conversions round up, so a size turned back into pixels is never smaller than asked. With
// bx = 8, 45 pixels give (180 + 7) / 8 = 23 units, which is 46 pixels.
int to_du_x(int px, int bx) { return (px * 4 + bx - 1) / bx; }
int to_du_y(int px, int by) { return (px * 8 + by - 1) / by; }

// Top-level windows that a task-modal box without an owner disables.
std::vector<HWND> disable_task_windows() {
  std::vector<HWND> v;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && IsWindowEnabled(h)) v.push_back(h);
  // Disabling waits until the walk is over, as EnableWindow sends messages whose handlers could
  // reorder the windows. Those already disabled are not in the list, so the caller will not enable
  // them by mistake.
  for (HWND h : v) EnableWindow(h, FALSE);
  return v;
}

}  // namespace

int window_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  BoxInfo info;
  info.type = type;
  info.buttons = tarn::MessageBoxButtons(type);
  info.def = DefaultMessageBoxAnswer(type);
  // With nothing at all waiting the default button answers, as on a
  // terminal that is not interactive.
  if (NobodyCanAnswer() && !anything_waiting()) return info.def;
  if (!text) text = "";

  DWORD units = GetDialogBaseUnits();
  // At least 1, because the unit conversions divide by these.
  int bx = std::max(1, static_cast<int>(LOWORD(units))), by = std::max(1, static_cast<int>(HIWORD(units)));
  int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);

  // The text wraps at five eighths of the screen.
  HDC dc = GetDC(0);
  HGDIOBJ of = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT tr{0, 0, screen_w * 5 / 8, 0};
  // DT_CALCRECT only measures and draws nothing; it sets tr to the extent of the wrapped text.
  DrawText(dc, text, -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, of);
  ReleaseDC(0, dc);

  bool icon = (type & MB_ICONMASK) != 0;
  int text_x = kMargin + (icon ? kIconSize + kMargin : 0);
  int text_w = tr.right - tr.left + 2;
  // Empty text still gets the height of one line.
  int text_h = std::max<int>(tr.bottom - tr.top, by);
  int top_h = std::max(text_h, icon ? kIconSize : 0);
  // Text shorter than the icon is centred beside it: 16 pixels of text next to 32 of icon start at
  // 12 + 8 = 20. Taller text starts at the margin.
  int text_y = kMargin + (top_h - text_h) / 2;

  // The pixel size of a button of 40 by 14 dialog units; it must agree with the cx and cy given to
  // the buttons below. With bx = 8 a button is 80 wide and the gap 12, so three buttons take 264.
  const int button_w = 40 * bx / 4, button_h = 14 * by / 8, gap = 6 * bx / 4;
  int n = static_cast<int>(info.buttons.size());
  int buttons_w = n * button_w + (n - 1) * gap;
  int width = std::max(text_x + text_w + kMargin, buttons_w + 2 * kMargin);
  int button_y = kMargin + top_h + kMargin;
  int height = button_y + button_h + kMargin;

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
  if (type & MB_SYSTEMMODAL) t.style |= DS_SYSMODAL;
  // Only a null caption becomes "Error"; an empty one stays empty.
  t.caption = caption ? caption : "Error";
  t.cx = to_du_x(width, bx);
  t.cy = to_du_y(height, by);
  // Centred on the screen.
  t.x = to_du_x(std::max(0, (screen_w - width) / 2), bx);
  t.y = to_du_y(std::max(0, (screen_h - height) / 2 - GetSystemMetrics(SM_CYCAPTION)), by);

  DialogItem label;
  label.cls = "Static";
  label.text = text;
  label.id = 0xFFFF;
  // SS_NOPREFIX matches the DT_NOPREFIX used in measuring, so an ampersand in the text shows as
  // itself.
  label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP;
  label.x = to_du_x(text_x, bx);
  label.y = to_du_y(text_y, by);
  label.cx = to_du_x(text_w, bx);
  label.cy = to_du_y(text_h, by);
  t.items.push_back(label);
  int x = (width - buttons_w) / 2;
  for (int i = 0; i < n; ++i) {
    DialogItem b;
    b.cls = "Button";
    b.text = label_of(info.buttons[i]);
    b.id = static_cast<WORD>(info.buttons[i]);
    // Only the first button starts a group, which keeps the arrow keys moving among the buttons.
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
              (info.buttons[i] == info.def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.x = to_du_x(x + i * (button_w + gap), bx);
    b.y = to_du_y(button_y, by);
    b.cx = 40;
    b.cy = 14;
    t.items.push_back(b);
  }

  std::vector<HWND> disabled;
  if ((type & MB_TASKMODAL) && !owner) disabled = disable_task_windows();
  int r = dlg::run_dialog(0, t, owner, box_proc, reinterpret_cast<LPARAM>(&info), MSGF_MESSAGEBOX, info.def);
  // A window may have been destroyed while the box was up, so each handle is checked before it is
  // enabled again.
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  // A box that could not be made answers as the stand-in would.
  return r == -1 ? info.def : r;
}

// A handler that was already installed wins: setting ours returns the old one, which is then put
// straight back. Ours stays only when there was none.
void install_window_message_box() {
  MessageBoxHandler old = SetMessageBoxHandler(window_message_box);
  if (old) SetMessageBoxHandler(std::move(old));
}

}  // namespace tarn::user

// On a screen nobody sees, in real time, with no key or mouse input waiting.
BOOL NobodyCanAnswer() {
  namespace display = tarn::display;
  if (tarn::ClockIsManual() || !display::screen_is_open() ||
      std::strcmp(display::screen().backend().name(), "headless") != 0)
    return FALSE;
  MSG m;
  // PM_NOREMOVE leaves waiting input in the queue for whoever reads it next; this is only a look.
  const UINT flags = PM_NOREMOVE | PM_NOYIELD;
  return !tarn::user::peek_message(m, 0, WM_KEYFIRST, WM_KEYLAST, flags) &&
         !tarn::user::peek_message(m, 0, WM_MOUSEFIRST, WM_MOUSELAST, flags);
}
