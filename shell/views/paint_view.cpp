// Painting the invalid rows of a view: each row shows an item's marks, its
// label and one row of its text, in the item's font and colour.
#include <string>
#include <vector>

#include "model/display_lines.h"
#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_order.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/line_paint.h"
#include "shell/views/line_text.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"

namespace {

// Fills background within the left and right edges of the invalid rectangle. Empty or reversed
// spans draw nothing, so callers can pass edges without checking them; top and bottom are not
// clipped here.
struct Painter {
  HDC dc;
  RECT inv;
  HBRUSH bg;
  void fill(int l, int t, int r, int b) const {
    if (l < inv.left) l = inv.left;
    if (r > inv.right) r = inv.right;
    if (r <= l || b <= t) return;
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, bg);
  }
};

// The editor's current text, for the edited item painted in another view.
std::string EditorText() {
  int n = GetWindowTextLength(inPlaceEdit);
  std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
  GetWindowText(inPlaceEdit, buf.data(), n + 1);
  return std::string(buf.data());
}

bool IsLineEdited(HITEM item) {
  return inPlaceEdit && item == OutlCurrentItem() && !OutlCurrentItemTypeDiffers();
}

}  // namespace

// The selected bitmap travels in and out so that SelectObject runs only when the bitmap changes. A
// caller drawing several lines must pass each answer into the next call.
HBITMAP OedDrawLineMarks(HWND view, HDC dc, HDC memoryDc, HBITMAP selectedBitmap, int x, int y, HITEM item,
                         BOOL inverted) {
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  BOOL included = ItemIsIncluded(item), brk = ItemHasBreakpoint(item);
  // The index adds up the line's states: 1 inverted, 4 included, 8 breakpoint, 16 with children. A
  // breakpoint replaces included instead of adding to it, so an inverted line with a breakpoint
  // and children uses 1 + 8 + 16 = 25.
  int index = (inverted ? 1 : 0) + (brk ? 8 : included ? 4 : 0) + (ItemFirstLineChild(item) ? 16 : 0);
  auto copy = [&](HBITMAP bm, int at, int width) {
    if (!bm) return;  // a missing entry keeps the previous selection
    if (bm != selectedBitmap) {
      SelectObject(memoryDc, bm);
      selectedBitmap = bm;
    }
    BitBlt(dc, at, y, width, lh, memoryDc, 0, 0, SRCCOPY);
  };
  copy(maiDisplay.markerBitmaps[index], x, 3 * cw);
  if (OedItemHasIcon(OutlCurrentIndex(), item)) {
    // The item of the attribute box shows the open glyph in that box's view alone, whatever its
    // other states. Elsewhere the states add up as for the marker: inverted and included gives 1 +
    // 4 = 5.
    int icon = (item == hItemAttrBox && view == hwndAttrBoxView)
                   ? kOpenGlyph
                   : (inverted ? 1 : 0) + (item == hItemAttrMenu ? 2 : 0) + (included ? 4 : 0);
    copy(maiDisplay.iconAreaBitmaps[icon], x + 3 * cw, maiDisplay.iconAreaWidth);
  }
  return selectedBitmap;
}

