/*
 * Draws a one-line text bar with optional lock-key indicators. STABSTATUSWNDPROC keeps a Bar
 * record per window in a global block whose handle sits in the window's extra word: Create stores
 * it on WM_NCCREATE, Free releases it on WM_DESTROY, and messages outside that span go to
 * DefWindowProc. Layout measures the indicator boxes from the font, so it runs again after a font
 * or style change, and painting relies on its figures and on the size kept from WM_SIZE. A timer
 * polls the keys while a bar with indicators is shown.
 */
#include "windows/status_bar.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "windows/containers.h"

namespace {

constexpr UINT kTimer = 1;
constexpr UINT kPeriod = 300;
constexpr int kIndicators = 3;
// Index i here matches kKeys[i], the arrays in Bar and bit i of keyState, so the orders must
// change together.
const char* const kNames[kIndicators] = {"CAPS", "NUM", "SCRL"};
const int kKeys[kIndicators] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};

struct Bar {
  WORD style;
  int width, height;
  int textLeft;
  int areaWidth;
  COLORREF text, face, shadow;
  POINT offset[kIndicators];  // from the right and bottom edges
  HBRUSH faceBrush, shadowBrush;
  SIZE box[kIndicators];
  // The toggle bits as last drawn, which WM_TIMER compares with the keys.
  WORD keyState;
  // Set through WM_SETFONT and not deleted by Free; 0 leaves the DC's own font in use.
  HFONT font;
  HGLOBAL textBlock;
};

Bar* Record(HWND bar) {
  HGLOBAL h = static_cast<HGLOBAL>(GetWindowWord(bar, 0));
  return h ? static_cast<Bar*>(GlobalLock(h)) : nullptr;
}

LPCSTR Text(const Bar* b) { return b->textBlock ? static_cast<LPCSTR>(GlobalLock(b->textBlock)) : ""; }

// The size counts the terminator, so even empty or null text gets a one-byte block. If the
// allocation fails, the old block and its text stay in place.
bool SetText(Bar* b, LPCSTR text) {
  UINT n = static_cast<UINT>(std::strlen(text ? text : "")) + 1;
  HGLOBAL h = b->textBlock ? GlobalReAlloc(b->textBlock, n, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, n);
  if (!h) return false;
  b->textBlock = h;
  std::memcpy(GlobalLock(h), text ? text : "", n);
  return true;
}

HDC MeasureDc(HWND bar, const Bar* b, HGDIOBJ* old) {
  HDC dc = GetDC(bar);
  *old = b->font ? SelectObject(dc, b->font) : 0;
  return dc;
}

void Release(HWND bar, HDC dc, HGDIOBJ old) {
  if (old) SelectObject(dc, old);
  ReleaseDC(bar, dc);
}

