// The window tree: parents, owners, children, z-order walks, window fields
// and text.
#include "platform/user/user_internal.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

using namespace tarn::user;

// Looks up and changes the window records behind handles: state bits, parent and owner links,
// stored words and longs, text. Each parent keeps its children in an ordered list, front first,
// and the sibling walks, searches and enumerations follow that order. Text is set and read by
// message, so a window's procedure can answer for itself, while FindWindow compares the text
// stored in the record. Messages and callbacks can destroy windows, which is why some functions
// fetch a record a second time.
BOOL IsWindow(HWND hwnd) { return get_window(hwnd) != nullptr; }

// Climbs from hwnd and stops at the first window without WS_CHILD, so owners don't count. With C
// inside B inside top-level A, IsChild(A, C) tests B, then A, and succeeds; IsChild(A, A) is
// FALSE.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = get_window(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = get_window(w->parent);
  }
  return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w && is_visible_chain(*w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

// The result is the former disabled state, not success. If the window is already in the wanted
// state, no message is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = get_window(hwnd);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) != 0;
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    // The WM_CANCELMODE handler may have destroyed the window, so the old pointer can't be used
    // for the style change.
    if (!(w = get_window(hwnd))) return FALSE;
    w->style |= WS_DISABLED;
    // A disabled window can keep neither the focus nor the capture.
    HWND focus = GetFocus();
    // The focus may sit on a descendant, so the whole subtree is tested; the capture is only
    // checked on the window itself.
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(0);
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return was_disabled;
}

HWND GetParent(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;
}

// A null parent means the desktop. The window itself and its child descendants are refused as
// parent, because a loop in the parent links would keep IsChild climbing forever. A former desktop
// parent is reported as 0, so 0 alone doesn't prove failure.
HWND SetParent(HWND child, HWND parent) {
  Window* w = get_window(child);
  if (!w || child == desktop_hwnd()) return 0;
  if (!parent) parent = desktop_hwnd();
  Window* np = get_window(parent);
  if (!np || parent == child || IsChild(child, parent)) return 0;
  HWND old = w->parent;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(child, SW_HIDE);
  if (!(w = get_window(child))) return 0;
  if (Window* op = get_window(old)) unlink_child(*op, child);
  w->parent = parent;
  link_child(*np, child, HWND_TOP);
  if (visible) ShowWindow(child, SW_SHOWNA);
  return old == desktop_hwnd() ? 0 : old;
}

// With children {10, 20, 30}, handle 20 and delta 1 give index 2, so 30; from 30 the index is 3,
// past the end, so 0. The index is signed so that -1 can be tested.
static HWND sibling_at(const Window& parent, HWND hwnd, int delta) {
  auto& v = parent.children;
  auto it = std::find(v.begin(), v.end(), hwnd);
  if (it == v.end()) return 0;
  long idx = (it - v.begin()) + delta;
  if (idx < 0 || idx >= static_cast<long>(v.size())) return 0;
  return v[idx];
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  Window* parent = get_window(w->parent);
  switch (cmd) {
    case GW_HWNDFIRST: return parent && !parent->children.empty() ? parent->children.front() : 0;
    case GW_HWNDLAST: return parent && !parent->children.empty() ? parent->children.back() : 0;
    case GW_HWNDNEXT: return parent ? sibling_at(*parent, hwnd, 1) : 0;
    case GW_HWNDPREV: return parent ? sibling_at(*parent, hwnd, -1) : 0;
    case GW_OWNER: return w->owner;
    case GW_CHILD: return w->children.empty() ? 0 : w->children.front();
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) hwnd = desktop_hwnd();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT cmd) {
  if (cmd != GW_HWNDNEXT && cmd != GW_HWNDPREV) return 0;
  return GetWindow(hwnd, cmd);
}

