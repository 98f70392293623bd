// The "MDIClient" window: its children, their ids and activation, and the
// WM_MDI messages.
#include "platform/user/mdi_internal.h"
#include "platform/user/menus.h"
#include "platform/user/user_internal.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace tarn::user::mdi {

namespace {

// Keeps one ClientState per MDI client window and runs the client's messages, child creation,
// activation and clean-up on it. The state is made at WM_CREATE and freed at WM_NCDESTROY. Changes
// of the active child go through activate_child, while sizes and destruction come back from the
// children through child_sized and child_destroyed; these then refresh the Window menu, the
// frame's decorations and its title. Many calls here send messages that can re-enter this code, so
// the order of state changes matters.
std::unordered_map<HWND, std::unique_ptr<ClientState>>& clients() {
  static std::unordered_map<HWND, std::unique_ptr<ClientState>> m;
  return m;
}

DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

bool is_child_of(ClientState& s, HWND h) { return std::find(s.children.begin(), s.children.end(), h) != s.children.end(); }

// The children in z-order, top first.
std::vector<HWND> z_order(HWND client, ClientState& s) {
  std::vector<HWND> v;
  // Windows under the client that are not in its list of children are passed over.
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (is_child_of(s, h)) v.push_back(h);
  return v;
}

HWND create_child(HWND client, ClientState& s, const MDICREATESTRUCT* mcs) {
  // A missing structure or class name answers 0 before any state changes.
  if (!mcs || !mcs->szClass) return 0;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
  if (style_of(client) & MDIS_ALLCHILDSTYLES) {
    style |= static_cast<DWORD>(mcs->style);
  } else {
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    style |= static_cast<DWORD>(mcs->style) & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN |
                                               WS_DISABLED);
  }
  RECT cr;
  GetClientRect(client, &cr);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  // Default places cascade from the top left; default sizes are three
  // quarters of the client.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The cascade starts over after eight places: with nine children present, the new one takes slot
  // 1.
  int slot = static_cast<int>(s.children.size()) % 8;
  // A default x sets y as well, and a default cx sets cy, whatever the caller gave for them.
  if (x == CW_USEDEFAULT) x = slot * step, y = slot * step;
  if (cx == CW_USEDEFAULT) cx = cr.right * 3 / 4, cy = cr.bottom * 3 / 4;
  // A new child comes maximised when the active one is.
  bool maximize = s.maximized && s.active;
  if (maximize) style &= ~WS_MAXIMIZE;
  bool want_max = (style & WS_MAXIMIZE) != 0 || maximize;
  bool want_min = (style & WS_MINIMIZE) != 0;
  // The child is made hidden and at normal size, and shown once it is in the list. Until then
  // client_of_child does not know it, so its sizing would not reach child_sized.
  style &= ~(WS_MAXIMIZE | WS_MINIMIZE | WS_VISIBLE);
  // Ids follow the position in the list: first_id plus index.
  WORD id = static_cast<WORD>(s.first_id + s.children.size());
  s.children.push_back(0);  // the id is taken while the child is made
  HWND child = CreateWindowEx(0, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client, id, mcs->hOwner,
                              const_cast<MDICREATESTRUCT*>(mcs));
  // Creating the child runs window procedures that may destroy the client, so the state is looked
  // up again and s is not used after this.
  ClientState* st = client_state(client);
  if (!st) return 0;
  auto slot_it = std::find(st->children.begin(), st->children.end(), HWND(0));
  if (!child) {
    // A failed creation gives its place, and so its id, back.
    if (slot_it != st->children.end()) st->children.erase(slot_it);
    return 0;
  }
  if (slot_it != st->children.end()) *slot_it = child;
  // A child that starts as an icon does not take the activation.
  if (want_min) {
    ShowWindow(child, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(child, SW_SHOWNOACTIVATE);
    activate_child(client, child);
    if (want_max) SendMessage(client, WM_MDIMAXIMIZE, child, 0);
  }
  update_window_menu(client);
  return child;
}

// With A, B, C from the top, next from A raises B and sinks A, giving B, C, A. Previous raises the
// bottom window, giving A, B, C again.
void next_child(HWND client, ClientState& s, HWND from, bool previous) {
  if (!from) from = s.active;
  std::vector<HWND> v = z_order(client, s);
  if (v.size() < 2 || !from) return;
  if (previous) {
    HWND last = v.back();
    if (last != from) activate_child(client, last);
  } else {
    auto it = std::find(v.begin(), v.end(), from);
    // A window that is last or not in the list wraps round to the top one.
    HWND next = (it == v.end() || it + 1 == v.end()) ? v.front() : *(it + 1);
    if (next == from) return;
    activate_child(client, next);
    // The one left goes to the bottom, so that repeating walks them all.
    SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

LRESULT set_menu(HWND client, ClientState& s, WPARAM refresh, LPARAM lp) {
  HMENU old = s.frame ? GetMenu(s.frame) : 0;
  // A refresh changes neither menu, but still answers the frame's current one.
  if (refresh) {
    update_window_menu(client);
    return old;
  }
  HMENU frame_menu = LOWORD(static_cast<DWORD>(lp));
  HMENU window_menu = HIWORD(static_cast<DWORD>(lp));
  // Noted before the decorations come off, because the test near the end asks about the state at
  // entry.
  bool decorated = s.decorated_menu != 0;
  if (frame_menu) remove_decorations(s);
  if (window_menu || frame_menu) {
    // The list is taken out while the state still names the old Window menu; update_window_menu
    // below then works with the new one.
    remove_window_list(s);
    if (window_menu) s.window_menu = window_menu;
  }
  if (frame_menu && s.frame) SetMenu(s.frame, frame_menu);
  update_window_menu(client);
  if (decorated || s.maximized) update_decorations(client);
  if (s.frame) DrawMenuBar(s.frame);
  return old;
}

LRESULT client_proc(HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  // Null before WM_CREATE has made the state; such messages go to DefWindowProc below.
  ClientState* s = client_state(client);
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      auto& p = clients()[client];
      p = std::make_unique<ClientState>();
      p->frame = GetParent(client);
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        p->window_menu = ccs->hWindowMenu;
        p->first_id = ccs->idFirstChild;
      }
      // Remembers which scroll bars the client was created with.
      if (cs) p->scroll_bars = static_cast<DWORD>(cs->style) & (WS_HSCROLL | WS_VSCROLL);
      update_scroll_ranges(client);
      return 0;
    }
    case WM_NCDESTROY:
      // Frees the state, so s must not be used from here on.
      clients().erase(client);
      return DefWindowProc(client, msg, wp, lp);
    default: break;
  }
  if (!s) return DefWindowProc(client, msg, wp, lp);
  switch (msg) {
    case WM_MDICREATE: return create_child(client, *s, reinterpret_cast<const MDICREATESTRUCT*>(lp));
    case WM_MDIDESTROY: {
      HWND child = static_cast<HWND>(wp);
      // Handles that are not children of this client are ignored, so a wrong wParam cannot destroy
      // some other window.
      if (is_child_of(*s, child)) DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE: {
      HWND child = static_cast<HWND>(wp);
      if (is_child_of(*s, child)) activate_child(client, child);
      return 0;
    }
    case WM_MDIGETACTIVE: return MAKELONG(s->active, s->maximized ? 1 : 0);
    case WM_MDINEXT:
      next_child(client, *s, static_cast<HWND>(wp), lp != 0);
      return 0;
    case WM_MDIMAXIMIZE: {
      HWND child = static_cast<HWND>(wp);
      if (!is_child_of(*s, child)) return 0;
      // Activated before it is maximised, so the maximised state belongs to the active child.
      activate_child(client, child);
      ShowWindow(child, SW_SHOWMAXIMIZED);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND child = static_cast<HWND>(wp);
      if (is_child_of(*s, child)) ShowWindow(child, SW_RESTORE);
      return 0;
    }
    case WM_MDITILE:
      tile(client, static_cast<UINT>(wp));
      update_scroll_ranges(client);
      return TRUE;
    case WM_MDICASCADE:
      cascade(client, static_cast<UINT>(wp));
      update_scroll_ranges(client);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIconicWindows(client);
      update_scroll_ranges(client);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      scroll_children(client, msg == WM_VSCROLL, static_cast<WORD>(wp),
                      static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))));
      return 0;
    case WM_MDISETMENU: return set_menu(client, *s, wp, lp);
    // DefMDIChildProc may have reported the same destruction already; child_destroyed then finds
    // the child gone from the list and returns.
    case WM_PARENTNOTIFY:
      // A child's procedure may keep WM_DESTROY from DefMDIChildProc; the
      // client hears of it here as well.
      if (LOWORD(static_cast<DWORD>(wp)) == WM_DESTROY) child_destroyed(client, LOWORD(static_cast<DWORD>(lp)));
      return 0;
    case WM_SETFOCUS:
      // The client passes the focus on to its active child rather than keeping it.
      if (s->active && IsWindow(s->active)) SetFocus(s->active);
      return 0;
    case WM_SIZE:
      if (s->maximized && s->active) {
        // The maximised child follows the client.
        MINMAXINFO mmi{};
        // Filled with defaults first, then offered to the child. DefMDIChildProc answers a
        // rectangle larger than the client, with the child's frame outside it.
        minmax_info(s->active, mmi);
        SendMessage(s->active, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        SetWindowPos(s->active, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      update_scroll_ranges(client);
      return DefWindowProc(client, msg, wp, lp);
    default: return DefWindowProc(client, msg, wp, lp);
  }
}

}  // namespace

