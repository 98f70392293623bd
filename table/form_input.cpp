// The form view's window procedure: the navigation buttons and keys that
// move the focus row, presses on fields, cursors, field sizing and field
// dragging, and the scroll bars.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "table/form_record.h"
#include "table/list_view.h"

namespace {

constexpr UINT kDragTimer = 0xF123;
constexpr UINT kQueryColors = 4032;
constexpr int kCommandButtonKind = 9;
constexpr int kDrawItemOrdinal = 27;
constexpr int kButtonBitmapOrdinal = 15;

// One gesture for the whole program: only one window holds the capture.
struct Gesture {
  // A press on a field's right edge goes straight to Sizing, a press on a label straight to
  // Dragging. A press inside a field waits as Held until the timer turns it into Dragging, or
  // until movement or release turns it into a click. Held owns only the timer; Sizing and Dragging
  // own the capture and dc.
  enum Mode { None, Sizing, Held, Dragging } mode = None;
  HWND table = 0;
  WORD column = 0;
  // Kept from the start of a drag or sizing until EndGesture, since the outline must be erased
  // through it. While it is null, DrawOutlines does nothing.
  HDC dc = 0;
  POINT press{};
  WPARAM keys = 0;
  // fieldX is a form coordinate, with the scroll offset added back. The limits and position are
  // client coordinates of the field's last pixel column.
  int fieldX = 0, limitLeft = 0, limitRight = 0, position = 0;
  RECT field{}, label{};  // outlines in client coordinates
  bool hasLabel = false;
  // Tells whether the last mouse move was over a place where the field may be dropped; DragRelease
  // moves nothing when it is false.
  bool valid = false;
} gesture;

// Counts horizontal scroll messages since the last nonclient press, so that a held arrow scrolls
// in growing steps.
int repeatCount = 0;

bool Visible(const TblColumnRecord& col) { return LOWORD(col.flags) & COL_Visible; }
bool Down(int vk) { return GetKeyState(vk) < 0; }

// GetModuleHandle finds the library only if it is already loaded, so callers must test the result
// for null before calling through it.
void* KctrlEntry(int ordinal) {
  HMODULE module = GetModuleHandle("KCTRL21");
  return module ? reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCE(ordinal))) : nullptr;
}

HCURSOR TableCursor(TblInstance* inst, int id) {
  // The order must match the consecutive cursor slots from TBL_Cursor10001: id 10005 is at index 2
  // and so reads slot TBL_Cursor10001 + 2. An id not in the list gives the arrow.
  static const int kIds[] = {10001, 10002, 10005, 10006, 10007, 10008, 10009, 10010};
  for (int i = 0; i < 8; ++i)
    if (kIds[i] == id) return inst->cursors[TBL_Cursor10001 + i];
  return inst->cursors[TBL_CursorArrow];
}

void FocusMoved(HWND table, WORD column) {
  TblNotifyOwner(table, TBN_FocusMoved, column ? GetDlgItem(table, column) : 0);
}

// The label's rectangle of a field (client coordinates).
RECT LabelRect(HWND table, WORD column, const RECT& field) {
  TblInstance* inst = TblGetInstance(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  auto* title = col && col->title ? static_cast<LPCSTR>(TblLocalPtr(table, col->title)) : "";
  std::string text = std::string(title ? title : "") + ":";
  HDC dc = GetDC(table);
  // The width must be measured in the table's own font, and the old font goes back before the DC
  // is released.
  HGDIOBJ old = inst->font ? SelectObject(dc, inst->font) : 0;
  SIZE size{};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(table, dc);
  // The label ends one character width before the field. With field.left 100, charWidth 8 and a
  // text 40 pixels wide, it runs from 52 to 92.
  int right = field.left - inst->charWidth, top = field.top - inst->borderY;
  return RECT{right - size.cx, top, right, top + inst->externalLeading + inst->charHeight};
}

// Turns the stored form position into client coordinates by taking off the scroll offsets: formX
// 120 with a horizontal offset of 40 gives left 80. The column must exist, because the record is
// used without a test.
RECT FieldRect(HWND table, WORD column) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  TblFormViewRecord* fv = TblFormRecord(table);
  int x = col->formX - fv->w[TFV_HorzOffset], y = col->formY - fv->w[TFV_VertOffset];
  return RECT{x, y, x + col->width, y + col->formHeight};
}