// The remembered popup counts only while it exists, is still owned by this window, and is visible
// and enabled; otherwise the window itself is the answer.
HWND GetLastActivePopup(HWND hwnd) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  Window* p = get_window(w->last_active);
  if (p && p->owner == hwnd && (p->style & WS_VISIBLE) && !(p->style & WS_DISABLED)) return p->hwnd;
  return hwnd;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE: return w->inst;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    default: return get_extra_word(w->extra, index);
  }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  WORD old = 0;
  switch (index) {
    case GWW_HINSTANCE: old = w->inst; w->inst = value; break;
    case GWW_ID: old = w->id; w->id = value; break;
    case GWW_HWNDPARENT:
      // A child's parent can't be changed here; SetParent also has to move it between child lists.
      if (w->style & WS_CHILD) return 0;
      old = w->owner;
      w->owner = value ? top_level_of(value) : 0;
      break;
    default: set_extra_word(w->extra, index, value, old); break;
  }
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return proc_token(w->proc);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exstyle);
    default:
      // Negative indexes not handled above name word fields; from 0 up they address the window's
      // extra storage.
      if (index < 0) return GetWindowWord(hwnd, index);
      return get_extra_long(w->extra, index);
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  LONG old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = proc_token(w->proc);
      // A token that yields no procedure leaves the current one in place, yet the old token is
      // still returned.
      if (WNDPROC p = proc_from_token(value)) w->proc = p;
      return old;
    case GWL_STYLE:
      old = static_cast<LONG>(w->style);
      // Only the bits are stored: nothing is sent or redrawn here.
      w->style = static_cast<DWORD>(value);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->exstyle);
      w->exstyle = static_cast<DWORD>(value);
      return old;
    default:
      if (index < 0) return SetWindowWord(hwnd, index, static_cast<WORD>(value));
      set_extra_long(w->extra, index, value, old);
      return old;
  }
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = get_window(hwnd);
  if (!w || !proc) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w && (w->style & WS_CHILD) ? w->id : 0;
}

// Searches direct children only; with duplicate ids the frontmost wins. The id is compared as a
// WORD, so -1 finds 65535.
HWND GetDlgItem(HWND parent, int id) {
  Window* p = get_window(parent);
  if (!p) return 0;
  for (HWND c : p->children)
    if (Window* w = get_window(c); w && w->id == static_cast<WORD>(id)) return c;
  return 0;
}

HINSTANCE GetWindowInstance(HWND hwnd) { return GetWindowWord(hwnd, GWW_HINSTANCE); }

void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  // A window that ignores WM_GETTEXT thus leaves an empty string, not stale bytes.
  buf[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                      reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// Null for cls or name matches anything; given both, both must match, ignoring case. Only the
// desktop's direct children are searched.
HWND FindWindow(LPCSTR cls, LPCSTR name) {
  std::string cn = cls ? name_from_arg(cls) : std::string();
  for (HWND h : desktop().children) {
    Window* w = get_window(h);
    if (!w) continue;
    if (cls && strcasecmp(w->cls->name.c_str(), cn.c_str()) != 0) continue;
    if (name && strcasecmp(w->text.c_str(), name) != 0) continue;
    return h;
  }
  return 0;
}

// The list is taken by value because the callback may create, destroy or reorder windows, which
// would break a walk over the live list. A parent is reported before its children, and FALSE from
// any depth ends the whole walk.
static BOOL enum_list(std::vector<HWND> list, WNDENUMPROC proc, LPARAM lp, bool recurse) {
  for (HWND h : list) {
    if (!get_window(h)) continue;  // destroyed by an earlier call
    if (!proc(h, lp)) return FALSE;
    if (recurse) {
      Window* w = get_window(h);
      if (w && !enum_list(w->children, proc, lp, true)) return FALSE;
    }
  }
  return TRUE;
}

// The result doesn't tell whether the callback stopped the walk early: FALSE means only that there
// was no callback.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp) {
  if (!proc) return FALSE;
  enum_list(desktop().children, proc, lp, false);
  return TRUE;
}

BOOL EnumTaskWindows(HTASK, WNDENUMPROC proc, LPARAM lp) { return EnumWindows(proc, lp); }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp) {
  Window* p = get_window(parent);
  if (!p || !proc) return FALSE;
  enum_list(p->children, proc, lp, true);
  return TRUE;
}

// The id field has two uses: the control id in a child window, the menu in any other. GetDlgCtrlID
// reads the other half.
HMENU GetMenu(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w && !(w->style & WS_CHILD) ? w->id : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = get_window(hwnd);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  w->id = menu;
  // The flags make the zero position, size and order ignored; the call is there for
  // SWP_FRAMECHANGED, which has the frame worked out again with the new menu.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

static HWND g_sysmodal = 0;

HWND SetSysModalWindow(HWND hwnd) {
  HWND old = g_sysmodal;
  g_sysmodal = IsWindow(hwnd) ? hwnd : 0;
  return old;
}

HWND GetSysModalWindow() {
  // A window destroyed since it was set is forgotten here, on the next read.
  if (!IsWindow(g_sysmodal)) g_sysmodal = 0;
  return g_sysmodal;
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  Window* w = get_window(hwnd);
  if (!w) return FALSE;
  BOOL was = w->nc_active ? TRUE : FALSE;
  // Inverting swaps the caption between its active and inactive look;
  // otherwise the caption shows the window's real state again.
  w->nc_active = invert ? !w->nc_active : (top_level_of(hwnd) == GetActiveWindow());
  redraw_caption(hwnd);
  return was;
}
