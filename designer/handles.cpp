/*
 * Shows which design objects are selected, in two forms. The owner object of a design window gets
 * small child windows that can be dragged, while other selected objects get squares drawn into
 * their own client area; FedUpdateSelectionMark chooses between the two. The owner and the handle
 * windows are kept in a handle set, a local block whose handle sits in a property word of the
 * design window. FedAllocHandleSet has to run first, because without a set reads give 0 and writes
 * do nothing. A press on a handle window becomes either sizing or a move of the owner.
 */
#include "designer/handles.h"

#include "designer/hit_test.h"
#include "designer/object_flags.h"
#include "designer/object_geometry.h"
#include "designer/selection.h"
#include "designer/tracking.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"
#include "windows/containers.h"
#include "windows/frame_windows.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"

BOOL fedHandlesFollow = TRUE;

namespace {

constexpr WORD kHandleSetWord = 14;
// Eleven words: word 0 holds the owner and words 1 to 10 the handle windows, so handle i is at
// word 1 + i.
constexpr UINT kHandleSetBytes = 22;
constexpr int kHandleSize = 6;

HLOCAL SetOf(HWND window) {
  return window && IsWindow(window) && WndHasPropBlock(window)
             ? static_cast<HLOCAL>(WndGetPropWord(window, kHandleSetWord))
             : 0;
}

// The block is moveable and therefore locked just for the access. A missing set reads as 0, the
// same as an empty slot.
WORD ReadWord(HWND window, int index) {
  HLOCAL set = SetOf(window);
  auto* p = set ? static_cast<BYTE*>(LocalLock(set)) : nullptr;
  if (!p) return 0;
  WORD v = tarn::get16(p + 2 * index);
  LocalUnlock(set);
  return v;
}

void WriteWord(HWND window, int index, WORD value) {
  HLOCAL set = SetOf(window);
  auto* p = set ? static_cast<BYTE*>(LocalLock(set)) : nullptr;
  if (!p) return;
  tarn::put16(p + 2 * index, value);
  LocalUnlock(set);
}

// A stored handle can outlive its window; such a slot counts as empty, and HandleWindow then makes
// a new window for it.
HWND Live(WORD w) { return w && IsWindow(static_cast<HWND>(w)) ? static_cast<HWND>(w) : 0; }

LRESULT FedHandleWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Made on first use; one that belongs to another design window moves over.
HWND HandleWindow(HWND window, int index) {
  HWND h = Live(ReadWord(window, 1 + index));
  if (h && GetParent(h) != window) SetParent(h, window);
  if (h) return h;
  // Created without WS_VISIBLE; FedShowGrabHandles places the window before it shows it.
  h = CreateWindow("Tarn:Handle", "", WS_CHILD, 0, 0, kHandleSize, kHandleSize, window, 0, wndInstance, nullptr);
  if (!h) return 0;
  // The index kept in the window's own word later selects the cursor and the sizing direction.
  SetWindowWord(h, 0, static_cast<WORD>(index));
  SetWindowProc(h, FedHandleWndProc);
  WriteWord(window, 1 + index, static_cast<WORD>(h));
  return h;
}

// The squares around a rectangle (or a line's ends) in the order of the
// handle indices.
void HandlePlaces(const RECT& r, BOOL line, POINT out[FED_HANDLE_COUNT]) {
  // Indices 0 to 7 run clockwise from the top left corner, each square overlapping the rectangle
  // by 2 pixels. For 100,50 to 200,90 the first is at 96,46, the top middle at 147,46 and the
  // bottom right at 198,88. Indices 8 and 9 are centred on the two ends of a line.
  int cx = r.left + (r.right - r.left - kHandleSize) / 2;
  int cy = r.top + (r.bottom - r.top - kHandleSize) / 2;
  out[0] = {r.left - 4, r.top - 4};
  out[1] = {cx, r.top - 4};
  out[2] = {r.right - 2, r.top - 4};
  out[3] = {r.right - 2, cy};
  out[4] = {r.right - 2, r.bottom - 2};
  out[5] = {cx, r.bottom - 2};
  out[6] = {r.left - 4, r.bottom - 2};
  out[7] = {r.left - 4, cy};
  out[8] = {line ? r.left - 3 : 0, line ? r.top - 3 : 0};
  out[9] = {line ? r.right - 3 : 0, line ? r.bottom - 3 : 0};
}

void Range(BOOL line, int* first, int* last) {
  *first = line ? 8 : 0;
  *last = line ? 9 : 7;
}

void PaintHandle(HWND handle) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle, &ps);
  HWND owner = FedGetHandleOwner(GetParent(handle));
  // If the host hides the handles nothing is drawn, but BeginPaint and EndPaint still run, as the
  // update region would otherwise keep producing WM_PAINT.
  if (WndHostHandleVisible(owner)) {
    HBITMAP bitmap = wndShared.handleBitmaps[0];
    HDC mem = bitmap ? CreateCompatibleDC(dc) : 0;
    if (mem) {
      HGDIOBJ old = SelectObject(mem, bitmap);
      BitBlt(dc, 0, 0, kHandleSize, kHandleSize, mem, 0, 0, SRCCOPY);
      // The shared bitmap has to leave the memory DC before that is deleted, since it is used
      // again for the next handle.
      SelectObject(mem, old);
      DeleteDC(mem);
    } else {
      // Without the program's bitmaps: a black square filled light grey.
      RECT r{0, 0, kHandleSize, kHandleSize};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&r, -1, -1);
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    }
  }
  EndPaint(handle, &ps);
}

