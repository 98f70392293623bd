// What addressing and field access need of the window layer, the built-ins
// and the debugger. Installed by them; with nothing installed the window
// manager's own calls answer and windows hold no instance data.
#pragma once

#include "model/item.h"

struct RunWindowServices {
  BOOL (*isWindow)(HWND window);
  FARADDR (*instanceData)(HWND window);                    // WndGetInstanceData; 0 when none
  HWND (*parentNoOwner)(HWND window);                      // LibParentWindowNoOwner
  HWND (*childById)(HWND parent, WORD id);                 // LibGetChildById; 0 when none
  BOOL (*itemIdentity)(HWND window, HWND* parent, WORD* id);  // DbgGetItemIdentity
  WORD (*classChildOffset)(HITEM item);                    // the first class-child offset of a reference
};
void RunSetWindowServices(const RunWindowServices* services);  // null: the defaults
const RunWindowServices& RunWindows();
