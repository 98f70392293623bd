/*
 * Drag requests go through one shared table of function pointers, and an entry that is not set
 * makes the call answer FALSE or a null window. Dropped files take another path: the queries ask
 * the engine which drop is being handled and answer only for the window it was made on. File names
 * pass from the drop handle through a stack buffer into a String array of the application.
 */
#include "builtins/drag_builtins.h"

#include "builtins/dyn_arrays.h"
#include "builtins/services.h"
#include "engine/arrays.h"
#include "engine/host_callbacks.h"
#include "platform/user/shell_drop.h"

#include <cstring>

namespace {

LibDragServices drag;

// Each output pointer may be null, so a caller can ask for just the parts it wants.
void Put(HWND* window, LONG* x, LONG* y, HWND w, POINT p) {
  if (window) *window = w;
  if (x) *x = p.x;
  if (y) *y = p.y;
}

// The item window that holds a window: itself or its nearest item parent.
HWND ItemWindowOf(HWND window) {
  while (window && !LibIsItemWindow(window)) window = GetParent(window);
  return window;
}

// Only the window whose WM_DROPFILES actions are running sees the drop.
HDROP CurrentDrop(HWND window) {
  if (!window || window != RunDropFilesWindow()) return 0;
  return RunDropFilesHandle();
}

constexpr UINT kMaxDroppedName = 259;

}  // namespace

void LibSetDragServices(const LibDragServices& services) { drag = services; }

BOOL TevDragDropGetSource(HWND* window, LONG* x, LONG* y) {
  POINT p{0, 0};
  HWND source = drag.getSource ? drag.getSource(&p) : 0;
  // The service may have written the point before it answered no window, so the point is zeroed
  // again.
  if (!source) p = POINT{0, 0};
  Put(window, x, y, source, p);
  return source != 0;
}

BOOL TevDragDropGetTarget(HWND* window, LONG* x, LONG* y) {
  POINT p{0, 0};
  // The service's answer may be a child inside an item, so it is raised to the item window; with
  // no item window above it there is no target.
  HWND target = drag.getTarget ? ItemWindowOf(drag.getTarget(&p)) : 0;
  if (!target) {
    Put(window, x, y, 0, POINT{0, 0});
    return FALSE;
  }
  Put(window, x, y, target, p);
  return TRUE;
}

BOOL TevDragDropEnableDrop() { return drag.setDropAllowed ? drag.setDropAllowed(TRUE) : FALSE; }
BOOL TevDragDropDisableDrop() { return drag.setDropAllowed ? drag.setDropAllowed(FALSE) : FALSE; }

BOOL TevDragDropStart(HWND window) {
  if (!window || !IsWindow(window) || !LibIsItemWindow(window) || !drag.start) return FALSE;
  POINT p{};
  // The drag starts from where the cursor is now, turned from screen into the window's client
  // coordinates.
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  return drag.start(window, p);
}

BOOL TevDragDropStop() { return drag.stop ? drag.stop() : FALSE; }

BOOL TevDropFilesAcceptFiles(HWND window, BOOL accept) {
  // A null or dead window is not an error here: nothing changes and the answer is still TRUE.
  if (!window || !IsWindow(window)) return TRUE;
  DragAcceptFiles(window, accept);
  LONG ex = GetWindowLong(window, GWL_EXSTYLE);
  SetWindowLong(window, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
  return TRUE;
}

BOOL TevDropFilesQueryPoint(HWND window, LONG* x, LONG* y) {
  HDROP drop = CurrentDrop(window);
  if (!drop) return FALSE;
  POINT p{};
  DragQueryPoint(drop, &p);
  if (x) *x = p.x;
  if (y) *y = p.y;
  return TRUE;
}

LONG TevDropFilesQueryFiles(HWND window, LONG array) {
  HDROP drop = CurrentDrop(window);
  // The range is tested before the cast to WORD, which would turn 65537 into array 1.
  if (!drop || array <= 0 || array > 0xFFFF || ArrGetType(static_cast<WORD>(array)) != ARR_STRING) return 0;
  // Index 0xFFFF asks for the number of files instead of a name, so no buffer is passed.
  UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
  if (!count) return 0;
  LONG upper = 0;
  ArrGetInfo(static_cast<WORD>(array), nullptr, nullptr, nullptr, &upper);
  if (upper < static_cast<LONG>(count)) ArrSetBounds(static_cast<WORD>(array), 0, static_cast<LONG>(count));
  char name[kMaxDroppedName + 1];
  for (UINT i = 0; i < count; ++i) {
    UINT n = DragQueryFile(drop, i, name, sizeof name);
    LibArrayPutText(array, static_cast<LONG>(i), name, n);
  }
  return static_cast<LONG>(count);
}
