// Directory listings in list boxes and combo boxes, with the current path
// shown in a window of the application's choice.
#include <cstring>
#include <string>

#include "builtins/list_builtins.h"
#include "builtins/receive.h"
#include "builtins/str_result.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"
#include "windows/window_identity.h"

namespace {

// What the directory functions take; a longer mask is refused.
constexpr size_t kMaskBytes = 200;
// One less than the width in characters, which leaves room for the closing zero.
constexpr int kPathBlanks = 199;
constexpr int kPathWidthChars = 200;

// Takes the lowest unused id: with controls 1, 2 and 4 present it answers 3. The directory
// functions find the static by this id, so it must not clash with a sibling's.
int FreeControlId(HWND parent) {
  int id = 1;
  while (GetDlgItem(parent, id)) ++id;
  return id;
}

// A hidden static where the path window stands, for the directory
// functions to write the current path into.
HWND MakePathStatic(HWND parent, HWND pathWindow, int id) {
  RECT r{};
  GetWindowRect(pathWindow, &r);
  // A child window is placed in its parent's client coordinates, so the screen position has to be
  // converted.
  POINT at{r.left, r.top};
  ScreenToClient(parent, &at);
  // Wide enough for a long path whatever the size of the window the application chose, since the
  // directory functions may shorten a path to fit the control.
  int width = kPathWidthChars * LOWORD(GetDialogBaseUnits());
  std::string blanks(kPathBlanks, ' ');
  return CreateWindow("Static", blanks.c_str(), WS_CHILD, at.x, at.y, width, r.bottom - r.top, parent,
                      static_cast<HMENU>(id), tarn::ProgramInstance(), nullptr);
}

}  // namespace

BOOL TevListFiles(HWND list, HWND pathWindow, HSTRING* mask, LONG attributes) {
  // Either window may be missing, but not both; the one left out is passed on as control id 0.
  if (!mask || (!list && !pathWindow)) return FALSE;
  if (list && !LibIsListWindow(list)) return FALSE;
  if (pathWindow && !IsWindow(pathWindow)) return FALSE;
  std::string given = LibStrBytes(LibSlotGet(mask));
  // At most 199 bytes pass, so the copy below always has room for the closing zero.
  if (given.size() >= kMaskBytes) return FALSE;
  char buffer[kMaskBytes] = {};
  std::memcpy(buffer, given.c_str(), given.size() + 1);
  // The directory functions address controls by id within one parent, so the static is created
  // under the list's parent even if the path window has another.
  HWND parent = GetParent(list ? list : pathWindow);
  if (!parent) return FALSE;
  int pathId = 0;
  HWND path = 0;
  if (pathWindow) {
    pathId = FreeControlId(parent);
    path = MakePathStatic(parent, pathWindow, pathId);
    if (!path) return FALSE;
  }
  int listId = list ? GetDlgCtrlID(list) : 0;
  UINT flags = static_cast<UINT>(attributes);
  int listed = list && WndIsComboBoxClass(list) ? DlgDirListComboBox(parent, buffer, listId, pathId, flags)
                                                : DlgDirList(parent, buffer, listId, pathId, flags);
  // The path is copied to the application's window only after a successful listing, but the static
  // is destroyed either way.
  if (path) {
    if (listed) {
      char text[kPathWidthChars + 1] = {};
      GetWindowText(path, text, sizeof text);
      SetWindowText(pathWindow, text);
    }
    DestroyWindow(path);
  }
  // The directory functions rewrite the buffer they are given, so the caller's mask is replaced by
  // what it now holds, after a failed listing too.
  LibStrGive(mask, buffer, 0);
  return listed ? TRUE : FALSE;
}

BOOL TevListQueryFile(HWND list, HSTRING* out) {
  if (!LibIsListWindow(list) || !out) return FALSE;
  HWND parent = GetParent(list);
  char name[kMaskBytes] = {};
  int id = GetDlgCtrlID(list);
  // The answer tells a directory or drive from a file, not success from failure: a selected file
  // also gives FALSE.
  BOOL directory = WndIsComboBoxClass(list) ? DlgDirSelectComboBoxEx(parent, name, sizeof name, id)
                                            : DlgDirSelectEx(parent, name, sizeof name, id);
  // With no name selected, out keeps its former string.
  if (name[0]) LibStrGive(out, name, 0);
  return directory;
}
