// Position, size, z-order and visibility: SetWindowPos and everything built
// on it (ShowWindow, MoveWindow, deferred positioning, placements).
#include "platform/kernel/handle_table.h"
#include "platform/user/paint.h"
#include "platform/user/user_internal.h"

#include <algorithm>

namespace tarn::user {

namespace {

// Moves, resizes, restacks, shows and hides windows, with set_window_pos as the one place that
// commits a change. ShowWindow turns a command into a target rectangle and flags for it, and the
// deferred calls collect entries that EndDeferWindowPos replays through SetWindowPos. Window
// rectangles are kept in the parent's client coordinates; the query functions at the end convert
// them to and from screen coordinates. Handlers can destroy a window during a message, so the main
// paths look the handle up again before going on.
int rw(const RECT& r) { return r.right - r.left; }
int rh(const RECT& r) { return r.bottom - r.top; }

// Only the size matters, so the result starts at 0,0. A window without a parent is measured
// against the screen.
RECT parent_client_size(const Window& w) {
  Window* p = get_window(w.parent);
  if (!p) return RECT{0, 0, screen_width(), screen_height()};
  return RECT{0, 0, rw(p->client), rh(p->client)};
}

int frame_x(const Window& w) {
  if (w.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  // WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so the dialog frame counts only when
  // WS_BORDER is absent; a captioned window without a thick frame gets the thin border width.
  if ((w.style & WS_DLGFRAME) && !(w.style & WS_BORDER)) return GetSystemMetrics(SM_CXDLGFRAME);
  return (w.style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}
int frame_y(const Window& w) {
  if (w.style & WS_THICKFRAME) return GetSystemMetrics(SM_CYFRAME);
  if ((w.style & WS_DLGFRAME) && !(w.style & WS_BORDER)) return GetSystemMetrics(SM_CYDLGFRAME);
  return (w.style & WS_BORDER) ? GetSystemMetrics(SM_CYBORDER) : 0;
}

// Places owned windows above their owner, keeping their order.
void link_owned_above(HWND owner, std::vector<HWND>& moved) {
  Window& d = desktop();
  // The handles are gathered first because link_child reorders the very list being read.
  std::vector<HWND> owned;
  for (HWND h : d.children)
    if (Window* w = get_window(h); w && w->owner == owner) owned.push_back(h);
  // Going from the lowest to the topmost keeps the order. With A above B, B is put on top first
  // and A after it, giving A, B, owner. The recursion then lifts each one's own popups above it
  // before the next window moves.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    link_child(d, *it, HWND_TOP);
    moved.push_back(*it);
    link_owned_above(*it, moved);
  }
}

// Raising owned windows along with their owner uncovers what other
// windows hid of them: that part is painted again.
void raise_owned(HWND owner) {
  // The visible regions are taken before anything moves. Subtracting them from the regions
  // afterwards leaves just the newly uncovered parts to repaint.
  std::vector<std::pair<HWND, gdi::Region>> seen;
  for (HWND h : desktop().children)
    if (Window* w = get_window(h); w && w->owner) seen.emplace_back(h, visible_region(*w, false));
  std::vector<HWND> moved;
  link_owned_above(owner, moved);
  for (HWND h : moved) {
    Window* w = get_window(h);
    auto it = std::find_if(seen.begin(), seen.end(), [h](const auto& e) { return e.first == h; });
    if (w && it != seen.end()) invalidate_screen(h, visible_region(*w, false) - it->second, true, true, true);
  }
}

void apply_zorder(Window& w, HWND after, UINT flags) {
  Window* p = get_window(w.parent);
  if (!p) return;
  // There is no separate topmost layer here: both values simply mean the top of the list.
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) after = HWND_TOP;
  if (after != HWND_TOP && after != HWND_BOTTOM) {
    Window* a = get_window(after);
    // The reference window must be a different window with the same parent; otherwise the order
    // stays as it is.
    if (!a || a->parent != w.parent || after == w.hwnd) return;
  }
  link_child(*p, w.hwnd, after);
  if (after == HWND_TOP && is_top_level(w) && !(flags & SWP_NOOWNERZORDER)) raise_owned(w.hwnd);
}

// The next window to activate when `gone` stops being the active one.
HWND next_to_activate(HWND gone) {
  // A usable owner comes first, so closing a popup returns to the window it belongs to. Otherwise
  // the topmost visible, enabled window that is not being destroyed is taken, skipping those owned
  // by the departing one. The result is 0 when nothing qualifies.
  Window* g = get_window(gone);
  if (g && g->owner) {
    Window* o = get_window(g->owner);
    if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && !o->destroying) return o->hwnd;
  }
  for (HWND h : desktop().children) {
    if (h == gone) continue;
    Window* w = get_window(h);
    if (!w || w->destroying || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
    if (w->owner == gone) continue;
    return h;
  }
  return 0;
}

struct DeferList {
  std::vector<WINDOWPOS> items;
};

HandleTable<DeferList>& defer_table() {
  static HandleTable<DeferList> t(0x0100, 2);
  return t;
}

// Slots fill from the bottom left to the right and then upwards. In a 640 by 480 parent with 75
// pixel spacing and 32 pixel icons there are 640 / 75 = 8 per row; slot 0 lies at 21,426 and slot
// 8 at 21,351.
RECT icon_slot(const Window& w) {
  RECT pc = parent_client_size(w);
  int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
  int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  // At least one per row, so a parent narrower than one slot does not cause a division by zero
  // below.
  int per_row = std::max(1, rw(pc) / sx);
  Window* p = get_window(w.parent);
  for (int slot = 0;; ++slot) {
    int x = (slot % per_row) * sx + (sx - cx) / 2;
    int y = pc.bottom - (slot / per_row + 1) * sy + (sy - cy) / 2;
    bool used = false;
    if (p) {
      for (HWND h : p->children) {
        Window* s = get_window(h);
        // A slot is taken only by a minimised sibling whose corner matches it exactly; an icon
        // dragged elsewhere blocks nothing.
        if (s && s != &w && (s->style & WS_MINIMIZE) && s->wnd.left == x && s->wnd.top == y) used = true;
      }
    }
    // The limit ends the search even when no slot is free, and icons then overlap.
    if (!used || slot > 1000) return RECT{x, y, x + cx, y + cy};
  }
}

}  // namespace

// Fills in defaults and lets the window change them through WM_GETMINMAXINFO. The handler may
// destroy the window, so callers must look it up again. An unknown handle gives all zeros.
void minmax_info(HWND hwnd, MINMAXINFO& mmi) {
  Window* w = get_window(hwnd);
  mmi = MINMAXINFO{};
  if (!w) return;
  RECT pc = parent_client_size(*w);
  int fx = frame_x(*w), fy = frame_y(*w);
  // A maximised window's frame hangs outside the parent. With a 640 by 480 parent and a frame of
  // 4, the size is 648 by 488 at -4,-4, so the inside fills the parent exactly.
  mmi.ptMaxSize = POINT{rw(pc) + 2 * fx, rh(pc) + 2 * fy};
  mmi.ptMaxPosition = POINT{-fx, -fy};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{screen_width() + 2 * fx, screen_height() + 2 * fy};
  // A position of -1,-1 means none was set; SetWindowPlacement stores one here.
  if (w->max_pos.x != -1 || w->max_pos.y != -1) mmi.ptMaxPosition = w->max_pos;
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
}

// The procedure receives the window rectangle and shrinks it in place to the client rectangle.
// Callers must look the window up again afterwards.
RECT calc_client(HWND hwnd, const RECT& wnd) {
  RECT r = wnd;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

void send_size_move(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) return;
  // Set before sending, so creation does not send the pair again if it has already gone out.
  w->sent_size_move = true;
  WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(rw(w->client), rh(w->client)));
  if (!(w = get_window(hwnd))) return;
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
}

