// What pasted items need once they are in the outline: fresh keys inside
// a class, their design windows, the classes derived from a changed class,
// and the libraries of pasted include items merged again.
#include "shell/frame/paste_windows.h"

#include "editors/include_libs.h"
#include "model/class_mirror.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/user/user.h"
#include "shell/frame/view_set.h"
#include "shell/views/view_state.h"
#include "windows/design_sync.h"
#include "windows/geometry_writeback.h"

namespace {

constexpr UINT kNoResources = 2104;

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

bool is_include(WORD type) {
  return type == itype::DBInclude || type == itype::IncludeFile || type == itype::SelectInclude;
}

// Every window item of a pasted subtree inside a class definition draws a
// key of its own: the copy is not the original's child.
void fresh_keys(HITEM top) {
  if (ItemIsWindowItem(top)) ClsAssignChildKey(top);
  for (HITEM c = ItemFirstChild(top); c; c = ItemNextSibling(c)) fresh_keys(c);
}

void remerge_includes(HITEM top, HITEM* last) {
  if (is_include(ItemGetType(top))) {
    // One merge for a library pasted twice in a row.
    if (top != *last) IncRefreshItem(top, TRUE, TRUE);
    *last = top;
    return;
  }
  for (HITEM c = ItemFirstChild(top); c; c = ItemNextSibling(c)) remerge_includes(c, last);
}

}  // namespace

void OedAfterPasteItems(const std::vector<HITEM>& pasted, POINT offset) {
  WORD outline = OutlCurrentIndex();
  HITEM changedClass = 0;
  for (HITEM h : pasted)
    if (HITEM def = ItemEnclosingClassDef(h)) {
      fresh_keys(h);
      changedClass = def;
    }
  // The items of a class have no windows of their own: the class's
  // instances get their copies once it has changed.
  for (HITEM h : pasted) {
    if (ItemEnclosingClassDef(h)) continue;
    if (!WndOnItemInserted(outline, h)) {
      ErrBox(frame_window(), kNoResources);
      break;
    }
    // Pasted controls stand off from what they were copied from.
    HWND w = ItemWindow(h);
    if ((offset.x || offset.y) && w && IsWindow(w) && (GetWindowLong(w, GWL_STYLE) & WS_CHILD) && GetParent(w)) {
      RECT r;
      GetWindowRect(w, &r);
      POINT at{r.left, r.top};
      ScreenToClient(GetParent(w), &at);
      SetWindowPos(w, 0, at.x + offset.x, at.y + offset.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      WndStoreWindowGeometry(w);
    }
  }
  if (changedClass) ClsPropagateToDerived(outline, changedClass);
  HITEM last = 0;
  for (HITEM h : pasted) remerge_includes(h, &last);
  if (last) OedDropOrphanViews();
}
