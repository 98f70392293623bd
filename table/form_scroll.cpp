// The form view's scrolling (the engine, the ranges, bringing a field or
// a row into view), the editor's rectangle and container over a field, and
// the ":FormClip" containers that keep editors and controls off the band.
#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "table/form_record.h"
#include "table/list_view.h"

namespace {

// Tells the editor's container from those of cell-type controls, whose ids are the column id plus
// the column count.
constexpr int kEditorClipId = 1024;

bool Visible(const TblColumnRecord& col) { return LOWORD(col.flags) & COL_Visible; }
bool HasStyle(HWND table, DWORD bits) { return (static_cast<DWORD>(GetWindowLong(table, GWL_STYLE)) & bits) != 0; }

// Goes through screen coordinates, so it also answers in the table's coordinates for a control
// nested inside a container.
RECT ChildRect(HWND table, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(table, &a);
  ScreenToClient(table, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A container follows its child: clipped at the band's bottom while the
// child reaches above it, the child keeping its place on the screen.
void Reclip(HWND clip, HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!inst || !fv) return;
  HWND child = 0;
  if (GetDlgCtrlID(clip) == kEditorClipId) {
    if (inst->editorContainer != clip) return;
    child = inst->editor;
  } else {
    // Undoes the sum MakeControl used for the container's id, which gives back the column id.
    WORD column = static_cast<WORD>(GetDlgCtrlID(clip) - inst->columnCount);
    if (TblColumnRecord* col = TblGetColumnRecord(table, &column)) child = col->cellTypeControl;
  }
  // A child that is gone or has another parent must not be moved, since the positions below are
  // relative to this container.
  if (!child || !IsWindow(child) || GetParent(child) != clip) return;
  RECT c = ChildRect(table, child), now = ChildRect(table, clip);
  int band = fv->w[TFV_BandHeight];
  int w = c.right - c.left, h = c.bottom - c.top;
  // With a band of 28 and a child from 20 to 40, the container covers 28 to 40 and the child sits
  // at -8 inside it. A child wholly above the band leaves a container of height 0.
  if (c.top < band) {
    RECT part{c.left, band, c.right, std::max<LONG>(c.bottom, band)};
    if (!Same(part, now)) MoveWindow(clip, part.left, part.top, w, part.bottom - part.top, TRUE);
    MoveWindow(child, 0, c.top - band, w, h, TRUE);
    return;
  }
  if (Same(c, now)) return;
  MoveWindow(clip, c.left, c.top, w, h, TRUE);
  MoveWindow(child, 0, 0, w, h, TRUE);
  if (child != inst->editor) InvalidateRect(clip, nullptr, TRUE);
}

// The coordinates in lp are relative to the window the click hit. They are sign-extended before
// the mapping because a captured mouse can report negative ones.
void PostToTable(HWND table, HWND from, UINT msg, WPARAM wp, LPARAM lp) {
  POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  MapWindowPoints(from, table, &p, 1);
  PostMessage(table, msg, wp, MAKELPARAM(p.x, p.y));
}

}  // namespace

int tblFormFocusNotices = 0;

void TblFormRanges(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv || inst->viewKind == TBL_ViewBand) return;
  WORD* order = TblColumnOrder(table);
  int right = 0, bottom = 0, count = 0, total = 0;
  bool autoPlaced = false;
  for (int p = 0; p < inst->columnCount; ++p) {
    const TblColumnRecord& col = inst->columns()[order[p]];
    if (!Visible(col)) continue;
    ++count;
    total += col.formHeight;
    bool placed = HIWORD(col.flags) & COL_FormPosSet;
    autoPlaced |= !placed;
    right = std::max(right, (placed ? col.formX : fv->w[TFV_LabelColumn]) + col.width);
    if (placed) bottom = std::max(bottom, col.formY + col.formHeight);
  }
  int cw = std::max<int>(inst->charWidth, 1), rh = std::max<int>(inst->rowHeight, 1);
  int ch = std::max<int>(inst->charHeight, 1);
  int band = fv->w[TFV_BandHeight], width = fv->w[TFV_ClientWidth], height = fv->w[TFV_ClientHeight];
  // Rounds up to whole character widths: fields reaching to 500 in a client 400 wide, at 8 per
  // step, give (500 + 8 - 400 - 1) / 8 = 13 steps.
  int hMax = std::max(0, (right + cw - width - 1) / cw);
  // While a field has no stored position the range is counted in rows, with one gap row per field.
  // Ten one-row fields of 16 pixels with border 1, client height 155 and band 28 give 10 + 10 -
  // 128 / 16 = 12.
  int vMax = autoPlaced ? count + total / rh - (inst->borderY + height - band) / rh
                        : (bottom + ch - height - 1) / ch;
  vMax = std::max(vMax, 0);
  // Windows hides a bar whose range is empty, so 0x7FFF keeps it visible with nothing to scroll.
  // TblFormScroll recognises that value and refuses to move.
  int vShown = vMax == 0 && (inst->flags2 & TBF2_ShowVScroll) ? 0x7FFF : vMax;
  if (HasStyle(table, WS_HSCROLL)) SetScrollRange(table, SB_HORZ, 0, hMax, FALSE);
  if (HasStyle(table, WS_VSCROLL)) SetScrollRange(table, SB_VERT, 0, vShown, FALSE);
  bool moved = false;
  // When the range shrinks below the current position, position and offset are pulled back
  // together. Everything moves then, so the whole client area is repainted unless Setup is still
  // running and invalidates it itself.
  if (fv->w[TFV_HorzPos] > hMax) {
    fv->w[TFV_HorzPos] = static_cast<short>(hMax);
    fv->w[TFV_HorzOffset] = static_cast<short>(hMax * inst->charWidth);
    moved = true;
  }
  if (fv->w[TFV_VertPos] > vMax) {
    fv->w[TFV_VertPos] = static_cast<short>(vMax);
    fv->w[TFV_VertOffset] = static_cast<short>(vMax * inst->rowHeight);
    moved = true;
  }
  if (HasStyle(table, WS_HSCROLL)) SetScrollPos(table, SB_HORZ, fv->w[TFV_HorzPos], TRUE);
  if (HasStyle(table, WS_VSCROLL)) SetScrollPos(table, SB_VERT, fv->w[TFV_VertPos], TRUE);
  if (moved && !(fv->w[TFV_Flags] & TFV_SettingUp)) InvalidateRect(table, nullptr, TRUE);
}

