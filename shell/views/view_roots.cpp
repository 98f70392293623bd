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
#include "shell/find/find.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"
#include "model/item_class.h"

namespace {

// The comparison comes before the message because the view's own WM_DESTROY handling zeroes
// hwndMainView, so testing afterwards would miss the main view.
void destroy_view(HWND view) {
  bool wasMain = view == hwndMainView;
  if (hwndMDIClient) SendMessage(hwndMDIClient, WM_MDIDESTROY, static_cast<WPARAM>(view), 0);
  if (wasMain) hwndMainView = 0;
}

// The rectangle of the window in its parent's client coordinates.
void to_parent(HWND window, RECT* r) {
  HWND parent = GetParent(window);
  if (!parent) return;
  POINT a{r->left, r->top}, b{r->right, r->bottom};
  ScreenToClient(parent, &a);
  ScreenToClient(parent, &b);
  *r = RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

void OedSetViewRoot(HWND view, HITEM item, HITEM select) {
  if (!OedViewRecordOf(view)) return;
  OedViewSetItem(view, vrec::hItemRoot, item);
  OedViewSetWord(view, vrec::wRootType, ItemGetType(item));
  // Both items belong to the old root, so they are dropped before a selection under the new root
  // is stored.
  OedViewSetItem(view, vrec::hItemRemembered, 0);
  OedViewSetItem(view, vrec::hItemAnchor, 0);
  WORD parentType = ItemGetType(ItemParent(item));
  // Only the three root-dependent bits are worked out anew; the section kind in bits 4-6 stays
  // with the view.
  WORD flags = OedViewGetWord(view, vrec::wViewFlags) & ~(vrec::fFormInMdi | vrec::fClassFunctions | vrec::fWindowFunctions);
  if (parentType == itype::WindowFunctions) flags |= vrec::fWindowFunctions;
  if (parentType == itype::ClassFunctions) flags |= vrec::fClassFunctions;
  // A window function sits two levels below its window (window, functions section, function), so
  // the MDI test goes to the grandparent there.
  HITEM mdiTest = (flags & vrec::fWindowFunctions) ? ItemGrandParent(item) : item;
  if (ItemIsMdiChildWindow(mdiTest)) flags |= vrec::fFormInMdi;
  OedViewSetWord(view, vrec::wViewFlags, flags);

  WORD line = OedRevealFirstChild(item);
  OedInitViewScroll(view, 0, line);
  InvalidateRect(view, nullptr, FALSE);
  UpdateWindow(view);

  // The active view selects at once; another view only remembers the item, since the current
  // selection is the active view's.
  if (select) {
    if (view == hwndActiveView) OutlSelectItem(select, TRUE, TRUE, TRUE, 1);
    else OedViewSetItem(view, vrec::hItemRemembered, select);
  }
  // For example, flags 0x0024 give (0x24 & 0x70) >> 4 = 2, a functions view. Kind 0 is an ordinary
  // view, whose title is not touched here.
  int kind = (flags & vrec::kKindMask) >> vrec::kKindShift;
  if (kind) {
    char title[300];
    OedViewTitle(item, OedKindCategory(kind), title, sizeof(title));
    SetWindowText(view, title);
  }
}

void OedRetitleViews(HITEM item) {
  OedScope scope{};
  if (!OedViewScopeKind(item, 2, &scope) || (scope.flags & kScopeSectionRoot)) return;
  bool any = false;
  for (HWND view = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); view;
       view = OedNextView(view, GW_HWNDNEXT, kViewMaskAny)) {
    if (view == hwndMainView || OedViewRoot(view) != item) continue;
    char title[200];
    title[0] = 0;
    int number = edcLinks.viewNumber ? edcLinks.viewNumber(view) : -1;
    if (edcLinks.viewListEntryName) edcLinks.viewListEntryName(item, number, title, sizeof(title), 0);
    SetWindowText(view, title);
    any = true;
  }
  if (any) OedRefreshSearchViews();
}

void OedMdiDestroyAllChildren(HWND except, WORD kindMask) {
  if (!OedIsApplicationCurrent()) return;
  HWND active = hwndActiveView;
  for (HWND view = OedNextView(hwndMDIClient, GW_CHILD, kindMask); view;) {
    // The sibling is fetched first, because a destroyed window can no longer lead to the next one.
    HWND next = OedNextView(view, GW_HWNDNEXT, kindMask);
    if (view != except && view != active) destroy_view(view);
    view = next;
  }
  // The handle was saved before the loop, so it is checked again: destroying the other views may
  // have closed this one too.
  if (active && IsWindow(active) && active != except) destroy_view(active);
}

void EdcSaveChildRect(HWND view) {
  if (!OedViewRecordOf(view)) return;
  RECT r{};
  GetWindowRect(view, &r);
  to_parent(view, &r);
  // Each edge is cut to 16 bits and meant to be read back as signed: a left edge of -4 is stored
  // as 0xFFFC.
  OedViewSetWord(view, vrec::rcNormal + 0, static_cast<WORD>(r.left));
  OedViewSetWord(view, vrec::rcNormal + 2, static_cast<WORD>(r.top));
  OedViewSetWord(view, vrec::rcNormal + 4, static_cast<WORD>(r.right));
  OedViewSetWord(view, vrec::rcNormal + 6, static_cast<WORD>(r.bottom));
}

void OedGetChildRect(HWND window, BOOL dropped, RECT* rect) {
  *rect = RECT{0, 0, 0, 0};
  // A combo box reports its dropped list in screen coordinates, as GetWindowRect does, so one
  // conversion serves both.
  if (dropped) SendMessage(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
  else GetWindowRect(window, rect);
  to_parent(window, rect);
}
