// Where an item's line lies and how it is drawn: x positions, fonts,
// colours and the rectangles of its label and text.
#include <string>

#include "model/display_lines.h"
#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/line_paint.h"
#include "shell/views/line_text.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_top_line.h"

// Two columns per level, less the scroll position, which counts characters rather than pixels. The
// marker takes three columns, then comes the icon area if there is one. With an 8 pixel character,
// level 3 and scroll 2, the marker is at (6 - 2) * 8 = 32 and the label at 32 + 24 = 56 plus the
// icon area. Both turn negative when the line is scrolled off to the left.
void OedLineX(int hScroll, int level, BOOL hasIcon, int* xMarker, int* xLabel) {
  int cw = maiDisplay.outlineCharWidth;
  *xMarker = (2 * level - hScroll) * cw;
  *xLabel = *xMarker + 3 * cw + (hasIcon ? maiDisplay.iconAreaWidth : 0);
}

namespace {

// The switch settles the listed types first, so the two function types stay without an icon even
// where the parent test at the end would give them one. That test gives an icon to the direct
// children of a WindowDefs item.
BOOL HasIcon(HITEM item) {
  WORD type = ItemGetType(item);
  switch (type) {
    case itype::IncludeFile:
    case itype::ResBitmap:
    case itype::ResIcon:
    case itype::ResCursor:
    case itype::SelectInclude: return TRUE;
    case itype::ClassFunction:
    case itype::ClsObjFunction: return FALSE;
    default: break;
  }
  if (ItemTypeIsWindowObject(type) || ItemTypeIsClassDef(type) || type == itype::FormToolBar) return TRUE;
  HITEM parent = ItemParent(item);
  return parent && ItemGetType(parent) == itype::WindowDefs;
}

bool IsComment(HITEM item) {
  WORD type = ItemGetType(item);
  return type == itype::Remark || type == itype::TextItem;
}

HFONT Or(HFONT f, HFONT fallback) { return f ? f : fallback; }

}  // namespace

BOOL OedItemHasIcon(WORD outline, HITEM item) {
  if (!item) return FALSE;
  // HasIcon reads the item through the current outline, so an item of another outline is tested
  // through OutlCall.
  if (outline == OutlCurrentIndex()) return HasIcon(item);
  return OutlCall(outline, HasIcon, item);
}

