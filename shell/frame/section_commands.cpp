// The Window menu's go-to commands: a global section of the application,
// or the nearest local section above the current object.
#include "model/display_lines.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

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

HITEM child_of_kinds(HITEM parent, const WORD* kinds) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    for (int k = 0; k < 3 && kinds[k]; ++k)
      if (ItemGetType(c) == kinds[k]) return c;
  return 0;
}

HITEM local_start() {
  if (hwndActiveView && !OedViewCanBeCurObject(hwndActiveView) && hwndCurObjectView)
    return OedViewRoot(hwndCurObjectView);
  if (HITEM first = FirstMarked()) return first;
  return hwndActiveView ? OedViewRoot(hwndActiveView) : 0;
}

HITEM section_target(const Section& s) {
  if (!s.local) {
    HITEM globals = ItemFindByTypePath(0, itype::Application, itype::Globals);
    HITEM found = globals ? child_of_kinds(globals, s.kinds) : 0;
    if (!found) found = child_of_kinds(ItemFindByTypePath(0, itype::Application), s.kinds);
    return found;
  }
  for (HITEM h = local_start(); h; h = ItemParent(h))
    if (HITEM found = child_of_kinds(h, s.kinds)) return found;
  return 0;
}

void show_view(HWND view) {
  if (!view || !hwndMDIClient) return;
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, WPARAM(view), 0);
  if (IsIconic(view)) SendMessage(hwndMDIClient, WM_MDIRESTORE, WPARAM(view), 0);
}

}  // namespace

HITEM OedFindSectionTarget(UINT id) {
  for (const Section& s : kSections)
    if (s.id == id) return section_target(s);
  return 0;
}

BOOL OedGoToSection(UINT id) {
  for (const Section& s : kSections) {
    if (s.id != id) continue;
    if (!EdcEndLineEdit(FALSE)) return TRUE;
    HITEM target = section_target(s);
    if (!target) {
      MessageBeep(0);
      return TRUE;
    }
    show_view(hwndMainView);
    OedSelectInMainView(target);
    return TRUE;
  }
  return FALSE;
}

LRESULT OedSectionCommand(UINT id) {
  if (OedGoToSection(id)) return 1;
  switch (id) {
    case 857:
      // Current Object: its view, brought forward.
      show_view(hwndCurObjectView ? hwndCurObjectView : hwndMainView);
      return 1;
    case 587: {
      // Collapse Outline: the active view shows its root's first level.
      HWND view = hwndActiveView ? hwndActiveView : hwndMainView;
      HITEM root = view ? OedViewRoot(view) : 0;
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