// DrawFocusRect inverts pixels, so a second identical call erases the first. Code that changes the
// outline or position must call this before and after the change, or stale lines stay on the
// screen.
void DrawOutlines() {
  if (!gesture.dc) return;
  if (gesture.mode == Gesture::Sizing) {
    RECT r = gesture.field;
    r.right = gesture.position + 1;
    DrawFocusRect(gesture.dc, &r);
    return;
  }
  DrawFocusRect(gesture.dc, &gesture.field);
  if (gesture.hasLabel) DrawFocusRect(gesture.dc, &gesture.label);
}

// Ends a gesture in any mode without applying its result. The outline is erased while the DC and
// the mode are still valid, because DrawOutlines picks its shape from the mode.
void EndGesture(HWND table) {
  if (gesture.mode == Gesture::Held) KillTimer(table, kDragTimer);
  if (gesture.dc) {
    DrawOutlines();
    ReleaseDC(gesture.table, gesture.dc);
    gesture.dc = 0;
  }
  // Worked out before the mode is cleared. The mode is already None when ReleaseCapture sends its
  // messages, so code they run sees no gesture in progress.
  bool captured = gesture.mode == Gesture::Sizing || gesture.mode == Gesture::Dragging;
  gesture.mode = Gesture::None;
  if (captured && GetCapture() == table) ReleaseCapture();
}

void StartSizing(HWND table, const TblFormHit& hit) {
  TblInstance* inst = TblGetInstance(table);
  // An edit that cannot be ended stops the sizing before any gesture state or capture is taken.
  if (!TblEndEdit(table)) return;
  inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  gesture = Gesture{};
  gesture.mode = Gesture::Sizing;
  gesture.table = table;
  gesture.column = hit.column;
  gesture.field = FieldRect(table, hit.column);
  gesture.fieldX = gesture.field.left + fv->w[TFV_HorzOffset];
  // The field can't be made narrower than four characters. With formX 100, offset 20 and charWidth
  // 8, the field starts at 80 and the limit is 112.
  gesture.limitLeft = gesture.fieldX + 4 * inst->charWidth - fv->w[TFV_HorzOffset];
  gesture.limitRight = fv->w[TFV_ClientWidth] - 1;
  // hit.right is one past the field's last pixel, hence the minus one.
  gesture.position = std::clamp(hit.right - 1, gesture.limitLeft, gesture.limitRight);
  SetCapture(table);
  gesture.dc = GetDC(table);
  DrawOutlines();
}

// Both callers end the edit first. The label is outlined along with the field, except for
// cell-type fields, which are dragged by the field alone.
void StartDrag(HWND table, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return;
  gesture.mode = Gesture::Dragging;
  gesture.table = table;
  gesture.column = column;
  gesture.field = FieldRect(table, column);
  gesture.hasLabel = !TblFormIsCellType(*col);
  if (gesture.hasLabel) gesture.label = LabelRect(table, column, gesture.field);
  gesture.valid = true;
  SetCapture(table);
  gesture.dc = GetDC(table);
  DrawOutlines();
  SetCursor(TableCursor(inst, 10009));
  // The pointer is moved to the outline's top left corner because DragMove puts that corner at the
  // mouse. Without this the outline would jump on the first move.
  POINT anchor = gesture.hasLabel ? POINT{gesture.label.left, gesture.label.top}
                                  : POINT{gesture.field.left, gesture.field.top};
  ClientToScreen(table, &anchor);
  SetCursorPos(anchor.x, anchor.y);
}

bool DragAllowed(TblInstance* inst) { return (inst->flags4 & TBF4_FormPositions) && inst->live(); }

// With the capture held, moves arrive from outside the window too. There the outline stays at its
// last place and only the cursor and the valid flag change.
void DragMove(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  POINT screen{x, y};
  ClientToScreen(table, &screen);
  HWND under = WindowFromPoint(screen);
  // Over a child window nothing is updated, so the last outline and valid flag still count if the
  // button is released there.
  if (under != table && under && IsChild(table, under)) return;  // over the editor or a control
  bool inside = under == table && y >= fv->w[TFV_BandHeight] && x >= 0 && x < fv->w[TFV_ClientWidth] &&
                y < fv->w[TFV_ClientHeight];
  gesture.valid = inside;
  SetCursor(TableCursor(inst, inside ? 10009 : 10010));
  if (!inside) return;
  DrawOutlines();
  // The label leads when there is one, and both rectangles shift by the same amount. With the
  // label at 52,40 and the mouse at 60,50, each moves by 8 and 10, which keeps their distance.
  RECT& anchor = gesture.hasLabel ? gesture.label : gesture.field;
  int dx = x - anchor.left, dy = y - anchor.top;
  OffsetRect(&gesture.field, dx, dy);
  if (gesture.hasLabel) OffsetRect(&gesture.label, dx, dy);
  DrawOutlines();
}