void set_window_rects(Window& w, const RECT& wnd, const RECT& client) {
  int dx = client.left - w.client.left, dy = client.top - w.client.top;
  (void)dx;
  (void)dy;
  w.wnd = wnd;
  w.client = client;
}

// Hides `hwnd` in its state: activation and focus leave it.
static void after_hide(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) return;
  HWND focus = GetFocus();
  // Focus may sit in a descendant, which becomes hidden along with this window.
  if (focus == hwnd || IsChild(hwnd, focus)) {
    if (w->style & WS_CHILD) SetFocus(w->parent);
    else SetFocus(0);
  }
  if (is_top_level(*w) && GetActiveWindow() == hwnd) {
    HWND next = next_to_activate(hwnd);
    activate_window(next, WA_ACTIVE);
  }
}

// Returns false only if the window is missing, is the desktop or disappears before its new
// rectangles are stored. If it disappears later the change has already been made, so the result is
// true.
bool set_window_pos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = get_window(hwnd);
  if (!w || hwnd == desktop_hwnd()) return false;
  // A request to show a visible window or hide a hidden one is dropped, so the message below does
  // not announce a change that will not happen.
  if (w->style & WS_VISIBLE) flags &= ~SWP_SHOWWINDOW;
  else flags &= ~SWP_HIDEWINDOW;
  // Parts that are not to change are filled with current values, so the handler sees real
  // coordinates rather than the caller's placeholders.
  if (flags & SWP_NOMOVE) { x = w->wnd.left; y = w->wnd.top; }
  if (flags & SWP_NOSIZE) { cx = rw(w->wnd); cy = rh(w->wnd); }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;

  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  // The handler may edit position, size, order and flags, and everything below works from its
  // answer.
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = get_window(hwnd))) return false;
  flags = wp.flags;
  // Filled in again, because the handler may have set these flags or written values they exclude.
  if (flags & SWP_NOMOVE) { wp.x = w->wnd.left; wp.y = w->wnd.top; }
  if (flags & SWP_NOSIZE) { wp.cx = rw(w->wnd); wp.cy = rh(w->wnd); }

  RECT old_wnd = w->wnd, old_client = w->client;
  // Taken before the change, since expose_after_change needs to know where the window was and
  // whether it could be seen.
  RECT old_screen = window_rect_screen(*w);
  bool was_visible = is_visible_chain(*w);
  RECT nw{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool sized = rw(nw) != rw(old_wnd) || rh(nw) != rh(old_wnd);
  RECT nc;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    // On entry the three rectangles are the proposed window, the old window and the old client
    // area. On return the first holds the new client area.
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = nw;
    p.rgrc[1] = old_wnd;
    p.rgrc[2] = old_client;
    p.lppos = &wp;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!(w = get_window(hwnd))) return false;
    nc = p.rgrc[0];
  } else {
    // A pure move shifts the client area with the window and asks nothing: going from 10,10 to
    // 30,15 adds 20 and 5 to its edges.
    nc = old_client;
    int dx = nw.left - old_wnd.left, dy = nw.top - old_wnd.top;
    nc.left += dx; nc.right += dx; nc.top += dy; nc.bottom += dy;
  }
  w->wnd = nw;
  w->client = nc;
  if (!(flags & SWP_NOZORDER)) apply_zorder(*w, wp.hwndInsertAfter, flags);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  // The restored rectangle follows the window only in its normal state. ShowWindow therefore sets
  // the minimised or maximised bit before calling here, or the icon's rectangle would be saved as
  // the normal one.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->wnd;

  bool client_moved = nc.left != old_client.left || nc.top != old_client.top;
  bool client_sized = rw(nc) != rw(old_client) || rh(nc) != rh(old_client);
  if (!(flags & SWP_NOREDRAW)) expose_after_change(hwnd, old_screen, was_visible, flags, client_moved || client_sized);

  if (flags & SWP_HIDEWINDOW) after_hide(hwnd);
  if (!(w = get_window(hwnd))) return true;
  if (!(flags & SWP_NOACTIVATE) && is_top_level(*w) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
      GetActiveWindow() != hwnd)
    activate_window(hwnd, WA_ACTIVE);
  if (!(w = get_window(hwnd))) return true;

  WINDOWPOS done{hwnd, wp.hwndInsertAfter, w->wnd.left, w->wnd.top, rw(w->wnd), rh(w->wnd), flags};
  // These two flags report what happened to the client area, not what was asked for. A resize
  // request that leaves the client size unchanged arrives with SWP_NOSIZE set.
  if (!client_moved) done.flags |= SWP_NOMOVE;
  else done.flags &= ~SWP_NOMOVE;
  if (!client_sized) done.flags |= SWP_NOSIZE;
  else done.flags &= ~SWP_NOSIZE;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  return true;
}

