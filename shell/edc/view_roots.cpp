// Rooting, titling and closing outline views, and the rectangles of views
// and list controls.
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"

#include "model/item_class.h"

namespace {

// The view record's fields.
constexpr int vrNormal = 0;          // 4 x 16-bit signed
// The low three bits describe the root and are set in OedSetViewRoot; bits 4 to 6 hold the section
// kind.
constexpr int vrViewFlags = 8;
constexpr int vrRootType = 10;
constexpr int vrRoot = 14;
// The item to select, kept here while the view is not the active one.
constexpr int vrRemembered = 18;
constexpr int vrAnchor = 22;

// These wrappers answer null or 0 when a hook is not set, so callers need to test only the result.
LPBYTE record_of(HWND view) { return edcLinks.viewRecord && view ? edcLinks.viewRecord(view) : nullptr; }
HWND active_view() { return edcLinks.activeView ? edcLinks.activeView() : 0; }
HWND main_view() { return edcLinks.mainView ? edcLinks.mainView() : 0; }
HWND next_view(HWND after, WORD mask) { return edcLinks.nextView ? edcLinks.nextView(after, mask) : 0; }

void destroy_view(HWND view) {
  HWND client = edcLinks.mdiClient ? edcLinks.mdiClient() : 0;
  // Settled before the window goes, as the main view is to be forgotten once it is destroyed.
  bool wasMain = view == main_view();
  if (client) SendMessage(client, WM_MDIDESTROY, static_cast<WPARAM>(view), 0);
  if (wasMain && edcLinks.setMainView) edcLinks.setMainView(0);
}

// The rectangle of the window in its parent's client coordinates.
void to_parent(HWND window, RECT* r) {
  HWND parent = GetParent(window);
  // Without a parent the rectangle stays in screen coordinates.
  if (!parent) return;
  POINT a{r->left, r->top}, b{r->right, r->bottom};
  ScreenToClient(parent, &a);
  ScreenToClient(parent, &b);
  *r = RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

// Points the view at a new root: the record first, then scrolling and painting, then selection and
// title. The remembered item and the anchor are cleared because they belong to the old root.
void OedSetViewRoot(HWND view, HITEM item, HITEM select) {
  LPBYTE rec = record_of(view);
  if (!rec) return;
  tarn::put32(rec + vrRoot, item);
  tarn::put16(rec + vrRootType, ItemGetType(item));
  tarn::put32(rec + vrRemembered, 0);
  tarn::put32(rec + vrAnchor, 0);
  WORD parentType = ItemGetType(ItemParent(item));
  // Clears the three root bits and keeps the rest: 0x0035 becomes 0x0030.
  WORD flags = tarn::get16(rec + vrViewFlags) & ~0x0007;
  if (parentType == itype::WindowFunctions) flags |= 0x0004;
  if (parentType == itype::ClassFunctions) flags |= 0x0002;
  // A window function lies two levels below its window, so the grandparent is tested.
  HITEM mdiTest = (flags & 0x0004) ? ItemGrandParent(item) : item;
  if (ItemIsMdiChildWindow(mdiTest)) flags |= 0x0001;
  tarn::put16(rec + vrViewFlags, flags);

  int line = edcLinks.revealFirstChild ? edcLinks.revealFirstChild(view, item) : 0;
  if (edcLinks.initViewScroll) edcLinks.initViewScroll(view, 0, line);
  InvalidateRect(view, nullptr, FALSE);
  UpdateWindow(view);

  if (select) {
    // Only the active view takes the selection at once; another view notes it in its record.
    if (view == active_view()) OutlSelectItem(select, TRUE, TRUE, TRUE, 1);
    else if ((rec = record_of(view))) tarn::put32(rec + vrRemembered, select);
  }
  // Flags of 0x0030 give kind 3. Kind 0 leaves the title as it is.
  int kind = (flags >> 4) & 7;
  if (kind) {
    char title[300];
    OedViewTitle(item, OedKindCategory(kind), title, sizeof(title));
    SetWindowText(view, title);
  }
}

void OedRetitleViews(HITEM item) {
  OedScope scope{};
  // Section roots are left out, since this naming is not for them.
  if (!OedViewScopeKind(item, 2, &scope) || (scope.flags & kScopeSectionRoot)) return;
  bool any = false;
  for (HWND view = next_view(0, 0xFF); view; view = next_view(view, 0xFF)) {
    LPBYTE rec = record_of(view);
    // Several views may show the same root, so the search goes on after a match. The main view
    // keeps its title.
    if (view == main_view() || !rec || tarn::get32(rec + vrRoot) != item) continue;
    char title[200];
    title[0] = 0;
    int number = edcLinks.viewNumber ? edcLinks.viewNumber(view) : -1;
    if (edcLinks.viewListEntryName) edcLinks.viewListEntryName(item, number, title, sizeof(title), 0);
    SetWindowText(view, title);
    any = true;
  }
  if (any && edcLinks.refreshSearchViews) edcLinks.refreshSearchViews();
}

void OedMdiDestroyAllChildren(HWND except, WORD kindMask) {
  // Does nothing unless the application outline is the current one.
  if (!OutlCurrentIndex() || OutlCurrentIndex() != OutlApplicationIndex()) return;
  HWND active = active_view();
  for (HWND view = next_view(0, kindMask); view;) {
    // Fetched before the view is destroyed, since a dead window cannot lead to the next.
    HWND next = next_view(view, kindMask);
    if (view != except && view != active) destroy_view(view);
    view = next;
  }
  // The active view goes last, and only if it is still a window after the others have closed.
  if (active && IsWindow(active) && active != except) destroy_view(active);
}

void EdcSaveChildRect(HWND view) {
  LPBYTE rec = record_of(view);
  if (!rec) return;
  RECT r{};
  GetWindowRect(view, &r);
  to_parent(view, &r);
  // Each edge is cut to 16 bits and is signed: -5 is stored as 0xFFFB.
  tarn::put16(rec + vrNormal + 0, static_cast<WORD>(r.left));
  tarn::put16(rec + vrNormal + 2, static_cast<WORD>(r.top));
  tarn::put16(rec + vrNormal + 4, static_cast<WORD>(r.right));
  tarn::put16(rec + vrNormal + 6, static_cast<WORD>(r.bottom));
}

void OedGetChildRect(HWND window, BOOL dropped, RECT* rect) {
  *rect = RECT{0, 0, 0, 0};
  // The combo box answers in screen coordinates, as GetWindowRect does, so both cases can share
  // the conversion below.
  if (dropped) SendMessage(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
  else GetWindowRect(window, rect);
  to_parent(window, rect);
}
