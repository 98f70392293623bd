/*
 * Releases the display set: drawn bitmaps, fonts, item icons and brush, then the outline frame if
 * its window still exists. The frame handle is cleared last, so MaiRepaintFrame does nothing
 * afterwards.
 */
#include "platform/user/user.h"
#include "shell/display/display_internal.h"
#include "shell/display/display_resources.h"
#include "shell/icons/item_icons.h"

namespace {
void Delete(HFONT& f) {
  if (f) DeleteObject(f);
  f = 0;
}
}  // namespace

void MaiFreeDisplayResources() {
  MaiFreeDrawnBitmaps();
  Delete(maiDisplay.hfontOutline);
  Delete(maiDisplay.hfontIncluded);
  Delete(maiDisplay.hfontBreak);
  Delete(maiDisplay.hfontComment);
  Delete(maiDisplay.hfontIncludedBreak);
  // When the bold slot merely repeats the menu font, the delete below frees it.
  if (maiDisplay.hfontMenuBold != maiDisplay.hfontMenu) Delete(maiDisplay.hfontMenuBold);
  maiDisplay.hfontMenuBold = 0;
  Delete(maiDisplay.hfontMenu);
  Delete(maiDisplay.hfontList);
  Delete(maiDisplay.hfontListIncluded);
  Delete(maiDisplay.hfontListBold);
  Delete(maiDisplay.hfontVarPitch);
  OedFreeItemIcons();
  MaiDeleteBrushes();
  HWND frame = MaiOutlineFrame();
  if (frame && IsWindow(frame)) DestroyWindow(frame);
  MaiSetOutlineFrame(0);
}
