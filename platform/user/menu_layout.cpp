// Laying out and drawing menu items in the Windows 3.x look: the bar's
// items side by side, popups in columns with check marks, accelerator
// texts after a tab and arrows for cascading popups.
#include "platform/gdi/gdi.h"
#include "platform/user/menu_internal.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace tarn::user {

namespace {

constexpr int kSeparatorHeight = 8;

int check_width() { return LOWORD(GetMenuCheckMarkDimensions()); }

// Selects the system font for one scope and puts the old font back at its end. The scope has to
// close before the DC is released, hence the inner blocks in the layout functions.
struct FontDc {
  HDC dc;
  HGDIOBJ old;
  explicit FontDc(HDC d) : dc(d), old(SelectObject(d, GetStockObject(SYSTEM_FONT))) {}
  ~FontDc() { SelectObject(dc, old); }
};

int char_width(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The fallback of 8 keeps the spacing from collapsing when the metrics cannot be read.
  return tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
}

// A null or unreadable bitmap measures 0 by 0, and blit then draws nothing.
SIZE bitmap_size(DWORD bmp) {
  BITMAP bm{};
  if (!bmp || !GetObject(static_cast<HGDIOBJ>(bmp), sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// "Open\tCtrl+O" splits into "Open" and "Ctrl+O". Without a tab the whole text is the label and
// the accelerator is empty.
void split_tab(const std::string& s, std::string& label, std::string& accel) {
  size_t t = s.find('\t');
  label = s.substr(0, t);
  accel = t == std::string::npos ? std::string() : s.substr(t + 1);
}

// The owner fills in the structure during the call. Both sizes start at 0, which is what an owner
// that does not answer, or no owner at all, leaves.
SIZE measure_owner_draw(HWND owner, const MenuItem& it) {
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
  if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  return SIZE{static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight)};
}

void blit(HDC dc, DWORD bmp, int x, int y, DWORD rop) {
  SIZE s = bitmap_size(bmp);
  if (!s.cx) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, static_cast<HGDIOBJ>(bmp));
  BitBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, rop);
  // The bitmap belongs to the menu item's creator, so it is freed from the DC before the DC is
  // deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, sys_color_brush(color)); }

void check_glyph(HDC dc, const RECT& box, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  // In a box from 0 to 18 the short stroke covers columns 2 to 4 with tops at 8, 9 and 10, and the
  // long one columns 5 to 10 with tops rising from 10 to 5.
  int x = box.left + 2, y = (box.top + box.bottom) / 2;
  // A tick two pixels thick: down to the right, then up.
  for (int i = 0; i < 3; ++i) {
    RECT r{x + i, y - 1 + i, x + i + 1, y + 2 + i};
    FillRect(dc, &r, b);
  }
  for (int i = 0; i < 6; ++i) {
    RECT r{x + 3 + i, y + 1 - i, x + 4 + i, y + 4 - i};
    FillRect(dc, &r, b);
  }
  DeleteObject(b);
}

void arrow_glyph(HDC dc, const RECT& box, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  int cx = (box.left + box.right) / 2 - 1, cy = (box.top + box.bottom) / 2;
  // Four columns of 7, 5, 3 and 1 pixels make a triangle that points right.
  for (int i = 0; i < 4; ++i) {
    RECT r{cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i};
    FillRect(dc, &r, b);
  }
  DeleteObject(b);
}


}  // namespace

// DT_CALCRECT only measures and paints nothing; DrawText leaves the mnemonic's "&" out of the
// width, as it does when drawing.
int menu_text_width(HDC dc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

// Works column by column: the loop measures each item, and close_column turns the measures into
// rectangles once the column's widest item is known. Must run before draw_popup_items, which
// relies on these rectangles and on the height.
void layout_popup(HWND owner, HMENU menu) {
  Menu* m = get_menu(menu);
  if (!m) return;
  HDC dc = GetDC(0);
  int cw, text_h;
  {
    FontDc f(dc);
    cw = char_width(dc);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    text_h = std::max(tm.tmHeight + 2, GetSystemMetrics(SM_CYMENU) - 2);
  }
  const int chk = check_width();
  int x = 0, width = 0, height = 0;
  size_t col_start = 0;
  int label_w = 0, accel_w = 0;
  std::vector<int> heights(m->items.size());
  auto close_column = [&](size_t end) {
    // Check column, label, gap and accelerator, then room for the arrow. With check marks 13 wide,
    // a label of 60, an accelerator of 40 and characters of 8 this is 15 + 60 + 56 + 15 = 146.
    int col_w = chk + 2 + label_w + (accel_w ? 2 * cw + accel_w : 0) + chk + 2;
    for (size_t j = col_start; j < end; ++j) {
      MenuItem& it = m->items[j];
      // Until the column closes, rect.right holds the item's natural width. It is read here,
      // before the loop below overwrites it with the final rectangle.
      if (it.flags & MF_OWNERDRAW) col_w = std::max(col_w, static_cast<int>(it.rect.right));
      if (it.flags & MF_BITMAP) col_w = std::max(col_w, chk + 2 + static_cast<int>(it.rect.right) + chk);
    }
    int y = 0;
    for (size_t j = col_start; j < end; ++j) {
      m->items[j].rect = RECT{x, y, x + col_w, y + heights[j]};
      y += heights[j];
    }
    height = std::max(height, y);
    x += col_w;
    width = x;
    label_w = accel_w = 0;
    col_start = end;
  };
  {
    FontDc f(dc);
    for (size_t i = 0; i < m->items.size(); ++i) {
      MenuItem& it = m->items[i];
      // A break on the first item of a column is ignored, since it would close an empty one.
      if (i > col_start && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) close_column(i);
      it.rect = RECT{0, 0, 0, 0};
      if (it.flags & MF_SEPARATOR) {
        heights[i] = kSeparatorHeight;
      } else if (it.flags & MF_OWNERDRAW) {
        SIZE s = measure_owner_draw(owner, it);
        it.rect.right = s.cx;  // kept until the column is closed
        heights[i] = s.cy;
      } else if (it.flags & MF_BITMAP) {
        SIZE s = bitmap_size(it.data);
        it.rect.right = s.cx;
        heights[i] = std::max(static_cast<int>(s.cy), text_h);
      } else {
        std::string label, accel;
        split_tab(it.text, label, accel);
        // Labels and accelerators are measured apart, so the accelerators of a column can line up
        // behind its longest label.
        label_w = std::max(label_w, menu_text_width(dc, label));
        if (!accel.empty()) accel_w = std::max(accel_w, menu_text_width(dc, accel));
        heights[i] = text_h;
      }
    }
    // Breaks close only the columns before them, so the last one, or the only one, is closed here.
    close_column(m->items.size());
  }
  ReleaseDC(0, dc);
  m->width = width + 2;  // with the border
  m->height = std::max(height, 2) + 2;
}

// Gives each item a rectangle counted from the bar's corner and returns the height of all lines
// together. An empty menu still takes one line.
int layout_menu_bar(HWND hwnd, HMENU menu, int width) {
  Menu* m = get_menu(menu);
  if (!m) return 0;
  HDC dc = GetDC(0);
  const int line = GetSystemMetrics(SM_CYMENU);
  int x = 0, y = 0;
  // The item count stands for "no help item"; the first item with MF_HELP replaces it.
  size_t help_from = m->items.size();
  {
    FontDc f(dc);
    int cw = char_width(dc);
    for (size_t i = 0; i < m->items.size(); ++i) {
      MenuItem& it = m->items[i];
      int w, h = line;
      if (it.flags & MF_OWNERDRAW) {
        SIZE s = measure_owner_draw(hwnd, it);
        w = s.cx;
        h = std::max<int>(line, s.cy);
      } else if (it.flags & MF_BITMAP) {
        w = bitmap_size(it.data).cx + 2 * cw;
      } else if (it.flags & MF_SEPARATOR) {
        w = cw;
      } else {
        w = menu_text_width(dc, it.text) + 2 * cw;
      }
      if ((it.flags & MF_HELP) && help_from == m->items.size()) help_from = i;
      // At x 150 in a bar 200 wide, an item of 60 would end at 210 and so starts a new line. An
      // item wider than the bar stays where it is if it is first on its line, as a break would not
      // help it.
      bool new_line = (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) || (x > 0 && x + w > width);
      if (i > 0 && new_line) {
        x = 0;
        y += line;
      }
      it.rect = RECT{x, y, x + w, y + h};
      x += w;
    }
  }
  ReleaseDC(0, dc);
  // A help item and those after it are flushed right on their line.
  if (help_from < m->items.size()) {
    int top = m->items[help_from].rect.top;
    int right = width, shift = -1;
    // Running backwards finds the last item on the help item's line first, and its distance to the
    // right edge is the shift for the whole group: in a bar of 400, an item ending at 250 moves by
    // 150.
    for (size_t i = m->items.size(); i-- > help_from;) {
      if (m->items[i].rect.top != top) continue;
      if (shift < 0) shift = right - m->items[i].rect.right;
    }
    if (shift > 0)
      for (size_t i = help_from; i < m->items.size(); ++i)
        if (m->items[i].rect.top == top) OffsetRect(&m->items[i].rect, shift, 0);
  }
  return m->items.empty() ? line : y + line;
}

void draw_popup_items(HDC dc, HWND owner, HMENU menu) {
  Menu* m = get_menu(menu);
  if (!m) return;
  FontDc f(dc);
  SetBkMode(dc, TRANSPARENT);
  const int chk = check_width();
  int cw = char_width(dc);
  // The accelerator column of each column of items.
  std::vector<int> accel_x(m->items.size(), 0);
  {
    size_t start = 0;
    for (size_t i = 0; i <= m->items.size(); ++i) {
      // Uses the same break rule as layout_popup, so both see the same columns; the step past the
      // last item closes the final one.
      bool end = i == m->items.size() || (i > start && (m->items[i].flags & (MF_MENUBREAK | MF_MENUBARBREAK)));
      if (!end) continue;
      int lw = 0;
      for (size_t j = start; j < i; ++j) {
        std::string label, accel;
        split_tab(m->items[j].text, label, accel);
        lw = std::max(lw, menu_text_width(dc, label));
      }
      // The same sum as in close_column: with check marks 13 wide, a longest label of 60 and
      // characters of 8, accelerators start 15 + 60 + 16 = 91 pixels into the column.
      for (size_t j = start; j < i; ++j) accel_x[j] = m->items[j].rect.left + chk + 2 + lw + 2 * cw;
      start = i;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    RECT r = it.rect;
    // The dividing rule lies in the last pixel of the column to the left. That column's items are
    // already painted by now, so they do not cover it.
    if ((it.flags & MF_MENUBARBREAK) && r.left > 0) {
      RECT line{r.left - 1, 0, r.left, m->height};
      fill(dc, line, COLOR_MENUTEXT);
    }
    if (it.flags & MF_SEPARATOR) {
      fill(dc, r, COLOR_MENU);
      int y = (r.top + r.bottom) / 2;
      fill(dc, RECT{r.left, y, r.right, y + 1}, COLOR_MENUTEXT);
      continue;
    }
    bool grayed = it.flags & MF_GRAYED;
    if (it.flags & MF_OWNERDRAW) {
      UINT state = (it.hilite ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) |
                   ((it.flags & MF_DISABLED) ? ODS_DISABLED : 0) | ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0);
      DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, state, menu, dc, r, it.data};
      if (owner) SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      // The owner paints the whole item, so background, check mark and arrow are all skipped.
      continue;
    }
    fill(dc, r, it.hilite ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF fg = GetSysColor(grayed ? COLOR_GRAYTEXT : it.hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (grayed && it.hilite) fg = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, fg);
    RECT box{r.left, r.top, r.left + chk + 2, r.bottom};
    if (it.flags & MF_CHECKED) {
      // The program's bitmap goes before the standard tick. An unchecked item shows a mark only if
      // it has a bitmap for that state.
      if (it.check_on) blit(dc, it.check_on, box.left + 1, (box.top + box.bottom - chk) / 2, SRCCOPY);
      else check_glyph(dc, box, fg);
    } else if (it.check_off) {
      blit(dc, it.check_off, box.left + 1, (box.top + box.bottom - chk) / 2, SRCCOPY);
    }
    if (it.flags & MF_BITMAP) {
      SIZE s = bitmap_size(it.data);
      // A highlighted bitmap is drawn inverted, since it has no text colour to change.
      blit(dc, it.data, r.left + chk + 2, r.top + (r.bottom - r.top - s.cy) / 2, it.hilite ? NOTSRCCOPY : SRCCOPY);
    } else {
      std::string label, accel;
      split_tab(it.text, label, accel);
      RECT t{r.left + chk + 2, r.top, r.right, r.bottom};
      DrawText(dc, label.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      if (!accel.empty()) {
        RECT a{accel_x[i], r.top, r.right, r.bottom};
        DrawText(dc, accel.c_str(), -1, &a, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      }
    }
    // Drawn in the strip that the column width keeps free at the right, in the text's colour so
    // that it follows graying and highlighting.
    if (it.popup) arrow_glyph(dc, RECT{r.right - chk - 2, r.top, r.right, r.bottom}, fg);
  }
}

// Draws one item at the place layout_menu_bar gave it. `bar` is in the coordinates of `dc`, so
// callers move it from the screen to the window first.
void draw_bar_item(HDC dc, HWND owner, HMENU menu, int index, const RECT& bar) {
  Menu* m = get_menu(menu);
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return;
  const MenuItem& it = m->items[index];
  RECT r = it.rect;
  OffsetRect(&r, bar.left, bar.top);
  // Keeps clear of the bar's bottom line, which paint_menu_bar draws before the items.
  if (r.bottom > bar.bottom - 1) r.bottom = bar.bottom - 1;
  if (r.right > bar.right) r.right = bar.right;
  // Items on lines below the bar, past its right edge, or with an empty rectangle drop out here.
  if (r.left >= r.right || r.top >= r.bottom) return;
  bool grayed = it.flags & MF_GRAYED;
  if (it.flags & MF_OWNERDRAW) {
    UINT state = (it.hilite ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) | ((it.flags & MF_DISABLED) ? ODS_DISABLED : 0);
    DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, state, menu, dc, r, it.data};
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  fill(dc, r, it.hilite ? COLOR_HIGHLIGHT : COLOR_MENU);
  // In the bar a separator is only a gap in the background colour, with no line.
  if (it.flags & MF_SEPARATOR) return;
  if (it.flags & MF_BITMAP) {
    SIZE s = bitmap_size(it.data);
    // Centred both ways: a bitmap 18 wide in an item of 34 has 8 pixels on each side.
    blit(dc, it.data, (r.left + r.right - s.cx) / 2, (r.top + r.bottom - s.cy) / 2, it.hilite ? NOTSRCCOPY : SRCCOPY);
    return;
  }
  FontDc f(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : it.hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  // The text is centred in a width that the layout made two average characters wider, which leaves
  // about one on each side.
  DrawText(dc, it.text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace tarn::user
