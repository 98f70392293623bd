// Update regions and painting: what is invalid, WM_PAINT when the queue is
// read, BeginPaint and EndPaint with WM_ERASEBKGND, and the DCs of windows
// with their visible regions from the window tree and z-order.
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/gdi/screen_dc.h"
#include "platform/user/paint.h"
#include "platform/user/test_support.h"
#include "platform/user/user_internal.h"

#include <map>

namespace tarn::user {

using gdi::Region;

namespace {

// What one window still has to repaint. The functions that shrink or refuse an update drop the
// entry once neither a region nor a frame is left.
struct PaintState {
  Region update;  // client coordinates
  bool erase = false;
  // Set when the non-client area needs drawing; BeginPaint turns it into WM_NCPAINT.
  bool frame = false;
};

std::map<HWND, PaintState>& states() {
  static std::map<HWND, PaintState> m;
  return m;
}

// Released DCs waiting for reuse: release_window_dc adds to the end and window_dc takes from
// there.
std::vector<HDC>& free_dcs() {
  static std::vector<HDC> v;
  return v;
}

RECT offset(RECT r, int dx, int dy) {
  r.left += dx; r.right += dx; r.top += dy; r.bottom += dy;
  return r;
}

// A damaged frame alone is enough to call for WM_PAINT, even with an empty update region.
bool pending(const PaintState& s) { return !s.update.empty() || s.frame; }

// BeginPaint calls per window, so that DispatchMessage can tell whether
// the window procedure validated through BeginPaint.
std::map<HWND, unsigned>& begins() {
  static std::map<HWND, unsigned> m;
  return m;
}

}  // namespace

// Works in screen coordinates. It starts from the window's own rectangle, then walks up the
// parents, cutting to each client area and removing the siblings that lie above at that level. The
// result is empty when the window or an ancestor is hidden.
Region visible_region(const Window& w, bool client) {
  if (!is_visible_chain(w)) return Region();
  Region vis = Region::from_rect(client ? client_rect_screen(w) : window_rect_screen(w));
  // Inside every ancestor's client area, below every sibling above it.
  const Window* cur = &w;
  while (cur && cur->hwnd != desktop_hwnd()) {
    Window* parent = get_window(cur->parent);
    if (!parent) break;
    // The children of an icon are not drawn: only the icon shows.
    if (parent->style & WS_MINIMIZE) return Region();
    if (parent->hwnd != desktop_hwnd()) vis = vis & Region::from_rect(client_rect_screen(*parent));
    // Windows without WS_CHILD are always cut by those above them; a child is cut only if it has
    // WS_CLIPSIBLINGS, and otherwise may draw over its siblings.
    bool clip_siblings = !(cur->style & WS_CHILD) || (cur->style & WS_CLIPSIBLINGS);
    if (clip_siblings) {
      for (HWND h : parent->children) {
        // The list runs from the top window down, so everything before this one covers it and the
        // rest lies below.
        if (h == cur->hwnd) break;
        Window* s = get_window(h);
        if (s && (s->style & WS_VISIBLE)) vis = vis - Region::from_rect(window_rect_screen(*s));
      }
    }
    cur = parent;
  }
  if (client && (w.style & WS_CLIPCHILDREN) && !(w.style & WS_MINIMIZE)) {
    for (HWND h : w.children) {
      Window* c = get_window(h);
      if (c && (c->style & WS_VISIBLE)) vis = vis - Region::from_rect(window_rect_screen(*c));
    }
  }
  return vis;
}

// Adds `rgn` (screen coordinates) to the window's update region and to
// those of its children under it.
void invalidate_screen(HWND hwnd, const Region& rgn, bool erase, bool children, bool frame) {
  Window* w = get_window(hwnd);
  if (!w || rgn.empty() || !(w->style & WS_VISIBLE)) return;
  RECT cr = client_rect_screen(*w);
  Region in_client = rgn & Region::from_rect(cr);
  // This lookup creates an entry if there is none; the pending test further down removes it again
  // when nothing was added. The reference must not be used after that.
  PaintState& s = states()[hwnd];
  if (!in_client.empty()) {
    // Kept relative to the client origin, so the region stays correct when the window moves on the
    // screen.
    in_client.offset(-cr.left, -cr.top);
    s.update = s.update | in_client;
    s.erase = s.erase || erase;
  }
  if (frame) {
    // Only damage outside the client area counts as frame damage.
    Region frame_part = (rgn & Region::from_rect(window_rect_screen(*w))) - Region::from_rect(cr);
    if (!frame_part.empty()) s.frame = true;
  }
  if (!pending(s)) states().erase(hwnd);
  if (!children) return;
  std::vector<HWND> kids = w->children;
  // The region is cut to this client area, as children show nowhere else. Their frames are
  // included even if the caller left out the frame of this window.
  for (HWND c : kids) invalidate_screen(c, rgn & Region::from_rect(cr), erase, true, true);
}

void invalidate_window_all(HWND hwnd, bool erase) {
  Window* w = get_window(hwnd);
  if (!w) return;
  invalidate_screen(hwnd, Region::from_rect(window_rect_screen(*w)), erase, true, true);
}

// A null part validates the whole client area. The erase flag goes once no region is left, but a
// pending frame keeps the entry alive.
void validate_client(HWND hwnd, const Region* client_part) {
  auto it = states().find(hwnd);
  if (it == states().end()) return;
  if (client_part) it->second.update = it->second.update - *client_part;
  else it->second.update = Region();
  if (it->second.update.empty()) it->second.erase = false;
  if (!pending(it->second)) states().erase(it);
}

// The pointer leads into the table and is good only until the entry is erased, which any call that
// paints or validates may do. Null means nothing is recorded.
const Region* update_region(HWND hwnd) {
  auto it = states().find(hwnd);
  return it == states().end() ? nullptr : &it->second.update;
}

void offset_update(HWND hwnd, int dx, int dy) {
  auto it = states().find(hwnd);
  if (it != states().end()) it->second.update.offset(dx, dy);
}

// Parents before their children, and among siblings the lower ones first,
// so that what is painted later lies on top.
static HWND find_paint(const Window& w, HWND filter) {
  if (!(w.style & WS_VISIBLE)) return 0;
  auto it = states().find(w.hwnd);
  // A window that fails the filter is skipped, but its children are still searched.
  if (it != states().end() && pending(it->second) && window_matches(w.hwnd, filter)) return w.hwnd;
  for (auto c = w.children.rbegin(); c != w.children.rend(); ++c)
    if (Window* cw = get_window(*c))
      if (HWND h = find_paint(*cw, filter)) return h;
  return 0;
}

// WM_PAINT is made up from the update state and not stored. The state is left as it is, so the
// same window is reported again until something validates it.
bool next_paint_message(MSG& msg, HWND filter) {
  if (states().empty()) return false;
  HWND h = find_paint(desktop(), filter);
  if (!h) return false;
  msg = MSG{h, WM_PAINT, 0, 0, GetTickCount(), current_cursor_pos()};
  return true;
}

// Both tables are keyed by handle, so a later window with the same handle would otherwise inherit
// old damage and counts.
void paint_forget_window(HWND hwnd) {
  states().erase(hwnd);
  begins().erase(hwnd);
}

unsigned paint_begin_count(HWND hwnd) {
  auto it = begins().find(hwnd);
  return it == begins().end() ? 0 : it->second;
}

// The caller passes the count read before the dispatch. With 3 before and 4 after, BeginPaint ran
// and the entry stays; with 3 both times the entry is dropped.
void paint_done_after_dispatch(HWND hwnd, unsigned begins_before) {
  // A procedure that did not validate would get WM_PAINT for ever. One
  // that called BeginPaint did validate: whatever is invalid now became so
  // while it painted, and waits for the next WM_PAINT.
  if (paint_begin_count(hwnd) != begins_before) return;
  auto it = states().find(hwnd);
  if (it != states().end()) states().erase(it);
}

void reset_paint() {
  states().clear();
  begins().clear();
}

// Returns a DC with its origin at the window or client corner, cut to what is visible now. The
// optional clip is in screen coordinates. The DC must be handed back through release_window_dc.
HDC window_dc(HWND hwnd, bool whole_window, const Region* clip_screen) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  HDC dc;
  if (!free_dcs().empty()) {
    dc = free_dcs().back();
    free_dcs().pop_back();
    // A pooled DC may still carry the settings of its last user.
    gdi::reset_dc(dc);
  } else {
    dc = gdi::create_screen_dc();
  }
  RECT r = whole_window ? window_rect_screen(*w) : client_rect_screen(*w);
  gdi::set_dc_origin(dc, POINT{r.left, r.top});
  Region vis = visible_region(*w, !whole_window);
  if (clip_screen) vis = vis & *clip_screen;
  gdi::set_dc_visible_region(dc, vis);
  return dc;
}

