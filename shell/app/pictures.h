// The program's pictures as the start-up loads them: cursors, icons and
// bitmaps by resource id or name.
//
// A picture the program carries is loaded from its resources; one it does
// not carry yet is stood in for (the system arrow for a cursor, the
// application icon, a plain 16 x 16 bitmap), said once on stderr, so that
// the environment still starts while its picture set is incomplete.
#pragma once

#include "platform/kernel/wintypes.h"

HCURSOR MaiLoadCursor(HINSTANCE instance, LPCSTR name);
HICON MaiLoadIcon(HINSTANCE instance, LPCSTR name);
// Answers 0 when the picture is neither carried nor can be stood in for.
HBITMAP MaiLoadBitmap(HINSTANCE instance, LPCSTR name);
// A bitmap the program carries, or 0 (no stand-in).
HBITMAP MaiLoadCarriedBitmap(HINSTANCE instance, LPCSTR name);
// Every bitmap a stand-in made, freed at shutdown.
void MaiFreeStandInPictures();
