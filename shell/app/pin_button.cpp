#include "shell/app/pin_button.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "platform/user/window_styles.h"
#include "shell/app/tool_windows.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/find/dialog_state.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"

BOOL edcRefreshingTitle = FALSE;

namespace {

constexpr int kPinningNone = 2;

bool pinning_off() { return MaiPrefGetInt(kPrefDesignWindowPinning) == kPinningNone; }

void put_rect(LPBYTE at, const RECT& r) {
  tarn::put16(at, static_cast<WORD>(r.left));
  tarn::put16(at + 2, static_cast<WORD>(r.top));
  tarn::put16(at + 4, static_cast<WORD>(r.right));
  tarn::put16(at + 6, static_cast<WORD>(r.bottom));
}
RECT get_rect(const BYTE* at) {
  // The words are widened as signed: a left edge of -8 is stored as 0xFFF8 and must come back as
  // -8, not 65528, for a window partly off the screen.
  return RECT{static_cast<SHORT>(tarn::get16(at)), static_cast<SHORT>(tarn::get16(at + 2)),
              static_cast<SHORT>(tarn::get16(at + 4)), static_cast<SHORT>(tarn::get16(at + 6))};
}
bool in_rect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
POINT point_of(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

// The process's one tracking record, inside the editor dialog state.
BYTE fallbackTrack[pintrack::kBytes];

// A design window's own mouse messages belong to the designer; while its
// pin button is pressed, a hidden window of the shell holds the capture
// and hands the moves and the release on in the window's coordinates.
constexpr LPCSTR kTrackerClass = "Tarn:PinTracker";
HWND trackerTarget = 0;
HWND tracker = 0;

LRESULT TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_MOUSEMOVE || message == WM_LBUTTONUP) && trackerTarget && IsWindow(trackerTarget)) {
    POINT p = point_of(lParam);
    // The helper's client coordinates mean nothing to the target, so the point goes through screen
    // coordinates.
    ClientToScreen(hwnd, &p);
    ScreenToClient(trackerTarget, &p);
    LRESULT ignored = 0;
    MaiPinHitTest(&ignored, trackerTarget, message, wParam, MAKELPARAM(p.x, p.y));
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void end_helper() {
  // The handles are cleared before the window is destroyed, so messages sent during its end find
  // no tracking left.
  HWND t = tracker;
  tracker = trackerTarget = 0;
  if (t && IsWindow(t)) DestroyWindow(t);
}

// Made for one press and destroyed at its release.
void track_through_helper(HWND window) {
  end_helper();
  WNDCLASS wc{};
  wc.lpfnWndProc = TrackerProc;
  wc.lpszClassName = kTrackerClass;
  // After the first press the class exists and this call fails; CreateWindow then uses the class
  // already registered.
  RegisterClass(&wc);
  tracker = CreateWindow(kTrackerClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  // Without a helper the capture stays with the design window, where EdcTrackPinButton put it.
  if (!tracker) return;
  trackerTarget = window;
  SetCapture(tracker);
}

}  // namespace

LPBYTE EdcPinTrack() { return EdcDialogState ? EdcDialogState + eds::PinTrack : fallbackTrack; }

// The result counts from the window's own top left corner and leaves out the caption's buttons.
// With a border of 1 and SM_CXSIZE 18, a plain window 200 wide with a system menu and both size
// boxes gets left 1 + 19 = 20 and right 199 - 38 = 161.
void EdcCaptionRect(HWND window, RECT* rect) {
  RECT w;
  GetWindowRect(window, &w);
  RECT r{0, 0, w.right - w.left, w.bottom - w.top};
  LONG style = GetWindowLong(window, GWL_STYLE), ex = GetWindowLong(window, GWL_EXSTYLE);
  int cx, cy;
  if (style & WS_THICKFRAME) {
    cx = GetSystemMetrics(SM_CXFRAME);
    cy = GetSystemMetrics(SM_CYFRAME);
  } else if (ex & WS_EX_DLGMODALFRAME) {
    cx = 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME);
    cy = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME);
  } else {
    cx = GetSystemMetrics(SM_CXBORDER);
    cy = GetSystemMetrics(SM_CYBORDER);
  }
  InflateRect(&r, -cx, -cy);
  int box = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXSIZE);
  if (style & WS_SYSMENU) r.left += box;
  if (style & WS_MINIMIZEBOX) r.right -= box;
  if (style & WS_MAXIMIZEBOX) r.right -= box;
  r.bottom = r.top + GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYBORDER);
  *rect = r;
}

void EdcCaptionButtonSize(SIZE* size) {
  size->cx = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXSIZE);
  size->cy = GetSystemMetrics(SM_CYSIZE);
}

void EdcPinButtonRect(HWND window, RECT* rect) {
  RECT c;
  EdcCaptionRect(window, &c);
  int w = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXSIZE);
  RECT r{c.right - w, c.top, c.right, c.bottom};
  // In a narrow caption the button shrinks, and when no room is left it becomes empty: for c.left
  // 20 and c.right 15 both edges end at 20.
  if (r.left < c.left) r.left = c.left;
  if (r.right < c.left) r.right = c.left;
  *rect = r;
}

