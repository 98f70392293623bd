/*
 * Runs a window that shows colours as a grid of cells, numbered row by row from 0, and lets the
 * mouse or keys pick one. Its window words hold the whole state: a block with the grid's shape and
 * colours, a block of cell rectangles, the selected cell and the focus cell. Creation fills the
 * first block from the window text, and Layout derives the second, so Layout must run again after
 * a new size or new colours. Clicks and keys go through SetFocusCell and Select, which invalidate
 * the cells concerned for Paint and, for a changed selection, notify the parent.
 */
#include "designer/colour_grid.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/controls.h"
#include "platform/user/user_constants.h"
#include "platform/rtsupport/rtsupport.h"
#include "windows/lib_startup.h"

namespace {

// Byte offsets into the 10 extra bytes the class registers. Windows clears them, so a new window
// has no blocks yet and cell 0 selected.
constexpr int kColoursWord = 0, kRectsWord = 2, kSelectedWord = 4, kFocusWord = 8;
// The gap leaves room around a swatch for the selection frame, 1 pixel out, and the focus frame, 3
// pixels out, without touching the next cell.
constexpr int kInset = 3;

HGLOBAL Word(HWND w, int at) { return static_cast<HGLOBAL>(GetWindowWord(w, at)); }

struct Grid {
  int rows = 0, columns = 0;
  BYTE* colours = nullptr;
};

// Reads the colour block's shape; FALSE without one.
BOOL Shape(HWND w, int* rows, int* columns) {
  HGLOBAL block = Word(w, kColoursWord);
  auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) return FALSE;
  *columns = tarn::get16(p);
  *rows = tarn::get16(p + 2);
  GlobalUnlock(block);
  return *rows > 0 && *columns > 0;
}

COLORREF ColourOf(HWND w, int k) {
  HGLOBAL block = Word(w, kColoursWord);
  auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) return 0;
  // The block starts with two words, columns then rows, so cell 5 lies at byte 24. Callers must
  // keep k inside the grid.
  COLORREF c = tarn::get32(p + 4 + 4 * k);
  GlobalUnlock(block);
  return c;
}

HGLOBAL MakeSpectrum(int rows, int columns) {
  int n = rows * columns;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 + 4 * static_cast<DWORD>(n));
  auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) return block;
  tarn::put16(p, static_cast<WORD>(columns));
  tarn::put16(p + 2, static_cast<WORD>(rows));
  for (int k = 0; k < n; ++k) tarn::put32(p + 4 + 4 * k, FedSpectrumColour(k, n));
  GlobalUnlock(block);
  return block;
}

// The cell rectangles: the client area in equal columns and rows, each
// cell inset on every side.
void Layout(HWND w) {
  int rows, columns;
  if (!Shape(w, &rows, &columns)) return;
  if (HGLOBAL old = Word(w, kRectsWord)) GlobalFree(old);
  HGLOBAL rects = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8 * static_cast<DWORD>(rows * columns));
  // Stored before the lock: if the allocation failed, the word is 0 and CellRect answers an empty
  // rectangle, not one from the freed block.
  SetWindowWord(w, kRectsWord, static_cast<WORD>(rects));
  auto* p = rects ? static_cast<BYTE*>(GlobalLock(rects)) : nullptr;
  if (!p) return;
  RECT client;
  GetClientRect(w, &client);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      BYTE* at = p + 8 * (r * columns + c);
      // Multiplying before dividing spreads the remainder: a width of 103 in 4 columns gives edges
      // 0, 25, 51, 77 and 103. Column 1 then runs from 28 to 48 once inset.
      tarn::put16(at, static_cast<WORD>(client.right * c / columns + kInset));
      tarn::put16(at + 2, static_cast<WORD>(client.bottom * r / rows + kInset));
      tarn::put16(at + 4, static_cast<WORD>(client.right * (c + 1) / columns - kInset));
      tarn::put16(at + 6, static_cast<WORD>(client.bottom * (r + 1) / rows - kInset));
    }
  GlobalUnlock(rects);
}

RECT CellRect(HWND w, int k) {
  RECT r{0, 0, 0, 0};
  HGLOBAL rects = Word(w, kRectsWord);
  auto* p = rects ? static_cast<BYTE*>(GlobalLock(rects)) : nullptr;
  if (!p) return r;
  BYTE* at = p + 8 * k;
  // Read back as signed, since the inset makes the right and bottom edges negative in a very small
  // window.
  r = RECT{tarn::gets16(at), tarn::gets16(at + 2), tarn::gets16(at + 4), tarn::gets16(at + 6)};
  GlobalUnlock(rects);
  return r;
}

int Count(HWND w) {
  int rows, columns;
  return Shape(w, &rows, &columns) ? rows * columns : 0;
}

void Notify(HWND w) {
  HWND parent = GetParent(w);
  if (parent) SendMessage(parent, WM_COMMAND, GetDlgCtrlID(w), MAKELPARAM(static_cast<WORD>(w), 1));
}