int TextHeight(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

void Layout(HWND bar, Bar* b) {
  HGDIOBJ old;
  HDC dc = MeasureDc(bar, b, &old);
  int h = TextHeight(dc);
  int ext[kIndicators];
  for (int i = 0; i < kIndicators; ++i) {
    ext[i] = LOWORD(GetTextExtent(dc, kNames[i], static_cast<int>(std::strlen(kNames[i]))));
    b->box[i] = SIZE{ext[i] + 2, h + 2};
  }
  Release(bar, dc, old);
  // Places the boxes from the right, 8 pixels apart. With text widths of 40, 30 and 36 the boxes
  // are 42, 32 and 38 wide, their offsets from the right edge are 136, 86 and 46, and the area is
  // 145 wide.
  int scrl = ext[2] + 10;
  b->offset[2] = POINT{scrl, h + 2};
  b->offset[1] = POINT{scrl + (ext[1] + 2) + 8, h + 2};
  b->offset[0] = POINT{scrl + (ext[1] + 2) + (ext[0] + 2) + 16, h + 2};
  b->areaWidth = b->offset[0].x + 9;
}

bool ShowsIndicators(const Bar* b) { return (b->style & WND_STATUS_INDICATORS) != 0; }

void RestartTimer(HWND bar, const Bar* b, bool shown) {
  // Killing first means that a hidden bar, or one whose indicators were switched off, keeps no
  // timer.
  KillTimer(bar, kTimer);
  if (shown && ShowsIndicators(b)) SetTimer(bar, kTimer, kPeriod, nullptr);
}

void Fill(HDC dc, int l, int t, int r, int bt, HBRUSH brush) {
  RECT rc{l, t, r, bt};
  // DrawBackground can pass empty or inverted strips, for instance when the text rectangle starts
  // above 2; they are skipped.
  if (r > l && bt > t) FillRect(dc, &rc, brush);
}

// Needs the bar's font already selected in dc. A bar height of 24 and a text height of 16 give a
// top of 12 - 8 + 1 = 5 and a bottom of 21; long text is cut at the indicator area.
RECT TextRect(HDC dc, const Bar* b) {
  int h = TextHeight(dc);
  LPCSTR text = Text(b);
  int w = LOWORD(GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
  int limit = ShowsIndicators(b) ? b->width - b->areaWidth : b->width;
  RECT r{b->textLeft, b->height / 2 - h / 2 + 1, b->textLeft + w, 0};
  if (r.right > limit) r.right = limit;
  r.bottom = r.top + h;
  return r;
}

// Leaves the text rectangle untouched, since Paint fills it with opaque text; painting it twice
// would flicker.
void DrawBackground(HDC dc, const Bar* b, const RECT& textRect) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  Fill(dc, 0, 0, b->width, 1, black);
  Fill(dc, 0, 1, b->width, 2, white);
  int right = b->width;
  if (ShowsIndicators(b)) {
    int x = b->width - b->areaWidth;
    right = x;
    RECT clip;
    GetClipBox(dc, &clip);
    if (clip.right > x) {
      Fill(dc, x, 2, x + 1, b->height, black);
      Fill(dc, x + 1, 2, x + 2, b->height, white);
      Fill(dc, x + 2, 2, b->width, b->height, b->faceBrush);
      for (int i = 0; i < kIndicators; ++i) {
        int bx = b->width - b->offset[i].x, by = b->height - b->offset[i].y;
        int bw = b->box[i].cx, bh = b->box[i].cy;
        Fill(dc, bx, by, bx + bw, by + 1, b->shadowBrush);
        Fill(dc, bx, by, bx + 1, by + bh, b->shadowBrush);
        Fill(dc, bx, by + bh, bx + bw + 1, by + bh + 1, white);
        Fill(dc, bx + bw, by, bx + bw + 1, by + bh, white);
      }
    }
  }
  // The face around the text rectangle.
  Fill(dc, 0, 2, right, textRect.top, b->faceBrush);
  Fill(dc, 0, textRect.bottom, right, b->height, b->faceBrush);
  Fill(dc, 0, textRect.top, textRect.left, textRect.bottom, b->faceBrush);
  Fill(dc, textRect.right, textRect.top, right, textRect.bottom, b->faceBrush);
}

void DrawIndicators(HDC dc, Bar* b) {
  WORD state = 0;
  for (int i = 0; i < kIndicators; ++i)
    if (GetKeyState(kKeys[i]) & 1) state |= static_cast<WORD>(1 << i);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < kIndicators; ++i) {
    // A key that is off has its name drawn in the face colour, which wipes a name drawn earlier
    // without repainting the box.
    SetTextColor(dc, (state & (1 << i)) ? b->text : b->face);
    TextOut(dc, b->width - b->offset[i].x + 1, b->height - b->offset[i].y + 1, kNames[i],
            static_cast<int>(std::strlen(kNames[i])));
  }
  SetBkMode(dc, oldMode);
  b->keyState = state;
}

