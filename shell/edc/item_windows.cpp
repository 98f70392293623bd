// Removing items with their windows and views, the follow-up after an
// edit, and the design window of an item.
#include "builtins/tev.h"
#include "designer/designer.h"
#include "editors/editors.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/class_mirror.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_items.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "windows/windows.h"

namespace {

// The first window item from the item up, and its window when that is
// none or alive.
HWND item_to_window(HITEM* owner, HITEM item) {
  HITEM h = item;
  while (h && !ItemIsWindowItem(h)) h = ItemParent(h);
  // Stored even when the window turns out to be missing or dead, so a caller can tell a window
  // item without a live window from no window item at all.
  if (owner) *owner = h;
  if (!h) return 0;
  HWND w = ItemWindow(h);
  return !w || IsWindow(w) ? w : 0;
}

// A class window item is replaced by its sample instance, whose window is the one wanted; without
// a sample the search starts from the item itself.
HWND item_to_window_ex(HITEM* owner, HITEM item) {
  if (ItemIsClassWindowItem(item) && edcLinks.classItemToSample)
    if (HITEM sample = edcLinks.classItemToSample(item)) item = sample;
  HWND w = item_to_window(owner, item);
  return owner && !*owner ? 0 : w;
}

bool is_include_type(WORD type) {
  return type == itype::DBInclude || type == itype::IncludeFile || type == itype::SelectInclude;
}

BOOL notify_item(HITEM item) { return ItemNotifyChanged(0, item, 0x0F00, FALSE); }

// The views and the embedded object are dealt with first, while the item can still be examined.
// Afterwards the header's mark parent is cleared if it was this item, so that it does not keep a
// handle to a deleted one. The answer is that of ItemDelete.
BOOL delete_item(WORD outline, HITEM item) {
  if (OutlApplicationIndex() == outline && edcLinks.removeItemViews) edcLinks.removeItemViews(item, 1);
  WORD type = ItemGetType(item);
  if ((type == itype::Pict || ItemIsQueryTable(item)) && edcLinks.releaseObject) edcLinks.releaseObject(outline, item);
  BOOL deleted = ItemDelete(item);
  BYTE* hdr = OutlCurrentHeader();
  if (hdr && tarn::get32(hdr + ohdr::hItemMarkParent) == item) tarn::put32(hdr + ohdr::hItemMarkParent, 0);
  return deleted;
}

}  // namespace

HWND EdcItemToWindow(WORD outline, HITEM* owner, HITEM item) {
  // Gives the caller a defined owner whatever becomes of the call.
  if (owner) *owner = 0;
  return OutlCall(outline, item_to_window, owner, item);
}

HWND EdcItemToWindowCur(HITEM* owner, HITEM item) { return item_to_window(owner, item); }

HWND EdcItemToWindowEx(WORD outline, HITEM* owner, HITEM item) {
  if (owner) *owner = 0;
  return OutlCall(outline, item_to_window_ex, owner, item);
}

// Climbs from an On Message item to the nearest ancestor whose type has code; other items and null
// give 0.
HITEM EdcMessageOwner(HITEM item) {
  if (!item || ItemGetType(item) != itype::OnMessage) return 0;
  for (HITEM p = ItemParent(item); p; p = ItemParent(p))
    if (ItemTypeHasCode(p)) return p;
  return 0;
}

// The test for a nonzero outline keeps 0 from matching when there is no application outline
// either.
BOOL EdcIsRunningApp(WORD outline) { return RunState.running && outline && outline == OutlApplicationIndex(); }

// The outline goes in twice: once for OutlCall and once as the argument that delete_item compares
// with the application's.
BOOL EdcItemDeleted(WORD outline, HITEM item) { return OutlCall(outline, delete_item, outline, item); }

BOOL EdcItemDeletedCur(HITEM item) { return EdcItemDeleted(OutlCurrentIndex(), item); }

