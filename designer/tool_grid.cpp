/*
 * Implements a window class that shows bitmaps in rows and columns and keeps at most one cell
 * selected. Its state lives in a movable global block whose handle sits in the window's extra
 * word, and code that needs it locks it briefly through Locked. Size or dimension changes run
 * Layout, which stores the cell rectangles that painting and hit testing read later. Clicks and
 * changes that make the selected cell unusable tell the parent by WM_COMMAND, while selection by
 * message stays silent. The grid deletes the bitmaps still in its cells when it is destroyed.
 */
#include "designer/tool_grid.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/messages.h"
#include "platform/user/user_constants.h"
#include "windows/lib_startup.h"

namespace {

// The control's record: a header, then 12 bytes per cell {enabled,
// bitmap, rectangle}.
constexpr int kHeader = 82;
// Within a cell, enabled is at byte 0, the bitmap handle at 2 and the rectangle at 4 to 11 as four
// 16-bit values. Cell 3 therefore starts at 82 + 12 * 3 = 118.
constexpr int kCell = 12;
constexpr int kSelected = 6, kRows = 8, kColumns = 10, kCellArea = 38;

// Locks the record for the life of the object. p is null when the window has no record; the counts
// are then 0 and the selection -1, but the cell accessors need a valid p and index.
struct Locked {
  explicit Locked(HWND w) : block(static_cast<HGLOBAL>(GetWindowWord(w, 0))) {
    p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  }
  ~Locked() {
    if (p) GlobalUnlock(block);
  }
  int Rows() const { return p ? tarn::get16(p + kRows) : 0; }
  int Columns() const { return p ? tarn::get16(p + kColumns) : 0; }
  int Count() const { return Rows() * Columns(); }
  // Read as signed, so the stored 0xFFFF comes back as -1, no selection.
  int Selected() const { return p ? tarn::gets16(p + kSelected) : -1; }
  void SetSelected(int k) { tarn::put16(p + kSelected, static_cast<WORD>(k)); }
  BYTE* Cell(int k) const { return p + kHeader + kCell * k; }
  BOOL Enabled(int k) const { return tarn::get16(Cell(k)) != 0; }
  HBITMAP Bitmap(int k) const { return static_cast<HBITMAP>(tarn::get16(Cell(k) + 2)); }
  RECT Rect(int k) const {
    BYTE* c = Cell(k) + 4;
    return RECT{tarn::gets16(c), tarn::gets16(c + 2), tarn::gets16(c + 4), tarn::gets16(c + 6)};
  }
  void SetRect(int k, const RECT& r) {
    BYTE* c = Cell(k) + 4;
    tarn::put16(c, static_cast<WORD>(r.left));
    tarn::put16(c + 2, static_cast<WORD>(r.top));
    tarn::put16(c + 4, static_cast<WORD>(r.right));
    tarn::put16(c + 6, static_cast<WORD>(r.bottom));
  }
  HGLOBAL block;
  BYTE* p;
};

// Zeroed memory makes each new cell disabled, without a bitmap and with an empty rectangle, so the
// caller must run Layout once the block belongs to the window.
HGLOBAL NewRecord(int rows, int columns) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kHeader + kCell * static_cast<DWORD>(rows * columns));
  auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) return block;
  tarn::put16(p + kSelected, 0xFFFF);
  tarn::put16(p + kRows, static_cast<WORD>(rows));
  tarn::put16(p + kColumns, static_cast<WORD>(columns));
  GlobalUnlock(block);
  return block;
}

void Notify(HWND w) {
  if (HWND parent = GetParent(w))
    SendMessage(parent, WM_COMMAND, GetDlgCtrlID(w), MAKELPARAM(static_cast<WORD>(w), FED_GRID_SELCHANGE));
}

// The cell area split evenly, the remainder one pixel each to the first
// columns and rows; each cell leaves a grid line at its right and bottom.
void Layout(HWND w) {
  Locked g(w);
  if (!g.p || !g.Count()) return;
  RECT client;
  GetClientRect(w, &client);
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  // The area ends one border below the client area, so the last row's lower grid line falls
  // outside the window, while the last column's right line stays inside. FED_GRID_SIZEFOR counts
  // the borders the same way.
  RECT area{bx, by, client.right, client.bottom + by};
  BYTE* a = g.p + kCellArea;
  tarn::put16(a, static_cast<WORD>(area.left));
  tarn::put16(a + 2, static_cast<WORD>(area.top));
  tarn::put16(a + 4, static_cast<WORD>(area.right));
  tarn::put16(a + 6, static_cast<WORD>(area.bottom));
  int rows = g.Rows(), columns = g.Columns();
  int width = area.right - area.left, height = area.bottom - area.top;
  int y = area.top;
  for (int r = 0; r < rows; ++r) {
    int h = height / rows + (r < height % rows ? 1 : 0);
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      // With a width of 103 and 4 columns the steps are 26, 26, 26 and 25, so the columns fill the
      // area exactly.
      int cw = width / columns + (c < width % columns ? 1 : 0);
      g.SetRect(r * columns + c, RECT{x, y, x + cw - bx, y + h - by});
      x += cw;
    }
    y += h;
  }
}

