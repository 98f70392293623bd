// A few overlapping windows on the screen (SDL2 when there is a window
// system, else headless): drag them by the caption, size them by the frame,
// click to bring one to the front; closing the last one ends the program.
//   tarn_windemo [--screenshot out.png]
// With --screenshot the windows are drawn once, the screen is written as a
// PNG and the program ends; it prints the back end it used.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Number of live TarnDemo windows, raised in WM_CREATE and lowered in WM_DESTROY. Child windows
// have their own procedure and are not counted, so closing one cannot end the program.
int g_open = 0;

LRESULT demo_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: ++g_open; return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      InflateRect(&r, -8, -8);
      char title[64];
      GetWindowText(hwnd, title, sizeof title);
      // The title is read at each paint, so the text follows the caption; titles over 63
      // characters are cut to fit the buffer.
      std::string text = std::string("This is ") + title +
                         ".\nDrag the caption to move the window, the frame to size it; "
                         "the boxes at the right of the caption minimise and maximise it.";
      SetBkMode(dc, TRANSPARENT);
      DrawText(dc, text.c_str(), -1, &r, DT_WORDBREAK);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      if (--g_open == 0) PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

LRESULT child_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, "A child window", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

bool register_classes() {
  WNDCLASS wc{};
  // The redraw styles repaint the whole client area on a size change, which the word-wrapped text
  // needs because its line breaks depend on the width.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = demo_proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A class background may be a system colour index plus one, because 0 means no background brush.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "TarnDemo";
  if (!RegisterClass(&wc)) return false;
  wc.lpfnWndProc = child_proc;
  wc.hbrBackground = COLOR_BTNFACE + 1;
  wc.lpszClassName = "TarnDemoChild";
  return RegisterClass(&wc) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* shot = nullptr;
  for (int i = 1; i < argc; ++i) {
    // The option counts only with a file name after it; as the last argument it falls through to
    // the usage message and exit code 2.
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      shot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: tarn_windemo [--screenshot out.png]\n");
      return 2;
    }
  }
  std::string err;
  tarn::display::Config cfg = tarn::display::config_from_environment();
  cfg.title = "Tarnwick window demo";
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &err);
  // A message here does not stop the program, which goes on with the screen it was given.
  if (!err.empty()) std::fprintf(stderr, "tarn_windemo: %s\n", err.c_str());
  if (!register_classes()) return 1;

  // Three TarnDemo windows bring g_open to 3. The child is placed in client coordinates of the
  // first window, and the 1 in the menu argument is its child id.
  HWND a = CreateWindow("TarnDemo", "the first window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 50, 420, 300, 0, 0,
                        0, nullptr);
  CreateWindow("TarnDemoChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 150, 200, 60, a, 1, 0, nullptr);
  CreateWindow("TarnDemo", "the second window", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 300, 200, 420, 300,
               0, 0, 0, nullptr);
  CreateWindow("TarnDemo", "a popup with a caption", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 540, 90, 300,
               180, 0, 0, 0, nullptr);

  MSG msg;
  if (shot) {
    // Runs until the queue is empty, so the windows are painted before the screen is saved.
    // WM_PAINT keeps coming back until BeginPaint validates the window, so both procedures must
    // call it for this loop to end.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    screen.present();
    if (!tarn::display::write_png(shot, screen.framebuffer())) {
      std::fprintf(stderr, "tarn_windemo: cannot write %s\n", shot);
      return 1;
    }
    std::printf("%s\n", screen.backend().name());
    tarn::display::close_screen();
    return 0;
  }
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  tarn::display::close_screen();
  // GetMessage returns 0 on WM_QUIT, whose wParam holds the code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}
