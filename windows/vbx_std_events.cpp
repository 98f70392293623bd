/*
 * Looks up the standard VBX events in one table, where an event's index is its row, found by a
 * linear scan, and its parameter count is read from the same row.
 */
#include "windows/vbx_std_events.h"

#include <cstring>

namespace {
struct StdEvent {
  const char* name;
  int params;
};
const StdEvent kStdEvents[] = {
    {"Change", 0},    {"Click", 0},   {"DblClick", 0},  {"LostFocus", 0}, {"GotFocus", 0},
    {"KeyDown", 2},   {"KeyUp", 2},   {"KeyPress", 1},  {"MouseMove", 4}, {"MouseDown", 4},
    {"MouseUp", 4},   {"DragDrop", 0}, {"DragOver", 0},
};
constexpr int kCount = sizeof kStdEvents / sizeof kStdEvents[0];
}  // namespace

int VbxStdEventIndex(LPCSTR name) {
  // A null name ends the loop before the first compare and gives -1.
  for (int i = 0; name && i < kCount; ++i)
    if (!std::strcmp(kStdEvents[i].name, name)) return i;
  return -1;
}

BOOL VbxIsStdEvent(LPCSTR name) { return VbxStdEventIndex(name) >= 0; }

int VbxStdEventParamCount(int index) { return index >= 0 && index < kCount ? kStdEvents[index].params : -1; }