int CellAt(HWND w, POINT p) {
  Locked g(w);
  int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  for (int k = 0; k < g.Count(); ++k) {
    // The grid line at a cell's right and bottom counts as that cell.
    RECT r = g.Rect(k);
    r.right += bx;
    r.bottom += by;
    if (PtInRect(&r, p)) return k;
  }
  return -1;
}

// Takes in one more pixel on each side for the frame that Paint draws around the cell. An index
// outside the grid, such as the -1 of no selection, is ignored.
void InvalidateCell(HWND w, int k) {
  Locked g(w);
  if (k < 0 || k >= g.Count()) return;
  RECT r = g.Rect(k);
  InflateRect(&r, 1, 1);
  InvalidateRect(w, &r, FALSE);
}

// Selects (or with -1 deselects); answers whether the selection changed.
BOOL SetSelection(HWND w, int k) {
  // Sends no notification itself; callers use the answer to decide whether to call Notify. The
  // lock ends before the two cells are invalidated, as InvalidateCell takes its own.
  int old;
  {
    Locked g(w);
    if (!g.p) return FALSE;
    old = g.Selected();
    if (old == k) return FALSE;
    g.SetSelected(k);
  }
  InvalidateCell(w, old);
  InvalidateCell(w, k);
  return TRUE;
}

BOOL Selectable(HWND w, int k) {
  Locked g(w);
  return g.p && k >= 0 && k < g.Count() && g.Enabled(k) && g.Bitmap(k);
}

void Paint(HWND w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  HWND parent = GetParent(w);
  // The parent may supply the background brush and keeps it; only a brush made here is deleted at
  // the end.
  HBRUSH back = parent ? static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                                               MAKELPARAM(static_cast<WORD>(w), CTLCOLOR_BTN)))
                       : 0;
  HBRUSH own = back ? 0 : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  if (!back) back = own;
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  Locked g(w);
  HDC mem = CreateCompatibleDC(dc);
  for (int k = 0; g.p && k < g.Count(); ++k) {
    RECT r = g.Rect(k);
    RECT around = r;
    InflateRect(&around, 1, 1);
    FrameRect(dc, &around, frame);
    HBITMAP bitmap = g.Bitmap(k);
    if (!bitmap) {
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
      continue;
    }
    FillRect(dc, &r, back);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    int cw = r.right - r.left, ch = r.bottom - r.top;
    // The selected cell shows the right half when the bitmap holds two pictures. A 48 pixel bitmap
    // in a 24 pixel cell is copied from x = 24; in a 25 pixel cell it is too narrow (48 < 50) and
    // the plain side is used.
    int sx = (k == g.Selected() && info.bmWidth >= 2 * cw) ? cw : 0;
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(dc, r.left, r.top, cw < info.bmWidth - sx ? cw : info.bmWidth - sx, ch < info.bmHeight ? ch : info.bmHeight,
           mem, sx, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC again, since a bitmap can be selected into one DC
    // at a time and DeleteDC must not find it there.
    SelectObject(mem, old);
    if (!g.Enabled(k) && wndShared.patternBrushes[1]) {
      // Greyed: every other pixel lightened through the checkerboard.
      HGDIOBJ oldBrush = SelectObject(dc, wndShared.patternBrushes[1]);
      PatBlt(dc, r.left, r.top, cw, ch, 0x00FA0089);
      SelectObject(dc, oldBrush);
    }
  }
  DeleteDC(mem);
  DeleteObject(frame);
  if (own) DeleteObject(own);
  EndPaint(w, &ps);
}

// The record stays within one 64 KB block.
constexpr long kMaxCells = (0xFFFF - kHeader) / kCell;

// Cells keep their running index, not their row and column: going from 2 by 4 to 4 by 5, cell 4
// moves from the start of row 1 to the end of row 0. Bitmaps beyond the new count are deleted, and
// a selection among them is dropped without a notification. The limit is 5454 cells, as 82 + 12 *
// 5454 = 65530.
LRESULT SetDims(HWND w, int rows, int columns) {
  if (rows < 1 || columns < 1 || static_cast<long>(rows) * columns > kMaxCells) return -3;
  HGLOBAL fresh = NewRecord(rows, columns);
  if (!fresh) return -2;
  {
    Locked old(w);
    auto* p = static_cast<BYTE*>(GlobalLock(fresh));
    int keep = old.p ? (old.Count() < rows * columns ? old.Count() : rows * columns) : 0;
    if (old.p) std::memcpy(p + kHeader, old.p + kHeader, kCell * keep);
    for (int k = keep; old.p && k < old.Count(); ++k)
      if (HBITMAP b = old.Bitmap(k)) DeleteObject(b);
    int selected = old.p ? old.Selected() : -1;
    tarn::put16(p + kSelected, static_cast<WORD>(selected < keep ? selected : -1));
    GlobalUnlock(fresh);
  }
  // The old block is freed only after its lock has gone out of scope. The copied rectangles still
  // fit the old shape until Layout replaces them.
  if (HGLOBAL block = static_cast<HGLOBAL>(GetWindowWord(w, 0))) GlobalFree(block);
  SetWindowWord(w, 0, static_cast<WORD>(fresh));
  Layout(w);
  InvalidateRect(w, nullptr, TRUE);
  return 0;
}

