// The Window menu's go-to commands: a global section of the application,
// or the nearest local section above the current object.
#include "model/display_lines.h"
#include "model/marks.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/current_object.h"
#include "shell/frame/view_set.h"
#include "model/outline.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/views/line_edit.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"

namespace {

// `kinds` is read up to its first 0 or its third entry, so a row such as {223} relies on the rest
// being zero-filled. `local` decides whether the section is sought under Globals or upward from an
// item.
struct Section {
  UINT id;
  bool local;
  WORD kinds[3];  // the child types that make the section, 0 ends
};

constexpr Section kSections[] = {
    {848, false, {223}},           {852, false, {52}},           {853, false, {28}},
    {855, false, {134}},           {860, false, {244}},          {849, true, {118, 136, 265}},
    {851, true, {280, 281}},       {854, true, {70, 160, 173}},  {856, true, {278, 279}},
};

const Section* section_of(UINT id) {
  for (const Section& s : kSections)
    if (s.id == id) return &s;
  return nullptr;
}

bool is_kind(WORD type, const WORD* kinds) {
  for (int k = 0; k < 3 && kinds[k]; ++k)
    if (type == kinds[k]) return true;
  return false;
}

bool is_local_section(WORD type) {
  for (const Section& s : kSections)
    if (s.local && is_kind(type, s.kinds)) return true;
  return false;
}

// The first matching child of Globals wins, unlike the local search, which keeps the last. Without
// a Globals item the result is 0.
HITEM global_section(const Section& s) {
  HITEM globals = ItemFindByTypePath(0, itype::Application, itype::Globals);
  HITEM found = 0;
  for (HITEM c = globals ? ItemFirstChild(globals) : 0; c && !found; c = ItemNextSibling(c))
    if (is_kind(ItemGetType(c), s.kinds)) found = c;
  return found;
}

// Picks where the upward search begins. When the active view cannot be the current object and a
// current object view exists, that view's root goes before any marked item; otherwise the first
// marked item, the current item and the active view's root are tried in turn.
HITEM local_start() {
  if (hwndActiveView && !OedViewCanBeCurObject(hwndActiveView) && hwndCurObjectView && IsWindow(hwndCurObjectView))
    return OedViewRoot(hwndCurObjectView);
  if (HITEM first = FirstMarked()) return first;
  if (HITEM current = OutlCurrentItem()) return current;
  return hwndActiveView ? OedViewRoot(hwndActiveView) : 0;
}

// The view that shows the target: a section view of the category
// (re-rooted at the target), else one rooted there.
HWND view_for(HITEM target, int category) {
  HWND view = 0;
  if (category != kViewMaskOrdinary && hwndMDIClient) {
    // A view of this category is reused whatever its root, and re-rooted if it does not already
    // show the target. Ordinary targets skip this step, so no view changes its root for them.
    view = OedNextView(hwndMDIClient, GW_CHILD, static_cast<WORD>(category));
    if (view && OedViewRoot(view) != target) OedSetViewRoot(view, target, 0);
  }
  if (!view) OedFindViewByRoot(target, &view, kViewMaskAny);
  return view;
}

}  // namespace

// A negative id accepts the types of every local section; an unknown id gives 0. The loop runs to
// the end, so the last match is returned: with children of types 118, 280 and 136, id 849 gives
// the third, 851 the second and -1 the third.
HITEM OedFindSectionChild(HITEM item, int id) {
  const Section* s = id < 0 ? nullptr : section_of(static_cast<UINT>(id));
  if (id >= 0 && !s) return 0;
  HITEM found = 0;
  for (HITEM c = item ? ItemFirstChild(item) : 0; c; c = ItemNextSibling(c)) {
    WORD type = ItemGetType(c);
    if (type == itype::Remark || type == itype::Insert) continue;
    if (s ? is_kind(type, s->kinds) : is_local_section(type)) found = c;
  }
  return found;
}

// A local section is sought among the start item's own children first, then among those of each
// parent in turn, so the innermost one is found.
HITEM OedFindSectionTarget(UINT id) {
  const Section* s = section_of(id);
  if (!s) return 0;
  if (!s->local) return global_section(*s);
  for (HITEM h = local_start(); h; h = ItemParent(h))
    if (HITEM found = OedFindSectionChild(h, static_cast<int>(id))) return found;
  return 0;
}

int OedSectionViewCategory(UINT id) {
  switch (id) {
    case 849: case 851: return kViewMaskVariables;
    case 853: case 854: return kViewMaskActions;
    case 856: return kViewMaskFunctions;
    default: return kViewMaskOrdinary;
  }
}

BOOL OedHasLocalSection(HITEM item) {
  for (HITEM h = item; h; h = ItemParent(h))
    if (OedFindSectionChild(h, -1)) return TRUE;
  return FALSE;
}

// TRUE means that the id is a section command, even when the line edit could not be ended or no
// target was found; only an unknown id gives FALSE, which lets the caller try its other commands.
BOOL OedGoToSection(UINT id) {
  if (!section_of(id)) return FALSE;
  if (!EdcEndLineEdit(FALSE)) return TRUE;
  HITEM target = OedFindSectionTarget(id);
  if (!target || !hwndMDIClient) {
    MessageBeep(0);
    return TRUE;
  }
  int category = OedSectionViewCategory(id);
  bool maximised = hwndActiveView && IsZoomed(hwndActiveView);
  // The flag stays set while the view is found, re-rooted, activated or created; both branches
  // below must reach the reset.
  sectionViewSwitching = TRUE;
  if (HWND view = view_for(target, category)) {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(view), 0);
    if (maximised && !IsZoomed(view)) SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, WPARAM(view), 0);
    else if (IsIconic(view)) OedRestoreIconicView(view);
  } else {
    char title[100] = "";
    OedViewTitle(target, category, title, sizeof title);
    // A new view opens maximised over a maximised one by itself.
    int kind = category == kViewMaskOrdinary ? 0 : category;
    if (HWND made = OedCreateOutlineView(title, target, kind)) SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(made), 0);
  }
  sectionViewSwitching = FALSE;
  oedAppRoutines.unpinDesignWindows(FALSE);
  return TRUE;
}

LRESULT OedSectionCommand(UINT id) {
  if (OedGoToSection(id)) return 1;
  switch (id) {
    case 857: OedActivateCurrentObjectView(); return 1;
    case 859: OedShowCurrentWindow(); return 1;
    case 587: {
      // Collapse Outline: the active view shows its root's first level.
      HWND view = hwndActiveView ? hwndActiveView : hwndMainView;
      HITEM root = view ? OedViewRoot(view) : 0;
      // The command counts as handled even when there is no root or the line edit does not end.
      if (!root || !EdcEndLineEdit(FALSE)) return 1;
      OedSelectItem(root, 0, 0);
      ItemRecountLines(root, kLinesExpandOne);
      OedRepaintAllViews();
      OedSetActiveViewCaret(root);
      OedRefreshActiveView();
      return 1;
    }
    default: return 0;
  }
}