// Paints without erasing first: opaque text and background fills together cover each row. In
// clipboard mode there is no view root, so no item is left out and none is shown as marked.
void OedPaintView(HWND window, const PAINTSTRUCT* ps, int yOrigin, BOOL clipboardMode) {
  HBRUSH ownBrush = 0;
  HBRUSH bg = maiDisplay.hbrWindow;
  // A brush made here belongs to this call, so each way out has to delete it; the display's own
  // brush must be left alone.
  if (!bg) bg = ownBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  Painter p{ps->hdc, ps->rcPaint, bg};
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight, gap = maiDisplay.outlineExtLeading;
  HITEM root = clipboardMode ? 0 : OedViewRoot(window);
  // Nothing can be laid out without a root, during loading or with an unset character size, so the
  // area just gets background. The height test also guards the divisions by lh below.
  if ((!clipboardMode && !root) || loadingApplication || lh <= 0 || cw <= 0) {
    FillRect(p.dc, &p.inv, bg);
    if (ownBrush) DeleteObject(ownBrush);
    return;
  }
  HDC mem = CreateCompatibleDC(p.dc);
  if (!mem) {
    if (ownBrush) DeleteObject(ownBrush);
    return;
  }
  HBITMAP selected = maiDisplay.markerBitmaps[0];
  HGDIOBJ oldBitmap = selected ? SelectObject(mem, selected) : 0;
  HGDIOBJ oldFont = SelectObject(p.dc, OedItemFont(0));
  COLORREF window_ = maiDisplay.hbrWindow ? maiDisplay.windowColor : GetSysColor(COLOR_WINDOW);
  SetBkMode(p.dc, OPAQUE);
  SetBkColor(p.dc, window_);

  LONG vPos = OedViewTopLine(window);
  int hPos = GetScrollPos(window, SB_HORZ);
  int tab = 8 * cw;
  BOOL active = !clipboardMode && window == hwndActiveView;
  int dy = p.inv.top - yOrigin;
  // Rounds down for negative distances too. With a height of 16 and dy = -5 this gives -1, where
  // plain division would give 0 and miss the row above the origin.
  int row = dy >= 0 ? dy / lh : -((-dy + lh - 1) / lh);
  int offset = 0;
  HITEM item = ItemAtLine(vPos + row + 1, &offset);
  // The first invalid row may lie inside an item of several rows, so painting backs up to that
  // item's first row: row 4 at offset 2 starts at row 2.
  int y = yOrigin + (row - offset) * lh;
  std::string rowBuf;

  for (; item && y < p.inv.bottom; item = ItemNextInOrder(item)) {
    int own = ItemOwnLines(item);
    if (own <= 0) continue;
    int itemTop = y, itemBottom = y + own * lh;
    // Items outside the view's root still take up their lines and are painted as background, so
    // line positions agree with the whole outline's numbering.
    bool blank = !clipboardMode && !OedItemUnderRoot(root, item);
    if (itemBottom <= p.inv.top || blank) {
      if (blank) p.fill(p.inv.left, itemTop, p.inv.right, itemBottom);
      y = itemBottom;
      continue;
    }
    int labelLen = 0, level = 0;
    BOOL marked = FALSE;
    LPCSTR label = ItemGetLabelText(item, &labelLen, &level, &marked);
    std::string labelText(label ? label : "", static_cast<size_t>(labelLen));
    int textLen = 0;
    LPCSTR value = OedLineValueText(item, &textLen);
    std::string text(value, static_cast<size_t>(textLen));
    BOOL typed = OedLineKeywordTyped(item);
    bool edited = IsLineEdited(item);
    bool editedHere = edited && window == hwndEditView;
    // Another view of the edited item shows what has been typed so far, except that a password
    // stays masked. When the keyword is part of the typed text the label is dropped, or it would
    // show twice.
    if (edited && !editedHere) {
      text = OedMasksValue(item) ? std::string(kMaskedValue) : EditorText();
      if (typed) labelText.clear();
    }
    if (clipboardMode) marked = FALSE;
    BOOL inverted = marked && active;

    SelectObject(p.dc, OedItemFont(item));
    SetTextColor(p.dc, OedItemTextColor(item));
    SetBkColor(p.dc, window_);
    std::string first = labelText.empty() ? std::string() : labelText + " ";
    int labelWidth = first.empty() ? 0 : LOWORD(GetTabbedTextExtent(p.dc, first.data(), static_cast<int>(first.size()), 1, &tab));
    int xMarker = 0, xLabel = 0;
    OedLineX(hPos, level, OedItemHasIcon(OutlCurrentIndex(), item), &xMarker, &xLabel);
    int contX = typed ? xLabel : xLabel + labelWidth;
    if (editedHere) {
      // The editor covers the text: only the first row's label and marks.
      p.fill(p.inv.left, itemTop + lh - gap, contX, itemBottom);
      text.clear();
      own = 1;
    }

    int from = 0;
    for (int r = 0; r < own; ++r) {
      int end = 0, next = 0;
      BOOL more = OedNextRow(text.data(), static_cast<int>(text.size()), from, &end, &next);
      rowBuf = r == 0 ? first : std::string();
      if (end > from) rowBuf.append(text, static_cast<size_t>(from), static_cast<size_t>(end - from)).append(" ");
      int x = r == 0 ? xLabel : contX;
      int left = r == 0 ? xMarker : x;
      // The row is covered from left to right: background up to the marker or text, the text, the
      // gap beneath it, then the rest of the width. Inverting comes after these, so it also covers
      // the gap.
      p.fill(p.inv.left, y, left, y + lh);
      int n = static_cast<int>(rowBuf.size());
      int right = x + (n ? LOWORD(GetTabbedTextExtent(p.dc, rowBuf.data(), n, 1, &tab)) : 0);
      if (n) TabbedTextOut(p.dc, x, y, rowBuf.data(), n, 1, &tab, x);
      if (gap) p.fill(x, y + lh - gap, right, y + lh);
      p.fill(right, y, p.inv.right, y + lh);
      if (inverted) {
        RECT rc{left, y, right, y + lh};
        InvertRect(p.dc, &rc);
      }
      // The marks come after InvertRect because their bitmaps are already chosen for the inverted
      // state; drawn earlier they would be inverted twice.
      if (r == 0) selected = OedDrawLineMarks(window, p.dc, mem, selected, xMarker, y, item, inverted);
      y += lh;
      if (!more) {
        // Rows the item owns beyond its text show background.
        p.fill(p.inv.left, y, p.inv.right, itemBottom);
        break;
      }
      from = next;
    }
    // The row loop can end before all the owned rows are passed, so the next item's position is
    // set from the item's height.
    y = itemBottom;
  }
  p.fill(p.inv.left, y, p.inv.right, p.inv.bottom);
  SelectObject(p.dc, oldFont);
  // The display's bitmap has to leave the memory DC before that is deleted, as a bitmap can be
  // selected into just one DC at a time.
  if (oldBitmap) SelectObject(mem, oldBitmap);
  DeleteDC(mem);
  if (ownBrush) DeleteObject(ownBrush);
}
