// Tracking menus: the bar and cascading popups under the mouse and the
// keyboard, in a modal loop that offers each message to the message
// filter hook first (MSGF_MENU). A chosen command is posted to the owner.
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/menu_bar.h"
#include "platform/user/paint.h"
#include "platform/user/user_internal.h"

#include <cctype>
#include <cstdlib>

namespace tarn::user {

namespace {

// A popup's window carries its menu handle in window word 0 and its owner in word 2, so painting
// needs no Tracker. Whoever creates such a window sets both words before showing it.
LRESULT popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      draw_popup_items(dc, static_cast<HWND>(GetWindowWord(hwnd, 2)), static_cast<HMENU>(GetWindowWord(hwnd, 0)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, sys_color_brush(COLOR_MENU));
      return 1;
    }
    // A click on a popup leaves the activation where it was, so the owner's caption does not
    // change while its menu is open.
    case WM_MOUSEACTIVATE: return 3;  // MA_NOACTIVATE
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

// Registers the class on first use; later calls find it with GetClassInfo. The 4 extra window
// bytes hold the two words that popup_proc reads.
LPCSTR popup_class() {
  LPCSTR name = MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM);
  WNDCLASS have;
  if (!GetClassInfo(0, name, &have)) {
    WNDCLASS wc{CS_GLOBALCLASS | CS_SAVEBITS, popup_proc, 0, 4, 0, 0, LoadCursor(0, IDC_ARROW), 0, nullptr, name};
    RegisterClass(&wc);
  }
  return name;
}

// Tells run() which messages end the menu when they fall outside it. Double clicks count too,
// since a quick second press arrives as one.
bool is_button_down(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN ||
         m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK;
}

// The character after a single '&', lower case; 0 when none.
int mnemonic_of(const std::string& s) {
  // "E&xit" gives 'x'. In "Save && &Quit" the pair is skipped as a literal ampersand and the
  // result is 'q'. An '&' at the very end has no character after it and is ignored.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    return tolower(static_cast<unsigned char>(s[i + 1]));
  }
  return 0;
}

// One open menu. `sel` is an item position, -1 for none, or kSystemSlot on the bar. `sys` marks a
// system menu and the popups opened from it, whose commands go out as WM_SYSCOMMAND.
struct Level {
  HMENU menu = 0;
  HWND wnd = 0;  // 0 for the bar
  int sel = -1;
  bool sys = false;
};

// Level -1 means outside the menus. A level with item -1 means on a popup but on none of its
// items, such as its border; a click there does not end the menu.
struct Hit {
  int level = -1, item = -1;
};

// The system menu box shows inverted while its menu is selected.
void invert_system_box(HWND hwnd) {
  RECT box, wr;
  if (!sysmenu_screen_rect(hwnd, box)) return;
  GetWindowRect(hwnd, &wr);
  // A window DC counts from the window's top left corner: a box at screen x 105 in a window at 100
  // is drawn at 5.
  OffsetRect(&box, -wr.left, -wr.top);
  HDC dc = GetWindowDC(hwnd);
  InvertRect(dc, &box);
  ReleaseDC(hwnd, dc);
}

// Runs one menu from opening to closing: call start_bar or start_popup, then run. `levels_` is a
// stack: level 0 is the bar or the first popup, and each further level was opened from the
// selected item of the level below. The handlers only set `done_` and the chosen command; finish()
// closes the windows and posts that command.
class Tracker {
 public:
  Tracker(HWND owner, bool bar, UINT tpm) : owner_(owner), bar_(bar), tpm_(tpm) {}
  // A throw out of the owner's handlers leaves no popup or capture behind.
  ~Tracker() {
    // finish() sets the flag before anything else, so the rest runs when tracking stopped short of
    // it, as when start_popup fails after creating its window.
    if (finished_) return;
    for (Level& lv : levels_) {
      if (MenuItem* it = item_of(lv)) it->hilite = false;
      if (lv.wnd && IsWindow(lv.wnd)) DestroyWindow(lv.wnd);
    }
    if (IsWindow(owner_) && GetCapture() == owner_) ReleaseCapture();
  }

