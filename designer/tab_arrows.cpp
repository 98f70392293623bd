// "Tarn:TabScroll": a bordered box that shows one arrow of a vertical
// scroll bar. The outer window holds an inner one that clips a tall
// scroll bar so that only its up or its down arrow shows; the scroll
// bar's notifications travel up through both to the dialog, the outer
// window named as the sender.
#include <algorithm>
#include <cstdint>

#include "designer/tab_order.h"
#include "platform/kernel/strings.h"
#include "platform/gdi/gdi.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/controls.h"
#include "platform/user/user_constants.h"

namespace {

constexpr char kClass[] = "Tarn:TabScroll";
constexpr int kBarLength = 1000;

bool IsInner(HWND w) {
  char name[32] = "";
  HWND parent = GetParent(w);
  return parent && GetClassName(parent, name, sizeof name) && lstrcmp(name, kClass) == 0;
}

HWND ChildOf(HWND w) { return static_cast<HWND>(GetWindowWord(w, 0)); }

void Create(HWND w, const CREATESTRUCT* cs) {
  RECT r;
  GetClientRect(w, &r);
  HINSTANCE instance = cs->hInstance;
  if (!IsInner(w)) {
    int width = GetSystemMetrics(SM_CXVSCROLL) - 2, height = GetSystemMetrics(SM_CYVSCROLL) - 1;
    BOOL up = GetDlgCtrlID(w) == FED_TAB_UP;
    HWND inner = CreateWindow(kClass, "", WS_CHILD | WS_VISIBLE, (r.right - width) / 2, (r.bottom - height) / 2, width,
                              height, w, 0, instance, reinterpret_cast<LPVOID>(static_cast<intptr_t>(up ? 1 : 0)));
    SetWindowWord(w, 0, static_cast<WORD>(inner));
    return;
  }
  BOOL up = reinterpret_cast<intptr_t>(cs->lpCreateParams) != 0;
  int y = up ? -1 : r.bottom - (kBarLength - 1);
  HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, -1, y, r.right + 2, kBarLength, w, 0,
                          instance, nullptr);
  if (bar) SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetWindowWord(w, 0, static_cast<WORD>(bar));
}

// A press anywhere on the control presses the arrow that shows.
void Press(HWND w, UINT message, WPARAM keys, LPARAM at) {
  HWND bar = ChildOf(w);
  if (bar && !IsInner(w)) bar = ChildOf(bar);
  if (!bar) return;
  POINT p{static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at))};
  MapWindowPoints(w, bar, &p, 1);
  HWND inner = GetParent(bar);
  RECT shown;
  GetClientRect(inner, &shown);
  MapWindowPoints(inner, bar, reinterpret_cast<POINT*>(&shown), 2);
  p.x = std::max(shown.left, std::min(p.x, shown.right - 1));
  p.y = std::max(shown.top, std::min(p.y, shown.bottom - 1));
  SendMessage(bar, message, keys, MAKELPARAM(p.x, p.y));
}

LRESULT CALLBACK FEDSCROLLARROWWNDPROC(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: Create(w, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Press(w, message, wParam, lParam); return 0;
    case WM_VSCROLL:
      if (HWND parent = GetParent(w))
        SendMessage(parent, WM_VSCROLL, wParam, MAKELPARAM(LOWORD(lParam), static_cast<WORD>(w)));
      return 0;
    default: return DefWindowProc(w, message, wParam, lParam);
  }
}

}  // namespace

BOOL FedRegisterTabArrows(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = FEDSCROLLARROWWNDPROC;
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClass;
  return TqRegisterClass(&wc);
}