// Turns a scroll code into an amount, limits it to the range, records position and offset, and
// then shifts the pixels below the band. Zero means that nothing moved.
int TblFormScroll(HWND table, BOOL vertical, int code, int position, int unit) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv || inst->viewKind == TBL_ViewBand) return 0;
  if (!HasStyle(table, vertical ? WS_VSCROLL : WS_HSCROLL)) return 0;
  int low = 0, high = 0;
  GetScrollRange(table, vertical ? SB_VERT : SB_HORZ, &low, &high);
  if (high == 0x7FFF) return 0;
  unit = std::max(unit, 1);
  int band = fv->w[TFV_BandHeight];
  int current = fv->w[vertical ? TFV_VertPos : TFV_HorzPos];
  int page = std::max(1, (vertical ? fv->w[TFV_ClientHeight] - band : fv->w[TFV_ClientWidth]) / unit);
  int amount = 0;
  if (!TblScrollCodeAmount(code, position, current, page, FALSE, &amount)) return 0;
  // At position 10 in a range of 0 to 12, a page of 5 is cut to 2.
  amount = std::clamp(amount, low - current, high - current);
  if (!amount) return 0;
  bool settingUp = fv->w[TFV_Flags] & TFV_SettingUp;
  // Paints what is pending at the old offset first, since the pixels are about to be shifted. This
  // is left out while a paint, a fetch or the setup is under way.
  if (!inst->paintDc && !(inst->flags3 & TBF3_Fetching) && !settingUp) UpdateWindow(table);
  inst = TblGetInstance(table);
  SetScrollPos(table, vertical ? SB_VERT : SB_HORZ, current + amount, TRUE);
  bool buttons = inst->viewKind != TBL_ViewField;
  // ScrollWindow without a rectangle moves the child windows too. Editors and cell controls should
  // follow the fields, but the band's buttons must stay, so their places are kept and restored
  // afterwards.
  RECT saved[5]{};
  if (buttons)
    for (int b = 0; b < 5; ++b)
      if (HWND button = static_cast<HWND>(fv->w[TFV_Buttons + b])) saved[b] = ChildRect(table, button);
  POINT delta{vertical ? 0 : -amount * unit, vertical ? -amount * unit : 0};
  RECT area{0, band, fv->w[TFV_ClientWidth], fv->w[TFV_ClientHeight]};
  bool refused = false;
  // A hook that answers zero stops the pixel shift, but the new position and offset are still
  // recorded below. The instance and record are looked up again because the hook is foreign code.
  if (auto hook = inst->hook<TblScrollHook>(TBL_HookScroll)) refused = !hook(table, &delta, &area);
  inst = TblGetInstance(table);
  fv = TblFormRecord(table);
  int now = current + amount;
  fv->w[vertical ? TFV_VertPos : TFV_HorzPos] = static_cast<short>(now);
  fv->w[vertical ? TFV_VertOffset : TFV_HorzOffset] = static_cast<short>(now * unit);
  if (!refused) {
    // Shifting pixels in the middle of a paint or the setup would mix old and new content, so the
    // area is just marked for repainting.
    if (inst->paintDc || settingUp) {
      InvalidateRect(table, &area, TRUE);
    } else {
      ScrollWindow(table, delta.x, delta.y, nullptr, &area);
      inst = TblGetInstance(table);
      if (buttons)
        for (int b = 0; b < 5; ++b)
          if (HWND button = static_cast<HWND>(fv->w[TFV_Buttons + b]); button && IsWindow(button))
            SetWindowPos(button, 0, saved[b].left, saved[b].top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  if (!inst->paintDc) UpdateWindow(table);
  return amount;
}

// Mode 1 follows the editor's caret sideways, mode 2 makes a loaded row the focus row, and mode 3
// scrolls a column's field into view. Other modes do nothing.
void TblFormScrollIntoView(HWND table, short row, HWND column, int mode, int) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv) return;
  int cw = std::max<int>(inst->charWidth, 1);
  if (mode == 1) {
    if (!inst->editor) return;
    POINT caret{};
    GetCaretPos(&caret);
    MapWindowPoints(inst->editor, table, &caret, 1);
    int width = fv->w[TFV_ClientWidth];
    if (caret.x >= 0 && caret.x <= width) return;
    RECT er = ChildRect(table, inst->editor);
    // An editor that fits into the client area is shown whole by scrolling its field into view.
    // Only a wider one is scrolled after the caret.
    if (er.right - er.left <= width) {
      TblFormScrollIntoView(table, 0, GetDlgItem(table, inst->focusColumn), 3, 0);
      return;
    }
    int distance = caret.x < 0 ? -caret.x : caret.x - width;
    // A caret 20 pixels outside at 8 per character gives 20 / 8 + 1 = 3, which is raised to 4 so
    // that typing does not scroll at every character.
    int step = std::max(distance / cw + 1, 4);
    TblFormScroll(table, FALSE, caret.x < 0 ? 50 : 51, step, cw);
    return;
  }
  if (mode == 2) {
    RowSet* rs = inst->rows();
    if (!rs) return;
    short index = RowSetNumberToIndex(rs, row);
    bool split = TblListSplitIndex(index);
    short first = split ? inst->splitFirst : inst->upperFirst, last = split ? inst->splitLast : inst->upperLast;
    // A row outside its pane's loaded range cannot be shown from here and leaves the focus alone.
    if (index < first || index > last) return;
    (split ? inst->splitTop : inst->upperTop) = index;
    if (index != inst->focusRow && TblFocusRowOnly(table, RowSetIndexToNumber(rs, index))) {
      ++tblFormFocusNotices;
      TblNotifyOwner(table, TBN_FocusMoved, 0);
    }
    return;
  }
  if (mode != 3 || !column) return;
  WORD id = static_cast<WORD>(GetDlgCtrlID(column));
  int p = TblColumnPosition(table, id);
  TblColumnRecord* col = TblGetColumnRecord(table, &id);
  if (p < 0 || !col || !Visible(*col)) return;
  POINT at = TblFormFieldOrigin(table, p);
  int x = at.x - fv->w[TFV_HorzOffset], width = fv->w[TFV_ClientWidth];
  // A field at 100 with 8 pixel steps scrolls to position 12, offset 96, and so lands at 4. A
  // field wider than the client area takes this path each time and shows its left end.
  if (x < 0 || col->width > width || x + col->width >= width)
    TblFormScroll(table, FALSE, SB_THUMBPOSITION, at.x / cw, cw);
  // Scrolling can repaint and run the scroll hook, so the pointers are fetched again before the
  // vertical check.
  inst = TblGetInstance(table);
  fv = TblFormRecord(table);
  int band = fv->w[TFV_BandHeight], rh = std::max<int>(inst->rowHeight, 1);
  int y = at.y - fv->w[TFV_VertOffset];
  if (y <= band || y + col->formHeight >= fv->w[TFV_ClientHeight])
    TblFormScroll(table, TRUE, SB_THUMBPOSITION, std::max(0, (at.y - band) / rh), rh);
}