  // The bar: level 0 is the owner's bar (and its system menu box).
  void start_bar(int start, bool by_mouse, bool open, POINT pt) {
    Level l0;
    l0.menu = GetMenu(owner_);
    levels_.push_back(l0);
    // A window without a bar still has its system menu to name in WM_INITMENU.
    HMENU init = l0.menu ? l0.menu : GetSystemMenu(owner_, FALSE);
    // Comes before the first selection, so that the owner can change its menu on WM_INITMENU
    // before an item is shown selected.
    begin(init, false);
    button_down_ = by_mouse;
    // The press that started the tracking was taken before the loop began. Recording it here lets
    // the next press on the box count as the second half of a double click.
    if (by_mouse && is_system_box(0, start)) note_press(start, pt, static_cast<DWORD>(GetMessageTime()));
    select(0, start, by_mouse);
    if (open) {
      open_popup(0);
      if (!by_mouse) select_first(static_cast<int>(levels_.size()) - 1);
    }
  }

  bool start_popup(HMENU menu, int x, int y) {
    Level l0;
    l0.menu = menu;
    l0.wnd = CreateWindowEx(0, popup_class(), "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, owner_, 0, 0, nullptr);
    if (!l0.wnd) return false;
    SetWindowWord(l0.wnd, 0, menu);
    SetWindowWord(l0.wnd, 2, owner_);
    levels_.push_back(l0);
    begin(menu, true);
    // The owner may add or remove items on this message, so the size is worked out after it.
    SendMessage(owner_, WM_INITMENUPOPUP, menu, MAKELPARAM(0, 0));
    layout_popup(owner_, menu);
    Menu* m = get_menu(menu);
    // The handler may have destroyed the menu. The window and the capture are then left to the
    // destructor.
    if (!m) return false;
    if (tpm_ & TPM_CENTERALIGN) x -= m->width / 2;
    else if (tpm_ & TPM_RIGHTALIGN) x -= m->width;
    // Passing x as the parent's left edge too rules out the flip to the other side: a popup too
    // far right is pushed back to the screen's edge instead.
    show_popup(levels_[0], x, y, m->width, m->height, x);
    button_down_ = GetKeyState((tpm_ & TPM_RIGHTBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
    return true;
  }

  void run() {
    while (!done_) {
      // Tested again on each round, because every message sent or dispatched below can destroy the
      // owner or take the capture away.
      if (!IsWindow(owner_) || GetCapture() != owner_) break;  // WM_CANCELMODE, or the owner went
      MSG msg;
      if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
        // Sent when the queue is empty, naming the innermost popup, or 0 while just the bar is
        // active. The handler may itself post messages, so the queue is looked at again before
        // waiting.
        SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, levels_.back().wnd);
        if (done_ || !IsWindow(owner_)) break;
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && !wait_for_message()) break;
        continue;
      }
      // A click outside every menu ends it and is left for its window.
      if (is_button_down(msg.message) && hit(msg.pt).level < 0) break;
      if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) continue;
      if (msg.message == WM_QUIT) {
        // Posted again so that the program's own message loop, further out, sees the quit as well.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (CallMsgFilter(&msg, MSGF_MENU)) continue;
      handle(msg);
    }
    finish();
  }

 private:
  // The capture brings mouse input to the owner's queue wherever the pointer is, and run() takes
  // its loss as a cancel. It has to be set before the loop starts, or run() would end at once.
  void begin(HMENU init, bool popup) {
    SetCapture(owner_);
    SendMessage(owner_, WM_ENTERMENULOOP, popup, 0);
    SendMessage(owner_, WM_INITMENU, init, 0);
  }

