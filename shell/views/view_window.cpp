// The view window class and its procedure.
#include "model/low_memory.h"
#include "model/marks.h"
#include "model/outline.h"
#include "platform/kernel/local_heap.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_icon.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_input.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"

namespace {

constexpr WORD kEnUpdate = 0x0400;
constexpr UINT kViewDragTimer = 0x7D;  // the frame's drag timer on a view

// The view's record is made here because WM_NCCREATE comes before WM_CREATE, whose handler already
// writes to it. Zero-filled, it describes an ordinary view without root or selection; returning 0
// when the heap is full cancels the window.
LRESULT OnNcCreate(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  HLOCAL h = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, vrec::kBytes);
  if (!h) return 0;
  SetWindowWord(view, 0, h);
  return DefMDIChildProc(view, message, wParam, lParam);
}

LRESULT OnCreate(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  // The creator's record is reached through two others: lParam points to the CREATESTRUCT, its
  // lpCreateParams to the MDICREATESTRUCT, and that one's lParam to the parameters given to
  // OedCreateViewWindow. If one of them is null, the record stays zero here and both positions are
  // 0.
  auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  auto* mcs = cs ? reinterpret_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
  auto* params = mcs ? reinterpret_cast<const OedViewCreateParams*>(mcs->lParam) : nullptr;
  int hPos = 0, vPos = 0;
  if (params) {
    // Bits outside the mask are dropped: 0x00A9 is stored as 0x0021, an MDI form shown as a
    // functions view.
    OedViewSetWord(view, vrec::wViewFlags, params->flags & vrec::kCreateFlagMask);
    OedViewSetWord(view, vrec::wRootType, params->rootType);
    OedViewSetWord(view, vrec::wTitleSuffix, static_cast<WORD>(params->titleSuffix));
    OedViewSetItem(view, vrec::hItemRoot, params->root);
    // A section view starts with its root as the remembered item; an ordinary view starts with
    // none.
    if (OedViewKind(view) != kViewOrdinary) OedViewSetItem(view, vrec::hItemRemembered, params->root);
    hPos = params->hPos;
    vPos = params->vPos;
  }
  OedStoreRestoredRect(view);
  // The vertical position is the bar's, scaled when the view has more
  // lines than the bar has positions: it names the line it stands for.
  OedInitViewScroll(view, hPos, static_cast<int>(OedLineFromBar(OedViewBarScale(view), vPos)));
  return DefMDIChildProc(view, message, wParam, lParam);
}

LRESULT OnDestroy(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  if (view == hwndCurObjectView) hwndCurObjectView = 0;
  if (view == hwndActiveView) hwndActiveView = 0;
  if (view == hwndMainView) hwndMainView = 0;
  if (view == keepVisibleView) OedResetUpdateRange();
  HLOCAL h = GetWindowWord(view, 0);
  if (h) {
    LocalFree(h);
    // The word is zeroed because messages still follow WM_DESTROY, and the handle would otherwise
    // name a freed block.
    SetWindowWord(view, 0, 0);
  }
  return DefMDIChildProc(view, message, wParam, lParam);
}

LRESULT OnPaint(HWND view) {
  // Set before BeginPaint, which sends WM_ERASEBKGND: OnEraseBackground then declines, and the
  // painting itself has to cover the background.
  inViewPaint = TRUE;
  PAINTSTRUCT ps;
  BeginPaint(view, &ps);
  // BeginPaint has already validated the area, so while the low-memory message shows the flag
  // records that a repaint is still owed.
  if (memLowMemoryShowing) memDeferredRepaintPending = TRUE;
  else if (IsIconic(view)) OedViewPaintIcon(view, ps.hdc);
  else if (OedIsApplicationCurrent()) OedPaintView(view, &ps, 0, FALSE);
  else FillRect(ps.hdc, &ps.rcPaint, maiDisplay.hbrWindow ? maiDisplay.hbrWindow : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EndPaint(view, &ps);
  inViewPaint = FALSE;
  return 0;
}

LRESULT OnEraseBackground(HWND view, HDC dc) {
  if (IsIconic(view) || inViewPaint) return 0;
  if (view == hwndEditView && (inPlaceEdit || destroyingLineEditor)) return 0;
  RECT r;
  GetClientRect(view, &r);
  HBRUSH b = maiDisplay.hbrWindow;
  // The fallback brush is made for this call and deleted after use; the shared window brush must
  // not be deleted here.
  HBRUSH own = b ? 0 : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &r, b ? b : own);
  if (own) DeleteObject(own);
  return 1;
}

// A press on the frame ends a line edit when it is on another view, or on
// the editor's view's sizing border or its minimise or maximise box.
bool EndsLineEdit(HWND view, int hit) {
  // The hit code is signed: HTERROR (-2) and HTTRANSPARENT (-1) fall out here together with
  // HTNOWHERE (0).
  if (!inPlaceEdit || hit <= HTNOWHERE) return false;
  return hwndEditView != view || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) || hit == HTREDUCE || hit == HTZOOM;
}

bool IsMouseOrScroll(UINT m) {
  // Right and middle button presses lie outside this range, so they reach the switch in an
  // inactive view and activate it there.
  return (m >= WM_MOUSEMOVE && m <= WM_LBUTTONDBLCLK) || m == WM_NCLBUTTONDOWN || m == WM_HSCROLL ||
         m == WM_VSCROLL;
}

}  // namespace

