// Views kept in step with the outline: the views of removed or changed
// items, section views that follow the current object, and bringing
// forward a view that shows an item.
#include "model/display_lines.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"

BOOL sectionFollowSuspended = FALSE;

namespace {

bool InSubtree(HITEM top, HITEM item) { return item && (item == top || ItemIsAncestorOf(top, item)); }

UINT GlobalSectionCommand(int kind) {
  switch (kind) {
    case kViewVariables: return 848;
    case kViewFunctions: return 855;
    case kViewActions: return 853;
    default: return 0;
  }
}

void Activate(HWND view, BOOL restore, BOOL keepRemembered) {
  if (!view || view == hwndActiveView) return;
  if (!keepRemembered) OedViewSetItem(view, vrec::hItemRemembered, 0);
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, view, 0);
  if (restore) OedRestoreIconicView(view);
}

}  // namespace

void OedRemoveItemViews(HITEM item, int kind) {
  if (!OedIsApplicationCurrent() || !hwndMDIClient || !item) return;
  HWND next = 0;
  bool destroyed = false;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = next) {
    next = OedNextView(v, GW_HWNDNEXT, kViewMaskAny);
    HITEM root = OedViewRoot(v);
    if (!root) continue;
    if (kind == 2) {
      if (root == item) OedRetitleViews(item);
      continue;
    }
    if (kind != 1) continue;
    for (int at : {vrec::hItemAnchor, vrec::hItemRemembered})
      if (InSubtree(item, OedViewGetItem(v, at))) OedViewSetItem(v, at, 0);
    if (!InSubtree(item, root) || v == hwndMainView) continue;
    // A library read again brings its items back: the view waits without
    // a root and finds it again by its title.
    if (includeMerging && ItemIsIncluded(item)) {
      OedViewSetItem(v, vrec::hItemRoot, 0);
      continue;
    }
    int section = OedViewKind(v);
    HITEM global = section ? OedFindSectionTarget(GlobalSectionCommand(section)) : 0;
    if (global && !InSubtree(item, global)) {
      OedSetViewRoot(v, global, 0);
    } else {
      SendMessage(hwndMDIClient, WM_MDIDESTROY, v, 0);
      destroyed = true;
    }
  }
  if (destroyed) OedAutoTile();
  if (kind == 1 && InSubtree(item, hItemCurWindow)) OedSetCurWindowItem(0);
}

void OedSectionViewsFollow() {
  if (sectionFollowSuspended || !hwndMDIClient) return;
  HWND active = hwndActiveView;
  int activeKind = active ? OedViewKind(active) : -1;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskSections); v;
       v = OedNextView(v, GW_HWNDNEXT, kViewMaskSections)) {
    int kind = OedViewKind(v);
    if (kind == activeKind) continue;
    UINT command = 0;
    if (kind == kViewVariables) {
      WORD rootType = OedViewGetWord(v, vrec::wRootType);
      command = rootType == itype::StaticVars || rootType == itype::ClassVars ? 851 : 849;
    } else {
      command = kind == kViewFunctions ? 856 : 854;
    }
    HITEM target = OedFindSectionTarget(command);
    if (!target) continue;
    if (target != OedViewRoot(v)) OedSetViewRoot(v, target, 0);
    if (active && activeKind == kViewOrdinary) {
      OedSetCurObjectView(active);
      HITEM root = OedViewRoot(active);
      if (OedIsCompilableWindowItem(root)) OedSetCurWindowItem(root);
    }
  }
}

BOOL OedShowItem(HITEM item, BOOL restore, BOOL keepRemembered) {
  if (!hwndMDIClient || !item) return FALSE;
  HWND found = 0;
  if (hwndCurObjectView && OedIsOutlineView(hwndCurObjectView, kViewMaskAny) &&
      OedViewShowsItem(hwndCurObjectView, item, nullptr))
    found = hwndCurObjectView;
  else if (hwndActiveView && OedViewShowsItem(hwndActiveView, item, nullptr))
    found = hwndActiveView;
  if (!found) {
    HWND minimised = 0;
    for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v && !found;
         v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny)) {
      HITEM root = OedViewRoot(v);
      if (!root || !OedViewShowsItem(v, item, nullptr)) continue;
      if (root != item && !ItemIsDescendant(root, item)) continue;
      if (!IsIconic(v)) found = v;
      else if (!minimised) minimised = v;
    }
    if (!found) found = minimised;
  }
  if (!found) return FALSE;
  Activate(found, restore, keepRemembered);
  return TRUE;
}

BOOL OedActivateMainView(BOOL restore, BOOL keepRemembered) {
  if (!hwndMainView) return FALSE;
  Activate(hwndMainView, restore, keepRemembered);
  return TRUE;
}