// Rounds to the nearest multiple of 8, halves upward: 11 gives 8 and 12 gives 16.
int Round8(int v) { return (v + 4) & ~7; }

void DragRelease(HWND table) {
  bool valid = gesture.valid;
  WORD column = gesture.column;
  RECT field = gesture.field;
  // Runs before the valid test, so a refused drop also erases the outline and gives the capture
  // back.
  EndGesture(table);
  if (!valid) return;
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return;
  RECT before = FieldRect(table, column);
  // The scroll offset is added back before rounding, so the grid belongs to the form and not to
  // the scrolled view: left 93 with offset 40 is 133, stored as 136.
  col->formX = static_cast<short>(Round8(field.left + fv->w[TFV_HorzOffset]));
  col->formY = static_cast<short>(Round8(field.top + fv->w[TFV_VertOffset]));
  col->flags |= static_cast<DWORD>(COL_FormPosSet) << 16;
  RECT after = FieldRect(table, column);
  TblNotifyOwner(table, TBN_ColumnWidth, GetDlgItem(table, column));
  // Both pointers are fetched again after the owner has been notified, and the column may then be
  // null.
  inst = TblGetInstance(table);
  col = TblGetColumnRecord(table, &column);
  // The editor or control of the field goes with it.
  HWND moved = 0;
  // An open editor in this field takes precedence over a cell-type control, and its container is
  // moved in its place when it has one.
  if (inst->editor && inst->focusColumn == column)
    moved = inst->editorContainer ? inst->editorContainer : inst->editor;
  else if (col && col->cellTypeControl)
    moved = GetParent(col->cellTypeControl);
  if (moved) {
    RECT r;
    GetWindowRect(moved, &r);
    POINT p{r.left, r.top};
    ScreenToClient(table, &p);
    // The window is shifted by the field's change and not set to the field's corner, which keeps
    // its inset: a field going from 80 to 96 takes a child at 82 to 98.
    SetWindowPos(moved, 0, p.x + after.left - before.left, p.y + after.top - before.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT area{0, fv->w[TFV_BandHeight], fv->w[TFV_ClientWidth], fv->w[TFV_ClientHeight]};
  InvalidateRect(table, &area, TRUE);
  // A moved field can change how far the form extends, so the scroll ranges are worked out again.
  TblFormRanges(table);
}

// A press the form view takes as an ordinary click.
void Press(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblFormHit hit{};
  if (!TblFormHitField(table, x, y, FALSE, &hit) || !inst->live() || !inst->rows()) return;
  inst = TblGetInstance(table);
  TblColumnRecord* col = TblGetColumnRecord(table, &hit.column);
  // Only editable fields without a cell type take the focus from here, and the owner hears of it
  // only if TblSetFocusCell succeeds.
  if (hit.editable && col && !TblFormIsCellType(*col)) {
    if (TblSetFocusCell(table, inst->focusRow, GetDlgItem(table, hit.column), static_cast<short>(x),
                        static_cast<short>(y), TRUE, nullptr))
      FocusMoved(table, hit.column);
  }
}

bool OnLabel(HWND table, int x, int y, WORD* column) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (y < fv->w[TFV_BandHeight]) return false;
  WORD* order = TblColumnOrder(table);
  for (int p = 0; p < inst->columnCount; ++p) {
    inst = TblGetInstance(table);
    const TblColumnRecord& col = inst->columns()[order[p]];
    // Labels count only for visible fields that already have a form position; cell-type fields
    // have no draggable label.
    if (!Visible(col) || TblFormIsCellType(col) || !(HIWORD(col.flags) & COL_FormPosSet)) continue;
    WORD id = static_cast<WORD>(TBL_ColumnId + order[p]);
    RECT label = LabelRect(table, id, FieldRect(table, id));
    if (x >= label.left && x < label.right && y >= label.top && y < label.bottom) {
      *column = id;
      return true;
    }
  }
  return false;
}

// The order of tests decides what a press means: sizing edge, then label, then field, then plain
// click. With dragging allowed, a press on a field is held back and reaches Press only through
// DeliverHeld.
void LeftPress(HWND table, WPARAM keys, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblFormHit edge{};
  if ((inst->flags1 & TBF1_SizableCols) && TblFormHitField(table, x, y, TRUE, &edge)) {
    StartSizing(table, edge);
    return;
  }
  inst = TblGetInstance(table);
  if (DragAllowed(inst)) {
    WORD column = 0;
    if (OnLabel(table, x, y, &column)) {
      TblEndEdit(table);
      StartDrag(table, column);
      return;
    }
    TblFormHit hit{};
    if (TblFormHitField(table, x, y, FALSE, &hit)) {
      gesture = Gesture{};
      gesture.mode = Gesture::Held;
      gesture.table = table;
      gesture.column = hit.column;
      gesture.press = POINT{x, y};
      gesture.keys = keys;
      SetTimer(table, kDragTimer, GetDoubleClickTime(), nullptr);
      return;
    }
  }
  Press(table, x, y);
}

// Allows small hand movement during a held press. With a border of 1 pixel, a move of 2 still
// counts as holding and a move of 3 does not.
bool BeyondPress(int x, int y) {
  return std::abs(x - gesture.press.x) > 2 * GetSystemMetrics(SM_CXBORDER) ||
         std::abs(y - gesture.press.y) > 2 * GetSystemMetrics(SM_CYBORDER);
}

// The held press is delivered as an ordinary click.
void DeliverHeld(HWND table) {
  POINT p = gesture.press;
  KillTimer(table, kDragTimer);
  // The mode is cleared before Press, so whatever the click sets off sees no gesture in progress.
  gesture.mode = Gesture::None;
  Press(table, p.x, p.y);
}

void DragTimer(HWND table) {
  // A window timer repeats until killed, so this makes it fire once per press.
  KillTimer(table, kDragTimer);
  if (gesture.mode != Gesture::Held || gesture.table != table) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(table, &p);
  // A timer message carries no usable mouse position, so button and pointer are read now. Still
  // down and near the press starts a drag; otherwise the press becomes a click.
  if (Down(VK_LBUTTON) && !BeyondPress(p.x, p.y)) {
    gesture.mode = Gesture::None;
    TblEndEdit(table);
    StartDrag(table, gesture.column);
  } else {
    DeliverHeld(table);
  }
}

// The key table of the form view.
void KeyDown(HWND table, WPARAM key) {
  // Serves real keys and the navigation buttons alike. Insert and Tab enter a field, the page keys
  // and left and right scroll the form, and the others pick a target row that is clamped and
  // focused at the end.
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs) return;
  bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
  short index = inst->focusRow;
  bool split = TblListSplitIndex(index);
  short firstIndex = split ? inst->splitFirst : inst->upperFirst;
  short lastIndex = split ? inst->splitLast : inst->upperLast;
  // Row indexes are converted to visual positions, because Up and Down step by one in the order
  // shown.
  short focus = RowSetIndexToVisual(rs, index);
  int target = focus, scroll = TBL_AutoScroll;
  switch (key) {
    case VK_INSERT:
    case VK_TAB: {
      // Insert is also turned off by TBF2_EditInsertKey; Tab depends only on Shift and Control
      // being up.
      bool begin = key == VK_INSERT ? !(shift || control || (inst->flags2 & TBF2_EditInsertKey)) : !(shift || control);
      if (!begin) return;
      WORD* order = TblColumnOrder(table);
      // Takes the first visible and editable column in column order, and does nothing if there is
      // none.
      for (int p = 0; p < inst->columnCount; ++p) {
        WORD low = LOWORD(inst->columns()[order[p]].flags);
        if ((low & COL_Visible) && (low & COL_Editable)) {
          TblSetFocusCell(table, inst->focusRow, GetDlgItem(table, TBL_ColumnId + order[p]), 0, 0x7FFF, FALSE,
                          nullptr);
          return;
        }
      }
      return;
    }
    case VK_PRIOR:
    case VK_NEXT:
      TblFormScroll(table, TRUE, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, inst->rowHeight);
      return;
    case VK_LEFT:
    case VK_RIGHT:
      TblFormScroll(table, FALSE, key == VK_LEFT ? SB_PAGEUP : SB_PAGEDOWN, 0, inst->charWidth);
      return;
    case VK_HOME:
      target = RowSetIndexToVisual(rs, firstIndex), scroll = TBL_ScrollTop;
      break;
    case VK_END:
      // The last row may not be known yet here, so the rows are counted first and the last index
      // is read again afterwards.
      if (TblFormDynamicUpper(inst)) {
        HCURSOR old = inst->flags4 & TBF4_ShowWaitCursor ? SetCursor(LoadCursor(0, IDC_WAIT)) : 0;
        TblCountRows(table);
        if (old) SetCursor(old);
        inst = TblGetInstance(table);
        lastIndex = split ? inst->splitLast : inst->upperLast;
      }
      target = RowSetIndexToVisual(rs, lastIndex), scroll = TBL_ScrollBottom;
      break;
    case VK_UP:
    case VK_DOWN:
      target = focus + (key == VK_UP ? -1 : 1);
      break;
    default:
      return;
  }
  if (lastIndex < firstIndex) return;
  short first = RowSetIndexToVisual(rs, firstIndex), last = RowSetIndexToVisual(rs, lastIndex);
  // Stepping past an end stays on the end row: with rows 0 to 9 and the focus on 9, Down asks for
  // 10 and gets 9.
  target = std::clamp<int>(target, first, last);
  HCURSOR old = std::abs(target - focus) > 1 ? SetCursor(LoadCursor(0, IDC_WAIT)) : 0;
  // If this counter changes while the focus row is being set, the FocusMoved call below is
  // skipped.
  int notices = tblFormFocusNotices;
  // When a row is refused, the loop tries the one before it, whichever way the key was moving, and
  // gives up after the first row of the range.
  short t = static_cast<short>(target);
  while (!TblSetFocusRow(table, RowSetVisualToIndex(rs, t), scroll, control, shift, 0) && t > first) --t;
  if (old) SetCursor(old);
  inst = TblGetInstance(table);
  if (inst && inst->focusRow != index && notices == tblFormFocusNotices) FocusMoved(table, 0);
}