// Each special font falls back to the base font, and that one to the stock system font, so a
// display font that could not be made still leaves something to select. Comments are tested first:
// they keep their font even when included or carrying a breakpoint.
HFONT OedItemFont(HITEM item) {
  HFONT base = Or(maiDisplay.hfontOutline, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  if (IsComment(item)) return Or(maiDisplay.hfontComment, base);
  BOOL included = ItemIsIncluded(item), brk = ItemHasBreakpoint(item);
  if (included && brk) return Or(maiDisplay.hfontIncludedBreak, base);
  if (included) return Or(maiDisplay.hfontIncluded, base);
  if (brk) return Or(maiDisplay.hfontBreak, base);
  return base;
}

COLORREF OedItemTextColor(HITEM item) {
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  if (IsComment(item)) return maiDisplay.commentColor;
  BOOL included = ItemIsIncluded(item), brk = ItemHasBreakpoint(item);
  // A line that is both included and has a breakpoint takes the breakpoint colour, unless that
  // equals the plain window text colour. Then the included colour is used, so the line still
  // stands out from ordinary text.
  if (included && brk) return maiDisplay.breakColor != text ? maiDisplay.breakColor : maiDisplay.includedColor;
  if (included) return maiDisplay.includedColor;
  if (brk) return maiDisplay.breakColor;
  return text;
}

void OedMeasureLine(HWND view, HITEM item, LONG line, RECT* labelRect, RECT* textRect, BOOL wide) {
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  LONG vPos = OedViewTopLine(view);
  int hPos = GetScrollPos(view, SB_HORZ);
  int tab = 8 * cw;
  int labelLen = 0, level = 0;
  LPCSTR label = ItemGetLabelText(item, &labelLen, &level, nullptr);
  std::string labelText(label ? label : "", static_cast<size_t>(labelLen));
  int textLen = 0;
  LPCSTR value = OedLineValueText(item, &textLen);
  std::string text(value, static_cast<size_t>(textLen));
  int rows = OedTextRows(text.data(), textLen);

  HDC dc = GetDC(view);
  // The extents depend on the item's own font, so it must be selected before measuring, and the
  // old one put back before the DC is released.
  HGDIOBJ oldFont = SelectObject(dc, OedItemFont(item));
  int blank = LOWORD(GetTextExtent(dc, " ", 1));
  int labelWidth = labelLen ? LOWORD(GetTabbedTextExtent(dc, labelText.data(), labelLen, 1, &tab)) + blank : 0;
  // This measures the text as if it were one row, so it serves only for single-row text; more
  // rows, or a wide request, take the fixed right edge below.
  int textWidth = textLen ? LOWORD(GetTabbedTextExtent(dc, text.data(), textLen, 1, &tab)) + blank : 0;
  SelectObject(dc, oldFont);
  ReleaseDC(view, dc);

  int top = static_cast<int>((line - vPos - 1) * lh);
  int xMarker = 0, xLabel = 0;
  OedLineX(hPos, level, OedItemHasIcon(OutlCurrentIndex(), item), &xMarker, &xLabel);
  *labelRect = RECT{xMarker, top, xLabel + labelWidth, top + lh};
  int textLeft = xLabel + labelWidth;
  // The right edge is column 256 of the unscrolled outline, so it moves with the horizontal
  // scroll: 2048 pixels at scroll 0 with an 8 pixel character, 1968 at scroll 10.
  int textRight = (wide || rows > 1) ? (256 - hPos) * cw : textLeft + textWidth;
  *textRect = RECT{textLeft, top, textRight, top + rows * lh};
  // Here the keyword is part of the typed text, so the text rectangle starts where the label
  // would, and the label rectangle keeps just the marker and icon area.
  if (OedLineKeywordTyped(item)) {
    labelRect->right = xLabel;
    textRect->left = xLabel;
  }
}

WORD OedItemLineRects(HWND view, HITEM item, RECT* labelRect, RECT* textRect, BOOL wide) {
  // Revealing the item can shift lines, so this must come before the line number is read for the
  // measure.
  if (ItemMakeVisible(item)) {
    OedBeginViewUpdate();
    OedInvalidateViews(OedChangedLine(ItemDisplayChangedAt()));
    OedEndViewUpdate(0);
  }
  OedMeasureLine(view, item, ItemLineNumberLong(item), labelRect, textRect, wide);
  return ItemLineNumber(item);
}

// Builds each row as OedPaintView does, with the same font, tabs and trailing blanks; the two must
// stay in step, or inverting a selected line would miss part of what was painted. An item that
// owns no lines answers 0.
int OedLineRowSpans(HWND view, HITEM item, LONG line, RECT* rows, int maxRows) {
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  int own = ItemOwnLines(item);
  if (own <= 0 || maxRows <= 0 || lh <= 0) return 0;
  LONG vPos = OedViewTopLine(view);
  int hPos = GetScrollPos(view, SB_HORZ);
  int tab = 8 * cw;
  int labelLen = 0, level = 0;
  LPCSTR label = ItemGetLabelText(item, &labelLen, &level, nullptr);
  std::string first = labelLen ? std::string(label, static_cast<size_t>(labelLen)) + " " : std::string();
  int textLen = 0;
  LPCSTR value = OedLineValueText(item, &textLen);
  std::string text(value, static_cast<size_t>(textLen));

  HDC dc = GetDC(view);
  HGDIOBJ oldFont = SelectObject(dc, OedItemFont(item));
  auto extent = [&](const std::string& s) {
    return s.empty() ? 0 : LOWORD(GetTabbedTextExtent(dc, s.data(), static_cast<int>(s.size()), 1, &tab));
  };
  int xMarker = 0, xLabel = 0;
  OedLineX(hPos, level, OedItemHasIcon(OutlCurrentIndex(), item), &xMarker, &xLabel);
  // Rows after the first line up under the start of the text, or under the label position when the
  // keyword is typed with the text.
  int contX = OedLineKeywordTyped(item) ? xLabel : xLabel + extent(first);
  int top = static_cast<int>((line - vPos - 1) * lh);
  int n = 0, from = 0;
  for (int r = 0; r < own && n < maxRows; ++r) {
    int end = 0, next = 0;
    BOOL more = OedNextRow(text.data(), textLen, from, &end, &next);
    std::string row = r == 0 ? first : std::string();
    // An empty row gets no blank, so a continuation row without text has a span of zero width.
    if (end > from) row.append(text, static_cast<size_t>(from), static_cast<size_t>(end - from)).append(" ");
    int x = r == 0 ? xLabel : contX;
    rows[n++] = RECT{r == 0 ? xMarker : x, top + r * lh, x + extent(row), top + (r + 1) * lh};
    if (!more) break;
    from = next;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(view, dc);
  return n;
}
