// DefFrameProc and TranslateMDISysAccel: the frame's part of MDI.
#include "platform/user/mdi_internal.h"

using namespace tarn::user::mdi;

// A null `client`, or one without MDI state, sends the message to DefWindowProc unchanged, so the
// switch below can use `s` freely.
LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  ClientState* s = client ? client_state(client) : nullptr;
  if (!s) return DefWindowProc(frame, msg, wp, lp);
  switch (msg) {
    case WM_COMMAND: {
      UINT id = static_cast<UINT>(wp);
      // An entry of the Window menu activates its child.
      if (id >= s->first_id && id < s->first_id + s->children.size()) {
        // The command id is an index in disguise: with first_id 100, id 102 picks children[2]. A
        // slot may hold 0, and the command then ends here with nothing activated.
        HWND child = s->children[id - s->first_id];
        if (child) {
          SendMessage(client, WM_MDIACTIVATE, child, 0);
          if (IsIconic(child)) SendMessage(client, WM_MDIRESTORE, child, 0);
        }
        return 0;
      }
      // The maximised child's system menu in the frame's bar.
      if (id >= 0xF000 && s->active && s->maximized) {
        // SC_RESTORE, the id that update_decorations gives the restore button, arrives through
        // this branch and so reaches the child and not the frame.
        SendMessage(s->active, WM_SYSCOMMAND, id, lp);
        return 0;
      }
      return DefWindowProc(frame, msg, wp, lp);
    }
    case WM_NCACTIVATE:
      if (s->active) SendMessage(s->active, WM_NCACTIVATE, wp, 0);
      return DefWindowProc(frame, msg, wp, lp);
    case WM_SETFOCUS:
      SetFocus(client);
      return 0;
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) MoveWindow(client, 0, 0, LOWORD(static_cast<DWORD>(lp)), HIWORD(static_cast<DWORD>(lp)), TRUE);
      return DefWindowProc(frame, msg, wp, lp);
    case WM_SETTEXT: {
      // The program names the frame; a maximised child's title follows it.
      s->frame_title = lp ? reinterpret_cast<const char*>(lp) : "";
      if (s->maximized) {
        // The composed title is set through DefWindowProc inside this call, so the message is
        // finished and is not passed on again.
        update_frame_title(client);
        return TRUE;
      }
      return DefWindowProc(frame, msg, wp, lp);
    }
    default: return DefWindowProc(frame, msg, wp, lp);
  }
}

BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
  ClientState* s = client ? client_state(client) : nullptr;
  if (!s || !msg || !s->active) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // A negative key state means the key is down: Ctrl must be held and Alt must not, so Alt+F4 is
  // not taken here.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  UINT cmd;
  switch (msg->wParam) {
    case VK_F4: cmd = SC_CLOSE; break;
    case VK_F6: case VK_TAB: cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
  }
  // TRUE tells the message loop that the key is used up and must not be dispatched as well.
  SendMessage(s->active, WM_SYSCOMMAND, cmd, 0);
  return TRUE;
}
