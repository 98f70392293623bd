// Finding views and the small state operations of the frame.
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_routines.h"
#include "shell/views/view_state.h"

// Finds outline views among the children of the MDI client and keeps the frame's notion of current
// object and window. OedIsOutlineView decides what counts as a view, OedNextView steps from one to
// the next, and the counting and searching functions loop over these two. Those loops answer 0 or
// FALSE unless the application's outline is current, because items are looked up in the current
// outline. The setters of the current object and window ask the frame for a tool bar refresh only
// on a real change.
BOOL OedIsApplicationCurrent() {
  WORD app = OutlApplicationIndex();
  return app && app == OutlCurrentIndex();
}

HITEM OedOutlineRoot() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
}

BOOL OedRootIsWholeOutline(HITEM root) {
  return root && (root == OedOutlineRoot() || ItemGetType(root) == itype::Application);
}

HITEM OedViewRoot(HWND view) { return OedViewGetItem(view, vrec::hItemRoot); }
HITEM OedViewRemembered(HWND view) { return OedViewGetItem(view, vrec::hItemRemembered); }

BOOL OedIsOutlineView(HWND window, WORD kindMask) {
  if (!window || !IsWindow(window)) return FALSE;
  HWND parent = GetParent(window);
  if (!parent || parent != hwndMDIClient) return FALSE;
  // Compared over the name's 17 characters with its terminating zero.
  char name[sizeof kOutlineViewClass + 1] = {0};
  // The buffer has room for one character more than the class name, so a longer name that merely
  // begins the same is not cut down to a match.
  GetClassName(window, name, sizeof name);
  if (lstrcmp(name, kOutlineViewClass)) return FALSE;
  if (kindMask == kViewMaskAny) return TRUE;
  static const WORD kKindBits[4] = {kViewMaskOrdinary, kViewMaskVariables, kViewMaskFunctions, kViewMaskActions};
  int kind = OedViewKind(window);
  // A kind beyond the table matches no mask here; such a view is found only with kViewMaskAny.
  return kind < 4 && (kindMask & kKindBits[kind]) != 0;
}

HWND OedNextView(HWND window, UINT relation, WORD kindMask) {
  if (!window) return 0;
  // The relation serves for the first step only: GW_CHILD enters the MDI client, GW_HWNDNEXT
  // leaves the given view. Windows that do not match are then passed over in GW_HWNDNEXT order.
  HWND w = GetWindow(window, relation);
  while (w && !OedIsOutlineView(w, kindMask)) w = GetWindow(w, GW_HWNDNEXT);
  return w;
}

int OedCountViews(WORD kindMask) {
  if (!OedIsApplicationCurrent()) return 0;
  int n = 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kindMask); v; v = OedNextView(v, GW_HWNDNEXT, kindMask)) ++n;
  return n;
}

HWND OedActiveView() { return hwndActiveView; }
BOOL OedIsActiveView(HWND window) { return window && window == hwndActiveView; }

void OedActivateView(HWND view) {
  if (view && hwndMDIClient) SendMessage(hwndMDIClient, WM_MDIACTIVATE, view, 0);
}

void OedRestoreIconicView(HWND view) {
  if (!view || !IsIconic(view)) return;
  HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
  // While the frame is not the active window, the view stays disabled for the length of the
  // restore. SendMessage returns only when the restore is done, so the view can be enabled again
  // right after it.
  BOOL disable = GetActiveWindow() != frame;
  if (disable) EnableWindow(view, FALSE);
  SendMessage(hwndMDIClient, WM_MDIRESTORE, view, 0);
  if (disable) EnableWindow(view, TRUE);
  oedViewRoutines.autoTile();
}

BOOL OedItemUnderRoot(HITEM root, HITEM item) {
  // A null root counts as holding every item. OedViewShowsItem therefore tests the view's root
  // itself before asking.
  if (!root || root == item) return TRUE;
  if (OedRootIsWholeOutline(root)) return TRUE;
  return ItemIsAncestorOf(root, item);
}

BOOL OedViewShowsItem(HWND view, HITEM item, HITEM* root) {
  HITEM r = OedViewRoot(view);
  // The root is handed out even when the answer is FALSE.
  if (root) *root = r;
  return r && OedItemUnderRoot(r, item);
}

BOOL OedFindViewByRoot(HITEM item, HWND* view, WORD kindMask) {
  // Cleared first, so the caller gets 0 when no view is found. The match is on the root exactly; a
  // view that merely contains the item does not count.
  if (view) *view = 0;
  if (!OedIsApplicationCurrent()) return FALSE;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kindMask); v; v = OedNextView(v, GW_HWNDNEXT, kindMask))
    if (OedViewRoot(v) == item) {
      if (view) *view = v;
      return TRUE;
    }
  return FALSE;
}

HWND OedZoomedView() {
  if (!OedIsApplicationCurrent()) return 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny))
    if (IsZoomed(v)) return v;
  return 0;
}

BOOL OedViewCanBeCurObject(HWND view) {
  if (OedViewKind(view) != kViewOrdinary) return FALSE;
  // A view without a root is accepted before its root type is read.
  if (!OedViewRoot(view)) return TRUE;
  switch (OedViewGetWord(view, vrec::wRootType)) {
    case itype::AppActions:
    case itype::Constants:
    case itype::ExtFunctions:
    case itype::Variables:
    case itype::Resources: return FALSE;
    default: return TRUE;
  }
}

namespace {

// The frame's tool bar follows the current object: its refresh is asked
// of the frame, which runs the last of a burst.
constexpr UINT kToolBarRefresh = 0x300C;

void refresh_tool_bar() {
  HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
  // Posted rather than sent, so the setter returns before the frame handles the refresh.
  if (frame && IsWindow(frame)) PostMessage(frame, kToolBarRefresh, 3, 0);
}

}  // namespace

void OedSetCurObjectView(HWND view) {
  if (hwndCurObjectView == view) return;
  hwndCurObjectView = view;
  refresh_tool_bar();
}
HWND OedCurObjectView() { return hwndCurObjectView; }
void OedSetCurWindowItem(HITEM item) {
  if (hItemCurWindow == item) return;
  hItemCurWindow = item;
  refresh_tool_bar();
}
HITEM OedCurWindowItem() { return hItemCurWindow; }