  // Takes the menu down from the innermost popup to level 0 and tells the owner last. The command
  // is posted, not sent, so the owner handles it when the popups are gone and the capture is free.
  void finish() {
    finished_ = true;
    close_to(0);
    if (!levels_.empty()) {
      // Without a notice: the WM_MENUSELECT with 0xFFFF and no menu, sent below, tells the owner
      // that the menu has closed.
      select(0, -1, false, false);
      if (levels_[0].wnd && IsWindow(levels_[0].wnd)) DestroyWindow(levels_[0].wnd);
    }
    if (IsWindow(owner_)) {
      if (GetCapture() == owner_) ReleaseCapture();
      SendMessage(owner_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
      SendMessage(owner_, WM_EXITMENULOOP, !bar_, 0);
      if (chosen_)
        PostMessage(owner_, chosen_sys_ ? WM_SYSCOMMAND : WM_COMMAND, chosen_id_,
                    chosen_sys_ ? MAKELPARAM(chosen_pt_.x, chosen_pt_.y) : 0);
    }
  }

  bool is_bar_level(int l) const { return bar_ && l == 0; }

  // The popup that item `sel` of level `l` opens, 0 for none.
  HMENU sub_of(int l, int sel) {
    if (is_bar_level(l) && sel == kSystemSlot) return GetSystemMenu(owner_, FALSE);
    Menu* m = get_menu(levels_[l].menu);
    if (!m || sel < 0 || static_cast<size_t>(sel) >= m->items.size()) return 0;
    return m->items[sel].popup;
  }

  // Takes the level itself rather than an index, so the destructor can use it while walking the
  // stack. Answers null when the menu is gone, nothing is selected or the position is past the
  // end.
  static MenuItem* item_of(const Level& lv) {
    Menu* m = get_menu(lv.menu);
    if (!m || lv.sel < 0 || static_cast<size_t>(lv.sel) >= m->items.size()) return nullptr;
    return &m->items[lv.sel];
  }

  // Null for -1, for kSystemSlot and for a position the menu no longer has. The pointer leads into
  // the menu's vector, so look the item up again after a message that lets the owner change the
  // menu.
  MenuItem* item(int l, int sel) {
    Menu* m = get_menu(levels_[l].menu);
    if (!m || sel < 0 || static_cast<size_t>(sel) >= m->items.size()) return nullptr;
    return &m->items[sel];
  }

  void redraw(int l, int sel) {
    if (is_bar_level(l) && sel == kSystemSlot) {
      invert_system_box(owner_);  // selected and deselected: twice
      return;
    }
    if (sel < 0) return;
    if (is_bar_level(l)) {
      redraw_bar_item(owner_, sel);
    } else if (levels_[l].wnd) {
      MenuItem* it = item(l, sel);
      if (!it) return;
      InvalidateRect(levels_[l].wnd, &it->rect, TRUE);
      // Paints at once instead of waiting for a WM_PAINT from the queue, so the highlight keeps up
      // with the pointer.
      UpdateWindow(levels_[l].wnd);
    }
  }

  // Moves the highlight of level `l` and reports the new item with WM_MENUSELECT. The old item is
  // redrawn after `sel` has changed and before the new one is marked.
  void select(int l, int sel, bool mouse, bool notify = true) {
    Level& lv = levels_[l];
    // This also keeps the system box right: it is drawn by inverting, so a second redraw for the
    // same selection would make it look deselected.
    if (lv.sel == sel) return;
    if (MenuItem* old = item(l, lv.sel)) old->hilite = false;
    int was = lv.sel;
    lv.sel = sel;
    redraw(l, was);
    MenuItem* it = item(l, sel);
    if (it) it->hilite = true;
    redraw(l, sel);
    if (!notify || sel == -1) return;
    if (is_bar_level(l) && sel == kSystemSlot) {
      HMENU sys = GetSystemMenu(owner_, FALSE);
      SendMessage(owner_, WM_MENUSELECT, sys, MAKELPARAM(MF_POPUP | MF_SYSMENU | MF_HILITE, sys));
      return;
    }
    if (!it) return;
    UINT flags = (it->flags & 0xFFFF) | MF_HILITE | (lv.sys ? MF_SYSMENU : 0) | (mouse ? MF_MOUSESELECT : 0);
    // An item with a popup is named by the popup's handle, a command by its id; the high word of
    // lParam is the menu that holds the item.
    SendMessage(owner_, WM_MENUSELECT, it->popup ? it->popup : it->id, MAKELPARAM(flags, lv.menu));
  }

  // Destroys the popups above level `l`.
  void close_to(int l) {
    // With levels 0 to 3 open, close_to(1) destroys 3, then 2, and leaves 0 and 1.
    while (static_cast<int>(levels_.size()) > l + 1) {
      // A copy, because the level leaves the stack before its window is destroyed; code that runs
      // during the destruction then finds no level with a dying window.
      Level lv = levels_.back();
      // The highlight flag is stored in the menu, not in the window, and would still show when the
      // popup is opened again.
      if (MenuItem* it = item(static_cast<int>(levels_.size()) - 1, lv.sel)) it->hilite = false;
      levels_.pop_back();
      if (lv.wnd && IsWindow(lv.wnd)) DestroyWindow(lv.wnd);
    }
  }

  // Keeps the popup on the screen. On a 640 wide screen, a 150 wide popup at x 560 whose parent
  // starts at 420 flips to 270. With the parent at 100 there is no room on the left, and it goes
  // to 490.
  void show_popup(Level& lv, int x, int y, int cx, int cy, int left_of_parent) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (x + cx > sw) x = (left_of_parent - cx >= 0 && left_of_parent != x) ? left_of_parent - cx : sw - cx;
    if (y + cy > sh) y = sh - cy;
    // Done last, so a popup larger than the screen shows its top left part.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    SetWindowPos(lv.wnd, HWND_TOP, x, y, cx, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(lv.wnd);
  }

