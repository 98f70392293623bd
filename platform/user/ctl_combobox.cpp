// The "ComboBox" class: an edit field or a selection field over a list that
// is always shown (CBS_SIMPLE) or drops down as a pop-up of class
// "ComboLBox"; the CB_ messages and the CBN_ notifications.
#include "platform/user/ctl_common.h"
#include "platform/user/ctl_listbox.h"

#include <algorithm>
#include <cstring>

namespace tarn::user::ctl {

namespace {

// Only the list of a CBS_SIMPLE box carries this id; a drop-down list is created with 0.
// on_child_command therefore tests for the edit's id and takes anything else for the list.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;
constexpr int kFieldInset = 3;  // the edit's own border and gap

struct Combo {
  // Stays 0 for CBS_DROPDOWNLIST, where the combo box paints the selection field and takes the
  // keys itself.
  HWND edit = 0;
  HWND list = 0;
  // The procedure the edit had before combo_edit_proc took its place; messages not handled there
  // go on to it.
  WNDPROC edit_proc = nullptr;
  // Never set for CBS_SIMPLE, as drop returns at once for such a box.
  bool dropped = false;
  // True between CBN_SETFOCUS and CBN_KILLFOCUS, whether the edit or the box itself has the focus.
  // It keeps the two notices in pairs.
  bool focus = false;
  bool tracking = false;   // the mouse is held since the list dropped
  bool extended_ui = false;
  int field_h = 22;        // height of the edit or selection field
  int drop_h = 100;        // height of the dropped list
  int sel_before = -1;     // the selection when the list dropped
  HFONT font = 0;
  // Scroll bar styles taken from the box at WM_NCCREATE and given to the list in create.
  DWORD list_bars = 0;
};

// An entry lives from WM_NCCREATE to WM_NCDESTROY. Users hold a shared pointer, so the state
// outlasts its entry while a message is still being handled.
StateTable<Combo> g_combos;

// The low two bits are a number and not flags: simple 1, drop-down 2, drop-down list 3. They must
// be compared whole.
int kind(HWND h) { return static_cast<int>(style_of(h) & 0x03); }
bool simple(HWND h) { return kind(h) == CBS_SIMPLE; }
bool drop_list(HWND h) { return kind(h) == CBS_DROPDOWNLIST; }

HWND combo_of_child(HWND child) {
  HWND p = GetParent(child);
  return p;
}

int button_width() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT button_rect(HWND hwnd, const Combo& c) {
  RECT r = client_of(hwnd);
  return RECT{r.right - button_width(), 0, r.right, c.field_h};
}

RECT field_rect(HWND hwnd, const Combo& c) {
  RECT r = client_of(hwnd);
  // A simple box has no button, so its field takes the full width.
  if (!simple(hwnd)) r.right -= button_width();
  r.bottom = c.field_h;
  return r;
}

LRESULT list_send(const Combo& c, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(c.list, msg, wp, lp); }

std::string item_text(const Combo& c, int i) {
  LRESULT n = list_send(c, LB_GETTEXTLEN, i);
  // The list answers a negative length for an index it does not have.
  if (n < 0) return std::string();
  std::string s(n + 4, '\0');
  list_send(c, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()));
  // The buffer was made longer than the text to hold the terminator, so the string is cut at the
  // first zero.
  s.resize(strlen(s.c_str()));
  return s;
}

bool has_strings(HWND hwnd) {
  DWORD s = style_of(hwnd);
  // An owner-drawn box without CBS_HASSTRINGS holds only item data, which must not be shown as
  // text.
  return !(s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (s & CBS_HASSTRINGS);
}

// The edit shows the selected item's text, all of it selected.
void show_selection(HWND hwnd, Combo& c) {
  int i = static_cast<int>(list_send(c, LB_GETCURSEL));
  if (c.edit) {
    // With no selection, or items without text, the edit is emptied.
    std::string s = i >= 0 && has_strings(hwnd) ? item_text(c, i) : std::string();
    SetWindowText(c.edit, s.c_str());
    SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  } else {
    RECT f = field_rect(hwnd, c);
    // Without an edit a repaint is enough, as paint asks the list for its selection each time.
    InvalidateRect(hwnd, &f, TRUE);
  }
}

void place_children(HWND hwnd, Combo& c) {
  RECT r = client_of(hwnd);
  if (c.edit) MoveWindow(c.edit, 0, 0, simple(hwnd) ? r.right : r.right - button_width(), c.field_h, TRUE);
  // Only a simple box's list is placed here; a drop-down list gets its place each time drop shows
  // it. A box shorter than its field gives the list height 0, not a negative one.
  if (simple(hwnd) && c.list) MoveWindow(c.list, 0, c.field_h, r.right, std::max<int>(0, r.bottom - c.field_h), TRUE);
}

void drop(HWND hwnd, Combo& c, bool show, bool chosen) {
  // Asking for the state the list already has does nothing, so callers may close it without
  // testing. The chosen flag counts only when closing: true keeps the selection, false restores
  // the old one.
  if (simple(hwnd) || show == c.dropped) return;
  if (show) {
    // Sent before the selection is read and the list shown, so the parent can still fill the list
    // in answer to it.
    notify_parent(hwnd, CBN_DROPDOWN);
    RECT w;
    GetWindowRect(hwnd, &w);
    c.sel_before = static_cast<int>(list_send(c, LB_GETCURSEL));
    // The list may have been given another parent: its position is then in
    // that parent's client area.
    POINT at{w.left, w.top + c.field_h};
    if (GetWindowLong(c.list, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(c.list), &at);
    SetWindowPos(c.list, HWND_TOP, at.x, at.y, w.right - w.left, c.drop_h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    c.dropped = true;
    int cur = c.sel_before;
    if (cur >= 0) list_send(c, LB_SETTOPINDEX, cur);
    // With the capture all mouse messages come to the combo box, even from outside it. That is how
    // a click elsewhere closes the list, and why combo_proc passes positions on to the list.
    SetCapture(hwnd);
    RECT b = button_rect(hwnd, c);
    InvalidateRect(hwnd, &b, TRUE);
    return;
  }
  // Cleared before the capture is released and the list hidden, so a message sent back during
  // those calls finds the box already closed.
  c.dropped = false;
  c.tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  ShowWindow(c.list, SW_HIDE);
  // Cancelled: dropped at item 2, moved to 5, then Escape puts 2 back. No CBN_SELCHANGE is sent
  // for this return.
  if (!chosen && c.sel_before != static_cast<int>(list_send(c, LB_GETCURSEL))) {
    list_send(c, LB_SETCURSEL, c.sel_before);
    show_selection(hwnd, c);
  }
  // The parent hears how the choice ended before it hears that the list has closed.
  notify_parent(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  notify_parent(hwnd, CBN_CLOSEUP);
  RECT b = button_rect(hwnd, c);
  InvalidateRect(hwnd, &b, TRUE);
  if (c.edit && GetFocus() == c.edit) SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// The selection moves by the keyboard in a closed or dropped box.
void move_selection(HWND hwnd, Combo& c, int delta, bool absolute) {
  int n = static_cast<int>(list_send(c, LB_GETCOUNT));
  if (n == 0) return;
  int cur = static_cast<int>(list_send(c, LB_GETCURSEL));
  // With nothing selected any relative step goes to item 0. Otherwise the ends hold: item 3 moved
  // by -8 stops at 0.
  int next = absolute ? delta : std::clamp(cur < 0 ? 0 : cur + delta, 0, n - 1);
  // Limits absolute targets too, so End can pass 0x7FFF and land on the last item: 9 of 10.
  next = std::clamp(next, 0, n - 1);
  // No change means no notice. Otherwise the field is brought up to date first, so a parent that
  // reads it on CBN_SELCHANGE finds the new item.
  if (next == cur) return;
  list_send(c, LB_SETCURSEL, next);
  show_selection(hwnd, c);
  notify_parent(hwnd, CBN_SELCHANGE);
}

// Keys the combo box takes for itself, from its edit or while it has the focus.
bool combo_key(HWND hwnd, Combo& c, UINT msg, WPARAM vk) {
  // True means the key is used up and must go no further. Alt with an arrow comes as
  // WM_SYSKEYDOWN, the one system key taken here.
  bool alt_arrow = msg == WM_SYSKEYDOWN && (vk == VK_DOWN || vk == VK_UP);
  if (msg == WM_KEYDOWN && vk == VK_F4) {
    // The key toggles. Closing this way accepts the selection, while on opening the last argument
    // has no effect.
    drop(hwnd, c, !c.dropped, c.dropped);
    return true;
  }
  if (alt_arrow) {
    drop(hwnd, c, !c.dropped, c.dropped);
    return true;
  }
  if (msg != WM_KEYDOWN) return false;
  switch (vk) {
    case VK_UP: move_selection(hwnd, c, -1, false); return true;
    case VK_DOWN: move_selection(hwnd, c, 1, false); return true;
    // Paging, Home and End belong to the edit when there is one; only the box without an edit
    // moves its selection by them.
    case VK_PRIOR: if (!c.edit) { move_selection(hwnd, c, -8, false); return true; } return false;
    case VK_NEXT: if (!c.edit) { move_selection(hwnd, c, 8, false); return true; } return false;
    case VK_HOME: if (!c.edit) { move_selection(hwnd, c, 0, true); return true; } return false;
    case VK_END: if (!c.edit) { move_selection(hwnd, c, 0x7FFF, true); return true; } return false;
    // Return and Escape are taken only while the list is down, and go back to the caller
    // otherwise.
    case VK_RETURN: if (c.dropped) { drop(hwnd, c, false, true); return true; } return false;
    case VK_ESCAPE: if (c.dropped) { drop(hwnd, c, false, false); return true; } return false;
    default: return false;
  }
}

LRESULT combo_edit_proc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = combo_of_child(edit);
  // Holds the state for the whole call, since a notice sent from combo_key may lead the parent to
  // destroy the box.
  std::shared_ptr<Combo> hold = g_combos.get(hwnd);
  Combo* c = hold.get();
  if (!c) return DefWindowProc(edit, msg, wp, lp);
  if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && combo_key(hwnd, *c, msg, wp)) return 0;
  // The characters that follow Return and Escape key presses are kept from the edit, whether or
  // not the list is down.
  if (msg == WM_CHAR && (wp == '\r' || wp == 0x1B) ) return 0;
  if (msg == WM_GETDLGCODE) {
    // The edit's own answer is the base, and only the wish for all keys is added to it.
    LRESULT r = CallWindowProc(c->edit_proc, edit, msg, wp, lp);
    // A dropped list takes return and escape.
    return c->dropped ? (r | DLGC_WANTALLKEYS) : r;
  }
  return CallWindowProc(c->edit_proc, edit, msg, wp, lp);
}

void paint_arrow_button(HDC dc, const RECT& r, bool pressed) {
  frame_sys(dc, r, COLOR_WINDOWFRAME);
  RECT in = r;
  InflateRect(&in, -1, -1);
  fill_sys(dc, in, COLOR_BTNFACE);
  draw_raised(dc, in, pressed ? 1 : 2, pressed);
  // The arrow: a small triangle pointing down over a bar.
  int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 - 2 + (pressed ? 1 : 0);
  // The rows are 7, 5, 3 and 1 pixels wide, centred on cx. One row stays blank before the bar
  // below.
  for (int i = 0; i < 4; ++i) fill_sys(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, COLOR_BTNTEXT);
  fill_sys(dc, RECT{cx - 3, cy + 5, cx + 4, cy + 6}, COLOR_BTNTEXT);
}

void paint(HWND hwnd, HDC dc, Combo& c) {
  HFONT old = select_font(dc, c.font);
  if (!simple(hwnd)) paint_arrow_button(dc, button_rect(hwnd, c), c.dropped);
  // Only this kind paints its field here; in the others a child edit covers it.
  if (drop_list(hwnd)) {
    RECT f = field_rect(hwnd, c);
    HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_EDIT);
    if (bg) FillRect(dc, &f, bg);
    frame_sys(dc, f, COLOR_WINDOWFRAME);
    RECT in = f;
    InflateRect(&in, -2, -2);
    int cur = static_cast<int>(list_send(c, LB_GETCURSEL));
    DWORD st = style_of(hwnd);
    if (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = ctl_id(hwnd);
      // With no selection -1 becomes the largest UINT, and the parent has to expect that in
      // itemID.
      dis.itemID = static_cast<UINT>(cur);
      dis.itemAction = ODA_DRAWENTIRE;
      // Focus and selection show in the field only while the list is up; with it down, the list
      // marks the item.
      dis.itemState = ODS_COMBOBOXEDIT | (c.focus && !c.dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                      (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
      dis.hwndItem = hwnd;
      dis.hDC = dc;
      dis.rcItem = in;
      dis.itemData = cur >= 0 ? static_cast<DWORD>(list_send(c, LB_GETITEMDATA, cur)) : 0;
      SendMessage(GetParent(hwnd), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    } else {
      if (c.focus && !c.dropped) {
        fill_sys(dc, in, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      // Comes after the highlight colour so that a disabled box has grey text in either case.
      if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      if (cur >= 0) {
        std::string s = item_text(c, cur);
        SetBkMode(dc, TRANSPARENT);
        // Centres the line: a space of 20 and a line of 16 start it 2 down.
        TextOut(dc, in.left + 1, in.top + (in.bottom - in.top - line_height(dc)) / 2, s.data(), static_cast<int>(s.size()));
      }
      if (c.focus && !c.dropped) DrawFocusRect(dc, &in);
    }
  }
  SelectObject(dc, old);
}

int measure_field(HWND hwnd, Combo& c) {
  HDC dc = GetDC(hwnd);
  HFONT old = select_font(dc, c.font);
  int h = line_height(dc);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  DWORD st = style_of(hwnd);
  if (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    // The parent says how tall the selection field is (item -1).
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = ctl_id(hwnd);
    mis.itemID = static_cast<UINT>(-1);
    // Set beforehand, so a parent that leaves the record alone gets the height of the font's line.
    mis.itemHeight = h;
    SendMessage(GetParent(hwnd), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    h = std::max<int>(1, mis.itemHeight);
  }
  // A line of 16 gives a field of 22. CB_GETITEMHEIGHT takes the insets off again.
  return h + 2 * kFieldInset;
}

void create(HWND hwnd, Combo& c, const CREATESTRUCT& cs) {
  DWORD st = cs.style;
  c.field_h = measure_field(hwnd, c);
  // The box's styles are translated one by one, as the CBS_ and LBS_ flags have different values.
  DWORD lstyle = LBS_NOTIFY | WS_BORDER | c.list_bars;
  if (st & CBS_OWNERDRAWFIXED) lstyle |= LBS_OWNERDRAWFIXED;
  if (st & CBS_OWNERDRAWVARIABLE) lstyle |= LBS_OWNERDRAWVARIABLE;
  if (st & CBS_HASSTRINGS) lstyle |= LBS_HASSTRINGS;
  if (st & CBS_SORT) lstyle |= LBS_SORT;
  if (st & CBS_DISABLENOSCROLL) lstyle |= LBS_DISABLENOSCROLL;
  if (st & CBS_NOINTEGRALHEIGHT) lstyle |= LBS_NOINTEGRALHEIGHT;
  void* me = reinterpret_cast<void*>(static_cast<uintptr_t>(hwnd));
  if (simple(hwnd)) {
    // LBS_NOINTEGRALHEIGHT is added whatever the box asked for, so the list fills the rest of the
    // box exactly.
    c.list = CreateWindow("ComboLBox", "", WS_CHILD | WS_VISIBLE | lstyle | LBS_NOINTEGRALHEIGHT, 0, c.field_h, cs.cx,
                          std::max(0, cs.cy - c.field_h), hwnd, kListId, cs.hInstance, me);
  } else {
    // The height given at creation includes the dropped list: 120 with a field of 22 leaves 98.
    // The list is never made lower than the field.
    c.drop_h = std::max(cs.cy - c.field_h, c.field_h);
    c.list = CreateWindow("ComboLBox", "", WS_POPUP | lstyle, 0, 0, cs.cx, c.drop_h, hwnd, 0, cs.hInstance, me);
    // A pop-up tells no parent of its creation; the combo box learns of its
    // list as of a child.
    if (c.list) SendMessage(hwnd, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(c.list, 0));
    // Shrinks the box to its field. The height equals field_h, so WM_WINDOWPOSCHANGING does not
    // take it for a new list height.
    SetWindowPos(hwnd, 0, 0, 0, cs.cx, c.field_h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!drop_list(hwnd)) {
    DWORD estyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
    if (st & CBS_AUTOHSCROLL) estyle |= ES_AUTOHSCROLL;
    c.edit = CreateWindow("Edit", "", estyle, 0, 0, cs.cx - (simple(hwnd) ? 0 : button_width()), c.field_h, hwnd,
                          kEditId, cs.hInstance, nullptr);
    // From here the edit's keys pass through combo_edit_proc first.
    c.edit_proc = SetWindowProc(c.edit, combo_edit_proc);
  }
}

LRESULT on_child_command(HWND hwnd, Combo& c, WPARAM id, LPARAM lp) {
  // The notification code is in the high word and is read as signed, because the error codes are
  // negative.
  int code = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)));
  if (id == kEditId) {
    switch (code) {
      case EN_CHANGE: {
        notify_parent(hwnd, CBN_EDITCHANGE);
        // The list follows what is typed.
        char buf[256];
        GetWindowText(c.edit, buf, sizeof buf);
        // Searches from the top for an item that begins with the typed text.
        int i = static_cast<int>(list_send(c, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf)));
        // Empty text would match any item as a prefix, so it clears the selection instead.
        if (*buf && i >= 0) list_send(c, LB_SETCURSEL, i);
        else list_send(c, LB_SETCURSEL, static_cast<WPARAM>(-1));
        break;
      }
      case EN_UPDATE: notify_parent(hwnd, CBN_EDITUPDATE); break;
      case EN_SETFOCUS:
        if (!c.focus) {
          c.focus = true;
          notify_parent(hwnd, CBN_SETFOCUS);
        }
        break;
      case EN_KILLFOCUS: {
        HWND f = GetFocus();
        // Focus moving to the box itself or to its list has not left the combo box, so neither
        // closing nor a notice follows.
        if (f != hwnd && f != c.list && c.focus) {
          drop(hwnd, c, false, false);
          c.focus = false;
          notify_parent(hwnd, CBN_KILLFOCUS);
        }
        break;
      }
      case EN_MAXTEXT: case EN_ERRSPACE: if (code == EN_ERRSPACE) notify_parent(hwnd, CBN_ERRSPACE); break;
      default: break;
    }
    return 0;
  }
  switch (code) {
    case LBN_SELCHANGE:
      show_selection(hwnd, c);
      notify_parent(hwnd, CBN_SELCHANGE);
      break;
    case LBN_DBLCLK: notify_parent(hwnd, CBN_DBLCLK); break;
    case LBN_ERRSPACE: notify_parent(hwnd, CBN_ERRSPACE); break;
    case kListChoiceDone:
      // Reports a finished choice in the list, so the selection is kept.
      if (c.dropped) drop(hwnd, c, false, true);
      break;
    default: break;
  }
  return 0;
}

bool in_list(const Combo& c, HWND hwnd, LPARAM lp, POINT& list_pt) {
  // The coordinates are signed: with the capture the mouse may be left of or above the box, and
  // 0xFFFB must read as -5.
  POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))};
  MapWindowPoints(hwnd, c.list, &p, 1);
  // Filled in even when the answer is false, in the list's client coordinates.
  list_pt = p;
  RECT r = client_of(c.list);
  return PtInRect(&r, p);
}

LRESULT combo_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The state is made with the first message handled, since later ones, WM_CREATE among them,
    // depend on it.
    Combo* c = g_combos.make(hwnd);
    // The scroll bar styles are the list's.
    LONG s = GetWindowLong(hwnd, GWL_STYLE);
    c->list_bars = s & (WS_VSCROLL | WS_HSCROLL);
    // Taken off the box itself, which would otherwise show scroll bars of its own.
    SetWindowLong(hwnd, GWL_STYLE, s & ~(WS_VSCROLL | WS_HSCROLL));
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  std::shared_ptr<Combo> hold = g_combos.get(hwnd);
  Combo* cp = hold.get();
  // Without state, before WM_NCCREATE or after WM_NCDESTROY, only the default handling is
  // possible.
  if (!cp) return DefWindowProc(hwnd, msg, wp, lp);
  Combo& c = *cp;
  if (msg == WM_NCDESTROY) {
    if (c.list && IsWindow(c.list)) DestroyWindow(c.list);
    g_combos.drop(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  bool list_only = drop_list(hwnd);
  switch (msg) {
    case WM_CREATE: create(hwnd, c, *reinterpret_cast<CREATESTRUCT*>(lp)); return 0;
    case WM_DESTROY:
      // A drop-down list is a pop-up and not a child, so it does not go with the box by itself.
      // The handle is cleared so that WM_NCDESTROY does not try again.
      if (c.list && IsWindow(c.list)) DestroyWindow(c.list);
      c.list = 0;
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // A box that drops its list stays one field high: a height given
      // to it is the height with the list down.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!simple(hwnd) && !(pos->flags & SWP_NOSIZE) && pos->cy != c.field_h) {
        // A height of 150 with a field of 22 makes the list 128 high and leaves the box at 22.
        c.drop_h = std::max(pos->cy - c.field_h, c.field_h);
        pos->cy = c.field_h;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_SIZE: place_children(hwnd, c); return 0;
    case WM_ERASEBKGND: {
      RECT r = client_of(hwnd);
      HBRUSH bg = ctl_color(hwnd, static_cast<HDC>(wp), CTLCOLOR_LISTBOX);
      if (bg) FillRect(static_cast<HDC>(wp), &r, bg);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, c);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // The children ask the combo box for their colours; the program's window is one level up and
    // gives the answer.
    case WM_CTLCOLOR: return SendMessage(GetParent(hwnd), msg, wp, lp);
    case WM_COMMAND: return on_child_command(hwnd, c, wp, lp);
    case WM_DRAWITEM: case WM_MEASUREITEM: case WM_DELETEITEM: case WM_COMPAREITEM:
      return SendMessage(GetParent(hwnd), msg, wp, lp);
    case WM_SETFONT:
      c.font = static_cast<HFONT>(wp);
      if (c.edit) SendMessage(c.edit, WM_SETFONT, wp, lp);
      SendMessage(c.list, WM_SETFONT, wp, lp);
      // Measured before the resize below: WM_WINDOWPOSCHANGING compares with field_h and would
      // take any other height for the list's.
      c.field_h = measure_field(hwnd, c);
      if (!simple(hwnd)) {
        RECT w;
        GetWindowRect(hwnd, &w);
        SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, c.field_h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      place_children(hwnd, c);
      if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return c.font;
    case WM_ENABLE:
      if (c.edit) EnableWindow(c.edit, wp != 0);
      EnableWindow(c.list, wp != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      if (c.edit) {
        // The edit's EN_SETFOCUS then sets the focus flag and tells the parent, so neither is done
        // here.
        SetFocus(c.edit);
        SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        return 0;
      }
      if (!c.focus) {
        c.focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        notify_parent(hwnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      if (c.edit) return 0;  // the edit's losing the focus says it
      if (c.focus) {
        drop(hwnd, c, false, false);
        c.focus = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        notify_parent(hwnd, CBN_KILLFOCUS);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (combo_key(hwnd, c, msg, wp)) return 0;
      // A system key not used here goes to the default procedure, so menu keys keep working.
      return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd, msg, wp, lp) : 0;
    case WM_CHAR:
      if (list_only && wp > ' ') {
        char s[2] = {static_cast<char>(wp), 0};
        int cur = static_cast<int>(list_send(c, LB_GETCURSEL));
        // The search starts after the current item and wraps round, so typing the same letter
        // again steps through the items that begin with it.
        int i = static_cast<int>(list_send(c, LB_FINDSTRING, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(s)));
        if (i >= 0) move_selection(hwnd, c, i, true);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (c.dropped) {
        POINT lpt;
        if (in_list(c, hwnd, lp, lpt)) {
          // The press only tells the list where the mouse is. The choice is made on release.
          SendMessage(c.list, WM_MOUSEMOVE, 0, MAKELPARAM(lpt.x, lpt.y));
          c.tracking = true;
        } else {
          drop(hwnd, c, false, false);
        }
        return 0;
      }
      POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))};
      RECT b = button_rect(hwnd, c);
      // Skipped when the focus is already in place, as WM_SETFOCUS would select the whole text of
      // the edit again.
      if (GetFocus() != (c.edit ? c.edit : hwnd)) SetFocus(hwnd);
      // A drop-down list opens from anywhere on the field, a box with an edit only from its
      // button.
      if (!simple(hwnd) && (list_only || PtInRect(&b, p))) {
        drop(hwnd, c, true, false);
        // Lets one movement do it all: press, drag into the list and release on an item.
        c.tracking = true;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (c.dropped) {
        POINT lpt;
        if (in_list(c, hwnd, lp, lpt)) SendMessage(c.list, WM_MOUSEMOVE, 0, MAKELPARAM(lpt.x, lpt.y));
      }
      return 0;
    case WM_LBUTTONUP:
      if (c.dropped && c.tracking) {
        c.tracking = false;
        POINT lpt;
        // Released on an item: that is the choice; released elsewhere the
        // list stays down for a click.
        if (in_list(c, hwnd, lp, lpt)) {
          // Gives the list the final position before its selection is taken as the choice.
          SendMessage(c.list, WM_MOUSEMOVE, 0, MAKELPARAM(lpt.x, lpt.y));
          drop(hwnd, c, false, true);
        }
      }
      return 0;
    case WM_CANCELMODE:
      drop(hwnd, c, false, false);
      return 0;
    case WM_SETTEXT:
      if (c.edit) return SendMessage(c.edit, msg, wp, lp);
      {
        // Without an edit, setting the text means selecting the item with exactly that text;
        // CB_ERR when there is none.
        int i = lp ? static_cast<int>(list_send(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp)) : -1;
        if (i < 0) return CB_ERR;
        list_send(c, LB_SETCURSEL, i);
        show_selection(hwnd, c);
        return TRUE;
      }
    case WM_GETTEXT:
      if (c.edit) return SendMessage(c.edit, msg, wp, lp);
      {
        int i = static_cast<int>(list_send(c, LB_GETCURSEL));
        std::string s = i >= 0 ? item_text(c, i) : std::string();
        if (!lp || wp == 0) return 0;
        // The size in wp includes the terminator: 5 gives at most 4 characters.
        size_t n = std::min<size_t>(s.size(), wp - 1);
        memcpy(reinterpret_cast<char*>(lp), s.data(), n);
        reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
      }
    case WM_GETTEXTLENGTH:
      if (c.edit) return SendMessage(c.edit, msg, wp, lp);
      {
        int i = static_cast<int>(list_send(c, LB_GETCURSEL));
        return i >= 0 ? static_cast<LRESULT>(item_text(c, i).size()) : 0;
      }

    case CB_ADDSTRING: return list_send(c, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING: return list_send(c, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: return list_send(c, LB_DELETESTRING, wp, lp);
    case CB_RESETCONTENT:
      list_send(c, LB_RESETCONTENT);
      if (c.edit) SetWindowText(c.edit, "");
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT: return list_send(c, LB_GETCOUNT);
    case CB_GETCURSEL: return list_send(c, LB_GETCURSEL);
    case CB_SETCURSEL: {
      LRESULT r = list_send(c, LB_SETCURSEL, wp);
      // Done even when the list refuses the index, so -1 clears the field too. No CBN_SELCHANGE is
      // sent from here.
      show_selection(hwnd, c);
      return r;
    }
    case CB_GETLBTEXT: return list_send(c, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return list_send(c, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING: return list_send(c, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return list_send(c, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
      LRESULT r = list_send(c, LB_SELECTSTRING, wp, lp);
      if (r >= 0) show_selection(hwnd, c);
      return r;
    }
    case CB_GETITEMDATA: return list_send(c, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA: return list_send(c, LB_SETITEMDATA, wp, lp);
    case CB_DIR: return list_send(c, LB_DIR, wp, lp);
    case CB_SETITEMHEIGHT: {
      // Item -1 stands for the selection field; other indexes set the height of list items.
      if (static_cast<SHORT>(wp) != -1) return list_send(c, LB_SETITEMHEIGHT, wp, lp);
      int h = LOWORD(static_cast<DWORD>(lp));
      if (h <= 0 || h > 255) return CB_ERR;
      // A height of 20 gives a field of 26. It is set before the resize for the same reason as in
      // WM_SETFONT.
      c.field_h = h + 2 * kFieldInset;
      if (!simple(hwnd)) {
        RECT w;
        GetWindowRect(hwnd, &w);
        SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, c.field_h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      place_children(hwnd, c);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<SHORT>(wp) == -1) return c.field_h - 2 * kFieldInset;
      return list_send(c, LB_GETITEMHEIGHT, wp, lp);
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
      if (!c.edit) return CB_ERR;
      SendMessage(c.edit, EM_SETSEL, 0, lp);
      return TRUE;
    case CB_LIMITTEXT:
      if (!c.edit) return CB_ERR;
      SendMessage(c.edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_SHOWDROPDOWN:
      // Closing by this message counts as cancelling, so the selection from before the drop
      // returns.
      drop(hwnd, c, wp != 0, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lp) return CB_ERR;
      RECT w;
      GetWindowRect(hwnd, &w);
      // Reports the box with its list down, whether or not it is down now.
      if (!simple(hwnd)) w.bottom = w.top + c.field_h + c.drop_h;
      *reinterpret_cast<RECT*>(lp) = w;
      return CB_OKAY;
    }
    case CB_SETEXTENDEDUI: c.extended_ui = wp != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return c.extended_ui;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

// CS_DBLCLKS turns a quick second press into WM_LBUTTONDBLCLK, which combo_proc handles like a
// first press.
void register_combobox() { register_system("ComboBox", combo_proc, CS_DBLCLKS, LoadCursor(0, IDC_ARROW)); }

}  // namespace tarn::user::ctl
