// Least form of the palette notice until the forms' palette manager keeps
// track of palette sources: every notice is posted to the palette owner,
// which rebuilds its palette from its pictures.
#include "windows/frame_palette.h"

#include "windows/lib_startup.h"
#include "windows/window_identity.h"

void FrmNotifyPalette(HWND window, WORD code) {
  if (!wndSys.manyColours || !window || !IsWindow(window)) return;
  if (HWND owner = WndGetPaletteOwner(window)) PostMessage(owner, FRM_PALETTE_NOTIFY, code, 0);
}