  // Opens the popup of the item selected at level `l`.
  void open_popup(int l) {
    // The selection of level `l` decides what opens, so callers select first. When nothing can be
    // opened the stack ends at `l`; callers compare the stack's size to find out.
    close_to(l);
    int sel = levels_[l].sel;
    HMENU sub = sub_of(l, sel);
    if (!sub || !get_menu(sub)) return;
    bool sys = levels_[l].sys || (is_bar_level(l) && sel == kSystemSlot);
    if (sys) init_system_menu_state(owner_, sub);
    int pos = (is_bar_level(l) && sel == kSystemSlot) ? 0 : sel;
    // The low word is the item's position in its parent, 0 for the system box; the high word is 1
    // for a system menu.
    SendMessage(owner_, WM_INITMENUPOPUP, sub, MAKELPARAM(pos, sys ? 1 : 0));
    if (!IsWindow(owner_) || !get_menu(sub)) return;
    layout_popup(owner_, sub);
    // Looked up after the message and the layout, since the owner may have rebuilt the menu while
    // handling WM_INITMENUPOPUP.
    Menu* m = get_menu(sub);
    Level lv;
    lv.menu = sub;
    lv.sys = sys;
    lv.wnd = CreateWindowEx(0, popup_class(), "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, owner_, 0, 0, nullptr);
    if (!lv.wnd) return;
    SetWindowWord(lv.wnd, 0, sub);
    SetWindowWord(lv.wnd, 2, owner_);
    int x = 0, y = 0, parent_left = 0;
    if (is_bar_level(l)) {
      RECT bar{}, box{};
      if (sel == kSystemSlot) {
        if (sysmenu_screen_rect(owner_, box)) {
          x = box.left;
          y = box.bottom;
        } else {
          RECT wr;
          GetWindowRect(owner_, &wr);
          x = wr.left;
          y = wr.top;
        }
      } else if (layout_bar_of(owner_, bar)) {
        MenuItem* it = item(l, sel);
        x = bar.left + it->rect.left;
        y = bar.top + it->rect.bottom;
      }
      // Equal to x, so show_popup slides a popup of the bar along the screen's edge and does not
      // flip it.
      parent_left = x;
    } else {
      RECT wr;
      GetWindowRect(levels_[l].wnd, &wr);
      MenuItem* it = item(l, sel);
      // Item rectangles start inside the 1-pixel border, hence the 1; the 3 makes the submenu
      // overlap its parent. A parent at 100 with an item ending at 120 gives 218.
      x = wr.left + 1 + it->rect.right - 3;
      y = wr.top + 1 + it->rect.top;
      parent_left = wr.left;
    }
    levels_.push_back(lv);
    show_popup(levels_.back(), x, y, m->width, m->height, parent_left);
  }

  int count(int l) {
    Menu* m = get_menu(levels_[l].menu);
    return m ? static_cast<int>(m->items.size()) : 0;
  }

  void select_first(int l) { step(l, +1, true); }

  // Moves the selection of popup level `l` to the next item that is not a
  // separator.
  void step(int l, int dir, bool from_start = false) {
    int n = count(l);
    if (n == 0) return;
    // From the start, moving down begins at -1 and so tries item 0 first; moving up begins at n
    // and tries n - 1 first.
    int s = from_start ? (dir > 0 ? -1 : n) : levels_[l].sel;
    // At most n tries, so a menu made up of separators ends the loop with the selection unchanged.
    // With 4 items, a step down from 3 wraps to 0.
    for (int k = 0; k < n; ++k) {
      s = (s + dir + n) % n;
      MenuItem* it = item(l, s);
      if (it && !(it->flags & MF_SEPARATOR)) {
        select(l, s, false);
        return;
      }
    }
  }

  // Along the bar, the system menu box counting as the slot before item 0.
  void step_bar(int dir) {
    int n = count(0);
    bool sys = GetWindowLong(owner_, GWL_STYLE) & WS_SYSMENU;
    std::vector<int> slots;
    if (sys) slots.push_back(kSystemSlot);
    for (int i = 0; i < n; ++i)
      if (!(item(0, i)->flags & MF_SEPARATOR)) slots.push_back(i);
    if (slots.empty()) return;
    int at = 0;
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] == levels_[0].sel) at = static_cast<int>(i);
    // With a system box and three items the slots are -2, 0, 1, 2. A step right from item 2 gives
    // (3 + 1 + 4) % 4 = 0, the system box.
    at = (at + dir + static_cast<int>(slots.size())) % static_cast<int>(slots.size());
    select(0, slots[at], false);
  }

  Hit hit(POINT pt) {
    // Innermost first, because a submenu overlaps its parent and the pointer belongs to the one on
    // top.
    for (int l = static_cast<int>(levels_.size()) - 1; l >= 0; --l) {
      Level& lv = levels_[l];
      if (lv.wnd) {
        if (!IsWindow(lv.wnd)) continue;
        RECT wr{};
        GetWindowRect(lv.wnd, &wr);
        if (!PtInRect(&wr, pt)) continue;
        // The 1 takes off the popup's border, as item rectangles are measured from inside it.
        POINT local{pt.x - wr.left - 1, pt.y - wr.top - 1};
        Menu* m = get_menu(lv.menu);
        for (size_t i = 0; m && i < m->items.size(); ++i)
          if (PtInRect(&m->items[i].rect, local)) return Hit{l, static_cast<int>(i)};
        return Hit{l, -1};
      }
      if (is_bar_level(l)) {
        RECT box;
        if (sysmenu_screen_rect(owner_, box) && PtInRect(&box, pt)) return Hit{0, kSystemSlot};
        int i = menu_bar_item_at(owner_, pt);
        if (i >= 0) return Hit{0, i};
      }
    }
    return Hit{};
  }

  // Acts on an item as if clicked: opens its popup, or records the command and ends the loop.
  // Separators and disabled or grayed items do nothing and leave the menu open. Opening works from
  // the level's selection, so an item with a popup must be selected before the call.
  void choose(int l, int sel, POINT pt) {
    MenuItem* it = item(l, sel);
    if (!it || (it->flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) return;
    if (it->popup) {
      open_popup(l);
      select_first(static_cast<int>(levels_.size()) - 1);
      return;
    }
    chosen_ = true;
    chosen_id_ = it->id;
    chosen_sys_ = levels_[l].sys;
    chosen_pt_ = pt;
    done_ = true;
  }

  void on_move(POINT pt) {
    Hit h = hit(pt);
    int top = static_cast<int>(levels_.size()) - 1;
    if (h.level < 0 || h.item < 0) {
      // Off the items: the innermost popup loses its selection unless it
      // leads into a popup that is open.
      if (top >= 0 && levels_[top].wnd && !(is_bar_level(top))) select(top, -1, true);
      return;
    }
    if (levels_[h.level].wnd) seen_popup_ = true;
    if (is_bar_level(h.level)) {
      // Just passing over the bar changes nothing: the selection follows the pointer while a
      // button is down or a popup is open.
      bool tracking = button_down_ || levels_.size() > 1;
      if (!tracking || levels_[0].sel == h.item) return;
      close_to(0);
      select(0, h.item, true);
      open_popup(0);
      return;
    }
    if (levels_[h.level].sel == h.item) {
      // Back on the item that leads to an open submenu, that submenu stays and the ones beyond it
      // close. With 4 levels open and the pointer on level 1, close_to(2) removes level 3.
      if (static_cast<int>(levels_.size()) > h.level + 2) close_to(h.level + 1);
      return;
    }
    close_to(h.level);
    select(h.level, h.item, true);
    MenuItem* it = item(h.level, h.item);
    if (it && it->popup && !(it->flags & (MF_GRAYED | MF_DISABLED))) open_popup(h.level);
  }

  // A system menu's box on the bar: the window's own (kSystemSlot), or a
  // bar item that pulls down another window's system menu (a maximised MDI
  // child's box).
  bool is_system_box(int l, int sel) {
    if (!is_bar_level(l)) return false;
    if (sel == kSystemSlot) return true;
    MenuItem* it = item(l, sel);
    Menu* sub = it && it->popup ? get_menu(it->popup) : nullptr;
    return sub && sub->system;
  }

  void note_press(int slot, POINT pt, DWORD time) {
    last_press_ = Press{slot, pt, time, true};
  }

  // A second press on the box whose menu the first press opened, within the
  // double-click time and distance, is a double click on that box.
  bool is_box_double_click(const Hit& h, POINT pt, DWORD time) const {
    if (!last_press_.valid || last_press_.slot != h.item || h.level != 0) return false;
    // The menu from the first press must still be open; if it was closed in between, this press
    // opens it again.
    if (levels_.size() < 2 || levels_[0].sel != h.item) return false;
    // The system metrics give the whole width and height, so half of each is allowed to either
    // side of the first press.
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // Unsigned subtraction survives the wrap of the tick count: 0x10 less 0xFFFFFFF0 is 32 ms.
    return time - last_press_.time <= GetDoubleClickTime() && std::abs(pt.x - last_press_.pt.x) <= cx &&
           std::abs(pt.y - last_press_.pt.y) <= cy;
  }

  void on_down(const MSG& msg, bool left) {
    POINT pt = msg.pt;
    button_down_ = true;
    // Each press starts afresh: when a popup is pulled down from the bar and the button let go
    // outside, the menu stays open unless the pointer has been in a popup since.
    seen_popup_ = false;
    Hit h = hit(pt);
    bool box = left && h.level >= 0 && is_system_box(h.level, h.item);
    // A double click on a system box chooses Close from its menu, as the
    // user would: the window's own box closes the window, a maximised
    // child's box in the bar the child. A grayed Close keeps the menu.
    if (box && is_box_double_click(h, pt, msg.time)) {
      // A third quick press must not count as a second double click.
      last_press_.valid = false;
      // Level 1 exists here, as is_box_double_click requires at least two levels.
      Menu* m = get_menu(levels_[1].menu);
      for (size_t i = 0; m && i < m->items.size(); ++i)
        if (m->items[i].id == SC_CLOSE && !m->items[i].popup) {
          choose(1, static_cast<int>(i), pt);
          break;
        }
      return;
    }
    if (box) note_press(h.item, pt, msg.time);
    else last_press_.valid = false;
    if (h.level < 0 || h.item < 0) return;
    if (is_bar_level(h.level)) {
      // A press on the item whose popup is already open leaves the popup as it is.
      if (levels_[0].sel == h.item && levels_.size() > 1) return;
      close_to(0);
      select(0, h.item, true);
      open_popup(0);
      return;
    }
    seen_popup_ = true;
    // A press in a popup selects like a move; the command is chosen when the button is let go, so
    // the user can still drag to another item.
    on_move(pt);
  }

  void on_up(POINT pt, bool right) {
    if (right && !(tpm_ & TPM_RIGHTBUTTON)) return;
    button_down_ = false;
    Hit h = hit(pt);
    if (h.level < 0 || h.item < 0) {
      if (seen_popup_ && h.level < 0) done_ = true;  // dragged through the menu and let go outside
      return;
    }
    // A popup stays open, on the bar too; a command, on the bar too, is chosen.
    MenuItem* it = item(h.level, h.item);
    if (it && it->popup) return;
    choose(h.level, h.item, pt);
  }

  bool on_key(WPARAM vk) {
    int top = static_cast<int>(levels_.size()) - 1;
    switch (vk) {
      case VK_ESCAPE:
        // Escape goes back one level at a time; from a popup of the bar it returns to the bar with
        // the item still selected.
        if (top == 0) done_ = true;
        else close_to(top - 1);
        return true;
      case VK_MENU:
      case VK_F10: done_ = true; return true;
      case VK_UP:
      case VK_DOWN:
        if (is_bar_level(top)) {
          if (levels_[0].sel != -1) {
            open_popup(0);
            // Down enters the popup at its first item, Up at its last.
            if (levels_.size() > 1) step(1, vk == VK_DOWN ? 1 : -1, true);
          }
        } else {
          step(top, vk == VK_DOWN ? 1 : -1);
        }
        return true;
      case VK_LEFT:
        if (is_bar_level(top)) {
          step_bar(-1);
        } else if (top > 1 || (top == 1 && !bar_)) {
          close_to(top - 1);
        } else if (top == 1 && bar_) {
          close_to(0);
          step_bar(-1);
          open_popup(0);
          if (levels_.size() > 1) select_first(1);
        }
        return true;
      case VK_RIGHT: {
        if (is_bar_level(top)) {
          step_bar(1);
          return true;
        }
        MenuItem* it = item(top, levels_[top].sel);
        if (it && it->popup && !(it->flags & (MF_GRAYED | MF_DISABLED))) {
          open_popup(top);
          // Enters the submenu with its first item selected. On any other item, Right moves along
          // the bar, if there is one.
          select_first(static_cast<int>(levels_.size()) - 1);
        } else if (bar_) {
          close_to(0);
          step_bar(1);
          open_popup(0);
          if (levels_.size() > 1) select_first(1);
        }
        return true;
      }
      case VK_RETURN:
        if (is_bar_level(top)) {
          open_popup(0);
          if (levels_.size() > 1) select_first(1);
          // Still one level means that the bar item has no popup, so it is a command. Requiring
          // sel >= 0 keeps out the system box and an empty selection.
          if (levels_.size() == 1 && levels_[0].sel >= 0) choose(0, levels_[0].sel, POINT{0, 0});
        } else {
          choose(top, levels_[top].sel, POINT{0, 0});
        }
        return true;
      // False lets handle() translate the key, and the character that results comes back as
      // WM_CHAR or WM_SYSCHAR for on_char.
      default: return false;
    }
  }

  void on_char(int ch) {
    int top = static_cast<int>(levels_.size()) - 1;
    int want = tolower(ch);
    if (is_bar_level(top) && ch == ' ' && (GetWindowLong(owner_, GWL_STYLE) & WS_SYSMENU)) {
      select(0, kSystemSlot, false);
      open_popup(0);
      if (levels_.size() > 1) select_first(1);
      return;
    }
    int n = count(top);
    // Items that share the letter are only selected, one after the other
    // from the current selection; a letter of one item alone chooses it.
    int matches = 0, after = -1, first = -1;
    for (int i = 0; i < n; ++i) {
      MenuItem* it = item(top, i);
      // Separators, bitmaps and owner-drawn items have no text to search for a mnemonic.
      if ((it->flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) || mnemonic_of(it->text) != want) continue;
      ++matches;
      if (first < 0) first = i;
      if (after < 0 && i > levels_[top].sel) after = i;
    }
    if (matches > 1) {
      // With matches at 1 and 4, the letter goes from 1 to 4; from 4 there is none after, and it
      // wraps to 1.
      select(top, after >= 0 ? after : first, false);
      return;
    }
    for (int i = 0; i < n; ++i) {
      MenuItem* it = item(top, i);
      if ((it->flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) || mnemonic_of(it->text) != want) continue;
      select(top, i, false);  // the owner may change the menu on WM_MENUSELECT
      it = item(top, i);
      if (!it) return;
      if (is_bar_level(top) && it->popup) {
        open_popup(0);
        if (levels_.size() > 1) select_first(1);
      } else {
        choose(top, i, POINT{0, 0});
      }
      return;
    }
    UINT flags = (levels_[top].wnd ? MF_POPUP : 0) | (levels_[top].sys ? MF_SYSMENU : 0);
    // No item has the letter, so the owner decides: the high word of its answer says what to do,
    // the low word gives the item's position.
    LRESULT r = SendMessage(owner_, WM_MENUCHAR, static_cast<WPARAM>(ch), MAKELPARAM(flags, levels_[top].menu));
    int pos = LOWORD(static_cast<DWORD>(r));
    switch (HIWORD(static_cast<DWORD>(r))) {
      case MNC_EXECUTE:
        // Selected first, because choose() opens a popup from the level's selection.
        select(top, pos, false);
        choose(top, pos, POINT{0, 0});
        break;
      case MNC_SELECT: select(top, pos, false); break;
      case MNC_CLOSE: done_ = true; break;
      default: MessageBeep(0); break;
    }
  }

  void handle(MSG& msg) {
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE: on_move(msg.pt); return;
      case WM_LBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_NCLBUTTONDBLCLK: on_down(msg, true); return;
      case WM_RBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        if (tpm_ & TPM_RIGHTBUTTON) on_down(msg, false);
        return;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP: on_up(msg.pt, false); return;
      case WM_RBUTTONUP:
      case WM_NCRBUTTONUP: on_up(msg.pt, true); return;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Keys that move through the menu are used up here; others are translated so that letters
        // can reach on_char.
        if (!on_key(msg.wParam)) TranslateMessage(&msg);
        return;
      case WM_CHAR:
      // The cast keeps letters above 127 positive, as tolower requires.
      case WM_SYSCHAR: on_char(static_cast<unsigned char>(msg.wParam)); return;
      case WM_KEYUP:
      // Dropped, as the menu acted on the key's press already.
      case WM_SYSKEYUP: return;
      // Everything else, such as painting and timers, goes to its window, so the program stays
      // alive while this loop runs.
      default: DispatchMessage(&msg); return;
    }
  }

  HWND owner_;
  bool bar_;
  // TPM_ flags; 0 for a bar, whose menus therefore ignore the right button.
  UINT tpm_;
  std::vector<Level> levels_;
  bool done_ = false, finished_ = false, button_down_ = false, seen_popup_ = false;
  bool chosen_ = false, chosen_sys_ = false;
  UINT chosen_id_ = 0;
  POINT chosen_pt_{0, 0};
  // The last press of the left button on a system box, for double clicks.
  struct Press {
    int slot = -1;
    POINT pt{0, 0};
    DWORD time = 0;
    bool valid = false;
  } last_press_;
};