// Everything needed from the item, its window and its parent is fetched before the deletion,
// because none of it can be asked for afterwards. Table columns and includes take their own paths.
BOOL EdcDeleteItem(WORD outline, HITEM item) {
  HITEM owner = 0;
  HWND window = EdcItemToWindow(outline, &owner, item);
  HWND parent = window ? GetParent(window) : 0;
  WORD type = OutlItemGetType(outline, item);
  bool column = type == itype::TableColumn;
  bool include = is_include_type(type) ||
                 (outline == OutlApplicationIndex() && ItemTypeCanContain(itype::SelectInclude, type));
  // For an item inside a window, the lookup finds the window of an ancestor. Only an item that is
  // itself the owner may take the window down with it.
  bool ownWindow = !column && !include && owner == item;

  OutlCall(outline, notify_item, item);
  if (window && column) {
    // The table is found before the column goes and used after it, when the control's font is made
    // again for the remaining columns.
    HITEM table = OutlCall(outline, ItemEnclosingTable, item);
    WndSetPropLongAt(window, 0, 0);
    EdcItemDeleted(outline, item);
    ItemRecreateControlFont(outline, table);
    return TRUE;
  }
  if (window && ownWindow) {
    if (parent && WndIsFormClass(parent)) {
      // The rectangle is read while the window exists; the form then repaints the area that the
      // window covered.
      RECT r{};
      WndGetItemRect(window, &r);
      TevDestroyWindow(window);
      InvalidateRect(parent, &r, TRUE);
    } else {
      TevDestroyWindow(window);
    }
  }
  if (include) {
    // An include is removed only from the current outline; in another one it stays in place and
    // the answer is FALSE.
    if (outline != OutlCurrentIndex()) return FALSE;
    // The windows of the included items close first, then those items go, and the include itself
    // is deleted last.
    IncCloseIncludedWindows(item);
    IncRemoveIncludedItems(item);
  }
  EdcItemDeleted(outline, item);
  return TRUE;
}

// Runs after the item has changed. The type decides which dependents have to follow: derived
// classes, the owner window, class information or an included library. The views are refreshed
// last.
int EdcItemEdited(WORD outline, HITEM item) {
  HITEM owner = 0;
  HWND window = EdcItemToWindow(outline, &owner, item);
  WORD type = OutlItemGetType(outline, item);
  if (window && type == itype::FormContents) FedUpdatePageMarks(window);
  switch (type) {
    case itype::FormContents:
    case itype::TableContents:
      // Contents outside a class definition have no derived classes to update.
      if (HITEM def = OutlCall(outline, ItemEnclosingClassDef, item)) ClsPropagateToDerived(outline, def);
      break;
    case itype::ListInitialization:
      WndInvalidateOwnerItem(outline, item);
      break;
    case itype::Menu:
    case itype::PopupMenu:
    case itype::WindowsMenu:
    case itype::NamedPopupMenu:
    case itype::NamedPopupMenuList:
    case itype::NamedWindowsMenu:
      WndFindOwnerWindowItem(outline, item);
      break;
    case itype::DerivedFrom:
      WndPropagateClassChange(outline, OutlCall(outline, ItemEnclosingClassDef, item));
      break;
    case itype::ClassDefines:
      if (outline == OutlApplicationIndex()) FedToolsBoxRefresh(0);
      WndRefreshClassInfo(outline, 0, 1);
      break;
    default:
      // A library item or selector edited in the application: its library
      // comes in afresh.
      if (outline == OutlApplicationIndex() && outline == OutlCurrentIndex() && !includeMerging &&
          IncLibraryItemOf(item))
        IncRefreshItem(item, TRUE, TRUE);
      break;
  }
  // Only the application outline has its views refreshed, with mode 3, which leaves them open.
  if (outline == OutlApplicationIndex() && edcLinks.removeItemViews) edcLinks.removeItemViews(item, 3);
  return 1;
}