void InvalidateAround(HWND w, int k, int by) {
  // Callers may pass a focus or selection that is no longer in the grid; it is simply ignored.
  if (k < 0 || k >= Count(w)) return;
  RECT r = CellRect(w, k);
  InflateRect(&r, by + 1, by + 1);
  InvalidateRect(w, &r, TRUE);
}

void SetFocusCell(HWND w, int k) {
  InvalidateAround(w, static_cast<SHORT>(GetWindowWord(w, kFocusWord)), kInset);
  SetWindowWord(w, kFocusWord, static_cast<WORD>(k));
  InvalidateAround(w, k, kInset);
}

// Answers the previous selection.
int Select(HWND w, int k, BOOL notify) {
  int n = Count(w);
  // -1 means no colour block and -2 a cell outside the grid. Choosing the selected cell again
  // neither repaints nor notifies.
  if (!Word(w, kColoursWord)) return -1;
  if (k < 0 || k >= n) return -2;
  int old = static_cast<SHORT>(GetWindowWord(w, kSelectedWord));
  if (old == k) return old;
  InvalidateAround(w, old, 1);
  SetWindowWord(w, kSelectedWord, static_cast<WORD>(k));
  InvalidateAround(w, k, 1);
  if (notify) Notify(w);
  return old;
}

int Moved(HWND w, int k, WPARAM key) {
  int rows, columns;
  if (!Shape(w, &rows, &columns)) return k;
  int n = rows * columns, row = k / columns, column = k % columns;
  switch (key) {
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    case VK_LEFT:
    case VK_BACK: return k > 0 ? k - 1 : n - 1;
    case VK_RIGHT: return k < n - 1 ? k + 1 : 0;
    case VK_UP:
      if (row > 0) return k - columns;
      // From the top row Up goes to the bottom of the column before, wrapping at the left: in 2
      // rows of 4, cell 2 leads to 5 and cell 0 to 7.
      return (rows - 1) * columns + (column + columns - 1) % columns;
    case VK_DOWN:
      if (rows == 1) return k < n - 1 ? k + 1 : 0;
      if (row < rows - 1) return k + columns;
      // The reverse of Up: in 2 rows of 4, cell 5 leads to 2 and cell 7 to 0.
      return (column + 1) % columns;
    default: return -1;
  }
}