// One menu is tracked at a time. The owner's handlers run inside the loop, and a second menu they
// try to start is refused.
bool g_tracking = false;

// Clears the flag on every way out, a throw included. Declared before the Tracker, it is destroyed
// after it, so the flag still holds while the popups are being removed.
struct TrackingNow {
  TrackingNow() { g_tracking = true; }
  ~TrackingNow() { g_tracking = false; }
};

// Climbs from a control or child window to the first window without WS_CHILD, so that a menu key
// pressed in a control reaches the frame's menu.
HWND frame_of(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace

void track_menu_bar(HWND hwnd, int start, bool by_mouse, bool open, POINT pt) {
  if (g_tracking || !IsWindow(hwnd)) return;
  bool has_sys = GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU;
  if (start == kSystemSlot && !has_sys) return;
  // Without a menu bar the system menu takes its place; a window with neither has nothing to
  // track.
  if (start != kSystemSlot && !GetMenu(hwnd)) {
    if (!has_sys) return;
    start = kSystemSlot;
  }
  TrackingNow now;
  Tracker t(hwnd, true, 0);
  t.start_bar(start, by_mouse, open, pt);
  t.run();
}

void track_menu_bar_key(HWND hwnd, char ch) {
  if (ch == ' ') {
    track_menu_bar(hwnd, kSystemSlot, false, true, POINT{0, 0});
    return;
  }
  Menu* m = get_menu(GetMenu(hwnd));
  int want = tolower(static_cast<unsigned char>(ch));
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if ((it.flags & MF_SEPARATOR) || mnemonic_of(it.text) != want) continue;
    if (!it.popup) {
      // A command directly on the bar is posted without entering the menu loop; when it is grayed
      // or disabled, the key is used up with no effect.
      if (!(it.flags & (MF_GRAYED | MF_DISABLED))) PostMessage(hwnd, WM_COMMAND, it.id, 0);
      return;
    }
    track_menu_bar(hwnd, static_cast<int>(i), false, true, POINT{0, 0});
    return;
  }
  // Reached when no bar item has the letter, or when there is no menu. The owner may name an item
  // by position, and that item is then opened by the keyboard.
  LRESULT r = SendMessage(hwnd, WM_MENUCHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), MAKELPARAM(0, GetMenu(hwnd)));
  WORD how = HIWORD(static_cast<DWORD>(r)), pos = LOWORD(static_cast<DWORD>(r));
  if (how == MNC_EXECUTE || how == MNC_SELECT) track_menu_bar(hwnd, pos, false, true, POINT{0, 0});
  else if (how != MNC_CLOSE) MessageBeep(0);
}

