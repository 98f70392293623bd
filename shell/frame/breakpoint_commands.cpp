// Set, Clear, Clear All and Find Next of the Run menu's breakpoints (only
// executable statements carry the flag), and its Animate choices.
#include "engine/engine.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/find/find.h"
#include "shell/frame/view_set.h"
#include "shell/views/view_state.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/views/view_redraw.h"

namespace {

// Prefers the application item's parent, so a walk from here also reaches the items beside it; 0
// when there is no application item.
HITEM tree_root() {
  HITEM app = ItemFindByTypePath(0, itype::Application);
  HITEM up = app ? ItemParent(app) : 0;
  return up ? up : app;
}

void show_at(HITEM item) {
  OedSelectInMainView(item);
  OedRepaintAllViews();
}

BOOL animateOn = FALSE;
BOOL animateOther = FALSE;

// Does nothing while there is no frame or the frame has no menu.
void check(UINT id, BOOL on) {
  HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
  if (HMENU menu = frame ? GetMenu(frame) : 0) CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Tests the starting item too, so a caller that wants the next one passes the item after it.
HITEM next_breakpoint(HITEM from) {
  for (HITEM h = from; h; h = ItemNextInTree(h))
    if (ItemHasBreakpoint(h)) return h;
  return 0;
}

}  // namespace

void OedSetAnimation(BOOL animate, BOOL slow, BOOL other) {
  animateOn = animate;
  oedSlowAnimation = slow;
  animateOther = other;
  // Command 755 sets both animate and slow, so 754 must exclude slow to leave one row checked.
  // With other set and slow clear, no row is checked.
  check(754, animate && !slow && !other);
  check(755, slow);
  check(756, !animate && !other);
}

BOOL OedAnimationOn() { return animateOn || animateOther; }

LRESULT OedBreakpointCommand(HWND, UINT id) {
  // The breakpoint commands move the selection: a match the Find dialog
  // selected is no longer the one shown.
  if (id >= 761 && id <= 764) EdcClearFindMatch();
  switch (id) {
    case 754: OedSetAnimation(TRUE, FALSE, FALSE); return 1;
    case 755: OedSetAnimation(TRUE, TRUE, FALSE); return 1;
    case 756: OedSetAnimation(FALSE, FALSE, FALSE); return 1;
    case 764: {
      // From a mark on another kind of item, the breakpoint goes to the next statement in tree
      // order. Command 761 does not search like this and beeps instead.
      HITEM h = FirstMarked();
      while (h && !RunIsStatementItem(h)) h = ItemNextInTree(h);
      if (!h) {
        MessageBeep(0);
        return 1;
      }
      ItemSetBreakpoint(h, TRUE);
      show_at(h);
      return 1;
    }
    case 761: {
      HITEM h = FirstMarked();
      if (!h || !RunIsStatementItem(h)) {
        MessageBeep(0);
        return 1;
      }
      ItemSetBreakpoint(h, FALSE);
      OedRepaintAllViews();
      return 1;
    }
    case 762: {
      HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
      for (HITEM h = tree_root(); h; h = ItemNextInTree(h))
        if (RunIsStatementItem(h) && ItemHasBreakpoint(h)) ItemSetBreakpoint(h, FALSE);
      OedRepaintAllViews();
      SetCursor(old);
      return 1;
    }
    case 763: {
      HITEM first = FirstMarked();
      // Starting at the marked item itself would find the same breakpoint each time. If none
      // follows, the second search wraps to the root and may return to the marked item when it
      // holds the only breakpoint.
      HITEM found = next_breakpoint(first ? ItemNextInTree(first) : tree_root());
      if (!found) found = next_breakpoint(tree_root());
      if (found) show_at(found);
      else MessageBeep(0);
      return 1;
    }
    default: return 0;
  }
}