void Paint(HWND w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  int n = Count(w);
  int selected = static_cast<SHORT>(GetWindowWord(w, kSelectedWord));
  int focus = static_cast<SHORT>(GetWindowWord(w, kFocusWord));
  for (int k = 0; k < n; ++k) {
    RECT r = CellRect(w, k);
    HBRUSH brush = CreateSolidBrush(ColourOf(w, k));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  if (selected >= 0 && selected < n) {
    RECT r = CellRect(w, selected);
    InflateRect(&r, 1, 1);
    // The frame inverts what is under it, so it needs freshly erased pixels; inverting twice would
    // remove it. That is why InvalidateAround asks for the background to be erased.
    int rop = SetROP2(dc, R2_NOT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old);
    SetROP2(dc, rop);
  }
  if (GetFocus() == w && focus >= 0 && focus < n) {
    RECT r = CellRect(w, focus);
    InflateRect(&r, kInset, kInset);
    HBRUSH pattern = wndShared.patternBrushes[1] ? wndShared.patternBrushes[1]
                                                 : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    HGDIOBJ old = SelectObject(dc, pattern);
    int wd = r.right - r.left, ht = r.bottom - r.top;
    PatBlt(dc, r.left, r.top, wd, 1, PATINVERT);
    PatBlt(dc, r.left, r.bottom - 1, wd, 1, PATINVERT);
    // The sides leave out the corner pixels, which the top and bottom lines have already inverted.
    PatBlt(dc, r.left, r.top + 1, 1, ht - 2, PATINVERT);
    PatBlt(dc, r.right - 1, r.top + 1, 1, ht - 2, PATINVERT);
    SelectObject(dc, old);
  }
  EndPaint(w, &ps);
}

LRESULT FedPaletteWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      char text[51] = "";
      GetWindowText(w, text, sizeof text);
      int rows, columns;
      FedParseGridSize(text, &rows, &columns);
      HGLOBAL block = MakeSpectrum(rows, columns);
      if (!block) return -1;
      SetWindowWord(w, kColoursWord, static_cast<WORD>(block));
      Layout(w);
      return 0;
    }
    case WM_SIZE: Layout(w); return 0;
    case WM_DESTROY:
      for (int at : {kColoursWord, kRectsWord})
        if (HGLOBAL h = Word(w, at)) GlobalFree(h);
      // Clearing the words keeps any message that still arrives from using the freed blocks.
      SetWindowWord(w, kColoursWord, 0);
      SetWindowWord(w, kRectsWord, 0);
      return 0;
    case WM_PAINT: Paint(w); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      // The focus cell starts at the selection each time, not where it was when the focus left.
      SetFocusCell(w, static_cast<SHORT>(GetWindowWord(w, kSelectedWord)));
      return 0;
    case WM_KILLFOCUS:
      InvalidateAround(w, static_cast<SHORT>(GetWindowWord(w, kFocusWord)), kInset);
      return 0;
    case WM_KEYDOWN: {
      int focus = static_cast<SHORT>(GetWindowWord(w, kFocusWord));
      if (wParam == VK_SPACE) {
        Select(w, focus, TRUE);
        return 0;
      }
      int next = Moved(w, focus, wParam);
      if (next < 0) break;
      SetFocusCell(w, next);
      // With Control held only the focus cell moves; Space can then select it.
      if (!(GetKeyState(VK_CONTROL) & 0x8000)) Select(w, next, TRUE);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(w, &client);
      POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      p.x = p.x < 0 ? 0 : p.x >= client.right ? client.right - 1 : p.x;
      p.y = p.y < 0 ? 0 : p.y >= client.bottom ? client.bottom - 1 : p.y;
      for (int k = 0, n = Count(w); k < n; ++k) {
        RECT r = CellRect(w, k);
        if (PtInRect(&r, p)) {
          SetFocus(w);
          // Must come after SetFocus, whose WM_SETFOCUS puts the focus cell back on the old
          // selection.
          SetFocusCell(w, k);
          Select(w, k, TRUE);
          break;
        }
      }
      return 0;
    }
    // Hands out the window's own block, not a copy; the window still frees it when destroyed.
    case FED_PAL_GETCOLOURS: return Word(w, kColoursWord);
    case FED_PAL_SETCOLOURS: {
      auto block = static_cast<HGLOBAL>(wParam);
      auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
      if (!p) return 0;
      // A block with no rows or no columns is refused with 0 and stays the caller's; an accepted
      // one belongs to the window from then on.
      BOOL shaped = tarn::get16(p) && tarn::get16(p + 2);
      GlobalUnlock(block);
      if (!shaped) return 0;
      // The caller gets the previous colours back to free them.
      HGLOBAL old = Word(w, kColoursWord);
      SetWindowWord(w, kColoursWord, static_cast<WORD>(block));
      // The old cell numbers might lie outside the new grid, so both start again at 0.
      SetWindowWord(w, kSelectedWord, 0);
      SetWindowWord(w, kFocusWord, 0);
      Layout(w);
      InvalidateRect(w, nullptr, TRUE);
      return old;
    }
    case FED_PAL_GETSEL: return static_cast<SHORT>(GetWindowWord(w, kSelectedWord));
    case FED_PAL_SETSEL: return Select(w, static_cast<int>(wParam), FALSE);
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace

COLORREF FedSpectrumColour(int k, int n) {
  if (n <= 1) return RGB(255, 0, 0);
  // The range has 7 stretches of 255 steps, 1785 in all; s is the stretch and m the step in it.
  // For cell 3 of 15, s is 1 and m is 382 - 255 = 127, which gives RGB(255, 127, 0). The last cell
  // gets s = 7, white.
  int s = k * 7 / (n - 1);
  int m = k * 1785 / (n - 1) - s * 255;
  switch (s) {
    case 0: return RGB(m, 0, 0);
    case 1: return RGB(255, m, 0);
    case 2: return RGB(255 - m, 255, 0);
    case 3: return RGB(0, 255, m);
    case 4: return RGB(0, 255 - m, 255);
    case 5: return RGB(m, 0, 255);
    case 6: return RGB(255, m, 255);
    default: return RGB(255, 255, 255);
  }
}

void FedParseGridSize(LPCSTR text, int* rows, int* columns) {
  int numbers[2] = {0, 0};
  int found = 0;
  for (int i = 0; text && i < 50 && text[i] && found < 2;) {
    if (text[i] >= '0' && text[i] <= '9') {
      int v = 0;
      while (i < 50 && text[i] >= '0' && text[i] <= '9') {
        // Stops a long number from overflowing while its digits are still consumed: "123456" reads
        // as 12345, and the 6 doesn't start a second number.
        if (v < 10000) v = v * 10 + (text[i] - '0');
        ++i;
      }
      numbers[found++] = v;
    } else {
      ++i;
    }
  }
  if (found < 2 || numbers[0] < 1 || numbers[1] < 1) {
    *rows = 2;
    *columns = 4;
    return;
  }
  *rows = numbers[0];
  *columns = numbers[1];
}

BOOL FedRegisterColourGrid(HINSTANCE instance) {
  WNDCLASS wc{};
  // A new size moves every cell, so the whole window is redrawn and not just the uncovered part.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = FedPaletteWndProc;
  wc.cbWndExtra = 10;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TQPalette";
  return TqRegisterClass(&wc);
}