void HandleButtonDown(HWND handle, LPARAM lParam) {
  HWND window = GetParent(handle);
  HWND owner = FedGetHandleOwner(window);
  // When a pending edit cannot be ended, the press is dropped and neither a move nor sizing
  // begins.
  if (!owner || !FedEndPendingEdits()) return;
  HWND parent = GetParent(owner);
  if (parent) UpdateWindow(parent);
  POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  // The handle lies partly outside its owner, so the converted point can be negative.
  MapWindowPoints(handle, owner, &p, 1);
  WORD id = FedHandleCursorId(owner, GetWindowWord(handle, 0));
  // Where no sizing is allowed the owner gets the press as if it had been clicked itself.
  if (id == FED_CUR_MOVE) SendMessage(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  else FedStartSizing(owner, id, p);
}

LRESULT FedHandleWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      // DefWindowProc offers the message to the parent first; TRUE means that the parent has set a
      // cursor, which then stays.
      if (DefWindowProc(handle, message, wParam, lParam)) return TRUE;
      SetCursor(FedCursorOf(FedHandleCursorId(FedGetHandleOwner(GetParent(handle)), GetWindowWord(handle, 0))));
      return TRUE;
    // Reports the background as done, because PaintHandle covers the whole square itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintHandle(handle); return 0;
    case WM_LBUTTONDOWN: HandleButtonDown(handle, lParam); return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
  }
}

// Unlike HandlePlaces, the squares lie wholly inside the rectangle, as drawing outside the client
// area would be clipped. A client area of 100 by 40 has its bottom right square at 94,34.
void MarkSquares(const RECT& r, BOOL line, RECT out[8], int* count) {
  int cx = r.left + (r.right - r.left - kHandleSize) / 2;
  int cy = r.top + (r.bottom - r.top - kHandleSize) / 2;
  auto square = [](int x, int y) { return RECT{x, y, x + kHandleSize, y + kHandleSize}; };
  if (line) {
    out[0] = square(r.left - 3, r.top - 3);
    out[1] = square(r.right - 3, r.bottom - 3);
    *count = 2;
    return;
  }
  out[0] = square(r.left, r.top);
  out[1] = square(cx, r.top);
  out[2] = square(r.right - kHandleSize, r.top);
  out[3] = square(r.right - kHandleSize, cy);
  out[4] = square(r.right - kHandleSize, r.bottom - kHandleSize);
  out[5] = square(cx, r.bottom - kHandleSize);
  out[6] = square(r.left, r.bottom - kHandleSize);
  out[7] = square(r.left, cy);
  *count = 8;
}

