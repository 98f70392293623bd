// What a window does with a message its procedure leaves to the system.
#include "platform/user/nonclient.h"
#include "platform/user/user_internal.h"
#include "platform/user/menus.h"

#include <cstring>

namespace tarn::user {
// Gives windows their default behaviour. DefWindowProc first offers a message to def_paint_message
// and handles the rest in its switch. Presses on the frame go to on_nclbuttondown, which
// translates the hit into a WM_SYSCOMMAND sent back to the window, so a program can intercept the
// command before on_syscommand carries it out. Alt, F10 and mnemonics reach the menu the same way,
// with g_menu_key_alone carried between key messages to tell a lone press from a combination.
LRESULT def_paint_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool& handled);
void caret_blink(HWND hwnd, UINT id);
HCURSOR cursor_for_hit(int hit);
void message_beep();
void track_window_scroll_bar(HWND hwnd, bool vertical, POINT pt);
}  // namespace tarn::user

using namespace tarn::user;

namespace {

// Set by the first press of Alt or F10 and cleared by another key in between, so pressing Alt,
// then F, then releasing Alt does not open the menu bar again.
bool g_menu_key_alone = false;

LRESULT on_syscommand(HWND hwnd, WPARAM wp, LPARAM lp) {
  POINT pt{static_cast<short>(LOWORD(static_cast<DWORD>(lp))), static_cast<short>(HIWORD(static_cast<DWORD>(lp)))};
  // The low four bits carry detail, such as the edge to size or the hit code, so they are masked
  // off to find the command; move_size_loop and menu_default_message still get the full value.
  switch (wp & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE: move_size_loop(hwnd, wp, pt); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_VSCROLL: track_window_scroll_bar(hwnd, true, pt); break;
    case SC_HSCROLL: track_window_scroll_bar(hwnd, false, pt); break;
    case SC_MOUSEMENU:
    case SC_KEYMENU: {
      bool handled = false;
      menu_default_message(hwnd, WM_SYSCOMMAND, wp, lp, handled);
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT on_nclbuttondown(HWND hwnd, WPARAM hit, LPARAM lp) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  int ht = static_cast<short>(hit);
  HWND top = top_level_of(hwnd);
  switch (ht) {
    case HTCAPTION:
      if (top && top != GetActiveWindow()) SetActiveWindow(top);
      SendMessage(hwnd, WM_SYSCOMMAND, SC_DRAGMOVE, lp);
      break;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOM: case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // The edge codes are consecutive, so the difference numbers them from 1: HTLEFT gives
      // SC_SIZE + 1, and HTBOTTOMRIGHT, 17 - 10 + 1, gives SC_SIZE + 8, the value HTGROWBOX uses.
      SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (ht - HTLEFT + 1)), lp);
      break;
    case HTGROWBOX: SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + 8, lp); break;
    case HTMINBUTTON:
      if (track_caption_button(hwnd, ht)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lp);
      break;
    case HTMAXBUTTON:
      if (track_caption_button(hwnd, ht))
        SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lp);
      break;
    case HTSYSMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lp); break;
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lp); break;
    case HTHSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lp); break;
    case HTVSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lp); break;
    default: break;
  }
  return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  bool handled = false;
  LRESULT pr = def_paint_message(hwnd, msg, wp, lp, handled);
  if (handled) return pr;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE:
      // A nonzero wp means lp points to NCCALCSIZE_PARAMS, otherwise to a lone RECT; either way
      // the window rectangle is replaced in place by the client rectangle.
      if (wp) {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
        p->rgrc[0] = default_client_from_window(*w, p->rgrc[0]);
      } else {
        auto* r = reinterpret_cast<RECT*>(lp);
        *r = default_client_from_window(*w, *r);
      }
      return 0;
    case WM_NCHITTEST: {
      POINT pt{static_cast<short>(LOWORD(static_cast<DWORD>(lp))), static_cast<short>(HIWORD(static_cast<DWORD>(lp)))};
      return nc_hit_test(*w, pt);
    }
    case WM_WINDOWPOSCHANGING: constrain_windowpos(hwnd, reinterpret_cast<WINDOWPOS*>(lp)); return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* p = reinterpret_cast<WINDOWPOS*>(lp);
      if (!(p->flags & SWP_NOMOVE)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
      // The WM_MOVE handler may have destroyed the window, so w is looked up again before WM_SIZE
      // is built from it.
      if (!(w = get_window(hwnd))) return 0;
      if (!(p->flags & SWP_NOSIZE)) {
        WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        w->sent_size_move = true;
        SendMessage(hwnd, WM_SIZE, type,
                    MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case WM_SETTEXT:
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      redraw_caption(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp == 0) return 0;
      // One byte of wp is kept for the terminating zero, which the result does not count: Hello
      // into 4 bytes stores Hel and returns 3.
      size_t n = std::min<size_t>(w->text.size(), wp - 1);
      memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SHOWWINDOW:
      if (lp == SW_PARENTCLOSING && !wp && (w->style & WS_VISIBLE) && !(w->style & WS_CHILD)) {
        // The mark limits reopening to windows hidden here, so one the program had hidden itself
        // stays hidden when its owner returns.
        w->hidden_with_owner = true;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
      } else if (lp == SW_PARENTOPENING && wp && w->hidden_with_owner) {
        w->hidden_with_owner = false;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
      }
      return 0;
    case WM_NCACTIVATE:
      w->nc_active = wp != 0;
      redraw_caption(hwnd);
      return TRUE;
    case WM_ACTIVATE:
      // The high word of lp tells that the window is minimised; an icon is not given the keyboard
      // focus.
      if (wp != WA_INACTIVE && !HIWORD(static_cast<DWORD>(lp)) && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->style & WS_CHILD) {
        // The parent is asked first, and a nonzero answer from it decides for the child.
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      if (w->style & WS_CHILD) {
        // A parent may set the cursor itself and return TRUE to stop the child's choice. Asking it
        // may also destroy this window, hence the second lookup.
        if (SendMessage(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
        if (!(w = get_window(hwnd))) return FALSE;
      }
      // The cast to short restores negative hit codes such as HTERROR.
      int hit = static_cast<short>(LOWORD(static_cast<DWORD>(lp)));
      UINT mouse = HIWORD(static_cast<DWORD>(lp));
      if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) message_beep();
        return FALSE;
      }
      if (hit == HTCLIENT) {
        if (w->cls->cursor) SetCursor(w->cls->cursor);
        return FALSE;
      }
      SetCursor(cursor_for_hit(hit));
      return FALSE;
    }
    case WM_NCLBUTTONDOWN: return on_nclbuttondown(hwnd, wp, lp);
    // The minimised test comes first, because a minimised window may also have WS_MAXIMIZEBOX and
    // would otherwise be maximised.
    case WM_NCLBUTTONDBLCLK:
      // An icon opens to the state it left; a caption toggles maximised.
      if (static_cast<short>(wp) == HTCAPTION && (w->style & WS_MINIMIZE))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lp);
      else if (static_cast<short>(wp) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lp);
      else if (static_cast<short>(wp) == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
      return 0;
    case WM_SYSCOMMAND: return on_syscommand(hwnd, wp, lp);
    case WM_SYSKEYDOWN:
      // Alt or F10 pressed alone opens the menu bar when it is released.
      if (wp != VK_MENU && wp != VK_F10) g_menu_key_alone = false;
      else if (!(HIWORD(static_cast<DWORD>(lp)) & 0x4000)) g_menu_key_alone = true;  // first press, not a repeat
      // Bit 0x2000 of the high word says that Alt is down, so F4 without it does not close. The
      // command goes to the top-level window even when a child has the focus.
      if (wp == VK_F4 && (HIWORD(static_cast<DWORD>(lp)) & 0x2000)) {
        HWND top = top_level_of(hwnd);
        SendMessage(top ? top : hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_KEYDOWN:
      g_menu_key_alone = false;
      return 0;
    case WM_SYSKEYUP:
      if ((wp == VK_MENU || wp == VK_F10) && g_menu_key_alone) {
        g_menu_key_alone = false;
        HWND top = top_level_of(hwnd);
        SendMessage(top ? top : hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR: {
      // Alt with a character: the menu bar's mnemonic (Alt+Space the system menu).
      g_menu_key_alone = false;
      HWND top = top_level_of(hwnd);
      // The character travels in lp, which tells a mnemonic from the lone key press in
      // WM_SYSKEYUP, where lp is 0.
      if (wp != VK_ESCAPE) SendMessage(top ? top : hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
      return 0;
    }
    case WM_SYSTIMER: caret_blink(hwnd, wp); return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION: return TRUE;
    case WM_QUERYDRAGICON: return w->cls->icon;
    case WM_CANCELMODE:
      // Released only if this window holds it, so another window's capture is left alone.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    default: return 0;
  }
}