HCURSOR CursorAt(HWND table, int x, int y) {
  TblInstance* inst = TblGetInstance(table);
  TblFormHit hit{};
  // The sizing edge is tested first because it lies inside the field, where the later tests would
  // also match.
  if ((inst->flags1 & TBF1_SizableCols) && TblFormHitField(table, x, y, TRUE, &hit)) return TableCursor(inst, 10005);
  if (!TblFormHitField(table, x, y, FALSE, &hit) || !hit.editable) return TableCursor(inst, 10001);
  TblColumnRecord* col = TblGetColumnRecord(table, &hit.column);
  if (col && TblFormIsCellType(*col)) return TableCursor(inst, 10001);
  if (hit.dataType == COL_DataText) return inst->cursors[TBL_CursorIBeam];
  return hit.dataType == COL_DataLong ? TableCursor(inst, 10002) : inst->cursors[TBL_CursorArrow];
}

}  // namespace

// Finds the first field in column order under a client point. With edge set it accepts only the
// strip at the right border. On failure *hit is left cleared.
BOOL TblFormHitField(HWND table, int x, int y, BOOL edge, TblFormHit* hit) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  *hit = TblFormHit{};
  if (!fv || inst->viewKind == TBL_ViewBand || y < fv->w[TFV_BandHeight]) return FALSE;
  WORD* order = TblColumnOrder(table);
  for (int p = 0; p < inst->columnCount; ++p) {
    const TblColumnRecord& col = inst->columns()[order[p]];
    if (!Visible(col)) continue;
    // The first visible column without a form position ends the whole search, so columns after it
    // are not hit either.
    if (!(HIWORD(col.flags) & COL_FormPosSet)) return FALSE;
    int left = col.formX - fv->w[TFV_HorzOffset], top = col.formY - fv->w[TFV_VertOffset];
    int right = left + col.width;
    if (x < left || x > right || y < top || y > top + col.formHeight) continue;
    // The point already lies within the field, so only the inner side of the edge counts: left 80
    // and width 100 give an edge from 177 to 180. Cell-type fields have no sizing edge.
    if (edge && (TblFormIsCellType(col) || std::abs(x - right) > 3)) continue;
    hit->column = static_cast<WORD>(TBL_ColumnId + order[p]);
    hit->editable = (LOWORD(col.flags) & COL_Editable) != 0;
    hit->dataType = col.dataType;
    hit->right = right;
    hit->top = top;
    return TRUE;
  }
  return FALSE;
}

