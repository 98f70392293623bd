/*
 * Keeps the window colour and its brush in maiDisplay and repaints the outline frame; creating the
 * brush deletes the old one first, so the call can be repeated.
 */
#include "platform/user/user.h"
#include "shell/display/display_internal.h"
#include "shell/display/display_resources.h"

void MaiCreateBrushes() {
  MaiDeleteBrushes();
  maiDisplay.windowColor = GetSysColor(COLOR_WINDOW);
  maiDisplay.hbrWindow = CreateSolidBrush(maiDisplay.windowColor);
}

void MaiDeleteBrushes() {
  if (maiDisplay.hbrWindow) DeleteObject(maiDisplay.hbrWindow);
  maiDisplay.hbrWindow = 0;
}

void MaiRepaintFrame(BOOL erase) {
  HWND frame = MaiOutlineFrame();
  if (!frame || !IsWindow(frame)) return;
  RedrawWindow(frame, nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
}