// The marks of a windowed object, drawn into its own client area so that
// they survive its painting.
void DrawMarksOn(HWND object, HDC given, BOOL erase) {
  RECT client;
  GetClientRect(object, &client);
  RECT squares[8];
  int n = 0;
  MarkSquares(client, FALSE, squares, &n);
  if (erase) {
    // Erasing only invalidates the squares; the object's own painting then restores what was under
    // them.
    for (int i = 0; i < n; ++i) InvalidateRect(object, &squares[i], TRUE);
    return;
  }
  HDC dc = given ? given : GetDC(object);
  // Objects flagged as the reference get the third bitmap, or a black rim with a grey centre when
  // there is none, to stand out from the other selected ones.
  int which = FedHasFlag(object, FED_REFERENCE) ? 2 : 1;
  HBITMAP bitmap = wndShared.handleBitmaps[which];
  HDC mem = bitmap ? CreateCompatibleDC(dc) : 0;
  HGDIOBJ old = mem ? SelectObject(mem, bitmap) : 0;
  for (int i = 0; i < n; ++i) {
    const RECT& s = squares[i];
    if (mem) {
      BitBlt(dc, s.left, s.top, kHandleSize, kHandleSize, mem, 0, 0, SRCCOPY);
    } else {
      FillRect(dc, &s, static_cast<HBRUSH>(GetStockObject(which == 2 ? BLACK_BRUSH : GRAY_BRUSH)));
      RECT in = s;
      InflateRect(&in, -1, -1);
      FillRect(dc, &in, static_cast<HBRUSH>(GetStockObject(which == 2 ? GRAY_BRUSH : LTGRAY_BRUSH)));
    }
  }
  if (mem) {
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  if (!given) ReleaseDC(object, dc);
}

}  // namespace

BOOL FedAllocHandleSet(HWND window) {
  if (SetOf(window)) return TRUE;
  HLOCAL set = WndLocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, kHandleSetBytes);
  if (!set) return FALSE;
  WndSetPropWord(window, kHandleSetWord, static_cast<WORD>(set));
  // Reading the word back shows whether the window could store it. If not, nothing would refer to
  // the block any more, so it is freed and the call fails.
  if (SetOf(window) == set) return TRUE;
  LocalFree(set);
  return FALSE;
}

void FedFreeHandleSet(HWND window) {
  HLOCAL set = SetOf(window);
  if (!set) return;
  // The handle windows go first, while their slots can still be read; the property word is cleared
  // before the block is freed, so that no later call finds a dead handle.
  for (int i = 0; i < FED_HANDLE_COUNT; ++i)
    if (HWND h = Live(ReadWord(window, 1 + i))) DestroyWindow(h);
  WndSetPropWord(window, kHandleSetWord, 0);
  LocalFree(set);
}

HWND FedGetHandleOwner(HWND window) { return Live(ReadWord(window, 0)); }
void FedSetHandleOwner(HWND window, HWND owner) { WriteWord(window, 0, static_cast<WORD>(owner)); }
HWND FedGetHandleWindow(HWND window, int index) {
  return index >= 0 && index < FED_HANDLE_COUNT ? Live(ReadWord(window, 1 + index)) : 0;
}

BOOL FedHandleFrame(HWND object, RECT* rect, BOOL* line) {
  if (!object || !IsWindow(object)) return FALSE;
  WORD type = WndGetItemType(object);
  *line = type == 17;
  FedGetObjectRect(object, rect);
  if (type == 15) {
    // A shown drop-down list counts with the box.
    int drop = WndGetDropDownHeight(object);
    if (drop > 0) rect->bottom += drop;
  }
  return TRUE;
}