void release_window_dc(HDC dc) {
  if (!dc) return;
  // With an empty visible region, a handle kept after release has nothing to draw on until the DC
  // is given out again.
  gdi::set_dc_visible_region(dc, Region());
  free_dcs().push_back(dc);
}

}  // namespace tarn::user

using namespace tarn::user;
using tarn::gdi::Region;

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  if (!hwnd) {
    redraw_everything();
    return TRUE;
  }
  Window* w = get_window(hwnd);
  if (!w) return FALSE;
  RECT cr = client_rect_screen(*w);
  // The caller's rectangle is in client coordinates and moves to the screen here. Cutting it to
  // the client area keeps the frame out, and a null rectangle means the whole client area.
  RECT target = r ? offset(*r, cr.left, cr.top) : cr;
  invalidate_screen(hwnd, Region::from_rect(target) & Region::from_rect(cr), erase != 0, true, false);
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = get_window(hwnd);
  if (!w) return FALSE;
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  const Region* src = tarn::gdi::region_of(rgn);
  if (!src) return FALSE;
  RECT cr = client_rect_screen(*w);
  // A copy, because the shift to screen coordinates must not move the caller's region.
  Region r = *src;
  r.offset(cr.left, cr.top);
  invalidate_screen(hwnd, r & Region::from_rect(cr), erase != 0, true, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
  if (!get_window(hwnd)) return FALSE;
  if (!r) {
    validate_client(hwnd, nullptr);
    return TRUE;
  }
  Region part = Region::from_rect(*r);
  // The rectangle is already in client coordinates, like the stored region, so no shift is needed.
  // Children keep their own update regions.
  validate_client(hwnd, &part);
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  if (!get_window(hwnd)) return FALSE;
  if (!rgn) {
    validate_client(hwnd, nullptr);
    return TRUE;
  }
  const Region* src = tarn::gdi::region_of(rgn);
  if (!src) return FALSE;
  validate_client(hwnd, src);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
  const Region* u = update_region(hwnd);
  // Settled before WM_ERASEBKGND is sent, since the handler may validate the window and leave the
  // region pointer dangling.
  bool any = u && !u->empty();
  if (r) *r = any ? u->box() : RECT{0, 0, 0, 0};
  if (any && erase) {
    HDC dc = GetDC(hwnd);
    SendMessage(hwnd, WM_ERASEBKGND, dc, 0);
    ReleaseDC(hwnd, dc);
  }
  return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
  const Region* u = update_region(hwnd);
  // Hands out a copy, so the caller can change its region without altering the pending update.
  tarn::gdi::set_region(rgn, u ? *u : Region());
  return u && !u->empty() ? u->kind() : NULLREGION;
}

