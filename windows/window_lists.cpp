/*
 * Keeps lists of window handles, each with its own reading position, and places windows singly or
 * in a batch. The selection list and the open batch are single, file-wide state. Between
 * WndBeginDefer and the matching WndEndDefer, WndSetPos queues its moves instead of making them.
 */
#include "windows/window_lists.h"

#include <vector>

#include "windows/window_identity.h"

struct WndList {
  // Index of the entry that code 2 of WndListGet gives next. Reading the first entry sets it to 1,
  // reading the last sets it past the end.
  size_t iterator = 0;
  std::vector<HWND> windows;
};

WndList* WndListCreate() {
  auto* list = new WndList;
  list->windows.reserve(10);
  return list;
}

// Replaces the contents with first and the siblings after it. A null list gives 0.
int WndListFill(WndList* list, HWND first) {
  WndListClear(list);
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT))
    if (!WndListAdd(list, w)) break;
  return WndListCount(list);
}

BOOL WndListAdd(WndList* list, HWND window) {
  if (!list) return FALSE;
  if (list->windows.size() == list->windows.capacity()) list->windows.reserve(list->windows.size() + 10);
  list->windows.push_back(window);
  return TRUE;
}

HWND WndListGet(WndList* list, int code) {
  if (!list || list->windows.empty()) return 0;
  switch (code) {
    case 0:
      list->iterator = 1;
      return list->windows[0];
    case 1:
      list->iterator = list->windows.size();
      return list->windows.back();
    case 2:
      return list->iterator < list->windows.size() ? list->windows[list->iterator++] : 0;
    default:
      return 0;
  }
}

int WndListCount(const WndList* list) { return list ? static_cast<int>(list->windows.size()) : 0; }

void WndListClear(WndList* list) {
  if (!list) return;
  list->windows.clear();
  list->iterator = 0;
}

void WndListFree(WndList* list) { delete list; }

namespace {
WndList* selection = nullptr;
HDWP batch = 0;
int batchDepth = 0;
}  // namespace

BOOL WndMakeSelectionList() {
  if (!selection) selection = WndListCreate();
  return selection != nullptr;
}

WndList* WndSelectionList() { return selection; }

// Pointers got earlier from WndSelectionList are invalid after this.
BOOL WndFreeSelectionList() {
  WndListFree(selection);
  selection = nullptr;
  return TRUE;
}

void WndBeginDefer() {
  // Only the outermost call opens a batch. The 20 is a starting size, not a limit.
  if (batchDepth++ == 0) batch = BeginDeferWindowPos(20);
}

void WndEndDefer() {
  // A surplus call is ignored, so the depth never goes negative.
  if (batchDepth <= 0) return;
  if (--batchDepth == 0 && batch) {
    EndDeferWindowPos(batch);
    batch = 0;
  }
}

BOOL WndSetPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  bool keepsPlace = (flags & SWP_NOSIZE) && (flags & SWP_NOMOVE);
  if (keepsPlace || (!IsIconic(window) && !IsZoomed(window))) {
    BOOL ok;
    if (batch) {
      HDWP next = DeferWindowPos(batch, window, insertAfter, x, y, cx, cy, flags);
      ok = next != 0;
      // DeferWindowPos may answer a different handle, and later calls must use that one.
      if (next) batch = next;
    } else {
      ok = SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
    }
    return ok;
  }
  // A minimised or maximised window keeps its state: its normal place moves.
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(window, &wp);
  RECT& r = wp.rcNormalPosition;
  // The size is taken before the corner moves, so a pure move keeps it: 10 to 110 moved to 50 ends
  // at 150.
  int w = r.right - r.left, h = r.bottom - r.top;
  if (!(flags & SWP_NOMOVE)) {
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    w = cx;
    h = cy;
  }
  r.right = r.left + w;
  r.bottom = r.top + h;
  return SetWindowPlacement(window, &wp);
}
