// A window with a menu bar and accelerators (SDL2 when there is a window
// system, else headless): pull the menus down with the mouse, Alt, F10 or
// Alt and a letter; the chosen command shows in the window. Copy puts that
// text on the clipboard, Paste shows the clipboard's text, and files
// dropped on the window are listed.
//   tarn_menudemo [--screenshot out.png]
// With --screenshot the Edit menu is opened by its keys with its Arrange
// popup cascaded, the screen is written as a PNG while it is open, and the
// program ends.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"
#include "platform/user/shell_drop.h"
#include "platform/user/test_support.h"
#include "menudemo_ids.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* g_shot = nullptr;
std::string g_last = "Choose a command from the menu.";
std::string g_shown;  // the text before the last command, for Copy
tarn::display::Screen* g_screen = nullptr;

LRESULT demo_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  bool handled = false;
  LRESULT r = tarn::user::menu_default_message(hwnd, msg, wp, lp, handled);
  if (handled) return r;
  switch (msg) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      r = DefWindowProc(hwnd, msg, wp, lp);
      DrawMenuBar(hwnd);
      return r;
    case WM_COMMAND: {
      char text[64] = "";
      GetMenuString(GetMenu(hwnd), wp, text, sizeof text, MF_BYCOMMAND);
      g_shown = g_last;
      g_last = std::string("Command ") + std::to_string(wp) + ": " + text +
               (HIWORD(static_cast<DWORD>(lp)) == 1 ? " (by its key)" : "");
      if (wp == IDM_SNAP || wp == IDM_STATUS || wp == IDM_TOOLS) {
        UINT st = GetMenuState(GetMenu(hwnd), wp, MF_BYCOMMAND);
        CheckMenuItem(GetMenu(hwnd), wp, MF_BYCOMMAND | ((st & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED));
      }
      if (wp == IDM_COPY && OpenClipboard(hwnd)) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(g_shown.size() + 1));
        if (h) {
          std::memcpy(GlobalLock(h), g_shown.c_str(), g_shown.size() + 1);
          GlobalUnlock(h);
          EmptyClipboard();
          SetClipboardData(CF_TEXT, h);
        }
        CloseClipboard();
      } else if (wp == IDM_PASTE && OpenClipboard(hwnd)) {
        HANDLE h = GetClipboardData(CF_TEXT);
        const char* t = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
        g_last = std::string("Pasted: ") + (t ? t : "(no text)");
        if (t) GlobalUnlock(h);
        CloseClipboard();
      }
      if (wp == IDM_EXIT) DestroyWindow(hwnd);
      else InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_DROPFILES: {
      HDROP drop = static_cast<HDROP>(wp);
      UINT n = DragQueryFile(drop, 0xFFFF, nullptr, 0);
      g_last = "Dropped:";
      for (UINT i = 0; i < n; ++i) {
        char name[260];
        DragQueryFile(drop, i, name, sizeof name);
        g_last += std::string("\n") + name;
      }
      DragFinish(drop);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_ENTERIDLE:
      // The menu is open and waits: the moment for the picture.
      if (g_shot && wp == MSGF_MENU) {
        g_screen->present();
        if (!tarn::display::write_png(g_shot, g_screen->framebuffer()))
          std::fprintf(stderr, "tarn_menudemo: cannot write %s\n", g_shot);
        g_shot = nullptr;
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        PostQuitMessage(0);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      InflateRect(&rc, -8, -8);
      SetBkMode(dc, TRANSPARENT);
      DrawText(dc, g_last.c_str(), -1, &rc, DT_WORDBREAK);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      g_shot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: tarn_menudemo [--screenshot out.png]\n");
      return 2;
    }
  }
  std::string err;
  tarn::display::Config cfg = tarn::display::config_from_environment();
  cfg.title = "Tarnwick menu demo";
  g_screen = &tarn::display::open_screen(cfg, &err);
  if (!err.empty()) std::fprintf(stderr, "tarn_menudemo: %s\n", err.c_str());

  HINSTANCE inst = tarn::ProgramInstance();
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = demo_proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "TarnMenuDemo";
  if (!RegisterClass(&wc)) return 1;
  HMENU menu = LoadMenu(inst, "MENUDEMO");
  HACCEL keys = LoadAccelerators(inst, "MENUDEMO");
  if (!menu || !keys) {
    std::fprintf(stderr, "tarn_menudemo: the menu resources are missing\n");
    return 1;
  }
  HWND hwnd = CreateWindow("TarnMenuDemo", "Menu demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 460, 320, 0,
                           menu, inst, nullptr);
  DragAcceptFiles(hwnd, TRUE);
  if (g_shot) {
    using namespace tarn::user;
    inject_key_down(VK_MENU);
    inject_key('E');
    inject_key_up(VK_MENU);
    for (int i = 0; i < 4; ++i) inject_key(VK_DOWN);  // from Undo to Arrange
    inject_key(VK_RIGHT);
    inject_key(VK_DOWN);
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (TranslateAccelerator(hwnd, keys, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (g_shot) {
    std::fprintf(stderr, "tarn_menudemo: the menu never opened\n");
    return 1;
  }
  std::printf("%s\n", g_screen->backend().name());
  return static_cast<int>(msg.wParam);
}