// Sends WM_PAINT directly, past the queue, to the window and then down through its children, so
// that the children end up on top.
void UpdateWindow(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) return;
  auto it = states().find(hwnd);
  if (it != states().end() && is_visible_chain(*w)) SendMessage(hwnd, WM_PAINT, 0, 0);
  // The window procedure may have destroyed the window, so it is looked up again. The child list
  // is copied for the same reason, and handles that have gone return at the first check.
  if (!(w = get_window(hwnd))) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) UpdateWindow(c);
}

BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
  if (!hwnd) hwnd = desktop_hwnd();
  Window* w = get_window(hwnd);
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) {
    // A region takes precedence over the rectangle when both are given.
    if (rgn) InvalidateRgn(hwnd, rgn, (flags & RDW_ERASE) != 0);
    else InvalidateRect(hwnd, r, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) states()[hwnd].frame = true;
  }
  if (flags & RDW_VALIDATE) {
    if (rgn) ValidateRgn(hwnd, rgn);
    else ValidateRect(hwnd, r);
  }
  // Comes last, so that it paints what the flags above have left invalid. RDW_ERASENOW alone also
  // leads to a full WM_PAINT.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = get_window(hwnd);
  if (!w || !ps) return 0;
  PaintState st;
  // Counted before any message goes out; paint_done_after_dispatch compares this number to see
  // that the procedure validated.
  ++begins()[hwnd];
  auto it = states().find(hwnd);
  if (it != states().end()) {
    st = it->second;
    // The entry is taken out before messages are sent, so damage caused by their handlers starts a
    // new entry and is not lost.
    states().erase(it);
  }
  if (st.frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  if (!(w = get_window(hwnd))) return 0;
  // The caret is drawn by inverting pixels, so it has to be off while they change. EndPaint shows
  // it again, which is why the two calls must be paired.
  HideCaret(hwnd);
  RECT cr = client_rect_screen(*w);
  Region clip = st.update;
  clip.offset(cr.left, cr.top);
  // The stored region is in client coordinates and the clip in screen ones, hence the shift. With
  // no update region the clip is empty and drawing has no effect.
  HDC dc = window_dc(hwnd, false, &clip);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = st.update.empty() ? RECT{0, 0, 0, 0} : st.update.box();
  ps->fErase = TRUE;
  // A non-zero answer means the background was erased, so fErase becomes FALSE; zero leaves the
  // erasing to the caller.
  if (st.erase) ps->fErase = SendMessage(hwnd, (w->style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps) release_window_dc(ps->hdc);
  ShowCaret(hwnd);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) hwnd = desktop_hwnd();
  return window_dc(hwnd, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) hwnd = desktop_hwnd();
  return window_dc(hwnd, true, nullptr);
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  if (!hwnd) hwnd = desktop_hwnd();
  const Region* r = clip ? tarn::gdi::region_of(clip) : nullptr;
  Region c;
  if (r && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) c = *r;
  HDC dc = window_dc(hwnd, (flags & DCX_WINDOW) != 0, nullptr);
  if (r && (flags & DCX_INTERSECTRGN)) SelectClipRgn(dc, clip);
  return dc;
}

// The window doesn't matter, since pooled DCs belong to no particular one.
int ReleaseDC(HWND, HDC dc) {
  release_window_dc(dc);
  return 1;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }
