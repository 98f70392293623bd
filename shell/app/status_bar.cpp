/*
 * Creates the frame's status bar, sets control texts that a timer follows, and repaints the frame
 * on demand. OedCreateStatusBar asks BarClass for a window class, which is the window layer's if
 * registered and otherwise a plain one painted by PlainBarProc. Both are driven by ordinary text
 * and font messages, so callers need not know which one they got.
 */
#include "shell/app/status_bar.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "shell/app/frame_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/display/display_resources.h"
#include "shell/views/outline_view.h"

namespace {

constexpr char kPlainBarClass[] = "Tarn:FrameStatus";
constexpr int kFontWord = 0;  // window word 0 of the plain bar: its font
constexpr UINT kTimerPeriod = 1000;

// Leaves the text to DefWindowProc and keeps only the font handle, in the window's extra word. The
// font still belongs to whoever sent it and must outlive its use by the bar.
LRESULT PlainBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      SetWindowWord(bar, kFontWord, static_cast<WORD>(wParam));
      // The low word of lParam is the sender's redraw flag.
      if (LOWORD(lParam)) InvalidateRect(bar, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return GetWindowWord(bar, kFontWord);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(bar, message, wParam, lParam);
      // The default handling stores the new text, but the drawing is done in WM_PAINT here, so a
      // repaint has to be requested.
      InvalidateRect(bar, nullptr, TRUE);
      return r;
    }
    // Reports the background as erased. WM_PAINT fills the whole client area itself, and erasing
    // first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(bar, &ps);
      RECT r;
      GetClientRect(bar, &r);
      HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
      FillRect(dc, &r, face);
      DeleteObject(face);
      // A sunken top edge separates the bar from the views above it.
      HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      HGDIOBJ old = SelectObject(dc, shadow);
      MoveTo(dc, r.left, r.top);
      LineTo(dc, r.right, r.top);
      // The pen must be out of the device context before it is deleted.
      SelectObject(dc, old);
      DeleteObject(shadow);
      char text[512];
      int n = GetWindowText(bar, text, sizeof text);
      HFONT font = static_cast<HFONT>(GetWindowWord(bar, kFontWord));
      // Without a font set, the text is drawn in the context's default font and there is nothing
      // to restore.
      HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      // Moves the text 4 pixels in from the edge and below the shadow line. This follows the fill,
      // which needs the full rectangle.
      r.left += 4;
      r.top += 1;
      // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter.
      DrawText(dc, text, n, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (oldFont) SelectObject(dc, oldFont);
      EndPaint(bar, &ps);
      return 0;
    }
    default: return DefWindowProc(bar, message, wParam, lParam);
  }
}

// Looks for the shared class under this instance first, then under instance 0. The plain class is
// registered on first need and found again on later calls; null means that the registration
// failed.
LPCSTR BarClass() {
  WNDCLASS wc{};
  if (GetClassInfo(maiInstance, kOedStatusBarClass, &wc) || GetClassInfo(0, kOedStatusBarClass, &wc))
    return kOedStatusBarClass;
  if (!GetClassInfo(maiInstance, kPlainBarClass, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = PlainBarProc;
    // Room for the one window word that holds the font.
    wc.cbWndExtra = 2;
    wc.hInstance = maiInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kPlainBarClass;
    if (!RegisterClass(&wc)) return nullptr;
  }
  return kPlainBarClass;
}

}  // namespace

// The bar is created with no size and without WS_VISIBLE, so the parent has to place and show it.
// A missing prompt string leaves the text empty and is no failure.
BOOL OedCreateStatusBar(HWND parent, int id, LPARAM creationValue) {
  LPCSTR cls = BarClass();
  if (!cls) return FALSE;
  char text[128] = "";
  LoadString(maiInstance, kOedHelpPromptText, text, sizeof text);
  HWND bar = CreateWindow(cls, text, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, static_cast<HMENU>(id),
                          maiInstance, reinterpret_cast<LPVOID>(creationValue));
  if (!bar) return FALSE;
  if (maiDisplay.hfontVarPitch) SendMessage(bar, WM_SETFONT, maiDisplay.hfontVarPitch, FALSE);
  return TRUE;
}

// A null text clears the control. With a timer id of 0 no timer is started, so the text stays
// until someone replaces it.
BOOL OedSetDlgTextTimed(HWND window, int id, LPCSTR text, UINT timerId) {
  SetDlgItemText(window, id, text ? text : "");
  // Stopping the old timer first gives each text its full time: one set 600 ms after another still
  // lasts 1000 ms from then.
  KillTimer(window, timerId);
  if (timerId) SetTimer(window, timerId, kTimerPeriod, nullptr);
  return TRUE;
}

BOOL OedSetDlgTextIdTimed(HWND window, int id, UINT stringId, UINT timerId) {
  char text[512];
  // Fails before the control or its timer is touched, so the old text keeps running its course.
  if (!LoadString(maiInstance, stringId, text, sizeof text)) return FALSE;
  return OedSetDlgTextTimed(window, id, text, timerId);
}

// The frame handle may be 0 or -1, and both mean that there is no window to paint. UpdateWindow
// does not reach into children, so the tool bar, client and status bar are each updated too, if
// present.
void OedUpdateFrameNow() {
  HWND frame = hwndOutlineFrame;
  if (!frame || frame == HWND(-1) || !OedIsApplicationCurrent() || MaiRunOnlyFlag) return;
  UpdateWindow(frame);
  for (int id : {kOedToolBarId, kOedMdiClientId, kOedStatusBarId})
    if (HWND child = GetDlgItem(frame, id)) UpdateWindow(child);
}