void EdcDrawPinButton(HWND window, HDC dc, HBITMAP face) {
  RECT r;
  EdcPinButtonRect(window, &r);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  int x = r.right - GetSystemMetrics(SM_CYSIZE);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveTo(dc, x, r.top);
  LineTo(dc, x, r.bottom);
  // A pen must be out of the device context before it can be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (HDC mem = face ? CreateCompatibleDC(dc) : 0) {
    HGDIOBJ old = SelectObject(mem, face);
    BitBlt(dc, x + 1, r.top, r.right - (x + 1), r.bottom - r.top, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  RestoreDC(dc, saved);
}

void EdcPaintPinButton(HDC dc, HWND window, BOOL pinned, BOOL pressed) {
  if (pinning_off()) return;
  // The index is two bits, pressed above pinned: a pressed button on an unpinned window takes
  // bitmap 2, a released one on a pinned window bitmap 1.
  EdcDrawPinButton(window, dc, maiDisplay.pinFaceBitmaps[2 * (pressed ? 1 : 0) + (pinned ? 1 : 0)]);
}

void MaiPaintPinButton(HWND window, BOOL pressed) {
  if (!window || !IsWindow(window)) return;
  // The caption lies outside the client area, so a window DC is needed; its origin matches
  // EdcPinButtonRect.
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  EdcPaintPinButton(dc, window, EdcIsOwnedTopWindow(window), pressed);
  ReleaseDC(window, dc);
}

int EdcTrackPinButton(LPBYTE track, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace pintrack;
  tarn::put16(track + Event, kPinNone);
  tarn::put16(track + Handled, 0);
  bool tracking = tarn::get16(track + Tracking) != 0;
  int event = kPinNone;
  bool taken = false;
  switch (message) {
    case WM_NCLBUTTONDOWN:
    // A quick second press arrives as a double click and has to count as a press too.
    case WM_NCLBUTTONDBLCLK: {
      if (wParam != HTCAPTION) break;
      RECT local, screen, w;
      EdcPinButtonRect(window, &local);
      GetWindowRect(window, &w);
      screen = local;
      OffsetRect(&screen, w.left, w.top);
      if (!in_rect(screen, point_of(lParam))) break;
      put_rect(track + WindowRect, local);
      // The screen rectangle is fixed at the press and serves until the release, so the moves need
      // no new measuring.
      put_rect(track + ScreenRect, screen);
      BringWindowToTop(window);
      tarn::put16(track + Tracking, 1);
      tarn::put16(track + Inside, 1);
      SetCapture(window);
      event = kPinPressed;
      taken = true;
      break;
    }
    case WM_MOUSEMOVE: {
      if (!tracking) break;
      POINT p = point_of(lParam);
      ClientToScreen(window, &p);
      bool over = in_rect(get_rect(track + ScreenRect), p), inside = tarn::get16(track + Inside) != 0;
      // Only crossing the edge makes an event; moves that stay on one side are taken but answer
      // kPinNone, which spares repainting.
      if (over && !inside) {
        tarn::put16(track + Inside, 1);
        event = kPinPressed;
      } else if (!over && inside) {
        tarn::put16(track + Inside, 0);
        event = kPinMovedOff;
      }
      taken = true;
      break;
    }
    case WM_LBUTTONUP: {
      if (!tracking) break;
      POINT p = point_of(lParam);
      ClientToScreen(window, &p);
      tarn::put16(track + Inside, 0);
      // The state is cleared before the capture is released, since releasing it sends messages of
      // its own.
      tarn::put16(track + Tracking, 0);
      ReleaseCapture();
      event = in_rect(get_rect(track + ScreenRect), p) ? kPinClicked : kPinReleasedOff;
      taken = true;
      break;
    }
    default: break;
  }
  // Result belongs to a taken message; otherwise it keeps its older value, so Handled has to be
  // checked first.
  if (taken) {
    tarn::put16(track + Handled, 1);
    tarn::put32(track + Result, 1);
  }
  tarn::put16(track + Event, static_cast<WORD>(event));
  return event;
}

BOOL MaiPinHitTest(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (pinning_off()) return FALSE;
  LPBYTE track = EdcPinTrack();
  switch (EdcTrackPinButton(track, window, message, wParam, lParam)) {
    case kPinClicked: MaiPinDesignWindow(window, TRUE); break;
    case kPinPressed:
      // kPinPressed also comes when the pointer moves back onto the button. A helper exists by
      // then, and making another would destroy the one whose message is being handled.
      if (message != WM_MOUSEMOVE) track_through_helper(window);
      MaiPaintPinButton(window, TRUE);
      break;
    case kPinMovedOff:
    case kPinReleasedOff: MaiPaintPinButton(window, FALSE); break;
    default: break;
  }
  // Any release ends the helper, on or off the button, after the event has been acted on.
  if (message == WM_LBUTTONUP && tracker) end_helper();
  *result = static_cast<LRESULT>(tarn::get32(track + pintrack::Result));
  return tarn::get16(track + pintrack::Handled) != 0;
}

void EdcRefreshTitle(HWND window) {
  if (!window || !IsWindow(window)) return;
  char title[300] = "";
  // Setting the same text again makes Windows redraw the caption. The flag is up around both
  // calls, so code that receives the text messages can tell this from a real change of title.
  edcRefreshingTitle = TRUE;
  GetWindowText(window, title, sizeof title);
  SetWindowText(window, title);
  edcRefreshingTitle = FALSE;
}
