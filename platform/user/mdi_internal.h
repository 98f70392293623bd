// What the MDI modules share: the state of each client window.
#pragma once

#include "platform/user/mdi.h"

#include <string>
#include <vector>

namespace tarn::user::mdi {

struct ClientState {
  HWND frame = 0;
  HMENU window_menu = 0;
  UINT first_id = 0;
  std::vector<HWND> children;  // by id: children[i] has first_id + i
  HWND active = 0;
  bool maximized = false;      // the active child is maximised
  // The maximised child's system menu and restore button in the frame's bar.
  HMENU decorated_menu = 0;
  HMENU decorated_sysmenu = 0;
  HWND decorated_child = 0;
  std::string frame_title;     // the frame's own title
  bool title_saved = false;    // the frame shows a maximised child's title
  int list_base = -1;          // position of the separator before the list
  int listed = 0;              // children listed in the Window menu
  DWORD scroll_bars = 0;       // WS_HSCROLL, WS_VSCROLL asked for at creation
  bool scrolling = false;      // the ranges are being set or children moved
};

ClientState* client_state(HWND client);
// The client whose child `hwnd` is, 0 for none.
HWND client_of_child(HWND hwnd);

void activate_child(HWND client, HWND child);
void child_destroyed(HWND client, HWND child);
void child_sized(HWND client, HWND child, WPARAM how);

// Window menu and menu bar.
void update_window_menu(HWND client);
void remove_window_list(ClientState& s);
void update_decorations(HWND client);
void remove_decorations(ClientState& s);
void update_frame_title(HWND client);

void tile(HWND client, UINT flags);
// The client's scroll bars follow its children's extent; scrolling moves
// the children.
void update_scroll_ranges(HWND client);
void scroll_children(HWND client, bool vertical, WORD code, int thumb);
void cascade(HWND client, UINT flags);

}  // namespace tarn::user::mdi