LRESULT FedToolGridProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HGLOBAL block = NewRecord(2, 4);
      // An answer of -1 to WM_CREATE makes the window creation fail, so no grid comes up without
      // its record.
      if (!block) return -1;
      SetWindowWord(w, 0, static_cast<WORD>(block));
      Layout(w);
      return 0;
    }
    case WM_DESTROY:
      if (HGLOBAL block = static_cast<HGLOBAL>(GetWindowWord(w, 0))) {
        {
          Locked g(w);
          for (int k = 0; g.p && k < g.Count(); ++k)
            if (HBITMAP b = g.Bitmap(k)) DeleteObject(b);
        }
        GlobalFree(block);
        // With the word cleared, later messages find no record instead of a freed one.
        SetWindowWord(w, 0, 0);
      }
      return 0;
    case WM_SIZE: Layout(w); return 0;
    case WM_PAINT: Paint(w); return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS a quick second press arrives as a double click; handling it like a press
    // keeps fast clicks from being lost.
    case WM_LBUTTONDBLCLK: {
      if (HWND parent = GetParent(w)) BringWindowToTop(parent);
      BringWindowToTop(w);
      // The casts to SHORT keep negative coordinates negative.
      POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      int k = CellAt(w, p);
      if (!Selectable(w, k)) return 0;
      int selected;
      {
        Locked g(w);
        selected = g.Selected();
      }
      if (k == selected) {
        if ((GetWindowLong(w, GWL_STYLE) & FED_GRID_TOGGLE) && SetSelection(w, -1)) Notify(w);
        return 0;
      }
      if (SetSelection(w, k)) Notify(w);
      return 0;
    }
    case FED_GRID_ENABLECELL:
    case FED_GRID_SETBITMAP: {
      int k = static_cast<int>(wParam);
      BOOL dropped = FALSE;
      LRESULT answer = 0;
      {
        Locked g(w);
        if (!g.p) return -2;
        if (k < 0 || k >= g.Count()) return -3;
        BYTE* c = g.Cell(k);
        if (message == FED_GRID_ENABLECELL) {
          tarn::put16(c, lParam ? 1 : 0);
        } else {
          // The previous bitmap is handed back undeleted, so it is the caller's from here on.
          // Setting a bitmap also enables the cell.
          answer = tarn::get16(c + 2);
          tarn::put16(c + 2, static_cast<WORD>(lParam));
          tarn::put16(c, 1);
        }
        // A selected cell that is now disabled or without a picture may not stay selected. The
        // deselection waits until the lock is released, and the parent is told.
        dropped = k == g.Selected() && (!g.Enabled(k) || !g.Bitmap(k));
      }
      InvalidateCell(w, k);
      if (dropped && SetSelection(w, -1)) Notify(w);
      return answer;
    }
    case FED_GRID_GETBITMAP: {
      Locked g(w);
      int k = static_cast<int>(wParam);
      return g.p && k >= 0 && k < g.Count() ? static_cast<LRESULT>(g.Bitmap(k)) : 0;
    }
    case FED_GRID_GETSEL: {
      Locked g(w);
      return g.Selected();
    }
    case FED_GRID_GETDIMS: {
      Locked g(w);
      return MAKELONG(g.Rows(), g.Columns());
    }
    case FED_GRID_SIZEFOR: {
      Locked g(w);
      int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
      int cw = LOWORD(lParam), ch = HIWORD(lParam), rows = g.Rows(), columns = g.Columns();
      // For 2 rows and 4 columns of 24 by 22 cells and borders of 1, the answer is 2 + 3 + 96 =
      // 101 wide and 1 + 1 + 44 = 46 high. Layout splits that back into cells of 24 by 22.
      return MAKELONG(2 * bx + (columns - 1) * bx + columns * cw, by + (rows - 1) * by + rows * ch);
    }
    case FED_GRID_SELECT: {
      int k = static_cast<int>(wParam);
      {
        Locked g(w);
        if (!g.p) return -2;
        if (k < 0 || k >= g.Count()) return -3;
      }
      // A nonzero lParam selects the cell if it is selectable; zero deselects it only if it is the
      // selected one. Neither notifies the parent, and the answer is 0 even when nothing changed.
      if (lParam) {
        if (Selectable(w, k)) SetSelection(w, k);
      } else {
        int selected;
        {
          Locked g(w);
          selected = g.Selected();
        }
        if (selected == k) SetSelection(w, -1);
      }
      return 0;
    }
    case FED_GRID_SETDIMS: return SetDims(w, LOWORD(lParam), HIWORD(lParam));
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace

BOOL FedRegisterToolGrid(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = FedToolGridProc;
  // Room for the record's handle, read and written at offset 0.
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "TQToolbox";
  return TqRegisterClass(&wc);
}