void Paint(HWND bar, Bar* b, HDC dc, bool erase) {
  HGDIOBJ old = b->font ? SelectObject(dc, b->font) : 0;
  RECT tr = TextRect(dc, b);
  if (erase) DrawBackground(dc, b, tr);
  LPCSTR text = Text(b);
  SetTextColor(dc, b->text);
  SetBkColor(dc, b->face);
  int mode = SetBkMode(dc, OPAQUE);
  DrawText(dc, text, -1, &tr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(dc, mode);
  if (ShowsIndicators(b)) DrawIndicators(dc, b);
  if (old) SelectObject(dc, old);
  (void)bar;
}

void InvalidateText(HWND bar, Bar* b) {
  HGDIOBJ old;
  HDC dc = MeasureDc(bar, b, &old);
  RECT r = TextRect(dc, b);
  Release(bar, dc, old);
  // Any face left where a longer text stood is painted as background.
  r.right = ShowsIndicators(b) ? b->width - b->areaWidth : b->width;
  InvalidateRect(bar, &r, TRUE);
}

void Free(HWND bar, Bar* b) {
  HGLOBAL h = static_cast<HGLOBAL>(GetWindowWord(bar, 0));
  if (!b || !h) return;
  if (b->faceBrush) DeleteObject(b->faceBrush);
  if (b->shadowBrush) DeleteObject(b->shadowBrush);
  if (b->textBlock) GlobalFree(b->textBlock);
  GlobalUnlock(h);
  GlobalFree(h);
  // Cleared so that messages after WM_DESTROY find no record.
  SetWindowWord(bar, 0, 0);
}

BOOL Create(HWND bar, const CREATESTRUCT* cs) {
  HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(Bar));
  if (!h) return FALSE;
  // Stored before the later steps can fail, because Free takes the handle from the window word.
  SetWindowWord(bar, 0, static_cast<WORD>(h));
  Bar* b = static_cast<Bar*>(GlobalLock(h));
  *b = Bar{};
  b->text = GetSysColor(COLOR_BTNTEXT);
  b->face = GetSysColor(COLOR_BTNFACE);
  b->shadow = GetSysColor(COLOR_BTNSHADOW);
  b->faceBrush = CreateSolidBrush(b->face);
  b->shadowBrush = CreateSolidBrush(b->shadow);
  // The creation parameter, when given, points to a WORD of style bits.
  if (cs && cs->lpCreateParams) b->style = *static_cast<const WORD*>(cs->lpCreateParams);
  if (!b->faceBrush || !b->shadowBrush || !SetText(b, cs ? cs->lpszName : "")) {
    Free(bar, b);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

LRESULT STABSTATUSWNDPROC(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // Answering 0 here makes the window's creation fail.
    if (!Create(bar, reinterpret_cast<const CREATESTRUCT*>(lParam))) return 0;
    return DefWindowProc(bar, message, wParam, lParam);
  }
  Bar* b = Record(bar);
  if (!b) return DefWindowProc(bar, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      Layout(bar, b);
      return 0;
    case WM_DESTROY:
      KillTimer(bar, kTimer);
      Free(bar, b);
      return 0;
    case WM_SIZE:
      b->width = LOWORD(lParam);
      b->height = HIWORD(lParam);
      b->textLeft = b->height / 2;
      return 0;
    case WM_SETTEXT:
      InvalidateText(bar, b);
      if (!SetText(b, reinterpret_cast<LPCSTR>(lParam))) return FALSE;
      InvalidateText(bar, b);
      // Paints at once, so the text shows even if the caller handles no messages for a while.
      UpdateWindow(bar);
      return TRUE;
    case WM_GETTEXT: {
      if (!wParam || !lParam) return 0;
      LPCSTR text = Text(b);
      size_t n = std::strlen(text);
      // wParam counts the terminator: a buffer of 5 takes 4 characters of a longer text, and 4 is
      // returned.
      if (n > wParam - 1u) n = wParam - 1u;
      std::memcpy(reinterpret_cast<LPSTR>(lParam), text, n);
      reinterpret_cast<LPSTR>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(std::strlen(Text(b)));
    case WM_SETFONT:
      b->font = static_cast<HFONT>(wParam);
      Layout(bar, b);
      InvalidateRect(bar, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return b->font;
    case WM_SHOWWINDOW:
      if (ShowsIndicators(b)) RestartTimer(bar, b, wParam != 0);
      return DefWindowProc(bar, message, wParam, lParam);
    case WM_TIMER: {
      WORD state = 0;
      for (int i = 0; i < kIndicators; ++i)
        if (GetKeyState(kKeys[i]) & 1) state |= static_cast<WORD>(1 << i);
      if (state != b->keyState && ShowsIndicators(b)) {
        HDC dc = GetDC(bar);
        HGDIOBJ old = b->font ? SelectObject(dc, b->font) : 0;
        DrawIndicators(dc, b);
        if (old) SelectObject(dc, old);
        ReleaseDC(bar, dc);
      }
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HGDIOBJ old = b->font ? SelectObject(dc, b->font) : 0;
      DrawBackground(dc, b, TextRect(dc, b));
      if (old) SelectObject(dc, old);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(bar, &ps);
      // Invalidations made with FALSE send no WM_ERASEBKGND, so Paint draws the background then.
      Paint(bar, b, dc, !ps.fErase);
      EndPaint(bar, &ps);
      return 0;
    }
    case WND_SB_SETSTYLE:
      b->style = static_cast<WORD>(wParam);
      Layout(bar, b);
      // A hidden bar gets its timer later, from WM_SHOWWINDOW.
      if (IsWindowVisible(bar)) RestartTimer(bar, b, true);
      InvalidateRect(bar, nullptr, FALSE);
      return 0;
    case WND_SB_GETSTYLE: return b->style;
    default: return DefWindowProc(bar, message, wParam, lParam);
  }
}

BOOL WndRegisterStatusBarClass(HINSTANCE instance, LPCSTR name) {
  WNDCLASS wc{};
  if (GetClassInfo(instance, name, &wc)) return TRUE;
  wc = WNDCLASS{};
  // The text is centred and the indicators hang from the right edge, so a resize must repaint the
  // whole bar; WM_SIZE itself invalidates nothing.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = STABSTATUSWNDPROC;
  // Room for the record's handle, which Record reads at offset 0.
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}