BOOL TblFormCellRect(HWND table, short, WORD column, RECT* rect, DWORD* extra) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  int p = col ? TblColumnPosition(table, column) : -1;
  if (!fv || p < 0 || !Visible(*col) || inst->viewKind == TBL_ViewBand) return FALSE;
  POINT at = TblFormFieldOrigin(table, p);
  int left = at.x - fv->w[TFV_HorzOffset] + inst->borderX;
  int top = at.y + inst->borderY + inst->doubleBorderX - fv->w[TFV_VertOffset];
  int rh = std::max<int>(inst->rowHeight, 1);
  int lines = col->formHeight / rh;
  DWORD style = 0;
  // Whole text lines are counted at character height, not row height, so a single-line editor ends
  // closer to its text than the field's box does.
  int bottom = top + lines * inst->charHeight;
  if (HIWORD(col->flags) & COL_MultiLine) {
    bottom = top + col->formHeight - 2 * inst->doubleBorderX - inst->borderY;
    style = ES_AUTOVSCROLL;
  } else {
    style = lines >= 2 ? ES_AUTOVSCROLL : ES_AUTOHSCROLL;
  }
  *rect = RECT{left, top, left + col->width - 2 * inst->borderX, bottom};
  if (extra) *extra = style;
  return TRUE;
}

