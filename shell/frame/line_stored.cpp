// What follows a stored line: the class's instances and the item's design
// window follow the new text, a line typed into a new window item or
// control gets its design window, and the error boxes of the line store
// bring their item into sight first.
#include "shell/frame/line_stored.h"
#include "platform/kernel/msgbox.h"

#include <cstdarg>

#include "builtins/dialogs.h"
#include "model/class_mirror.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_class.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "windows/design_sync.h"

namespace {

constexpr UINT kNoItemMemory = 2103;

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

}  // namespace

BOOL OedAfterLineStored(HITEM item, WORD typeBefore, BOOL changed, BOOL propagate, BOOL newWindow) {
  if (!item || !ItemPtr(item)) return FALSE;
  WORD outline = OutlCurrentIndex();
  // A class's change reaches the objects derived from it.
  if (propagate && !newWindow)
    if (HITEM def = ItemEnclosingClassDef(item)) ClsPropagateToDerived(outline, def);
  if (changed) OedInvalidateItemViews(item, FALSE);
  if (newWindow) {
    // The window of the old type goes, with that type set while it dies.
    HWND old = ItemWindow(item);
    if (old && IsWindow(old) && typeBefore && typeBefore != ItemGetType(item)) {
      WORD now = ItemGetType(item);
      ItemSetType(item, typeBefore);
      TevDestroyWindow(old);
      ItemSetType(item, now);
    }
  }
  if (newWindow && !WndOnItemInserted(outline, item)) {
    // An item that cannot have its window is not kept.
    WORD line = OedChangedLine(item);
    OedBeginViewUpdate();
    EdcDeleteItem(outline, item);
    OedInvalidateViewsFromLine(line);
    OedEndViewUpdate(0);
    ErrMessageBox(frame_window(), kNoItemMemory, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  OedInvalidateViewsFromLine(OedChangedLine(item));
  return TRUE;
}

int OedItemErrorBox(HITEM item, HWND window, UINT id, DWORD style, ...) {
  if (inPlaceEdit && hwndEditView && IsWindow(hwndEditView)) {
    if (hwndMDIClient) SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(hwndEditView), 0);
  } else if (item && ItemPtr(item)) {
    OedInvalidateViewsFromLine(OedChangedLine(item));
    if (hwndMainView && hwndMDIClient) {
      SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(hwndMainView), 0);
      if (IsIconic(hwndMainView)) OedRestoreIconicView(hwndMainView);
    }
    OedSelectInMainView(item);
  }
  va_list args;
  va_start(args, style);
  int answer = ErrMessageBoxV(window ? window : frame_window(), id, style, args);
  va_end(args);
  return answer;
}