// Answers null for a window that is not a live client. The pointer stays good while other clients
// come and go, but not past this client's WM_NCDESTROY.
ClientState* client_state(HWND client) {
  auto it = clients().find(client);
  return it == clients().end() ? nullptr : it->second.get();
}

HWND client_of_child(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  ClientState* s = parent ? client_state(parent) : nullptr;
  return s && is_child_of(*s, hwnd) ? parent : 0;
}

// A child of 0 leaves the client with no active child. The one losing the activation is told
// first, then the one gaining it, both with the same lParam.
void activate_child(HWND client, HWND child) {
  ClientState* s = client_state(client);
  if (!s) return;
  HWND old = s->active;
  if (old == child) {
    // Already active: at most the focus moves, and no messages or menu updates follow.
    if (child && GetActiveWindow() == s->frame) SetFocus(child);
    return;
  }
  // Worked out before s->active changes. An icon does not take over the maximised state.
  bool carry_max = s->maximized && old && child && !IsIconic(child);
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
  }
  // Set before the calls below, which can lead back here through WM_CHILDACTIVATE or WM_SETFOCUS;
  // DefMDIChildProc then sees the child as active and does not start again. Its WM_NCACTIVATE
  // answer also depends on this.
  s->active = child;
  if (child) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (carry_max) {
      // The maximised state passes to the child that takes over.
      ShowWindow(child, SW_SHOWMAXIMIZED);
      // child_sized normally restores the old child; this also covers one that is still maximised
      // after it.
      if (IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
    }
    SendMessage(child, WM_NCACTIVATE, GetActiveWindow() == s->frame, 0);
    SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    HWND f = GetFocus();
    // Focus held elsewhere, for example in a control of the frame outside the client, is left
    // alone.
    if (GetActiveWindow() == s->frame && (!f || f == client || f == s->frame || IsChild(client, f))) SetFocus(child);
  }
  update_window_menu(client);
  update_decorations(client);
  update_frame_title(client);
}

