// The "ListBox" class: single, multiple and extended selection, sorting,
// owner-drawn items of fixed or varying height, tab stops, columns, the
// keyboard and the LBN_ notifications.
#include "platform/user/ctl_listbox.h"

#include "platform/user/ctl_common.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tarn::user::ctl {

namespace {

// Keeps each list box's items, selection and scroll position, and turns window messages into
// changes of that state. listbox_proc looks up the ListBox for the window; the helpers read the
// style bits from the window and take the state by reference. Keys and mouse presses go through
// key_move and mouse_select, which change the selection, bring the caret into view and then send
// LBN_SELCHANGE, while the LB_ messages use the lower helpers and don't send it. Painting and hit
// testing share item_rect, so they agree on where an item is. A combo box's drop-down list runs
// through the same code with combo set.
struct Item {
  std::string text;
  // In an owner-drawn box without LBS_HASSTRINGS this is the item itself, as given when it was
  // added. Otherwise it stays 0 until LB_SETITEMDATA.
  DWORD data = 0;
  // Counts only in multiple and extended selection boxes; a single-selection box goes by
  // ListBox::cur.
  bool selected = false;
  // Set only in LBS_OWNERDRAWVARIABLE boxes. 0 means not measured, and height_of then falls back
  // to item_h.
  int height = 0;
};

// State of one window, held in g_lists from WM_NCCREATE to WM_NCDESTROY. cur, caret and anchor are
// indexes into items, so insert_item and delete_item shift them to follow their items.
struct ListBox {
  std::vector<Item> items;
  // -1 means nothing is selected.
  int cur = -1;     // the selection of a single-selection box
  // Stays 0 in an empty box, so check the count before using it as an index.
  int caret = 0;    // the item with the focus rectangle
  int anchor = 0;   // where an extended selection started
  // First item shown. In a multicolumn box set_top keeps it a multiple of the rows per column.
  int top = 0;
  int item_h = 16;
  // 0 means no width was set, and column_width takes half the client width.
  int col_w = 0;
  // hext is the width in pixels that can be scrolled over, hoff how far the items are shifted
  // left, from 0 to hext less the client width.
  int hext = 0, hoff = 0;
  HFONT font = 0;
  bool focus = false;
  // The button went down in the box and the capture is held, so mouse moves count as a drag.
  bool tracking = false;
  // The drag began with a Ctrl click, so moving the mouse doesn't select a range.
  bool tracking_toggle = false;
  // In pixels, already converted from dialog units by LB_SETTABSTOPS.
  std::vector<int> tabs;
  HWND combo = 0;
  DWORD bars = 0;  // WS_VSCROLL and WS_HSCROLL as created: the bars come and go
};

StateTable<ListBox> g_lists;

DWORD style(HWND h) { return style_of(h); }
bool owner_draw(HWND h) { return style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
bool variable(HWND h) { return style(h) & LBS_OWNERDRAWVARIABLE; }
// Without strings an item is nothing but its data value, so sorting and typing go to the owner
// instead of comparing text.
bool has_strings(HWND h) { return !owner_draw(h) || (style(h) & LBS_HASSTRINGS); }
// True for extended boxes too; ask extended() as well to tell the two kinds apart.
bool multi(HWND h) { return style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool extended(HWND h) { return style(h) & LBS_EXTENDEDSEL; }
bool columns(HWND h) { return style(h) & LBS_MULTICOLUMN; }
int count(const ListBox& lb) { return static_cast<int>(lb.items.size()); }

// Owner-draw and other messages go to the parent; a combo's list speaks
// for the combo box.
HWND owner_of(HWND hwnd, const ListBox& lb) { return lb.combo ? GetParent(lb.combo) : GetParent(hwnd); }
UINT odt(const ListBox& lb) { return lb.combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT owner_id(HWND hwnd, const ListBox& lb) { return lb.combo ? ctl_id(lb.combo) : ctl_id(hwnd); }

// Without LBS_NOTIFY a plain list box reports only focus changes and lack of space. A combo box's
// list reports every code, to the combo box and not to the parent.
void notify(HWND hwnd, const ListBox& lb, int code) {
  bool always = code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code == LBN_ERRSPACE;
  if (!always && !(style(hwnd) & LBS_NOTIFY) && !lb.combo) return;
  if (lb.combo) SendMessage(lb.combo, WM_COMMAND, ctl_id(hwnd), MAKELPARAM(hwnd, static_cast<WORD>(code)));
  else notify_parent(hwnd, code);
}

// Counts whole rows only: a client height of 100 with 16-pixel items gives 6. At least 1, because
// callers divide by it.
int rows_per_column(HWND hwnd, const ListBox& lb) {
  return std::max(1, (client_of(hwnd).bottom) / std::max(1, lb.item_h));
}

int column_width(HWND hwnd, const ListBox& lb) {
  return lb.col_w > 0 ? lb.col_w : std::max(1, client_of(hwnd).right / 2);
}

int height_of(HWND hwnd, const ListBox& lb, int i) {
  if (variable(hwnd) && i >= 0 && i < count(lb) && lb.items[i].height > 0) return lb.items[i].height;
  return lb.item_h;
}

// Client coordinates of item i, which may lie outside the visible part. With 6 rows per column and
// top 6, item 14 lands in column 14/6 - 6/6 = 1, row 2. The index may be past the end: height_of
// then gives the default height, which LB_GETITEMRECT uses for item 0 of an empty box.
RECT item_rect(HWND hwnd, const ListBox& lb, int i) {
  RECT c = client_of(hwnd);
  if (columns(hwnd)) {
    int rows = rows_per_column(hwnd, lb);
    int col = i / rows - lb.top / rows;
    int w = column_width(hwnd, lb);
    int y = (i % rows) * lb.item_h;
    return RECT{col * w, y, col * w + w, y + lb.item_h};
  }
  int y = 0;
  if (i >= lb.top) {
    for (int k = lb.top; k < i; ++k) y += height_of(hwnd, lb, k);
  } else {
    // Items above the top get negative positions. With heights 20 and 30 and top 2, item 0 runs
    // from -50 to -30 and item 1 from -30 to 0.
    for (int k = i; k < lb.top; ++k) y -= height_of(hwnd, lb, k);
  }
  // Only the left edge moves with horizontal scrolling; the right edge stays at the client edge,
  // so a highlight still fills the row.
  return RECT{-lb.hoff, y, c.right, y + height_of(hwnd, lb, i)};
}

// Items that fit wholly in the box from the top one down (at least one).
int page_size(HWND hwnd, const ListBox& lb) {
  if (columns(hwnd)) return rows_per_column(hwnd, lb) * std::max(1, client_of(hwnd).right / column_width(hwnd, lb));
  int h = client_of(hwnd).bottom, n = 0, y = 0;
  for (int i = lb.top; i < count(lb); ++i) {
    y += height_of(hwnd, lb, i);
    if (y > h) break;
    ++n;
  }
  if (lb.top + n >= count(lb)) {
    // Past the end, fixed heights: the page as though items went on.
    int rest = h - y;
    // All items from the top down fitted, so y is their total height. Two 16-pixel items in a box
    // 100 high leave 68, room for 4 more, and the page is 6.
    if (rest > 0) n += rest / std::max(1, lb.item_h);
  }
  return std::max(1, n);
}

// The largest useful top, beyond which blank space would only grow. In columns, 20 items at 6 rows
// make 4 columns; with 2 of them shown the answer is (4 - 2) * 6 = 12. Otherwise it walks back
// from the last item while the heights still fit: 20 items of 16 pixels in 100 give 14.
int max_top(HWND hwnd, const ListBox& lb) {
  if (columns(hwnd)) {
    int rows = rows_per_column(hwnd, lb);
    int cols_shown = std::max(1, client_of(hwnd).right / column_width(hwnd, lb));
    int cols = (count(lb) + rows - 1) / rows;
    return std::max(0, (cols - cols_shown) * rows);
  }
  // The top that shows the last item at the bottom.
  int h = client_of(hwnd).bottom, y = 0, i = count(lb);
  while (i > 0 && y + height_of(hwnd, lb, i - 1) <= h) y += height_of(hwnd, lb, --i);
  // When even the last item is taller than the box the walk stops at count, so the result is held
  // to the last index. An empty box gives 0.
  return std::max(0, std::min(i, count(lb) - 1));
}

void update_scroll(HWND hwnd, ListBox& lb) {
  // Hiding a bar takes its bit out of the window style. The bits saved at creation keep this code
  // managing a hidden bar, so that it can be shown again.
  DWORD s = style(hwnd) | lb.bars;
  int top_max = max_top(hwnd, lb);
  if (columns(hwnd)) {
    if (s & WS_HSCROLL) {
      int rows = rows_per_column(hwnd, lb);
      // The bar counts columns, not items; scroll() multiplies the thumb position by the rows
      // again.
      SetScrollRange(hwnd, SB_HORZ, 0, top_max / rows, FALSE);
      SetScrollPos(hwnd, SB_HORZ, lb.top / rows, TRUE);
    }
    return;
  }
  if (s & WS_VSCROLL) {
    // When all items fit, the bar is hidden, or with LBS_DISABLENOSCROLL kept with an empty range.
    bool need = top_max > 0;
    if (need || (s & LBS_DISABLENOSCROLL)) {
      SetScrollRange(hwnd, SB_VERT, 0, std::max(top_max, 0), FALSE);
      SetScrollPos(hwnd, SB_VERT, lb.top, TRUE);
      ShowScrollBar(hwnd, SB_VERT, TRUE);
    } else {
      ShowScrollBar(hwnd, SB_VERT, FALSE);
    }
  }
  if ((s & WS_HSCROLL) && lb.hext > 0) {
    int over = std::max(0, lb.hext - client_of(hwnd).right);
    SetScrollRange(hwnd, SB_HORZ, 0, over, FALSE);
    SetScrollPos(hwnd, SB_HORZ, lb.hoff, TRUE);
  }
}

void redraw(HWND hwnd) {
  if (!(style(hwnd) & LBS_NOREDRAW)) InvalidateRect(hwnd, nullptr, TRUE);
}

// Takes any value and brings it into range, so callers can pass top - 1 or the item count. In
// columns it rounds down to the start of a column: 14 becomes 12 at 6 rows.
void set_top(HWND hwnd, ListBox& lb, int top) {
  top = std::clamp(top, 0, max_top(hwnd, lb));
  if (columns(hwnd)) top -= top % rows_per_column(hwnd, lb);
  if (top == lb.top) return;
  lb.top = top;
  update_scroll(hwnd, lb);
  redraw(hwnd);
}

// Scrolls no further than needed: an item above the top becomes the top, one below the page comes
// in at the bottom.
void show_item(HWND hwnd, ListBox& lb, int i) {
  if (i < 0 || i >= count(lb)) return;
  if (i < lb.top) {
    set_top(hwnd, lb, i);
    return;
  }
  int page = page_size(hwnd, lb);
  // With equal heights the new top can be computed: page 6 and item 9 give top 4, showing 4 to 9.
  // In columns, page 12, 6 rows and item 14 give 8, which set_top rounds to 6. With varying
  // heights the page depends on which items are shown, so the loop below moves the top one item at
  // a time; it stops at the item itself if that is taller than the box.
  if (!variable(hwnd)) {
    if (i >= lb.top + page) set_top(hwnd, lb, columns(hwnd) ? i - page + rows_per_column(hwnd, lb) : i - page + 1);
    return;
  }
  while (lb.top < i && item_rect(hwnd, lb, i).bottom > client_of(hwnd).bottom) set_top(hwnd, lb, lb.top + 1);
}

// Searches from the top item, so items scrolled off above are not found. x counts only in columns.
// Answers -1 for a point on no item, such as below the last one.
int item_at(HWND hwnd, const ListBox& lb, int x, int y) {
  for (int i = std::max(0, lb.top); i < count(lb); ++i) {
    RECT r = item_rect(hwnd, lb, i);
    if (r.top > client_of(hwnd).bottom && !columns(hwnd)) break;
    if (y >= r.top && y < r.bottom && (columns(hwnd) ? (x >= r.left && x < r.right) : true)) return i;
  }
  return -1;
}

// Sorted position of a new item.
int sorted_index(HWND hwnd, ListBox& lb, const Item& it) {
  int n = count(lb);
  for (int i = 0; i < n; ++i) {
    int c;
    if (has_strings(hwnd)) {
      c = strcasecmp(it.text.c_str(), lb.items[i].text.c_str());
    } else {
      COMPAREITEMSTRUCT cis{};
      cis.CtlType = odt(lb);
      cis.CtlID = owner_id(hwnd, lb);
      cis.hwndItem = lb.combo ? lb.combo : hwnd;
      // The new item is not in the list yet and has no index; the owner compares by the data
      // values.
      cis.itemID1 = static_cast<UINT>(-1);
      cis.itemData1 = it.data;
      cis.itemID2 = i;
      cis.itemData2 = lb.items[i].data;
      c = static_cast<int>(SendMessage(owner_of(hwnd, lb), WM_COMPAREITEM, 0, reinterpret_cast<LPARAM>(&cis)));
    }
    // The first item that sorts after the new one marks the place, so equal items keep the order
    // they were added in: "Bob" added to "Ann", "bob", "Cy" goes to index 2. This relies on the
    // list being in order already.
    if (c < 0) return i;
  }
  return n;
}

// Asks the owner for a height. The present item_h goes in as the proposal, so it stands if the
// owner leaves the field alone. The answer belongs to item i in a varying-height box and to all
// items otherwise.
void measure(HWND hwnd, ListBox& lb, int i) {
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = odt(lb);
  mis.CtlID = owner_id(hwnd, lb);
  mis.itemID = i;
  mis.itemWidth = client_of(hwnd).right;
  mis.itemHeight = lb.item_h;
  if (i >= 0 && i < count(lb)) mis.itemData = lb.items[i].data;
  SendMessage(owner_of(hwnd, lb), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  // The owner can change the list while it handles the message, so the index is checked again
  // before it is used.
  if (variable(hwnd) && i >= 0 && i < count(lb)) lb.items[i].height = std::max<int>(1, mis.itemHeight);
  else lb.item_h = std::max<int>(1, mis.itemHeight);
}

// Answers the index the item ended up at. An index of -1, or one past the end, appends; with
// `sort` the given index is ignored.
LRESULT insert_item(HWND hwnd, ListBox& lb, int index, LPARAM lp, bool sort) {
  Item it;
  if (has_strings(hwnd)) it.text = lp ? reinterpret_cast<const char*>(lp) : "";
  else it.data = static_cast<DWORD>(lp);
  // The LB_ messages read item indexes as signed 16-bit values, so a larger index would come out
  // negative.
  if (count(lb) >= 0x7FFF) {
    notify(hwnd, lb, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  if (sort) index = sorted_index(hwnd, lb, it);
  if (index < 0 || index > count(lb)) index = count(lb);
  lb.items.insert(lb.items.begin() + index, it);
  // Keeps the selection on the same item: with cur 3, inserting at 1 makes it 4. A cur of -1 is
  // below every index and stays.
  if (lb.cur >= index) ++lb.cur;
  // The first item of an empty box must leave caret and anchor at 0, hence the test for more than
  // one item after the insertion.
  if (lb.caret >= index && count(lb) > 1) ++lb.caret;
  if (lb.anchor >= index && count(lb) > 1) ++lb.anchor;
  // Comes after the insertion, since the height is stored in the item, and before update_scroll,
  // which adds up the heights.
  if (variable(hwnd)) measure(hwnd, lb, index);
  update_scroll(hwnd, lb);
  redraw(hwnd);
  return index;
}

// Reads the item, so it has to run before the item is erased. Items of a box that isn't
// owner-drawn are reported only when they carry data.
void send_delete(HWND hwnd, ListBox& lb, int i) {
  if (!owner_draw(hwnd) && lb.items[i].data == 0) return;
  DELETEITEMSTRUCT dis{};
  dis.CtlType = odt(lb);
  dis.CtlID = owner_id(hwnd, lb);
  dis.itemID = i;
  dis.hwndItem = lb.combo ? lb.combo : hwnd;
  dis.itemData = lb.items[i].data;
  SendMessage(owner_of(hwnd, lb), WM_DELETEITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

// Answers the number of items left.
LRESULT delete_item(HWND hwnd, ListBox& lb, int i) {
  if (i < 0 || i >= count(lb)) return LB_ERR;
  send_delete(hwnd, lb, i);
  lb.items.erase(lb.items.begin() + i);
  if (lb.cur == i) lb.cur = -1;
  else if (lb.cur > i) --lb.cur;
  // A caret on the deleted item keeps its index and so passes to the item that followed; if there
  // is none it steps back. Of 5 items, deleting 2 with the caret at 2 leaves it at 2, deleting 4
  // with the caret at 4 moves it to 3.
  if (lb.caret > i || lb.caret >= count(lb)) lb.caret = std::max(0, lb.caret - 1);
  if (lb.anchor > i || lb.anchor >= count(lb)) lb.anchor = std::max(0, lb.anchor - 1);
  lb.top = std::min(lb.top, max_top(hwnd, lb));
  update_scroll(hwnd, lb);
  redraw(hwnd);
  return count(lb);
}

void reset(HWND hwnd, ListBox& lb) {
  // The items are reported first and cleared together afterwards, so the index in each message
  // matches the list as the owner knows it.
  for (int i = 0; i < count(lb); ++i) send_delete(hwnd, lb, i);
  lb.items.clear();
  lb.cur = -1;
  lb.caret = lb.anchor = lb.top = 0;
  update_scroll(hwnd, lb);
  redraw(hwnd);
}

bool is_selected(HWND hwnd, const ListBox& lb, int i) {
  if (i < 0 || i >= count(lb)) return false;
  return multi(hwnd) ? lb.items[i].selected : lb.cur == i;
}

void paint_item(HWND hwnd, HDC dc, ListBox& lb, int i, UINT action) {
  RECT r = item_rect(hwnd, lb, i);
  bool sel = is_selected(hwnd, lb, i);
  // In a single-selection box the focus rectangle shows only on the selected item, or at the caret
  // when nothing is selected.
  bool has_focus_rect = lb.focus && i == lb.caret && (multi(hwnd) || lb.cur == i || lb.cur < 0);
  if (owner_draw(hwnd)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = odt(lb);
    dis.CtlID = owner_id(hwnd, lb);
    dis.itemID = i;
    dis.itemAction = action;
    dis.itemState = (sel ? ODS_SELECTED : 0) | (has_focus_rect ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = lb.combo ? lb.combo : hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = i < count(lb) ? lb.items[i].data : 0;
    SendMessage(owner_of(hwnd, lb), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Kept so that the highlight or grey colour doesn't carry over to the next item.
  COLORREF text = GetTextColor(dc);
  if (sel) {
    fill_sys(dc, r, COLOR_HIGHLIGHT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  // Set after the highlight colour, so a selected item in a disabled box is grey too.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::string& s = lb.items[i].text;
  // Tab stops are measured from the item's text start, so they move along with horizontal
  // scrolling.
  if (style(hwnd) & LBS_USETABSTOPS)
    TabbedTextOut(dc, r.left + 2, r.top, s.data(), static_cast<int>(s.size()), static_cast<int>(lb.tabs.size()),
                  lb.tabs.empty() ? nullptr : lb.tabs.data(), r.left + 2);
  else
    TextOut(dc, r.left + 2, r.top, s.data(), static_cast<int>(s.size()));
  SetTextColor(dc, text);
  if (has_focus_rect) DrawFocusRect(dc, &r);
}

void paint(HWND hwnd, HDC dc, ListBox& lb) {
  HFONT old = select_font(dc, lb.font);
  RECT c = client_of(hwnd);
  // The brush is asked for before any item is drawn, because the handler of WM_CTLCOLOR may also
  // set the text colour in dc.
  HBRUSH bg = lb.combo ? static_cast<HBRUSH>(SendMessage(owner_of(hwnd, lb), WM_CTLCOLOR, dc,
                                                           MAKELPARAM(hwnd, CTLCOLOR_LISTBOX)))
                       : ctl_color(hwnd, dc, CTLCOLOR_LISTBOX);
  // WM_ERASEBKGND does nothing but answer 1, so this fill is what clears the old contents.
  if (bg) FillRect(dc, &c, bg);
  SetBkMode(dc, TRANSPARENT);
  for (int i = lb.top; i < count(lb); ++i) {
    RECT r = item_rect(hwnd, lb, i);
    // Positions grow with the index, so the first item past the edge ends the painting.
    if (columns(hwnd) ? r.left >= c.right : r.top >= c.bottom) break;
    paint_item(hwnd, dc, lb, i, ODA_DRAWENTIRE);
  }
  // An empty box with the focus still shows where the caret is.
  if (lb.focus && count(lb) == 0 && !owner_draw(hwnd)) {
    RECT r{0, 0, c.right, lb.item_h};
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, old);
}

// Gives 0 for an empty box, where show_item then does nothing. The redraw is needed even without
// scrolling, since the focus rectangle has moved.
void set_caret(HWND hwnd, ListBox& lb, int i) {
  lb.caret = std::clamp(i, 0, std::max(0, count(lb) - 1));
  show_item(hwnd, lb, lb.caret);
  redraw(hwnd);
}

// Selects only item i in a single-selection box; answers whether it changed.
bool select_single(HWND hwnd, ListBox& lb, int i) {
  // An index past the end counts as no selection, like -1.
  if (i >= count(lb)) i = -1;
  bool changed = lb.cur != i;
  lb.cur = i;
  // Clearing the selection leaves the caret where it was, so the arrow keys go on from there.
  if (i >= 0) lb.caret = i;
  if (changed) redraw(hwnd);
  return changed;
}

// Sets items a to b, in either order, to `on`; the others are cleared with `only` and kept without
// it. An anchor at 5 and a caret at 2 thus select 2 to 5. The answer tells callers whether
// anything really changed.
bool select_range(HWND hwnd, ListBox& lb, int a, int b, bool on, bool only) {
  if (a > b) std::swap(a, b);
  bool changed = false;
  for (int i = 0; i < count(lb); ++i) {
    bool want = (i >= a && i <= b) ? on : (only ? false : lb.items[i].selected);
    if (lb.items[i].selected != want) {
      lb.items[i].selected = want;
      changed = true;
    }
  }
  if (changed) redraw(hwnd);
  return changed;
}

// The caret moves to i by the keyboard; the selection follows as the style says.
void key_move(HWND hwnd, ListBox& lb, int i) {
  if (count(lb) == 0) return;
  // Callers pass positions past either end: Up on item 0 asks for -1 and stays at 0.
  i = std::clamp(i, 0, count(lb) - 1);
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  bool changed = false;
  if (!multi(hwnd)) {
    changed = select_single(hwnd, lb, i);
  } else if (extended(hwnd) && !ctrl) {
    // Shift keeps the anchor, so the range grows or shrinks from it. With Ctrl, or in a plain
    // multiple-selection box, neither branch runs: only the caret moves, and Space then changes
    // the selection.
    if (!shift) lb.anchor = i;
    changed = select_range(hwnd, lb, lb.anchor, i, true, true);
  }
  set_caret(hwnd, lb, i);
  if (changed) notify(hwnd, lb, LBN_SELCHANGE);
}

int find_string(HWND hwnd, const ListBox& lb, int start, const char* s, bool exact) {
  int n = count(lb);
  if (n == 0 || !s) return LB_ERR;
  size_t len = strlen(s);
  // Starts after `start`, wraps round and ends with `start` itself: with 5 items and start 3 the
  // order is 4, 0, 1, 2, 3.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    // A start outside the list, such as -1, searches from the first item to the last.
    if (start < 0 || start >= n) i = k - 1;
    if (!has_strings(hwnd)) {
      if (lb.items[i].data == static_cast<DWORD>(reinterpret_cast<uintptr_t>(s))) return i;
      continue;
    }
    const std::string& t = lb.items[i].text;
    if (exact ? strcasecmp(t.c_str(), s) == 0 : strncasecmp(t.c_str(), s, len) == 0) return i;
  }
  return LB_ERR;
}

void on_key(HWND hwnd, ListBox& lb, WPARAM vk) {
  if (style(hwnd) & LBS_WANTKEYBOARDINPUT) {
    // The owner sees the key first. -2 means it has dealt with it, an index moves the caret there,
    // and other negative answers let the normal handling go on.
    LRESULT r = SendMessage(owner_of(hwnd, lb), WM_VKEYTOITEM, vk, MAKELPARAM(hwnd, lb.caret));
    if (r == -2) return;
    if (r >= 0) {
      key_move(hwnd, lb, static_cast<int>(r));
      return;
    }
  }
  int page = page_size(hwnd, lb);
  // Left and Right cross a whole column in a multicolumn box and move by one item elsewhere.
  int rows = columns(hwnd) ? rows_per_column(hwnd, lb) : 1;
  int c = lb.caret;
  switch (vk) {
    case VK_UP: key_move(hwnd, lb, c - 1); break;
    case VK_DOWN: key_move(hwnd, lb, c + 1); break;
    case VK_LEFT: key_move(hwnd, lb, c - rows); break;
    case VK_RIGHT: key_move(hwnd, lb, c + rows); break;
    // One item less than a page, so that one stays in view for orientation: a page of 6 moves by
    // 5.
    case VK_PRIOR: key_move(hwnd, lb, c - std::max(1, page - 1)); break;
    case VK_NEXT: key_move(hwnd, lb, c + std::max(1, page - 1)); break;
    case VK_HOME: key_move(hwnd, lb, 0); break;
    case VK_END: key_move(hwnd, lb, count(lb) - 1); break;
    case VK_SPACE:
      if (multi(hwnd) && count(lb) > 0) {
        bool on = !lb.items[c].selected;
        // In an extended box Space alone selects just this item; with Ctrl, or in a
        // multiple-selection box, it toggles the item and leaves the others.
        if (extended(hwnd) && GetKeyState(VK_CONTROL) >= 0) select_range(hwnd, lb, c, c, true, true);
        else select_range(hwnd, lb, c, c, on, false);
        lb.anchor = c;
        notify(hwnd, lb, LBN_SELCHANGE);
      }
      break;
    default: break;
  }
}

void on_char(HWND hwnd, ListBox& lb, WPARAM ch) {
  // There is no text to search here, so the character is of use only to an owner that asked for
  // keyboard input.
  if (!has_strings(hwnd)) {
    if (style(hwnd) & LBS_WANTKEYBOARDINPUT) {
      LRESULT r = SendMessage(owner_of(hwnd, lb), WM_CHARTOITEM, ch, MAKELPARAM(hwnd, lb.caret));
      if (r >= 0) key_move(hwnd, lb, static_cast<int>(r));
    }
    return;
  }
  if (style(hwnd) & LBS_WANTKEYBOARDINPUT) {
    LRESULT r = SendMessage(owner_of(hwnd, lb), WM_CHARTOITEM, ch, MAKELPARAM(hwnd, lb.caret));
    if (r == -2) return;
    if (r >= 0) {
      key_move(hwnd, lb, static_cast<int>(r));
      return;
    }
  }
  // Space has been handled as a key by on_key, and control characters match no item.
  if (ch <= ' ') return;
  // The next item that starts with the letter.
  char s[2] = {static_cast<char>(ch), 0};
  // The search starts after the caret, so typing the same letter again goes on to the next match
  // and round: in "Ann", "Bob", "Ben" with the caret on "Bob", b finds "Ben", then "Bob".
  int i = find_string(hwnd, lb, lb.caret, s, false);
  if (i >= 0) key_move(hwnd, lb, i);
}

// `down` is true for the press and false for moves after it. An i of -1, a point on no item,
// changes nothing.
void mouse_select(HWND hwnd, ListBox& lb, int i, WPARAM keys, bool down) {
  if (i < 0) return;
  bool changed = false;
  if (!multi(hwnd)) {
    changed = select_single(hwnd, lb, i);
  } else if (!extended(hwnd)) {
    // Toggles on the press alone; otherwise a drag would flip items back and forth.
    if (down) {
      lb.items[i].selected = !lb.items[i].selected;
      changed = true;
      redraw(hwnd);
    }
  } else if (down && (keys & MK_CONTROL)) {
    lb.items[i].selected = !lb.items[i].selected;
    lb.anchor = i;
    // A drag after this moves only the caret and leaves the toggled items as they are.
    lb.tracking_toggle = true;
    changed = true;
    redraw(hwnd);
  } else if (down && !(keys & MK_SHIFT)) {
    // The press fixes the anchor, and a drag then selects from it to the item under the mouse,
    // replacing the former range.
    lb.anchor = i;
    lb.tracking_toggle = false;
    changed = select_range(hwnd, lb, i, i, true, true);
  } else if (!lb.tracking_toggle) {
    changed = select_range(hwnd, lb, lb.anchor, i, true, true);
  }
  set_caret(hwnd, lb, i);
  // Sent last, so that a parent asking for the selection or caret gets the new state.
  if (changed) notify(hwnd, lb, LBN_SELCHANGE);
}

// The halves are signed: while the mouse is captured, a point above or left of the window must
// come out negative, 0xFFFF as -1.
POINT point_of(LPARAM lp) {
  return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))};
}

void scroll(HWND hwnd, ListBox& lb, WPARAM code, int thumb, bool horizontal) {
  // Keeps one item of the old page in view; in columns both a line and a page are one column.
  int page = std::max(1, page_size(hwnd, lb) - (columns(hwnd) ? 0 : 1));
  int step = 1;
  if (columns(hwnd)) {
    step = rows_per_column(hwnd, lb);
    page = step;
  }
  // Pixel scrolling of a box with one column; a multicolumn box scrolls sideways by items in the
  // switch further down.
  if (horizontal && !columns(hwnd)) {
    int over = std::max(0, lb.hext - client_of(hwnd).right);
    int off = lb.hoff;
    switch (code) {
      case SB_LINELEFT: off -= 8; break;
      case SB_LINERIGHT: off += 8; break;
      case SB_PAGELEFT: off -= client_of(hwnd).right; break;
      case SB_PAGERIGHT: off += client_of(hwnd).right; break;
      case SB_THUMBPOSITION: case SB_THUMBTRACK: off = thumb; break;
      case SB_LEFT: off = 0; break;
      case SB_RIGHT: off = over; break;
      default: return;
    }
    lb.hoff = std::clamp(off, 0, over);
    update_scroll(hwnd, lb);
    redraw(hwnd);
    return;
  }
  switch (code) {
    case SB_LINEUP: set_top(hwnd, lb, lb.top - step); break;
    case SB_LINEDOWN: set_top(hwnd, lb, lb.top + step); break;
    case SB_PAGEUP: set_top(hwnd, lb, lb.top - page); break;
    case SB_PAGEDOWN: set_top(hwnd, lb, lb.top + page); break;
    // Turns the bar's position back into an item index: in columns, thumb 2 at 6 rows is item 12.
    case SB_THUMBPOSITION: case SB_THUMBTRACK: set_top(hwnd, lb, thumb * step); break;
    case SB_TOP: set_top(hwnd, lb, 0); break;
    // One past the last item; set_top brings it back to the largest useful top.
    case SB_BOTTOM: set_top(hwnd, lb, count(lb)); break;
    default: break;
  }
}

// Shrinks the window so that no item is cut off at the bottom: a client height of 100 with
// 16-pixel items leaves 4 over, which come off the window height. Varying heights have no common
// unit to fit.
void fit_integral_height(HWND hwnd, ListBox& lb) {
  if ((style(hwnd) & LBS_NOINTEGRALHEIGHT) || variable(hwnd) || lb.combo) return;
  RECT c = client_of(hwnd);
  int extra = c.bottom % lb.item_h;
  // A box lower than one item is left alone, since taking off the remainder would leave a client
  // height of 0.
  if (extra == 0 || c.bottom < lb.item_h) return;
  RECT w;
  GetWindowRect(hwnd, &w);
  SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, (w.bottom - w.top) - extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void listbox_set_combo(HWND list, HWND combo) {
  if (auto lb = g_lists.get(list)) lb->combo = combo;
}

LRESULT listbox_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    ListBox* lb = g_lists.make(hwnd);
    // Has to be saved now, before update_scroll can hide a bar and change the style.
    lb->bars = style(hwnd) & (WS_VSCROLL | WS_HSCROLL);
    // A combo box's list comes with the combo box's handle.
    char cls[16];
    GetClassName(hwnd, cls, sizeof cls);
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
    // The class name tells the two kinds apart. For a combo box's list the creation parameter is
    // the combo box's handle, not a pointer.
    if (strcasecmp(cls, "ComboLBox") == 0 && cs)
      lb->combo = static_cast<HWND>(reinterpret_cast<uintptr_t>(cs->lpCreateParams));
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  // Holds the state until the message is done: an owner may destroy the window from inside a
  // notification, and dropping the entry would otherwise free lb while it is in use.
  std::shared_ptr<ListBox> hold = g_lists.get(hwnd);
  ListBox* lbp = hold.get();
  if (!lbp) return DefWindowProc(hwnd, msg, wp, lp);
  ListBox& lb = *lbp;
  if (msg == WM_NCDESTROY) {
    // Has to come before the drop, as the owner is told of each item while the state is still
    // registered.
    for (int i = 0; i < count(lb); ++i) send_delete(hwnd, lb, i);
    g_lists.drop(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  // The count at the start of the message; it is out of date once a handler inserts or deletes.
  int n = count(lb);
  auto valid = [&](int i) { return i >= 0 && i < n; };
  switch (msg) {
    // The order matters: the font gives the first item height, the owner may replace it, and only
    // then can the window be fitted to it and the scroll range worked out.
    case WM_CREATE: {
      HDC dc = GetDC(hwnd);
      HFONT old = select_font(dc, lb.font);
      lb.item_h = line_height(dc);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      // Varying-height items are measured one by one as they are inserted.
      if (style(hwnd) & LBS_OWNERDRAWFIXED) measure(hwnd, lb, 0);
      fit_integral_height(hwnd, lb);
      update_scroll(hwnd, lb);
      return 0;
    }
    case WM_SIZE:
      // A taller box has a smaller largest top, so the list moves down to fill the space below the
      // last item.
      lb.top = std::min(lb.top, max_top(hwnd, lb));
      update_scroll(hwnd, lb);
      return 0;
    case WM_SETFONT: {
      lb.font = static_cast<HFONT>(wp);
      // The item height of an owner-drawn box is the owner's choice and doesn't follow the font.
      if (!owner_draw(hwnd)) {
        HDC dc = GetDC(hwnd);
        HFONT old = select_font(dc, lb.font);
        lb.item_h = line_height(dc);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
      }
      update_scroll(hwnd, lb);
      if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: return lb.font;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, lb);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
      lb.focus = true;
      redraw(hwnd);
      notify(hwnd, lb, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      lb.focus = false;
      if (lb.tracking && GetCapture() == hwnd) ReleaseCapture();
      lb.tracking = false;
      redraw(hwnd);
      notify(hwnd, lb, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      // A combo box's list doesn't take the focus when clicked.
      if (!lb.combo && GetFocus() != hwnd) SetFocus(hwnd);
      POINT p = point_of(lp);
      mouse_select(hwnd, lb, item_at(hwnd, lb, p.x, p.y), wp, true);
      SetCapture(hwnd);
      lb.tracking = true;
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p = point_of(lp);
      RECT c = client_of(hwnd);
      // Without a button down, only a visible combo box list follows the mouse, and only while the
      // mouse is inside it.
      if (!lb.tracking && !(lb.combo && IsWindowVisible(hwnd) && PtInRect(&c, p))) return 0;
      if (lb.tracking && !columns(hwnd)) {
        // Dragged past an edge: the list scrolls.
        if (p.y < 0) set_top(hwnd, lb, lb.top - 1);
        else if (p.y >= c.bottom) set_top(hwnd, lb, lb.top + 1);
      }
      // A point outside is moved to the nearest edge, so that dragging past the end selects the
      // item that has just scrolled in.
      int i = item_at(hwnd, lb, std::clamp<int>(p.x, 0, std::max(0, static_cast<int>(c.right) - 1)),
                      std::clamp<int>(p.y, 0, std::max(0, static_cast<int>(c.bottom) - 1)));
      bool moved = multi(hwnd) ? i != lb.caret : i != lb.cur;
      // Acts only when the mouse reaches another item, and never in a plain multiple-selection
      // box, where items toggle on the press.
      if (i >= 0 && moved && !(multi(hwnd) && !extended(hwnd))) mouse_select(hwnd, lb, i, wp, false);
      return 0;
    }
    case WM_LBUTTONUP:
      if (lb.tracking) {
        lb.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      // Tells the combo box that the choice is made; sent even when the button went down somewhere
      // else.
      if (lb.combo) SendMessage(lb.combo, WM_COMMAND, ctl_id(hwnd), MAKELPARAM(hwnd, kListChoiceDone));
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT p = point_of(lp);
      if (item_at(hwnd, lb, p.x, p.y) >= 0) notify(hwnd, lb, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: on_key(hwnd, lb, wp); return 0;
    case WM_CHAR: on_char(hwnd, lb, wp); return 0;
    case WM_VSCROLL: scroll(hwnd, lb, wp, LOWORD(static_cast<DWORD>(lp)), false); return 0;
    case WM_HSCROLL: scroll(hwnd, lb, wp, LOWORD(static_cast<DWORD>(lp)), true); return 0;

    case LB_ADDSTRING: return insert_item(hwnd, lb, -1, lp, style(hwnd) & LBS_SORT);
    case LB_INSERTSTRING: {
      int i = static_cast<SHORT>(wp);
      // An index equal to the count is allowed and appends, as does a negative one.
      if (i > n) return LB_ERR;
      return insert_item(hwnd, lb, i, lp, false);
    }
    case LB_DELETESTRING: return delete_item(hwnd, lb, static_cast<SHORT>(wp));
    case LB_RESETCONTENT: reset(hwnd, lb); return LB_OKAY;
    case LB_GETCOUNT: return n;
    case LB_GETTEXT: {
      int i = static_cast<SHORT>(wp);
      if (!valid(i) || !lp) return LB_ERR;
      if (!has_strings(hwnd)) {
        DWORD d = lb.items[i].data;
        memcpy(reinterpret_cast<void*>(lp), &d, sizeof d);
        return sizeof d;
      }
      const std::string& s = lb.items[i].text;
      // Copies the closing zero too, so the caller's buffer needs one character more than
      // LB_GETTEXTLEN answers.
      memcpy(reinterpret_cast<char*>(lp), s.c_str(), s.size() + 1);
      return static_cast<LRESULT>(s.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<SHORT>(wp);
      if (!valid(i)) return LB_ERR;
      return has_strings(hwnd) ? static_cast<LRESULT>(lb.items[i].text.size()) : 4;
    }
    case LB_GETCURSEL:
      // With several selections possible the answer is the caret item, selected or not.
      if (multi(hwnd)) return n ? lb.caret : LB_ERR;
      return lb.cur >= 0 ? lb.cur : LB_ERR;
    case LB_SETCURSEL: {
      if (multi(hwnd)) return LB_ERR;
      int i = static_cast<SHORT>(wp);
      // -1 is the way to clear the selection, and it answers LB_ERR even though the clearing
      // worked.
      if (!valid(i)) {
        select_single(hwnd, lb, -1);
        return LB_ERR;
      }
      select_single(hwnd, lb, i);
      show_item(hwnd, lb, i);
      return i;
    }
    case LB_GETSEL: {
      int i = static_cast<SHORT>(wp);
      if (!valid(i)) return LB_ERR;
      return is_selected(hwnd, lb, i) ? 1 : 0;
    }
    case LB_SETSEL: {
      if (!multi(hwnd)) return LB_ERR;
      // Here wParam is the new state and the index is in lParam; -1 stands for all items.
      int i = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp)));
      if (i == -1) {
        select_range(hwnd, lb, 0, n - 1, wp != 0, false);
        return LB_OKAY;
      }
      if (!valid(i)) return LB_ERR;
      select_range(hwnd, lb, i, i, wp != 0, false);
      return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
      if (!multi(hwnd)) return LB_ERR;
      int k = 0;
      for (auto& it : lb.items) k += it.selected;
      return k;
    }
    case LB_GETSELITEMS: {
      if (!multi(hwnd) || !lp) return LB_ERR;
      int* out = reinterpret_cast<int*>(lp);
      int k = 0;
      // wParam is the room in the caller's array, in items; the answer is how many were written.
      for (int i = 0; i < n && k < static_cast<int>(wp); ++i)
        if (lb.items[i].selected) out[k++] = i;
      return k;
    }
    case LB_SELITEMRANGE: {
      if (!multi(hwnd)) return LB_ERR;
      int a = LOWORD(static_cast<DWORD>(lp)), b = HIWORD(static_cast<DWORD>(lp));
      if (a >= n) return LB_ERR;
      // An end past the last item is cut back to it, while a start past the end was refused above.
      select_range(hwnd, lb, a, std::min(b, n - 1), wp != 0, false);
      return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return find_string(hwnd, lb, static_cast<SHORT>(wp), reinterpret_cast<const char*>(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = find_string(hwnd, lb, static_cast<SHORT>(wp), reinterpret_cast<const char*>(lp), false);
      if (i < 0) return LB_ERR;
      if (multi(hwnd)) {
        // Adds to the selection and leaves other selected items alone.
        select_range(hwnd, lb, i, i, true, false);
        set_caret(hwnd, lb, i);
      } else {
        select_single(hwnd, lb, i);
        show_item(hwnd, lb, i);
      }
      return i;
    }
    case LB_DIR: {
      LRESULT last = LB_ERR;
      for (const std::string& name : directory_listing(reinterpret_cast<const char*>(lp), wp)) {
        // File names go in sorted whether or not the box has LBS_SORT. The answer is the index of
        // the last one added, or LB_ERR when there were none.
        last = insert_item(hwnd, lb, -1, reinterpret_cast<LPARAM>(name.c_str()), true);
        if (last < 0) return last;
      }
      return last;
    }
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX: {
      int i = static_cast<SHORT>(wp);
      if (!valid(i)) return LB_ERR;
      set_top(hwnd, lb, i);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      int i = static_cast<SHORT>(wp);
      // Item 0 of an empty box is allowed and gives the place the first item would take.
      if (!lp || (!valid(i) && !(i == 0 && n == 0))) return LB_ERR;
      *reinterpret_cast<RECT*>(lp) = item_rect(hwnd, lb, i);
      return LB_OKAY;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<SHORT>(wp);
      return valid(i) ? static_cast<LRESULT>(lb.items[i].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<SHORT>(wp);
      if (!valid(i)) return LB_ERR;
      lb.items[i].data = static_cast<DWORD>(lp);
      return LB_OKAY;
    }
    case LB_SETITEMHEIGHT: {
      int h = LOWORD(static_cast<DWORD>(lp));
      // 0 is refused, since it would mean an unmeasured item in a varying-height box and a zero
      // divisor in fit_integral_height.
      if (h <= 0 || h > 255) return LB_ERR;
      int i = static_cast<SHORT>(wp);
      if (variable(hwnd)) {
        if (!valid(i)) return LB_ERR;
        lb.items[i].height = h;
      } else {
        lb.item_h = h;
      }
      update_scroll(hwnd, lb);
      redraw(hwnd);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: {
      int i = static_cast<SHORT>(wp);
      if (variable(hwnd)) return valid(i) ? height_of(hwnd, lb, i) : LB_ERR;
      return lb.item_h;
    }
    case LB_SETTABSTOPS: {
      // The old stops go even when the style is missing and the message answers FALSE.
      lb.tabs.clear();
      if (!(style(hwnd) & LBS_USETABSTOPS)) return FALSE;
      HDC dc = GetDC(hwnd);
      HFONT old = select_font(dc, lb.font);
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(hwnd, dc);
      // With an average character width of 8, a stop at 32 units becomes 32 * 8 / 4 = 64 pixels. A
      // null array leaves no stops set.
      const int* units = reinterpret_cast<const int*>(lp);
      // Dialog units: a quarter of the average character width.
      for (int i = 0; units && i < static_cast<int>(wp); ++i) lb.tabs.push_back(units[i] * tm.tmAveCharWidth / 4);
      redraw(hwnd);
      return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
      lb.col_w = wp;
      update_scroll(hwnd, lb);
      redraw(hwnd);
      return LB_OKAY;
    case LB_GETCARETINDEX: return lb.caret;
    case LB_SETCARETINDEX: {
      int i = static_cast<SHORT>(wp);
      if (!valid(i)) return LB_ERR;
      set_caret(hwnd, lb, i);
      return LB_OKAY;
    }
    case LB_SETHORIZONTALEXTENT:
      lb.hext = wp;
      // A smaller extent could leave the items shifted further than the new range allows, so the
      // offset is pulled back first.
      lb.hoff = std::min(lb.hoff, std::max(0, lb.hext - client_of(hwnd).right));
      update_scroll(hwnd, lb);
      return 0;
    case LB_GETHORIZONTALEXTENT: return lb.hext;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

// Both classes share listbox_proc, which tells them apart by name at creation. CS_DBLCLKS is
// needed for WM_LBUTTONDBLCLK, and so for LBN_DBLCLK, to arrive at all.
void register_listbox() {
  register_system("ListBox", listbox_proc, CS_DBLCLKS, LoadCursor(0, IDC_ARROW));
  register_system("ComboLBox", listbox_proc, CS_DBLCLKS | CS_SAVEBITS, LoadCursor(0, IDC_ARROW));
}

}  // namespace tarn::user::ctl
