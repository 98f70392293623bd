// DefMDIChildProc: what a child of the client does by default.
#include "platform/user/mdi_internal.h"

using namespace tarn::user::mdi;

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp) {
  HWND client = client_of_child(child);
  if (!client) return DefWindowProc(child, msg, wp, lp);
  ClientState* s = client_state(client);
  switch (msg) {
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(child, msg, wp, lp);
      update_window_menu(client);
      update_frame_title(client);
      return r;
    }
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
      if (s->active != child) activate_child(client, child);
      return DefWindowProc(child, msg, wp, lp);
    case WM_SETCURSOR: {
      // A button going down anywhere in the child (its controls pass the
      // question up) activates it, also while the frame is active already.
      UINT mouse = HIWORD(static_cast<DWORD>(lp));
      if (s->active != child && (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN))
        activate_child(client, child);
      return DefWindowProc(child, msg, wp, lp);
    }
    case WM_MOUSEACTIVATE: {
      LRESULT r = DefWindowProc(child, msg, wp, lp);
      if (s->active != child) activate_child(client, child);
      return r;
    }
    case WM_NCACTIVATE:
      // The caption looks active while the child is the client's active
      // one and the frame is active.
      return DefWindowProc(child, msg, wp && s->active == child, lp);
    case WM_GETMINMAXINFO: {
      DefWindowProc(child, msg, wp, lp);
      // Maximised, the frame and caption lie outside the client: only the
      // child's client area shows.
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      RECT cr;
      GetClientRect(client, &cr);
      RECT r = cr;
      AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & ~WS_MAXIMIZE, FALSE);
      mmi->ptMaxPosition = POINT{r.left, r.top};
      mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
      return 0;
    }
    case WM_SIZE: {
      LRESULT r = DefWindowProc(child, msg, wp, lp);
      child_sized(client, child, wp);
      return r;
    }
    case WM_MOVE: {
      LRESULT r = DefWindowProc(child, msg, wp, lp);
      update_scroll_ranges(client);
      return r;
    }
    case WM_SYSCOMMAND:
      switch (wp & 0xFFF0) {
        case SC_MAXIMIZE: SendMessage(client, WM_MDIMAXIMIZE, child, 0); return 0;
        case SC_RESTORE: SendMessage(client, WM_MDIRESTORE, child, 0); return 0;
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, child, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, child, 1); return 0;
        case SC_CLOSE: SendMessage(child, WM_CLOSE, 0, 0); return 0;
        default: return DefWindowProc(child, msg, wp, lp);
      }
    case WM_CLOSE:
      SendMessage(client, WM_MDIDESTROY, child, 0);
      return 0;
    case WM_DESTROY:
      child_destroyed(client, child);
      return DefWindowProc(child, msg, wp, lp);
    default: return DefWindowProc(child, msg, wp, lp);
  }
}