void child_sized(HWND client, HWND child, WPARAM how) {
  ClientState* s = client_state(client);
  if (!s || !is_child_of(*s, child)) return;
  if (how == SIZE_MAXIMIZED) {
    if (s->active != child) activate_child(client, child);
    // Set before the others are restored: their WM_SIZE comes back here, and as they are not the
    // active child it leaves the flag set.
    s->maximized = true;
    // Only one child is maximised at a time.
    for (HWND h : s->children)
      if (h != child && h && IsZoomed(h)) ShowWindow(h, SW_SHOWNOACTIVATE);
  } else if (child == s->active && s->maximized && !IsZoomed(child)) {
    // Cleared when the active child itself is no longer maximised, not when another child changes
    // size.
    s->maximized = false;
  }
  // When the others are all icons too, no candidate is found and this child stays active.
  if (how == SIZE_MINIMIZED && child == s->active) {
    // An icon gives the activation to the next child that is not one.
    for (HWND h : z_order(client, *s))
      if (h != child && !IsIconic(h)) {
        activate_child(client, h);
        break;
      }
  }
  update_decorations(client);
  update_frame_title(client);
  update_scroll_ranges(client);
}

void child_destroyed(HWND client, HWND child) {
  ClientState* s = client_state(client);
  if (!s || !is_child_of(*s, child)) return;
  bool was_active = s->active == child;
  bool was_max = was_active && s->maximized;
  // Done before the list and the ids change, while they still match the menu's entries.
  remove_window_list(*s);
  // The last child takes the id of the one that went, so ids stay dense.
  auto it = std::find(s->children.begin(), s->children.end(), child);
  size_t index = static_cast<size_t>(it - s->children.begin());
  // With first_id 100 and children A, B, C, losing A moves C to index 0 with id 100, while B keeps
  // 101. When the last child goes, no id changes.
  if (index + 1 < s->children.size()) {
    HWND last = s->children.back();
    s->children[index] = last;
    if (last) SetWindowWord(last, GWW_ID, static_cast<WORD>(s->first_id + index));
  }
  s->children.pop_back();
  if (was_active) {
    // Cleared first, so activate_child sends no deactivation messages to the window being
    // destroyed. That also stops it from passing on the maximised state, which is why was_max is
    // applied by hand below.
    s->active = 0;
    s->maximized = false;
    HWND next = 0;
    // The topmost visible child takes over; it may be an icon, which is then activated but not
    // maximised.
    for (HWND h : z_order(client, *s))
      if (h != child && IsWindowVisible(h)) {
        next = h;
        break;
      }
    if (next) {
      activate_child(client, next);
      if (was_max && !IsIconic(next)) ShowWindow(next, SW_SHOWMAXIMIZED);
    }
  }
  update_window_menu(client);
  update_decorations(client);
  update_frame_title(client);
  update_scroll_ranges(client);
}

}  // namespace tarn::user::mdi

namespace tarn::user {

void register_mdi_client_class() {
  // A second call finds the class and does nothing.
  if (find_class(MDICLIENT_CLASS, 0)) return;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = mdi::client_proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A class background may be given as a system colour index plus one instead of a brush handle.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = MDICLIENT_CLASS;
  register_class(wc, true);
}

}  // namespace tarn::user