// Windows constrain a proposed size by their tracking limits.
void constrain_windowpos(HWND hwnd, WINDOWPOS* wp) {
  Window* w = get_window(hwnd);
  // Icons are smaller than the minimum tracking size, and maximised windows have limits of their
  // own, so neither is constrained.
  if (!w || (wp->flags & SWP_NOSIZE) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  if (!((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) return;
  MINMAXINFO mmi;
  minmax_info(hwnd, mmi);
  wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
  wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
}

// Lists still open are dropped without being applied.
void reset_defer() { defer_table().clear(); }

}  // namespace tarn::user

using namespace tarn::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  return set_window_pos(hwnd, after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  // Without SWP_NOACTIVATE, a visible and enabled top-level window also becomes the active one.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The return value is whether the window was visible before the call, not whether the call
// succeeded. An unknown command changes nothing.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = get_window(hwnd);
  if (!w) return FALSE;
  BOOL was_visible = (w->style & WS_VISIBLE) != 0;
  bool child = (w->style & WS_CHILD) != 0;
  UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
  bool activate = false, show = true;
  enum { Keep, Min, Max, Restore } state = Keep;
  switch (cmd) {
    case SW_HIDE: show = false; break;
    case SW_SHOWMINNOACTIVE: state = Min; break;
    case SW_SHOWMINIMIZED: state = Min; activate = true; break;
    case SW_MINIMIZE: state = Min; break;
    case SW_SHOWMAXIMIZED: state = Max; activate = true; break;
    case SW_SHOWNOACTIVATE: state = Restore; break;
    case SW_SHOWNA: break;
    case SW_SHOW: activate = true; break;
    case SW_SHOWNORMAL: case SW_RESTORE: state = Restore; activate = true; break;
    default: return was_visible;
  }
  if (!show && !was_visible) return FALSE;

  RECT target = w->wnd;
  if (state == Min && !(w->style & WS_MINIMIZE)) {
    // When the window is maximised, the normal rectangle was saved earlier and must not be
    // overwritten with the maximised one.
    if (!(w->style & WS_MAXIMIZE)) w->normal = w->wnd;
    w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
    if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) SetFocus(0);
    if (!(w = get_window(hwnd))) return was_visible;
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    // An icon goes back to its last position; an x of -1 means it has none yet and gets a free
    // slot.
    target = (w->icon_pos.x != -1) ? RECT{w->icon_pos.x, w->icon_pos.y, w->icon_pos.x + GetSystemMetrics(SM_CXICON),
                                          w->icon_pos.y + GetSystemMetrics(SM_CYICON)}
                                   : icon_slot(*w);
    w->icon_pos = POINT{target.left, target.top};
    // SWP_FRAMECHANGED makes the client area be worked out again even if the size happens to stay
    // the same, since the style bits have changed.
    flags = (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_FRAMECHANGED;
  } else if (state == Max && !(w->style & WS_MAXIMIZE)) {
    // An icon may refuse to open by answering WM_QUERYOPEN with zero; nothing has been changed at
    // that point.
    if (!(w->style & WS_MINIMIZE)) w->normal = w->wnd;
    else if (!SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) return was_visible;
    if (!(w = get_window(hwnd))) return was_visible;
    MINMAXINFO mmi;
    minmax_info(hwnd, mmi);
    if (!(w = get_window(hwnd))) return was_visible;
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    flags = (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_FRAMECHANGED;
  } else if (state == Restore && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    if ((w->style & WS_MINIMIZE) && !SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) return was_visible;
    if (!(w = get_window(hwnd))) return was_visible;
    if ((w->style & WS_MINIMIZE) && w->restore_maximized) {
      // An icon that was maximised opens maximised.
      MINMAXINFO mmi;
      minmax_info(hwnd, mmi);
      if (!(w = get_window(hwnd))) return was_visible;
      w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
      w->restore_maximized = false;
      target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    } else {
      w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      target = w->normal;
    }
    flags = (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_FRAMECHANGED;
  }

  // The message goes out only when visibility really changes, and before the change is made.
  if (show != static_cast<bool>(was_visible)) {
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = get_window(hwnd))) return was_visible;
  }
  if (show) flags |= SWP_SHOWWINDOW;
  else flags |= SWP_HIDEWINDOW;
  if (!activate || child || !show) flags |= SWP_NOACTIVATE;
  else flags &= ~SWP_NOZORDER;  // activation brings it to the top
  set_window_pos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags);
  if (!(w = get_window(hwnd))) return was_visible;
  // Minimising without staying active hands activation on.
  if (cmd == SW_MINIMIZE && is_top_level(*w) && GetActiveWindow() == hwnd) {
    HWND next = next_to_activate(hwnd);
    if (next) activate_window(next, WA_ACTIVE);
  }
  if (child && activate && show && (state == Max || state == Restore)) SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
  // The popups of a window that becomes an icon hide with it, and come
  // back when it opens again.
  if (is_top_level(*w) && (state == Min || state == Max || state == Restore)) {
    bool closing = (w->style & WS_MINIMIZE) != 0;
    std::vector<HWND> owned;
    for (HWND o : desktop().children)
      if (Window* ow = get_window(o); ow && ow->owner == hwnd) owned.push_back(o);
    // The list was gathered beforehand because these handlers may restack or destroy windows,
    // which is also why each handle is checked.
    for (HWND o : owned)
      if (IsWindow(o)) SendMessage(o, WM_SHOWWINDOW, closing ? FALSE : TRUE, closing ? SW_PARENTCLOSING : SW_PARENTOPENING);
  }
  return was_visible;
}

BOOL OpenIcon(HWND hwnd) {
  if (!IsIconic(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

void CloseWindow(HWND hwnd) {
  // Despite the name, this minimises the window and destroys nothing; child windows are left
  // alone.
  if (IsWindow(hwnd) && !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) ShowWindow(hwnd, SW_MINIMIZE);
}

UINT ArrangeIconicWindows(HWND parent) {
  Window* p = get_window(parent ? parent : desktop_hwnd());
  if (!p) return 0;
  std::vector<HWND> icons;
  for (HWND h : p->children)
    if (Window* w = get_window(h); w && (w->style & WS_MINIMIZE) && (w->style & WS_VISIBLE)) icons.push_back(h);
  for (HWND h : icons) get_window(h)->wnd = RECT{-10000, -10000, -10000, -10000};  // free every slot
  for (HWND h : icons) {
    Window* w = get_window(h);
    if (!w) continue;
    // Each icon occupies its slot once moved, so the next search passes over it. The topmost icon
    // gets the first slot.
    RECT r = icon_slot(*w);
    w->icon_pos = POINT{r.left, r.top};
    SetWindowPos(h, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return icons.empty() ? 0 : GetSystemMetrics(SM_CYICONSPACING);
}

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return 0;
  auto d = std::make_unique<DeferList>();
  // The count is only a hint, and capping it keeps a huge value from reserving a huge block.
  d->items.reserve(static_cast<size_t>(std::min(count, 1024)));
  return defer_table().add(std::move(d));
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  DeferList* d = defer_table().get(dwp);
  if (!d) return 0;
  if (!IsWindow(hwnd) || hwnd == desktop_hwnd()) {
    defer_table().remove(dwp);  // a failed call frees the whole list
    return 0;
  }
  // A later entry for the same window replaces the earlier one.
  for (auto& wp : d->items) {
    if (wp.hwnd != hwnd) continue;
    // Entries are merged part by part. A first call that only moves to 10,10 and a second that
    // only sizes to 100 by 50 leave one entry that does both.
    if (!(flags & SWP_NOMOVE)) { wp.x = x; wp.y = y; wp.flags &= ~SWP_NOMOVE; }
    if (!(flags & SWP_NOSIZE)) { wp.cx = cx; wp.cy = cy; wp.flags &= ~SWP_NOSIZE; }
    if (!(flags & SWP_NOZORDER)) { wp.hwndInsertAfter = after; wp.flags &= ~SWP_NOZORDER; }
    wp.flags |= flags & ~(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return dwp;
  }
  d->items.push_back(WINDOWPOS{hwnd, after, x, y, cx, cy, flags});  // the list grows past its hint
  return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
  // Taking the list out first ends the handle's life before any window procedure runs; the list
  // itself is freed on return.
  std::unique_ptr<DeferList> d = defer_table().remove(dwp);
  if (!d) return FALSE;
  BOOL ok = TRUE;
  for (const WINDOWPOS& wp : d->items)
    if (IsWindow(wp.hwnd) && !SetWindowPos(wp.hwnd, wp.hwndInsertAfter, wp.x, wp.y, wp.cx, wp.cy, wp.flags)) ok = FALSE;
  return ok;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Window* w = get_window(hwnd);
  if (!w || !wp) return FALSE;
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = w->restore_maximized ? WPF_RESTORETOMAXIMIZED : 0;
  if (w->style & WS_MINIMIZE) wp->showCmd = SW_SHOWMINIMIZED;
  else if (w->style & WS_MAXIMIZE) wp->showCmd = SW_SHOWMAXIMIZED;
  else wp->showCmd = (w->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
  wp->ptMinPosition = w->icon_pos;
  wp->ptMaxPosition = w->max_pos;
  wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->wnd;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  Window* w = get_window(hwnd);
  if (!w || !wp) return FALSE;
  if (wp->flags & WPF_SETMINPOSITION) w->icon_pos = wp->ptMinPosition;
  // The maximised position is always taken, while the icon position needs its flag.
  w->max_pos = wp->ptMaxPosition;
  w->restore_maximized = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
  RECT r = wp->rcNormalPosition;
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    // The new rectangle only waits here until the window is restored.
    w->normal = r;
  } else {
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!IsWindow(hwnd)) return FALSE;
  ShowWindow(hwnd, static_cast<int>(wp->showCmd));
  return TRUE;
}

void GetWindowRect(HWND hwnd, RECT* r) {
  Window* w = get_window(hwnd);
  if (!r) return;
  *r = w ? window_rect_screen(*w) : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND hwnd, RECT* r) {
  Window* w = get_window(hwnd);
  if (!r) return;
  *r = w ? RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top} : RECT{0, 0, 0, 0};
}

void ClientToScreen(HWND hwnd, POINT* pt) {
  Window* w = get_window(hwnd);
  if (!w || !pt) return;
  POINT o = client_origin_screen(*w);
  pt->x += o.x;
  pt->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* pt) {
  Window* w = get_window(hwnd);
  if (!w || !pt) return;
  POINT o = client_origin_screen(*w);
  pt->x -= o.x;
  pt->y -= o.y;
}

void MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  if (!pts) return;
  // A handle that names no window keeps the origin 0,0, which means screen coordinates. With
  // origins 100,50 and 30,20, the point 5,5 becomes 75,35.
  POINT a{0, 0}, b{0, 0};
  if (Window* f = get_window(from)) a = client_origin_screen(*f);
  if (Window* t = get_window(to)) b = client_origin_screen(*t);
  for (UINT i = 0; i < count; ++i) {
    pts[i].x += a.x - b.x;
    pts[i].y += a.y - b.y;
  }
}

// The right and bottom edges lie outside, so adjacent rectangles never both claim a point and an
// empty one contains none.
static bool in_rect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND WindowFromPoint(POINT pt) {
  // The deepest visible window under the point; a disabled child stops the
  // descent at its parent.
  Window* cur = &desktop();
  for (;;) {
    HWND found = 0;
    // A point on the frame or caption belongs to this window itself, so its children are not
    // searched.
    if (cur->hwnd != desktop_hwnd() && !in_rect(client_rect_screen(*cur), pt)) break;
    // An icon shows none of its children: the icon itself is hit.
    if (cur->style & WS_MINIMIZE) break;
    // Children are listed topmost first, so the first visible hit hides those below it.
    for (HWND h : cur->children) {
      Window* c = get_window(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      if (!in_rect(window_rect_screen(*c), pt)) continue;
      if ((c->style & WS_CHILD) && (c->style & WS_DISABLED)) break;
      found = h;
      break;
    }
    if (!found) break;
    cur = get_window(found);
  }
  return cur->hwnd == desktop_hwnd() ? desktop_hwnd() : cur->hwnd;
}

// Looks at direct children only, with the point in the parent's client coordinates. A point
// outside the client area gives 0; one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  Window* p = get_window(parent);
  if (!p) return 0;
  RECT pc{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!in_rect(pc, pt)) return 0;
  for (HWND h : p->children) {
    Window* c = get_window(h);
    if (c && in_rect(c->wnd, pt)) return h;  // hidden and disabled children count too
  }
  return parent;
}
