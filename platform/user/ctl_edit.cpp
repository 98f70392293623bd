// The "Edit" class: single-line and multi-line text editing with the
// selection, one step of undo, cut and paste, soft line breaks, scrolling,
// the text in a local-heap block, and the EN_ notifications.
#include "platform/kernel/local_heap.h"
#include "platform/user/ctl_common.h"
#include "platform/user/ctl_edit_clipboard.h"
#include "platform/user/ctl_edit_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tarn::user::ctl {

namespace {

// Keeps the text and selection in an EditText and a table of lines derived from it, and works out
// caret, painting and scrolling from that table. edit_proc finds the window's state, takes in what
// the program wrote to the shared text block, and then handles the message. Typing, deleting and
// pasting all go through insert, which checks the limits and ends in changed; that lays out the
// lines again, writes the block, scrolls and notifies the parent. The lines must be laid out again
// after each change of text, font or rectangle, before a position is turned into a point or back.
constexpr int kDefaultLimit = 30000;
constexpr int kMaxLimit = 0xFFFE;
constexpr int kBorderInset = 3;  // a drawn border and the gap inside it

struct Edit {
  EditText t;
  // Derived from t.text by relayout. Each entry gives a line's start and its length as drawn, so
  // stale entries would point at the wrong characters.
  std::vector<EditLine> lines;
  HFONT font = 0;
  bool border = false;
  bool focus = false;
  bool tracking = false;
  bool readonly = false;
  bool disabled = false;  // as WM_ENABLE last said
  int limit = kDefaultLimit;
  char password = 0;
  // The formatting rectangle in client coordinates: text is wrapped, aligned and clipped to it.
  RECT fmt{};
  bool fmt_set = false;  // EM_SETRECT gave the rectangle
  int first = 0;         // first visible line
  int xoff = 0;          // pixels scrolled to the left
  bool fmt_lines = false;
  HLOCAL handle = 0;
  std::string handle_copy;  // what the block held when last written
  std::vector<int> tabs;    // in pixels; empty: every eight characters
  EDITWORDBREAKPROC wordbreak = nullptr;
  // Line height and average character width of the current font. relayout keeps both at 1 or more
  // because other methods divide by them.
  int lh = 16;
  int avg = 8;
  DWORD bars = 0;  // WS_VSCROLL and WS_HSCROLL as created: the bars come and go
};

StateTable<Edit> g_edits;

bool multiline(HWND hwnd) { return style_of(hwnd) & ES_MULTILINE; }

// A DC of the control with its font selected.
class FontDC {
 public:
  FontDC(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) { old_ = select_font(dc_, font); }
  ~FontDC() {
    // The old font goes back before the DC is released, so the control's font is not left selected
    // in it.
    SelectObject(dc_, old_);
    ReleaseDC(hwnd_, dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HFONT old_;
};

int measure_in(HDC dc, const Edit& e, const char* s, int n) {
  if (n <= 0) return 0;
  if (e.password) {
    // A password is measured as its mask characters, so that the caret and the selection line up
    // with what paint draws.
    std::string stars(n, e.password);
    return LOWORD(GetTextExtent(dc, stars.data(), n));
  }
  return LOWORD(GetTabbedTextExtent(dc, s, n, static_cast<int>(e.tabs.size()), e.tabs.empty() ? nullptr : e.tabs.data()));
}

int fmt_width(const Edit& e) { return e.fmt.right - e.fmt.left; }
// Counts whole lines, and at least one: a rectangle 50 high with lines of 16 shows 3. paint draws
// one more for the part left over.
int visible_lines(const Edit& e) { return std::max(1, (e.fmt.bottom - e.fmt.top) / std::max(1, e.lh)); }

bool wraps(HWND hwnd, const Edit& e) {
  DWORD s = style_of(hwnd);
  // Lines wrap only when the control has no way to scroll sideways. The creation-time bits in
  // e.bars are asked, because the live style may lose its scroll bar bits.
  return (s & ES_MULTILINE) && !(s & ES_AUTOHSCROLL) && !(e.bars & WS_HSCROLL);
}

// Measures the font and rebuilds the line table. It leaves the first visible line, the sideways
// scroll and the caret as they are, so callers adjust those afterwards.
void relayout(HWND hwnd, Edit& e) {
  FontDC fdc(hwnd, e.font);
  TEXTMETRIC tm{};
  GetTextMetrics(fdc.dc(), &tm);
  e.lh = std::max(1, static_cast<int>(tm.tmHeight));
  e.avg = std::max(1, static_cast<int>(tm.tmAveCharWidth));
  if (!multiline(hwnd)) {
    int n = static_cast<int>(e.t.text.size());
    e.lines = {EditLine{0, n, n}};
    return;
  }
  HDC dc = fdc.dc();
  e.lines = layout_lines(e.t.text, wraps(hwnd, e), fmt_width(e),
                         [&](const char* s, int n) { return measure_in(dc, e, s, n); });
}

void default_rect(HWND hwnd, Edit& e) {
  RECT r = client_of(hwnd);
  if (e.border) InflateRect(&r, -kBorderInset, -kBorderInset);
  // Keeps room for one full line when the window is too low. This needs e.lh, so relayout must
  // have run before.
  if (!multiline(hwnd)) r.bottom = std::max(r.bottom, r.top + e.lh);
  e.fmt = r;
}

int line_width(HWND hwnd, const Edit& e, int i) {
  FontDC fdc(hwnd, e.font);
  const EditLine& l = e.lines[i];
  return measure_in(fdc.dc(), e, e.t.text.data() + l.start, l.len);
}

// Where line i starts in the formatting rectangle, with its alignment.
int align_offset(HWND hwnd, const Edit& e, int i) {
  DWORD s = style_of(hwnd);
  if (!(s & (ES_CENTER | ES_RIGHT))) return 0;
  // With 100 pixels of width and a line of 40, 60 are free: centred text starts at 30,
  // right-aligned text at 60. A line wider than the rectangle starts at its left edge.
  int free = fmt_width(e) - line_width(hwnd, e, i);
  if (free <= 0) return 0;
  return (s & ES_CENTER) ? free / 2 : free;
}

// The x of character `pos` on its line, in client coordinates.
POINT pos_to_point(HWND hwnd, const Edit& e, int pos) {
  int i = line_of(e.lines, pos);
  const EditLine& l = e.lines[i];
  FontDC fdc(hwnd, e.font);
  // A position inside the line break lies beyond the drawn length and is taken as the end of the
  // line.
  int x = measure_in(fdc.dc(), e, e.t.text.data() + l.start, std::min(pos, l.start + l.len) - l.start);
  return POINT{e.fmt.left + align_offset(hwnd, e, i) + x - e.xoff, e.fmt.top + (i - e.first) * e.lh};
}

int pos_on_line(HWND hwnd, const Edit& e, int i, int x) {
  const EditLine& l = e.lines[i];
  int base = e.fmt.left + align_offset(hwnd, e, i) - e.xoff;
  FontDC fdc(hwnd, e.font);
  int best = l.start, best_dist = 1 << 30;
  // Tries the edge before and after each character and takes the nearest. With edges at 0, 8 and
  // 16, an x of 11 gives the second. On a tie the earlier one stays, since only a smaller distance
  // replaces it.
  for (int k = 0; k <= l.len; ++k) {
    int cx = base + measure_in(fdc.dc(), e, e.t.text.data() + l.start, k);
    int d = std::abs(cx - x);
    if (d < best_dist) {
      best_dist = d;
      best = l.start + k;
    }
  }
  return best;
}

int point_to_pos(HWND hwnd, const Edit& e, int x, int y) {
  int i = e.first + (y - e.fmt.top) / e.lh;
  // Integer division rounds towards zero, so 5 pixels above the rectangle would still count as the
  // first visible line. Naming the line before it lets a drag above the text scroll upwards.
  if (y < e.fmt.top) i = e.first - 1;
  i = std::clamp(i, 0, static_cast<int>(e.lines.size()) - 1);
  return pos_on_line(hwnd, e, i, x);
}

void update_scroll_bars(HWND hwnd, const Edit& e) {
  DWORD s = e.bars;
  if (s & WS_VSCROLL) {
    SetScrollRange(hwnd, SB_VERT, 0, std::max(0, static_cast<int>(e.lines.size()) - 1), FALSE);
    SetScrollPos(hwnd, SB_VERT, e.first, TRUE);
  }
  if (s & WS_HSCROLL) {
    SetScrollRange(hwnd, SB_HORZ, 0, 100, FALSE);
    // The horizontal bar has a fixed range of 0 to 100, counted in average characters. Text
    // scrolled further than that leaves the thumb at the end.
    SetScrollPos(hwnd, SB_HORZ, std::min(100, e.xoff / std::max(1, e.avg)), TRUE);
  }
}

void place_caret(HWND hwnd, const Edit& e) {
  // The caret exists only between WM_SETFOCUS and WM_KILLFOCUS, so without the focus there is
  // nothing to place.
  if (!e.focus) return;
  POINT p = pos_to_point(hwnd, e, e.t.caret);
  SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret shows; answers whether anything moved.
bool scroll_to_caret(HWND hwnd, Edit& e) {
  int first = e.first, xoff = e.xoff;
  int i = line_of(e.lines, e.t.caret);
  int vis = visible_lines(e);
  if (multiline(hwnd)) {
    if (i < e.first) e.first = i;
    else if (i >= e.first + vis) e.first = i - vis + 1;
  }
  DWORD s = style_of(hwnd);
  bool hscroll = multiline(hwnd) ? !wraps(hwnd, e) : (s & ES_AUTOHSCROLL);
  if (hscroll) {
    int w = fmt_width(e);
    // Adding xoff back gives the caret's place in the unscrolled text, which can be compared with
    // the visible range from xoff to xoff + w.
    int x = pos_to_point(hwnd, e, e.t.caret).x - e.fmt.left + e.xoff;
    // Jumps a third of the width further than needed, so that not every character typed at the
    // edge scrolls. With w 90 and the caret at 100, xoff goes from 0 to 100 - 90 + 30 = 40.
    if (x < e.xoff) e.xoff = std::max(0, x - w / 3);
    else if (x >= e.xoff + w) e.xoff = x - w + w / 3;
  } else {
    e.xoff = 0;
  }
  bool moved = first != e.first || xoff != e.xoff;
  if (moved) {
    InvalidateRect(hwnd, nullptr, TRUE);
    update_scroll_bars(hwnd, e);
  }
  return moved;
}

// The block of EM_GETHANDLE is the text's home: what the program wrote in
// it since is taken first.
void sync_in(HWND hwnd, Edit& e) {
  if (!e.handle) return;
  const char* p = static_cast<const char*>(LocalLock(e.handle));
  if (!p) return;
  UINT size = LocalSize(e.handle);
  // Reading stops at the end of the block if the program left no terminating zero in it.
  std::string s(p, strnlen(p, size));
  LocalUnlock(e.handle);
  // The usual case: the block still holds what was last seen there, and the text, selection and
  // lines stay valid.
  if (s == e.handle_copy) return;
  e.handle_copy = s;
  int anchor = e.t.anchor, caret = e.t.caret;
  // The block may hold soft line breaks written under EM_FMTLINES. They are layout and not text,
  // so they are taken out, the selection is applied again and the lines are rebuilt.
  e.t.text = without_soft_breaks(s);
  e.t.select(anchor, caret);
  relayout(hwnd, e);
}

bool sync_out(HWND hwnd, Edit& e) {
  if (!e.handle) return true;
  std::string s = e.fmt_lines ? with_soft_breaks(e.t.text, e.lines) : e.t.text;
  UINT need = static_cast<UINT>(s.size() + 1);
  // The block grows when needed and is not shrunk. Reallocation may answer another handle, so the
  // one returned is kept.
  if (LocalSize(e.handle) < need) {
    HLOCAL h = LocalReAlloc(e.handle, need, LMEM_MOVEABLE);
    if (!h) {
      // handle_copy is left as it was and still agrees with the old block, so the next sync_in
      // does not put the old text back over the new.
      notify_parent(hwnd, EN_ERRSPACE);
      return false;
    }
    e.handle = h;
  }
  char* p = static_cast<char*>(LocalLock(e.handle));
  if (!p) return false;
  memcpy(p, s.c_str(), need);
  LocalUnlock(e.handle);
  // Remembered so that sync_in does not take the control's own writing for a change by the
  // program.
  e.handle_copy = s;
  return true;
}

void changed(HWND hwnd, Edit& e) {
  // First, because the soft breaks written by sync_out and the scrolling below both read the new
  // line table.
  relayout(hwnd, e);
  sync_out(hwnd, e);
  // After a deletion the first visible line may lie past the end of the text; it is brought back
  // before the caret is looked for.
  e.first = std::min(e.first, std::max(0, static_cast<int>(e.lines.size()) - 1));
  scroll_to_caret(hwnd, e);
  update_scroll_bars(hwnd, e);
  // EN_UPDATE goes out before the repaint is asked for, EN_CHANGE once everything is in place. The
  // parent may destroy the control in either; the state held by edit_proc keeps e valid until the
  // return.
  notify_parent(hwnd, EN_UPDATE);
  InvalidateRect(hwnd, nullptr, TRUE);
  place_caret(hwnd, e);
  notify_parent(hwnd, EN_CHANGE);
}

std::string convert_case(HWND hwnd, std::string s) {
  DWORD st = style_of(hwnd);
  if (st & ES_UPPERCASE)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  else if (st & ES_LOWERCASE)
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Puts `s` in place of the selection, within the limit and, without the
// auto-scroll styles, within what the rectangle shows.
bool insert(HWND hwnd, Edit& e, std::string s, bool typed) {
  s = convert_case(hwnd, s);
  if (!multiline(hwnd)) {
    // A single-line control keeps only what comes before the first line break of the inserted
    // text.
    size_t brk = s.find_first_of("\r\n");
    if (brk != std::string::npos) s.resize(brk);
  }
  // The selected text is about to go and does not count against the limit. With 100 characters, 10
  // of them selected, and a limit of 95, 90 stay and there is room for 5.
  int keep = static_cast<int>(e.t.text.size()) - (e.t.sel_max() - e.t.sel_min());
  int room = e.limit - keep;
  bool cut = false;
  if (static_cast<int>(s.size()) > room) {
    // Room is negative when the limit was set below the present length; then nothing is inserted.
    s.resize(std::max(0, room));
    cut = true;
  }
  // Nothing to put in and nothing to remove: the text is untouched, and so no EN_UPDATE or
  // EN_CHANGE is sent.
  if (s.empty() && e.t.sel_min() == e.t.sel_max()) {
    if (cut) notify_parent(hwnd, EN_MAXTEXT);
    return false;
  }
  // A copy of the text with its selection and undo state. Whether the result fits is known only
  // after it has been laid out, and this copy is what a refusal goes back to.
  EditText before = e.t;
  e.t.replace(s, typed);
  relayout(hwnd, e);
  DWORD st = style_of(hwnd);
  // Without the auto-scroll styles the text must fit the rectangle: the width counts for one line,
  // the number of lines for several. If it does not fit, the whole insertion is refused and
  // EN_MAXTEXT is sent.
  bool too_wide = !multiline(hwnd) && !(st & ES_AUTOHSCROLL) && line_width(hwnd, e, 0) > fmt_width(e);
  bool too_tall = multiline(hwnd) && !(st & ES_AUTOVSCROLL) && static_cast<int>(e.lines.size()) > visible_lines(e);
  if (too_wide || too_tall) {
    e.t = before;
    relayout(hwnd, e);
    notify_parent(hwnd, EN_MAXTEXT);
    return false;
  }
  changed(hwnd, e);
  if (cut) notify_parent(hwnd, EN_MAXTEXT);
  return true;
}

void repaint_selection(HWND hwnd, Edit& e) {
  scroll_to_caret(hwnd, e);
  InvalidateRect(hwnd, nullptr, TRUE);
  place_caret(hwnd, e);
}

void move_to(HWND hwnd, Edit& e, int pos, bool extend) {
  // Keeping the anchor lets the selection grow or shrink from where it began; otherwise both ends
  // move to pos and nothing is selected.
  if (extend) e.t.select(e.t.anchor, pos);
  else e.t.select(pos, pos);
  repaint_selection(hwnd, e);
}

int char_left(const Edit& e, int pos) {
  // A carriage return and line feed pass as one step, so the caret never stops between them and
  // Backspace removes both. In "ab\r\nc", going left from 4 leads to 2.
  if (pos >= 2 && e.t.text.compare(pos - 2, 2, "\r\n") == 0) return pos - 2;
  return std::max(0, pos - 1);
}
int char_right(const Edit& e, int pos) {
  // Here pos must not exceed the length of the text, since compare throws beyond it; the end
  // itself is allowed.
  if (e.t.text.compare(pos, 2, "\r\n") == 0) return pos + 2;
  return std::min(static_cast<int>(e.t.text.size()), pos + 1);
}

int word_edge(const Edit& e, int pos, bool right) {
  if (e.wordbreak) {
    // The program's function takes a writable pointer, so it gets a copy and cannot alter the text
    // behind the control's back.
    std::string copy = e.t.text;
    return e.wordbreak(copy.data(), pos, static_cast<int>(copy.size()), right ? WB_RIGHT : WB_LEFT);
  }
  return right ? word_right(e.t.text, pos) : word_left(e.t.text, pos);
}

void copy_selection(const Edit& e) {
  if (e.password || e.t.sel_min() == e.t.sel_max()) return;  // a password never leaves the control
  clipboard_put_text(e.t.text.substr(e.t.sel_min(), e.t.sel_max() - e.t.sel_min()));
}

bool can_edit(Edit& e) {
  if (e.readonly) {
    MessageBeep(0);
    return false;
  }
  return true;
}

void clear_selection(HWND hwnd, Edit& e) {
  if (e.t.sel_min() == e.t.sel_max() || !can_edit(e)) return;
  // Deleting is an insertion of nothing over the selection, so it takes the same path of layout,
  // undo and notification.
  insert(hwnd, e, std::string(), false);
}

void paste(HWND hwnd, Edit& e) {
  std::string s;
  if (!can_edit(e) || !clipboard_get_text(s)) return;
  insert(hwnd, e, s, false);
}

bool key_held(int vk) { return GetKeyState(vk) < 0; }

void on_keydown(HWND hwnd, Edit& e, WPARAM vk) {
  bool shift = key_held(VK_SHIFT), ctrl = key_held(VK_CONTROL);
  int caret = e.t.caret;
  int i = line_of(e.lines, caret);
  // Refers into the line table, so it holds only until the text is laid out again; the cases that
  // use it read it before moving.
  const EditLine& l = e.lines[i];
  bool multi = multiline(hwnd);
  auto vertical = [&](int delta) {
    int target = std::clamp(i + delta, 0, static_cast<int>(e.lines.size()) - 1);
    if (delta < 0 || delta > 0) {
      // Keeps the caret's x on the new line. The x is taken afresh on each press, so passing
      // through a short line moves the caret to that line's end and it continues from there.
      int x = pos_to_point(hwnd, e, caret).x;
      move_to(hwnd, e, pos_on_line(hwnd, e, target, x), shift);
    }
  };
  switch (vk) {
    case VK_LEFT:
      // Without Shift, an arrow key first collapses a selection to the edge on its side and does
      // not go a character further.
      if (!shift && e.t.sel_min() != e.t.sel_max()) move_to(hwnd, e, e.t.sel_min(), false);
      else move_to(hwnd, e, ctrl ? word_edge(e, caret, false) : char_left(e, caret), shift);
      break;
    case VK_RIGHT:
      if (!shift && e.t.sel_min() != e.t.sel_max()) move_to(hwnd, e, e.t.sel_max(), false);
      else move_to(hwnd, e, ctrl ? word_edge(e, caret, true) : char_right(e, caret), shift);
      break;
    case VK_HOME: move_to(hwnd, e, ctrl ? 0 : l.start, shift); break;
    case VK_END: move_to(hwnd, e, ctrl ? static_cast<int>(e.t.text.size()) : l.start + l.len, shift); break;
    case VK_UP:
      if (multi) vertical(-1);
      else move_to(hwnd, e, char_left(e, caret), shift);
      break;
    case VK_DOWN:
      if (multi) vertical(1);
      else move_to(hwnd, e, char_right(e, caret), shift);
      break;
    case VK_PRIOR:
      if (multi) {
        // The view is moved a page before the caret is, by the same number of lines, so the caret
        // keeps its row on the screen where the text allows.
        e.first = std::max(0, e.first - visible_lines(e));
        vertical(-visible_lines(e));
      }
      break;
    case VK_NEXT:
      if (multi) {
        // Stops with the last line at the bottom: of 40 lines with 10 visible, paging down from 25
        // gives 30 and not 35.
        e.first = std::max(0, std::min(e.first + visible_lines(e), static_cast<int>(e.lines.size()) - visible_lines(e)));
        vertical(visible_lines(e));
      }
      break;
    case VK_DELETE:
      if (shift) {
        // Sent as a message and not called directly, so that a procedure placed in front of this
        // one sees the cut as well.
        SendMessage(hwnd, WM_CUT, 0, 0);
      } else if (e.t.sel_min() != e.t.sel_max()) {
        clear_selection(hwnd, e);
      } else if (caret < static_cast<int>(e.t.text.size()) && can_edit(e)) {
        // With nothing selected, the character after the caret is selected and then replaced by
        // nothing; a line break goes as a whole.
        e.t.select(caret, char_right(e, caret));
        insert(hwnd, e, std::string(), false);
      }
      break;
    case VK_INSERT:
      if (ctrl) SendMessage(hwnd, WM_COPY, 0, 0);
      else if (shift) SendMessage(hwnd, WM_PASTE, 0, 0);
      break;
    default: break;
  }
}

void on_char(HWND hwnd, Edit& e, WPARAM ch) {
  bool multi = multiline(hwnd);
  if (ch == VK_BACK) {
    if (!can_edit(e)) return;
    if (e.t.sel_min() != e.t.sel_max()) {
      insert(hwnd, e, std::string(), false);
    } else if (e.t.caret > 0) {
      e.t.select(char_left(e, e.t.caret), e.t.caret);
      insert(hwnd, e, std::string(), false);
    }
    return;
  }
  if (ch == '\r') {
    if (multi && can_edit(e)) insert(hwnd, e, "\r\n", false);
    // Return does nothing in a single-line control, and neither does Tab below.
    return;
  }
  if (ch == '\t') {
    if (multi && can_edit(e)) insert(hwnd, e, "\t", true);
    return;
  }
  // The remaining control characters, such as those Ctrl produces with a letter, are not text and
  // are dropped before a read-only control could beep at them.
  if (ch < ' ') return;
  if (!can_edit(e)) return;
  insert(hwnd, e, std::string(1, static_cast<char>(ch)), true);
}

void paint(HWND hwnd, HDC dc, Edit& e) {
  HFONT old = select_font(dc, e.font);
  RECT client = client_of(hwnd);
  HBRUSH bg = ctl_color(hwnd, dc, CTLCOLOR_EDIT);
  // Read after ctl_color, because the parent may have set the colour while answering. A disabled
  // control then overrides it with grey.
  COLORREF text_color = GetTextColor(dc);
  if (bg) FillRect(dc, &client, bg);
  if (e.border) frame_sys(dc, client, COLOR_WINDOWFRAME);
  if (e.disabled) text_color = GetSysColor(COLOR_GRAYTEXT);
  // Saves the DC so that the clipping to the formatting rectangle can be undone at the end. The
  // font was selected earlier and is put back separately.
  SaveDC(dc);
  IntersectClipRect(dc, e.fmt.left, e.fmt.top, e.fmt.right, e.fmt.bottom);
  SetBkMode(dc, TRANSPARENT);
  bool show_sel = e.focus || (style_of(hwnd) & ES_NOHIDESEL);
  int lo = e.t.sel_min(), hi = e.t.sel_max();
  int ntabs = static_cast<int>(e.tabs.size());
  const int* tabs = e.tabs.empty() ? nullptr : e.tabs.data();
  // One more than the whole lines that fit, for a line cut off at the bottom.
  int vis = visible_lines(e) + 1;
  for (int i = e.first; i < static_cast<int>(e.lines.size()) && i < e.first + vis; ++i) {
    const EditLine& l = e.lines[i];
    std::string shown = e.password ? std::string(l.len, e.password) : e.t.text.substr(l.start, l.len);
    int x0 = e.fmt.left + align_offset(hwnd, e, i) - e.xoff;
    int y = e.fmt.top + (i - e.first) * e.lh;
    SetTextColor(dc, text_color);
    TabbedTextOut(dc, x0, y, shown.data(), l.len, ntabs, tabs, x0);
    // The part of the selection that falls on this line. When there is none, a is not below b and
    // the second drawing is skipped.
    int a = std::max(lo, l.start), b = std::min(hi, l.start + l.len);
    if (show_sel && a < b) {
      int xa = x0 + measure_in(dc, e, e.t.text.data() + l.start, a - l.start);
      int xb = x0 + measure_in(dc, e, e.t.text.data() + l.start, b - l.start);
      fill_sys(dc, RECT{xa, y, xb, y + e.lh}, COLOR_HIGHLIGHT);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      // The selected part again in its own colours, its tabs measured from the line's start.
      SaveDC(dc);
      IntersectClipRect(dc, xa, y, xb, y + e.lh);
      TabbedTextOut(dc, x0, y, shown.data(), l.len, ntabs, tabs, x0);
      RestoreDC(dc, -1);
    }
  }
  RestoreDC(dc, -1);
  SelectObject(dc, old);
}

LRESULT copy_out(const std::string& s, WPARAM size, LPARAM buf) {
  if (!buf || size == 0) return 0;
  // The size includes the terminator: a size of 4 with "hello" copies "hel" and answers 3.
  size_t n = std::min<size_t>(s.size(), size - 1);
  memcpy(reinterpret_cast<char*>(buf), s.data(), n);
  reinterpret_cast<char*>(buf)[n] = 0;
  return static_cast<LRESULT>(n);
}

std::string full_text(const Edit& e) { return e.fmt_lines ? with_soft_breaks(e.t.text, e.lines) : e.t.text; }

void scroll_lines(HWND hwnd, Edit& e, int lines, int chars) {
  // Scrolling may go on until the last line stands at the top. The caret keeps its place in the
  // text and may scroll out of sight.
  int max_first = std::max(0, static_cast<int>(e.lines.size()) - 1);
  int first = std::clamp(e.first + lines, 0, max_first);
  int xoff = std::max(0, e.xoff + chars * e.avg);
  if (first == e.first && xoff == e.xoff) return;
  e.first = first;
  e.xoff = xoff;
  update_scroll_bars(hwnd, e);
  InvalidateRect(hwnd, nullptr, TRUE);
  place_caret(hwnd, e);
}

LRESULT edit_scroll(HWND hwnd, Edit& e, WPARAM code, bool vertical) {
  if (vertical) {
    int vis = visible_lines(e);
    int before = e.first;
    switch (code) {
      case SB_LINEUP: scroll_lines(hwnd, e, -1, 0); break;
      case SB_LINEDOWN: scroll_lines(hwnd, e, 1, 0); break;
      case SB_PAGEUP: scroll_lines(hwnd, e, -vis, 0); break;
      case SB_PAGEDOWN: scroll_lines(hwnd, e, vis, 0); break;
      case SB_TOP: scroll_lines(hwnd, e, -e.first, 0); break;
      case SB_BOTTOM: scroll_lines(hwnd, e, static_cast<int>(e.lines.size()), 0); break;
      default: break;
    }
    // The low word is the number of lines really moved, which is smaller near the ends of the
    // text; the high word is 1 for the line and page codes.
    return MAKELRESULT(e.first - before, code <= SB_PAGEDOWN ? 1 : 0);
  }
  switch (code) {
    case SB_LINELEFT: scroll_lines(hwnd, e, 0, -1); break;
    case SB_LINERIGHT: scroll_lines(hwnd, e, 0, 1); break;
    case SB_PAGELEFT: scroll_lines(hwnd, e, 0, -std::max(1, fmt_width(e) / e.avg)); break;
    case SB_PAGERIGHT: scroll_lines(hwnd, e, 0, std::max(1, fmt_width(e) / e.avg)); break;
    // The extra step covers the remainder of the division: 20 pixels with an average of 8 gives -2
    // - 1 = -3 steps, or -24, and scroll_lines stops at 0.
    case SB_LEFT: scroll_lines(hwnd, e, 0, -e.xoff / e.avg - 1); break;
    default: break;
  }
  return 0;
}

void set_tabs(Edit& e, int count, const int* units) {
  // Tab stops come in dialog units: a quarter of the average character width.
  e.tabs.clear();
  if (count <= 0 || !units) return;
  // With an average width of 8, a stop at 32 units is 32 * 8 / 4 = 64 pixels.
  for (int i = 0; i < count; ++i) e.tabs.push_back(units[i] * e.avg / 4);
}

LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    Edit* e = g_edits.make(hwnd);
    LONG s = GetWindowLong(hwnd, GWL_STYLE);
    e->bars = s & (WS_VSCROLL | WS_HSCROLL);
    // The control draws its own border, inside its client area.
    if (s & WS_BORDER) {
      e->border = true;
      // Left in the style, the border would be drawn a second time around the window.
      SetWindowLong(hwnd, GWL_STYLE, s & ~WS_BORDER);
    }
    e->readonly = s & ES_READONLY;
    e->disabled = s & WS_DISABLED;
    if ((s & ES_PASSWORD) && !(s & ES_MULTILINE)) e->password = '*';
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
    // A value that fits in 16 bits is an ordinal and not a pointer to text, so it must not be
    // read.
    if (cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) > 0xFFFF) {
      std::string text = cs->lpszName;
      if (!(s & ES_MULTILINE)) text = text.substr(0, text.find_first_of("\r\n"));
      e->t.set(text);
    }
    int n = static_cast<int>(e->t.text.size());
    e->lines = {EditLine{0, n, n}};  // laid out properly once created
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  std::shared_ptr<Edit> hold = g_edits.get(hwnd);
  Edit* e = hold.get();
  if (!e) return DefWindowProc(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The block held at the end goes with the control.
    if (e->handle) LocalFree(e->handle);
    g_edits.drop(hwnd);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  // Before every message, so that each handler below works on the text as the program last left it
  // in the block.
  sync_in(hwnd, *e);
  switch (msg) {
    case WM_CREATE:
      // The first layout finds the line height that default_rect needs; the second wraps the text
      // to the rectangle that results. WM_SETFONT follows the same order.
      relayout(hwnd, *e);
      default_rect(hwnd, *e);
      relayout(hwnd, *e);
      return 0;
    case WM_SIZE:
      // A rectangle given by the program survives a change of size; only the default one follows
      // the window.
      if (!e->fmt_set) default_rect(hwnd, *e);
      relayout(hwnd, *e);
      scroll_to_caret(hwnd, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      e->font = static_cast<HFONT>(wp);
      relayout(hwnd, *e);
      if (!e->fmt_set) default_rect(hwnd, *e);
      relayout(hwnd, *e);
      if (e->focus) {
        // The caret is as tall as a line, so a new font needs a new one while the control has the
        // focus.
        CreateCaret(hwnd, 0, 1, e->lh);
        place_caret(hwnd, *e);
        ShowCaret(hwnd);
      }
      if (LOWORD(static_cast<DWORD>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return e->font;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (multiline(hwnd)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    // Nothing is erased here, because paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(hwnd, dc, *e);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      // The colours follow the message, so that a program can paint a
      // disabled control in the enabled colours.
      e->disabled = !wp;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      e->focus = true;
      CreateCaret(hwnd, 0, 1, e->lh);
      place_caret(hwnd, *e);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      notify_parent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->focus = false;
      // Losing the focus ends a drag in progress, so the capture does not stay behind.
      if (e->tracking) {
        e->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      notify_parent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_SETTEXT: {
      std::string text = lp ? reinterpret_cast<const char*>(lp) : "";
      text = without_soft_breaks(text);
      if (!multiline(hwnd)) text = text.substr(0, text.find_first_of("\r\n"));
      if (static_cast<int>(text.size()) > e->limit) text.resize(e->limit);
      e->t.set(text);
      e->first = 0;
      e->xoff = 0;
      DefWindowProc(hwnd, msg, wp, reinterpret_cast<LPARAM>(text.c_str()));
      changed(hwnd, *e);
      // Text set by the program does not count as the user's change, so the flag is cleared after
      // the update.
      e->t.modified = false;
      return TRUE;
    }
    case WM_GETTEXT: return copy_out(full_text(*e), wp, lp);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(full_text(*e).size());
    case WM_LBUTTONDOWN: {
      if (!e->focus) SetFocus(hwnd);
      int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)));
      move_to(hwnd, *e, point_to_pos(hwnd, *e, x, y), (wp & MK_SHIFT) != 0);
      // The capture keeps the moves coming when the drag leaves the window, and point_to_pos
      // brings such points back to the nearest line.
      SetCapture(hwnd);
      e->tracking = true;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->tracking) {
        int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)));
        int pos = point_to_pos(hwnd, *e, x, y);
        // Moves within the same character are ignored, which saves a repaint for each.
        if (pos != e->t.caret) move_to(hwnd, *e, pos, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (e->tracking) {
        e->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)));
      int pos = point_to_pos(hwnd, *e, x, y);
      const std::string& s = e->t.text;
      int a = pos, b = pos, n = static_cast<int>(s.size());
      // A word here is a run without blanks, tabs or line breaks. A double-click just after a word
      // still takes it: in "ab cd", position 2 grows left to 0 and selects "ab".
      auto word_char = [&](int k) { return s[k] != ' ' && s[k] != '\t' && s[k] != '\r' && s[k] != '\n'; };
      while (a > 0 && word_char(a - 1)) --a;
      while (b < n && word_char(b)) ++b;
      e->t.select(a, b);
      repaint_selection(hwnd, *e);
      return 0;
    }
    case WM_KEYDOWN: on_keydown(hwnd, *e, wp); return 0;
    case WM_CHAR: on_char(hwnd, *e, wp); return 0;
    case WM_SYSCHAR:
      if (wp == VK_BACK) {  // Alt+Backspace
        SendMessage(hwnd, EM_UNDO, 0, 0);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CUT:
      // Cut on a read-only control does nothing at all, so the text is not copied either.
      if (e->readonly) return 0;
      copy_selection(*e);
      clear_selection(hwnd, *e);
      return 0;
    case WM_COPY: copy_selection(*e); return 0;
    case WM_PASTE: paste(hwnd, *e); return 0;
    case WM_CLEAR: clear_selection(hwnd, *e); return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!e->t.undo()) return FALSE;
      changed(hwnd, *e);
      return TRUE;
    case EM_CANUNDO: return e->t.can_undo;
    case EM_EMPTYUNDOBUFFER:
      e->t.can_undo = false;
      e->t.undo_text.clear();
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      notify_parent(hwnd, msg == WM_VSCROLL ? EN_VSCROLL : EN_HSCROLL);
      edit_scroll(hwnd, *e, wp, msg == WM_VSCROLL);
      return 0;
    case EM_GETSEL: return MAKELRESULT(e->t.sel_min(), e->t.sel_max());
    case EM_SETSEL: {
      // The start is signed, so that -1 can mean no selection, but the end is not: 0xFFFF is read
      // as 65535 and cut to the length, which selects up to the end.
      int a = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp)));
      int b = HIWORD(static_cast<DWORD>(lp));
      int n = static_cast<int>(e->t.text.size());
      if (a < 0) {
        // No selection: the caret stays where it is.
        e->t.select(e->t.caret, e->t.caret);
      } else {
        if (b > n) b = n;
        e->t.select(std::min(a, n), b);
      }
      // A wParam other than 0 asks that the view stay where it is.
      if (!wp) scroll_to_caret(hwnd, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      place_caret(hwnd, *e);
      return 0;
    }
    case EM_REPLACESEL:
      insert(hwnd, *e, lp ? reinterpret_cast<const char*>(lp) : "", false);
      return 0;
    // Zero lifts the limit to its maximum, and a larger value is brought down to it. Text already
    // longer is left alone.
    case EM_LIMITTEXT: e->limit = wp ? std::min<int>(wp, kMaxLimit) : kMaxLimit; return 0;
    case EM_GETMODIFY: return e->t.modified;
    case EM_SETMODIFY: e->t.modified = wp != 0; return 0;
    case EM_SETREADONLY: {
      e->readonly = wp != 0;
      LONG s = GetWindowLong(hwnd, GWL_STYLE);
      // The style bit is kept in step with the field, since a program may read the style.
      SetWindowLong(hwnd, GWL_STYLE, e->readonly ? (s | ES_READONLY) : (s & ~ES_READONLY));
      return TRUE;
    }
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = e->fmt;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (!lp) return 0;
      e->fmt = *reinterpret_cast<const RECT*>(lp);
      e->fmt_set = true;
      relayout(hwnd, *e);
      scroll_to_caret(hwnd, *e);
      // EM_SETRECTNP does the same work but leaves the repainting to the program.
      if (msg == EM_SETRECT) InvalidateRect(hwnd, nullptr, TRUE);
      place_caret(hwnd, *e);
      return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(e->lines.size());
    case EM_LINEINDEX: {
      int line = static_cast<SHORT>(wp);
      // A negative index means the line with the caret; an index past the last line gives -1.
      if (line < 0) line = line_of(e->lines, e->t.caret);
      if (line >= static_cast<int>(e->lines.size())) return -1;
      return e->lines[line].start;
    }
    case EM_LINELENGTH: {
      int pos = static_cast<SHORT>(wp);
      if (pos < 0) {
        // The characters of the selection's lines that are not selected.
        int lo = e->t.sel_min(), hi = e->t.sel_max();
        const EditLine& a = e->lines[line_of(e->lines, lo)];
        const EditLine& b = e->lines[line_of(e->lines, hi)];
        // On a line of 20 from position 0 with 5 to 9 selected, this is 5 before and 11 after, so
        // 16.
        return (lo - a.start) + (b.start + b.len - hi);
      }
      return e->lines[line_of(e->lines, pos)].len;
    }
    case EM_LINEFROMCHAR: {
      int pos = static_cast<SHORT>(wp);
      if (pos < 0) pos = e->t.sel_min();
      return line_of(e->lines, pos);
    }
    case EM_GETLINE: {
      if (!lp) return 0;
      int line = multiline(hwnd) ? wp : 0;
      if (line >= static_cast<int>(e->lines.size())) return 0;
      char* buf = reinterpret_cast<char*>(lp);
      // The caller puts the buffer's size in its first two bytes, low byte first. It must be read
      // before the copy overwrites it.
      WORD room = static_cast<WORD>(static_cast<BYTE>(buf[0]) | (static_cast<BYTE>(buf[1]) << 8));
      const EditLine& l = e->lines[line];
      int n = std::min<int>(l.len, room);
      memcpy(buf, e->t.text.data() + l.start, n);  // no terminating zero
      return n;
    }
    case EM_LINESCROLL:
      if (multiline(hwnd))
        scroll_lines(hwnd, *e, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))),
                     static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp))));
      return TRUE;
    case EM_SCROLL:
      if (!multiline(hwnd)) return 0;
      return edit_scroll(hwnd, *e, wp, true);
    case EM_GETFIRSTVISIBLELINE: return multiline(hwnd) ? e->first : 0;
    case EM_FMTLINES:
      e->fmt_lines = wp != 0;
      // The block is rewritten at once with or without the soft breaks; without a block only what
      // WM_GETTEXT answers changes.
      sync_out(hwnd, *e);
      return e->fmt_lines;
    case EM_GETHANDLE:
      // The block is made when first asked for, with room for the text and its zero; from then on
      // sync_out keeps it up to date.
      if (!e->handle) {
        e->handle = LocalAlloc(LMEM_MOVEABLE, static_cast<UINT>(e->t.text.size() + 1));
        if (!e->handle) {
          notify_parent(hwnd, EN_ERRSPACE);
          return 0;
        }
      }
      sync_out(hwnd, *e);
      return e->handle;
    case EM_SETHANDLE: {
      // The block becomes the text; the old one is the program's to free.
      e->handle = static_cast<HLOCAL>(wp);
      e->handle_copy.clear();
      std::string s;
      if (const char* p = e->handle ? static_cast<const char*>(LocalLock(e->handle)) : nullptr) {
        s.assign(p, strnlen(p, LocalSize(e->handle)));
        LocalUnlock(e->handle);
      }
      // Recorded so that the next message does not take the block just read for a new change.
      e->handle_copy = s;
      e->t.set(without_soft_breaks(s));
      e->first = e->xoff = 0;
      relayout(hwnd, *e);
      update_scroll_bars(hwnd, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      place_caret(hwnd, *e);
      return 0;
    }
    case EM_SETTABSTOPS:
      if (!multiline(hwnd)) return FALSE;
      set_tabs(*e, wp, reinterpret_cast<const int*>(lp));
      relayout(hwnd, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETPASSWORDCHAR:
      if (multiline(hwnd)) return 0;
      e->password = static_cast<char>(wp);
      relayout(hwnd, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      place_caret(hwnd, *e);
      return 0;
    // Through BYTE, so that a character above 0x7F does not come back negative.
    case EM_GETPASSWORDCHAR: return static_cast<BYTE>(e->password);
    case EM_SETWORDBREAKPROC: e->wordbreak = reinterpret_cast<EDITWORDBREAKPROC>(lp); return 0;
    case EM_GETWORDBREAKPROC: return reinterpret_cast<LRESULT>(e->wordbreak);
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

void register_edit() { register_system("Edit", edit_proc, CS_DBLCLKS, LoadCursor(0, IDC_IBEAM)); }

}  // namespace tarn::user::ctl
