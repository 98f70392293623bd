// Views kept in step with the outline: the views of removed or changed
// items (and the captions and Class Editor that show them), section views
// that follow the current object, and bringing forward a view that shows
// an item.
#include "editors/class_editor.h"
#include "editors/editors.h"
#include "model/display_lines.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"
#include "windows/window_identity.h"

// While TRUE, OedSectionViewsFollow leaves the section views on their present roots. Clearing it
// does not catch up by itself; that takes another call.
BOOL sectionFollowSuspended = FALSE;

namespace {

// Item 0 lies in no subtree, so unset item fields of a view can be passed without a test.
bool InSubtree(HITEM top, HITEM item) { return item && (item == top || ItemIsAncestorOf(top, item)); }

UINT GlobalSectionCommand(int kind) {
  switch (kind) {
    case kViewVariables: return 848;
    case kViewFunctions: return 855;
    case kViewActions: return 853;
    default: return 0;
  }
}

// A view that is already active is left untouched, its remembered item included. Otherwise the
// remembered item is cleared before the activation message, so code run by that message no longer
// finds it.
void Activate(HWND view, BOOL restore, BOOL keepRemembered) {
  if (!view || view == hwndActiveView) return;
  if (!keepRemembered) OedViewSetItem(view, vrec::hItemRemembered, 0);
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, view, 0);
  if (restore) OedRestoreIconicView(view);
}

bool IsWindowOrWindowClass(WORD type) {
  switch (type) {
    case itype::FormWindow: case itype::TableWindow: case itype::MDIWindow: case itype::DialogBox:
    case itype::ClassDialogBox: case itype::ClassFormWindow: case itype::ClassTableWindow:
    case itype::ClassMDIWindow: case itype::ClassVantorTableWindow: case itype::VantorTableWindow: return true;
    default: return false;
  }
}

bool IsTopLevelWindowItem(WORD type) {
  return type == itype::FormWindow || type == itype::TableWindow || type == itype::DialogBox ||
         type == itype::VantorTableWindow || type == itype::MDIWindow;
}

// The class the Class Editor shows, while it is open and a line is being
// edited in a view (the edit is what changed the item).
HITEM ClassEditedInOutline() {
  if (!OedClassEditorWindow() || !hwndEditView) return 0;
  return classEditorClass;
}

void RepaintFrom(HITEM item) {
  if (!item) return;
  WORD line = OedChangedLine(item);
  if (line != kNoLine) OedInvalidateViews(line);
}

// An attribute of the item reached its window: the window's caption, the
// Class Editor's description and bases, and the lines that show what the
// classes give their objects follow it.
void ItemAppliedToWindow(HITEM item) {
  WORD type = ItemGetType(item);
  if (IsWindowOrWindowClass(type)) {
    HITEM owner = 0;
    HWND window = EdcItemToWindowEx(OutlCurrentIndex(), &owner, item);
    if (window && IsWindow(window)) {
      if (WndIsClientChild(window))
        if (HWND frame = WndGetContainerFrame(window)) window = frame;
      oedAppRoutines.refreshTitle(window);
    }
  } else if (type == itype::Description) {
    HITEM cls = ClassEditedInOutline();
    if (cls && ItemParent(item) == cls) OedClassDescriptionChanged(cls);
  } else if (type == itype::BaseClassRef) {
    HITEM cls = ClassEditedInOutline();
    if (cls && ItemEnclosingClassDef(item) == cls) OedClassBasesChanged(cls);
  }
  if (!ItemHasEnclosingClassDef(item)) return;
  RepaintFrom(ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ClassDefines));
  HITEM app = ItemFindByTypePath(0, itype::Application);
  for (HITEM c = app ? ItemFirstChild(app) : 0; c; c = ItemNextSibling(c))
    if (IsTopLevelWindowItem(ItemGetType(c)) && OedChangedLine(c) != kNoLine) {
      RepaintFrom(c);
      break;
    }
}

// The item was edited or took pasted children: a class's base list that
// changed in the outline shows in the Class Editor (which writes the list
// itself while it is the active window).
void ItemEdited(HITEM item) {
  if (ItemGetType(item) != itype::DerivedFrom) return;
  HWND editor = OedClassEditorWindow();
  if (!editor || GetActiveWindow() == editor) return;
  HITEM cls = ItemEnclosingClassDef(item);
  if (cls && cls == classEditorClass) OedClassBasesChanged(cls);
}

}  // namespace

void OedRemoveItemViews(HITEM item, int kind) {
  if (!OedIsApplicationCurrent() || !hwndMDIClient || !item) return;
  if (kind == 2) {
    // The views rooted at the item are titled by its name.
    OedRetitleViews(item);
    ItemAppliedToWindow(item);
    return;
  }
  if (kind == 3) {
    ItemEdited(item);
    return;
  }
  if (kind != 1) return;
  HWND next = 0;
  bool destroyed = false;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = next) {
    next = OedNextView(v, GW_HWNDNEXT, kViewMaskAny);
    HITEM root = OedViewRoot(v);
    if (!root) continue;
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
  if (InSubtree(item, hItemCurWindow)) OedSetCurWindowItem(0);
}

void OedSectionViewsFollow() {
  if (sectionFollowSuspended || !hwndMDIClient) return;
  HWND active = hwndActiveView;
  // With no active view, -1 equals no section view's kind, so none is skipped below. Otherwise
  // section views of the active view's own kind keep their roots.
  int activeKind = active ? OedViewKind(active) : -1;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskSections); v;
       v = OedNextView(v, GW_HWNDNEXT, kViewMaskSections)) {
    int kind = OedViewKind(v);
    if (kind == activeKind) continue;
    UINT command = 0;
    if (kind == kViewVariables) {
      WORD rootType = OedViewGetWord(v, vrec::wRootType);
      // A variables view rooted at static or class variables asks for its target with a different
      // command from other variables views.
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

// Prefers the current object view, then the active view. After these come views whose root is the
// item or contains it, and among them a minimised one is taken only if no open one is found.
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
