// The window manager's own records: classes, windows and the shared state of
// the one task. Only platform/user reads these.
#pragma once

#include "platform/user/user.h"

#include <memory>
#include <string>
#include <vector>

namespace tarn::user {

struct WndClass {
  ATOM atom = 0;             // global atom of the name
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE inst = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menu_name;     // "#n" for a numeric menu
  LPCSTR menu_name_ptr = nullptr;
  int wnd_extra = 0;
  std::vector<BYTE> extra;
  bool system = false;       // registered by the window manager itself
  int windows = 0;           // windows of the class that exist
};

struct Prop {
  std::string name;          // "#n" for an atom given as a number
  ATOM atom = 0;             // the atom when the name came as one
  HANDLE data = 0;
};

struct ScrollInfo {
  int min = 0, max = 100, pos = 0;
  bool shown = false;
};

struct Window {
  HWND hwnd = 0;
  WndClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0, exstyle = 0;
  HWND parent = 0;           // the desktop for a top-level window; 0 for the desktop
  HWND owner = 0;
  std::vector<HWND> children;  // z-order: the topmost first
  RECT wnd{};                // window rectangle in the parent's client coordinates
  RECT client{};             // client rectangle, same coordinates
  std::string text;
  WORD id = 0;               // child id; for a top-level window, its menu
  HINSTANCE inst = 0;
  std::vector<BYTE> extra;
  std::vector<Prop> props;
  RECT normal{};             // restored rectangle while minimised or maximised
  POINT icon_pos{-1, -1};
  POINT max_pos{-1, -1};
  bool restore_maximized = false;
  HWND last_active = 0;      // the last active popup among the owned ones
  bool destroying = false;
  bool sent_size_move = false;
  bool nc_active = false;
  bool redraw_off = false;
  bool hidden_with_owner = false;  // hidden while its owner is an icon
  ScrollInfo hscroll, vscroll;
};

Window* get_window(HWND hwnd);
HWND desktop_hwnd();
Window& desktop();
// Sizes of the screen (the desktop's rectangle).
int screen_width();
int screen_height();

// Rectangles in screen coordinates.
RECT window_rect_screen(const Window& w);
RECT client_rect_screen(const Window& w);
POINT client_origin_screen(const Window& w);
bool is_top_level(const Window& w);
HWND top_level_of(HWND hwnd);
bool is_visible_chain(const Window& w);

// Non-client layout from the style: what the default WM_NCCALCSIZE answers.
RECT default_client_from_window(const Window& w, const RECT& wnd);

// Frees the window's own state kept by other modules (timers, queue, focus...).
void forget_window_everywhere(HWND hwnd);

// Window procedures as 32-bit tokens for GWL_WNDPROC and GCL_WNDPROC.
LONG proc_token(WNDPROC proc);
WNDPROC proc_from_token(LONG token);

// Called once before any window exists: registers the desktop's class.
void ensure_started();

}  // namespace tarn::user