LRESULT TblFormDesignHitTest(HWND table, WPARAM kinds, LPARAM at) {
  TblInstance* inst = TblGetInstance(table);
  // A drag in progress answers 2 whatever the point; otherwise the answer is 1 on a sizing edge,
  // if asked for by the low bit of kinds, and 0 elsewhere.
  if (gesture.mode == Gesture::Dragging && gesture.table == table) return 2;
  TblFormHit hit{};
  int x = static_cast<short>(LOWORD(at)), y = static_cast<short>(HIWORD(at));
  if ((inst->flags1 & TBF1_SizableCols) && (kinds & 1) && TblFormHitField(table, x, y, TRUE, &hit)) return 1;
  return 0;
}

// TRUE means the message is done and *answer holds its result; FALSE leaves it to the caller. A
// running gesture of this table sees messages first, then come those valid in any state, then
// those that need a live table.
BOOL TblFormWndProc(LRESULT* answer, HWND table, UINT msg, WPARAM wp, LPARAM lp) {
  TblInstance* inst = TblGetInstance(table);
  TblFormViewRecord* fv = TblFormRecord(table);
  if (!fv) return FALSE;
  *answer = 0;
  // The casts to short keep the sign, which matters when captured mouse moves come from left of or
  // above the window.
  int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  bool mine = gesture.table == table;
  // Field dragging and sizing take the mouse first.
  if (mine && gesture.mode != Gesture::None) {
    switch (msg) {
      case WM_MOUSEMOVE:
        if (gesture.mode == Gesture::Held) {
          if (BeyondPress(x, y)) DeliverHeld(table);
        } else if (gesture.mode == Gesture::Dragging) {
          DragMove(table, x, y);
        } else {
          int at = std::clamp(x, gesture.limitLeft, gesture.limitRight);
          if (at != gesture.position) {
            DrawOutlines();
            gesture.position = at;
            DrawOutlines();
          }
        }
        return TRUE;
      case WM_LBUTTONUP:
        if (gesture.mode == Gesture::Held) {
          DeliverHeld(table);
          // The late click has now been made, and the button release itself still goes on to the
          // caller.
          return FALSE;
        }
        if (gesture.mode == Gesture::Dragging) {
          DragRelease(table);
        } else {
          WORD column = gesture.column;
          // Back to form coordinates, plus one because position is the last pixel inside: offset
          // 20, position 179 and fieldX 100 give a width of 100.
          int width = fv->w[TFV_HorzOffset] + gesture.position - gesture.fieldX + 1;
          EndGesture(table);
          TblSetColumnWidth(table, column, width);
        }
        return TRUE;
      case WM_TIMER:
        if (wp != kDragTimer) break;
        DragTimer(table);
        return TRUE;
      case WM_CANCELMODE:
        // A cancelled drag or sizing leaves the field's position and width unchanged.
        EndGesture(table);
        return FALSE;
      case WM_SETCURSOR:
        if (gesture.mode == Gesture::Dragging) {
          *answer = TRUE;
          return TRUE;
        }
        break;
      default: break;
    }
  }
  switch (msg) {
    case WM_CREATE:
      return FALSE;
    case WM_SIZE:
      // 3 and 4 are SIZE_MAXSHOW and SIZE_MAXHIDE, which report a change to some other window, so
      // the stored client size stays.
      if (wp == SIZE_MINIMIZED || wp == 3 || wp == 4) return FALSE;
      fv->w[TFV_ClientWidth] = static_cast<short>(x);
      fv->w[TFV_ClientHeight] = static_cast<short>(inst->viewKind == TBL_ViewBand ? fv->w[TFV_BandHeight] : y);
      if (inst->viewKind != TBL_ViewBand) TblFormRanges(table);
      return FALSE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!item || item->CtlType != ODT_BUTTON) return FALSE;
      if (auto draw = reinterpret_cast<BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM)>(KctrlEntry(kDrawItemOrdinal)))
        *answer = draw(table, msg, wp, lp);
      return TRUE;
    }
    case kQueryColors: {
      WORD id = LOWORD(lp);
      // Only the five navigation buttons are served, and their ids must be consecutive since the
      // id picks the bitmap.
      if (HIWORD(lp) != kCommandButtonKind || id < TFV_FirstButton || id > TFV_FirstButton + 4) return FALSE;
      if (auto set = reinterpret_cast<HBITMAP(WINAPI*)(HWND, HBITMAP)>(KctrlEntry(kButtonBitmapOrdinal)))
        set(static_cast<HWND>(wp), static_cast<HBITMAP>(fv->w[TFV_Bitmaps + (id - TFV_FirstButton)]));
      return TRUE;
    }
    case WM_SETCURSOR: {
      *answer = TblDefaultProc(table, inst, msg, wp, lp);
      // The default procedure goes first; a nonzero answer means the cursor has been dealt with.
      // During sizing the cursor stays as it is.
      if (*answer || static_cast<HWND>(wp) != table || LOWORD(lp) != HTCLIENT || gesture.mode == Gesture::Sizing)
        return TRUE;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(table, &p);
      SetCursor(CursorAt(table, p.x, p.y));
      *answer = TRUE;
      return TRUE;
    }
    case WM_HSCROLL:
      ++repeatCount;
      if (wp == SB_LINEUP || wp == SB_LINEDOWN) {
        // Each repeat adds one character to the step, up to a third of the window: 480 pixels at
        // charWidth 8 stop at 20. The lower bound of 1 keeps a very narrow window scrolling.
        int step = std::min(repeatCount, (fv->w[TFV_ClientWidth] / 3) / std::max<int>(inst->charWidth, 1));
        TblFormScroll(table, FALSE, wp == SB_LINEUP ? 50 : 51, std::max(step, 1), inst->charWidth);
      } else {
        TblFormScroll(table, FALSE, static_cast<int>(wp), x, inst->charWidth);
      }
      return TRUE;
    case WM_VSCROLL:
      TblFormScroll(table, TRUE, static_cast<int>(wp), x, inst->rowHeight);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      // A press on the scroll bar is a nonclient press, so each new press starts again with small
      // steps.
      repeatCount = 0;
      return FALSE;
    case WM_LBUTTONDOWN: {
      // A cell-type control passes its presses on and keeps the focus.
      TblFormHit hit{};
      TblColumnRecord* col = TblFormHitField(table, x, y, FALSE, &hit) ? TblGetColumnRecord(table, &hit.column) : nullptr;
      bool control = col && TblFormIsCellType(*col);
      LeftPress(table, wp, x, y);
      // The table takes the focus only if the press started no gesture and opened no editor;
      // otherwise it would pull the focus away from the editor.
      if (!control && (inst = TblGetInstance(table)) && gesture.mode == Gesture::None && GetFocus() != table &&
          !inst->editor)
        SetFocus(table);
      return TRUE;
    }
    case WM_LBUTTONDBLCLK: {
      TblFormHit hit{};
      BOOL field = TblFormHitField(table, x, y, FALSE, &hit);
      HWND column = field ? GetDlgItem(table, hit.column) : 0;
      TblNotifyOwner(table, !field || inst->live() ? TBN_DoubleClick : TBN_FormDoubleClickNotLive, column);
      return TRUE;
    }
    case WM_RBUTTONDOWN: {
      TblFormHit hit{};
      BOOL field = TblFormHitField(table, x, y, FALSE, &hit);
      TblNotifyOwner(table, TBN_CellRightClick, field ? GetDlgItem(table, hit.column) : 0);
      return FALSE;
    }
    default: break;
  }
  if (!inst->live()) return FALSE;
  switch (msg) {
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE:
      *answer = DLGC_WANTARROWS;
      return TRUE;
    case WM_COMMAND: {
      WORD id = static_cast<WORD>(wp);
      if (id < TFV_FirstButton || id > TFV_FirstButton + 4 || HIWORD(lp) != BN_CLICKED) return FALSE;
      // The first four buttons act as these keys, in id order; the fifth switches the pane.
      // KeyDown reads the real Shift and Control state, so they affect a button click as they do a
      // key.
      static const WPARAM kKeys[4] = {VK_HOME, VK_UP, VK_DOWN, VK_END};
      if (id == TFV_FirstButton + 4)
        SendMessage(table, TBL_SwitchPane, 0, 0);
      else
        KeyDown(table, kKeys[id - TFV_FirstButton]);
      return TRUE;
    }
    case WM_KEYDOWN:
      KeyDown(table, wp);
      return TRUE;
    default: return FALSE;
  }
}