LRESULT OEDCHILDWNDPROC(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsMouseOrScroll(message) && view != hwndActiveView) return DefMDIChildProc(view, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: return OnNcCreate(view, message, wParam, lParam);
    case WM_CREATE: return OnCreate(view, message, wParam, lParam);
    case WM_DESTROY: return OnDestroy(view, message, wParam, lParam);
    case WM_SIZE:
      OedUpdateScrollRanges(view);
      return DefMDIChildProc(view, message, wParam, lParam);
    case WM_SETFOCUS:
      // While a line is being edited the keyboard belongs to the editor, so focus given to its
      // view is passed on.
      if (inPlaceEdit && hwndEditView == view) SetFocus(inPlaceEdit);
      return 0;
    case WM_PAINT: return OnPaint(view);
    case WM_QUERYDRAGICON: return OedViewIcon(view);
    case WM_CLOSE:
      if (view == hwndMainView) return 0;
      // The view that holds the line editor closes only when the edit ends.
      if (inPlaceEdit && hwndEditView == view && !EdcEndLineEdit(FALSE)) return 0;
      break;
    case WM_ERASEBKGND: return OnEraseBackground(view, static_cast<HDC>(wParam));
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wParam);
      HITEM edited = OutlCurrentItem();
      // The editor takes the edited item's colour. The background colour and the returned brush
      // must come from the same source, or the text would stand on patches of another colour.
      SetTextColor(dc, edited ? OedItemTextColor(edited) : GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, maiDisplay.hbrWindow ? maiDisplay.windowColor : GetSysColor(COLOR_WINDOW));
      return maiDisplay.hbrWindow ? maiDisplay.hbrWindow : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    case WM_NCLBUTTONDOWN:
      // A new press starts the horizontal acceleration over; OedViewScroll adds one to the count
      // for each repeated arrow step.
      hScrollRepeat = 0;
      if (EndsLineEdit(view, static_cast<short>(wParam)) && !EdcEndLineEdit(FALSE)) return 0;
      break;
    case WM_KEYDOWN: return OedViewKeyDown(view, wParam);
    // GetKeyState is negative while the key is down, so Ctrl+M, which also arrives as a carriage
    // return, is left to the default.
    case WM_CHAR:
      // Enter opens the attribute menu of the one selected line.
      if (wParam == '\r' && GetKeyState(VK_CONTROL) >= 0) OedViewEnterChar(view);
      break;
    case WM_COMMAND:
      // The line editor's text changed: every view shows it as typed.
      // Other commands are swallowed.
      if (HIWORD(lParam) == kEnUpdate && inPlaceEdit && static_cast<HWND>(LOWORD(lParam)) == inPlaceEdit)
        OedRepaintEditorArea(FALSE);
      return 0;
    case WM_SETCURSOR: {
      HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
      if (frame && SendMessage(frame, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT && static_cast<HWND>(wParam) == view) {
        if (!(view == hwndActiveView && oedViewSetCursor && oedViewSetCursor(view))) SetCursor(LoadCursor(0, IDC_ARROW));
        return TRUE;
      }
      break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (oedViewMouse) return oedViewMouse(view, message, wParam, lParam);
      break;
    case WM_TIMER:
      if (wParam == kViewDragTimer && oedViewDragTick) {
        oedViewDragTick(view);
        return 0;
      }
      break;
    case WM_SYSCOMMAND: return OedViewSysCommand(view, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL: OedViewScroll(view, message, wParam, lParam); return 0;
    case WM_INITMENUPOPUP:
      // A nonzero high word marks the system menu. Close is greyed for the main view, in line with
      // WM_CLOSE being refused.
      if (view == hwndMainView && HIWORD(lParam))
        EnableMenuItem(static_cast<HMENU>(wParam), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      OedActivateView(view);
      if (oedViewMouse) return oedViewMouse(view, message, wParam, lParam);
      return 0;
    case WM_MDIACTIVATE: OedViewActivate(view, wParam != 0); break;
    case 0x83FF: {
      // Context help: the frame's, on the current word.
      HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
      if (frame && IsWindow(frame)) SendMessage(frame, 0x83FF, 0, 0);
      return 0;
    }
    default: break;
  }
  return DefMDIChildProc(view, message, wParam, lParam);
}

BOOL OedRegisterViewClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = OEDCHILDWNDPROC;
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kOutlineViewClass;
  return RegisterClass(&wc) != 0;
}

HWND OedCreateViewWindow(HWND mdiClient, LPCSTR title, const OedViewCreateParams& params, int x, int y, int cx,
                         int cy, LONG style) {
  if (!mdiClient) return 0;
  // Stored before the window is made, since handlers that run during creation may use it.
  hwndMDIClient = mdiClient;
  if (!MaiOutlineFrame()) MaiSetOutlineFrame(GetParent(mdiClient));
  MDICREATESTRUCT mcs{kOutlineViewClass, title, 0, x, y, cx, cy,
                      static_cast<LONG>(style | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN),
                      reinterpret_cast<LPARAM>(&params)};
  // SendMessage returns only after the creation messages have run, so the pointers to the local
  // mcs and to params stay valid for OnCreate.
  HWND view = static_cast<HWND>(SendMessage(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // While there is no main view, the view just made becomes it, and WM_CLOSE will then not close
  // it.
  if (view && !hwndMainView) hwndMainView = view;
  return view;
}
