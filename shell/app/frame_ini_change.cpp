/*
 * Rebuilds what the shell derives from its preferences, inputs before users: the preferences are
 * reloaded first, then fonts, pictures and accelerators, and the views are measured and refreshed
 * last. When prefsLoad answers FALSE for the section, nothing is rebuilt.
 */
#include "shell/app/frame_ini_change.h"

#include "platform/numlib/ordinals.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/neighbours.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup.h"
#include "shell/app/startup_state.h"
#include "shell/frame/view_set.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_record.h"

void OedFrameIniChange(HWND frame, LPCSTR section) {
  NumlibStartup();
  // Read before the reload, because the comparison further down needs the old value to see whether
  // the accelerator set changed.
  BOOL oldAccelerators = MaiNeighbours().prefGetInt(kPrefOldAccelerators) != 0;
  if (!MaiNeighbours().prefsLoad(section)) return;
  MaiNeighbours().createOutlineFonts(FALSE);
  MaiNeighbours().createEnhancementFonts(FALSE);
  MaiNeighbours().drawBitmaps(FALSE);
  MaiLoadToolAccelerators();
  // The drawing menu's accelerator texts follow the accelerator set.
  if (maiOutlineMenu && oldAccelerators != (MaiNeighbours().prefGetInt(kPrefOldAccelerators) != 0)) {
    MaiInsertDrawMenu(maiOutlineMenu);
    // Redrawn only when the frame shows this menu at the moment.
    if (frame && GetMenu(frame) == maiOutlineMenu) DrawMenuBar(frame);
  }
  oedAnimationInterval = static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefSlowAnimateInterval));
  // Line heights may have changed with the font.
  for (HWND v = hwndMdiClient ? GetWindow(hwndMdiClient, GW_CHILD) : 0; v; v = GetWindow(v, GW_HWNDNEXT))
    if (OedIsOutlineView(v, kViewMaskAny)) OedUpdateScrollRanges(v);
  MaiNeighbours().refreshViews();
}