// Starts tracking for the two system commands that open menus. `handled` is set for these even if
// no menu opens, and stays false for the rest, so that the caller can go on with them.
LRESULT menu_default_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
  handled = false;
  switch (msg) {
    case WM_SYSCOMMAND: {
      // The low four bits of a system command carry extra information, here the hit code, and are
      // masked off before comparing.
      UINT cmd = wp & 0xFFF0;
      if (cmd == SC_MOUSEMENU) {
        handled = true;
        // The casts to short keep the sign: 0xFFFE is -2, a point left of or above the main
        // screen.
        POINT pt{static_cast<short>(LOWORD(static_cast<DWORD>(lp))), static_cast<short>(HIWORD(static_cast<DWORD>(lp)))};
        if ((wp & 0x000F) == HTSYSMENU) {
          track_menu_bar(hwnd, kSystemSlot, true, true, pt);
        } else {
          int i = menu_bar_item_at(hwnd, pt);
          if (i >= 0) track_menu_bar(hwnd, i, true, true, pt);
        }
        return 0;
      }
      if (cmd == SC_KEYMENU) {
        handled = true;
        HWND top = frame_of(hwnd);
        // The character typed with Alt, or 0 for the menu key alone, which selects the first bar
        // item without opening its popup.
        char ch = static_cast<char>(LOWORD(static_cast<DWORD>(lp)));
        if (ch) track_menu_bar_key(top, ch);
        else track_menu_bar(top, GetMenu(top) ? 0 : kSystemSlot, false, false, POINT{0, 0});
        return 0;
      }
      return 0;
    }
    default: return 0;
  }
}

}  // namespace tarn::user

using namespace tarn::user;

// Returns when the menu has closed. TRUE says that it was shown, not that something was chosen; a
// choice reaches the owner as a posted command. FALSE comes back at once while another menu is
// being tracked.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (g_tracking || !get_menu(menu) || !IsWindow(owner)) return FALSE;
  TrackingNow now;
  Tracker t(owner, false, flags);
  bool ok = t.start_popup(menu, x, y);
  if (ok) t.run();
  return ok ? TRUE : FALSE;
}