BOOL TblFormCreateClip(HWND table, WORD, HWND* container, RECT* rect) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  *container = 0;
  int band = fv ? fv->w[TFV_BandHeight] : 0;
  // Without a band there is nothing to cover, so the caller gets no container and its rectangle
  // unchanged.
  if (!band) return TRUE;
  RECT clip = *rect;
  // For a rectangle starting at 20 and a band of 28, the container starts at 28 and the rectangle
  // handed back starts at -8, now relative to the container.
  clip.top = std::max<LONG>(clip.top, band);
  clip.bottom = std::max(clip.bottom, clip.top);
  char name[64] = {};
  GetClassName(table, name, sizeof name);
  std::string cls = std::string(name).substr(0, 10) + ":FormClip";
  HWND window = CreateWindow(cls.c_str(), "", WS_CHILD | WS_CLIPSIBLINGS, clip.left, clip.top,
                             clip.right - clip.left, clip.bottom - clip.top, table, static_cast<HMENU>(kEditorClipId),
                             inst->instance, nullptr);
  if (!window) return FALSE;
  *container = window;
  *rect = RECT{0, rect->top - clip.top, rect->right - clip.left, rect->bottom - clip.top};
  return TRUE;
}

// Keeps the child clipped as the container moves, hands the child's messages on to the table and
// paints nothing itself.
LRESULT TBLFORMCLIPWNDPROC(HWND clip, UINT msg, WPARAM wp, LPARAM lp) {
  static bool moving = false;
  HWND table = GetParent(clip);
  switch (msg) {
    case WM_DESTROY:
      // Clears the table's handle so that it does not outlive the window.
      if (TblInstance* inst = table ? TblGetInstance(table) : nullptr; inst && inst->editorContainer == clip)
        inst->editorContainer = 0;
      return 0;
    case WM_MOVE:
      // Moving the container sends this again: once is enough.
      if (!moving && table) {
        moving = true;
        Reclip(clip, table);
        moving = false;
      }
      return 0;
    case WM_PAINT:
      // Without this the area would stay invalid and WM_PAINT would keep coming.
      ValidateRect(clip, nullptr);
      return 0;
    case WM_ERASEBKGND: return 0;
    case WM_CTLCOLOR:
    // The control's parent is the container, so its notifications have to be passed on for the
    // table to see them.
    case WM_COMMAND: return SendMessage(table, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // Clicks beside a cell-type control count as clicks on the table, while those on the
      // editor's container are swallowed.
      if (GetDlgCtrlID(clip) != kEditorClipId) PostToTable(table, clip, msg, wp, lp);
      return 0;
    default: return DefWindowProc(clip, msg, wp, lp);
  }
}