// An object of 0 stands for the current owner. The high word of options moves the handles in one
// deferred batch. The low word matters when position and show are both asked for: 0 stops after
// placing, while 1, as FedUpdateSelectionMark passes, goes on to show them.
void FedShowGrabHandles(HWND window, HWND object, WORD flags, DWORD options) {
  if (!SetOf(window)) return;
  if (!object) object = FedGetHandleOwner(window);
  BOOL line = object && WndGetItemType(object) == 17;
  int first, last;
  Range(line, &first, &last);
  if (flags & FED_HANDLES_POSITION) {
    RECT r;
    if (!FedHandleFrame(object, &r, &line)) return;
    Range(line, &first, &last);
    POINT at[FED_HANDLE_COUNT];
    HandlePlaces(r, line, at);
    BOOL deferred = HIWORD(options) != 0;
    if (deferred) WndBeginDefer();
    for (int i = 0; i < FED_HANDLE_COUNT; ++i) {
      // Only the handles this shape needs are created. The others are merely looked up and hidden,
      // so going from a line to a box hides 8 and 9.
      HWND h = (i >= first && i <= last) ? HandleWindow(window, i) : FedGetHandleWindow(window, i);
      if (!h) continue;
      if (i < first || i > last) {
        if (IsWindowVisible(h)) ShowWindow(h, SW_HIDE);
        continue;
      }
      WndSetPos(h, HWND_TOP, at[i].x, at[i].y, kHandleSize, kHandleSize, SWP_NOACTIVATE | SWP_NOSIZE);
    }
    if (deferred) WndEndDefer();
    if ((flags & FED_HANDLES_SHOW) && !LOWORD(options)) return;
  }
  if (flags & FED_HANDLES_SHOW) {
    HWND probe = FedGetHandleWindow(window, first);
    // The first handle of the range stands for the whole set: if it is visible, there is nothing
    // left to show.
    if (!probe || IsWindowVisible(probe)) return;
    for (int i = first; i <= last; ++i)
      if (HWND h = HandleWindow(window, i))
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW);
    // The handles were shown with SWP_NOREDRAW, so they have to be invalidated here to get
    // painted.
    for (int i = 0; i < FED_HANDLE_COUNT; ++i)
      if (HWND h = FedGetHandleWindow(window, i)) InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(window);
  } else if (flags & FED_HANDLES_HIDE) {
    // Handles 0 and 8 begin the box range and the line range, so with neither visible the set is
    // already hidden.
    HWND a = FedGetHandleWindow(window, 0), b = FedGetHandleWindow(window, 8);
    if ((!a || !IsWindowVisible(a)) && (!b || !IsWindowVisible(b))) return;
    for (int i = 0; i < FED_HANDLE_COUNT; ++i)
      if (HWND h = FedGetHandleWindow(window, i)) ShowWindow(h, SW_HIDE);
  }
}

void FedDrawObjectHandles(HWND object, HDC dc, BOOL erase) {
  if (!object || !IsWindow(object)) return;
  WORD type = WndGetItemType(object);
  if (WndIsGraphicType(type)) {
    // Frames, lines and pictures draw their own marks from their state.
    SendMessage(object, FRM_DRAWMARKS, 0, 0);
    return;
  }
  DrawMarksOn(object, dc, erase);
  if (type == 15)
    if (HWND edit = WndGetComboEditWindow(object)) DrawMarksOn(edit, 0, erase);
}

void FedUpdateSelectionMark(HWND object) {
  if (!FedIsSelected(object)) return;
  HWND parent = GetParent(object);
  if (parent && FedGetHandleOwner(parent) == object) {
    FedShowGrabHandles(parent, object, FED_HANDLES_POSITION | FED_HANDLES_SHOW, 1);
  } else {
    FedDrawObjectHandles(object, 0, FALSE);
  }
}

// The id picks both the cursor and the sizing direction, so the host's permissions limit both. A
// corner falls back to the edge that may still move: handle 0 (11003) becomes 11002 without width
// and 11000 without height. An edge whose only direction is forbidden becomes a move. The line
// ends, 11033 and 11032, stay as they are unless both permissions are missing.
WORD FedHandleCursorId(HWND owner, int index) {
  static const WORD kIds[FED_HANDLE_COUNT] = {11003, 11002, 11004, 11001, 11007, 11005, 11006, 11000, 11033, 11032};
  if (index < 0 || index >= FED_HANDLE_COUNT) return FED_CUR_MOVE;
  WORD id = kIds[index];
  BOOL height = WndHostDesignPermission(owner, FED_MAY_HEIGHT);
  BOOL width = WndHostDesignPermission(owner, FED_MAY_WIDTH);
  if (!height && !width) return FED_CUR_MOVE;
  if (!width) {
    if (id == 11000 || id == 11001) return FED_CUR_MOVE;
    if (id == 11003 || id == 11004) return 11002;
    if (id == 11006 || id == 11007) return 11005;
  }
  if (!height) {
    if (id == 11002 || id == 11005) return FED_CUR_MOVE;
    if (id == 11003 || id == 11006) return 11000;
    if (id == 11004 || id == 11007) return 11001;
  }
  return id;
}
