/*
 * Reaches the status bar and tool bar of a frame from a window inside it, by walking up the
 * parents and then addressing the bar by its child id. Status text goes to the first frame that is
 * not an MDI child, while showing and hiding use the nearest frame of either kind.
 */
#include "windows/form_bars.h"

#include <string>

#include "platform/user/dialogs.h"

#include "windows/accessory_frames.h"
#include "windows/item_create.h"
#include "windows/window_identity.h"

namespace {

bool IsFrame(HWND w) { return WndIsOwnWindow(w) && WndIsMdiOrAccFrame(WndGetItemType(w)); }

// A frame that is an MDI child sits in an MDI client with an id below the
// layer's own ids.
bool IsMdiChildFrame(HWND w) {
  HWND parent = GetParent(w);
  return parent && WndIsMdiClientClass(parent) && GetDlgCtrlID(w) < 32755;
}

BOOL ShowBar(HWND window, int id, BOOL show) {
  HWND frame = FrmGetBarFrame(window, FALSE);
  HWND bar = frame ? GetDlgItem(frame, id) : 0;
  if (!bar) return FALSE;
  // Only the frame itself or a direct child of it may switch a bar; windows nested deeper get
  // FALSE.
  if (window != frame && GetParent(window) != frame) return FALSE;
  // Both sides are reduced to 0 or 1 before comparing, and the frame is laid out again only on a
  // real change.
  if ((IsWindowVisible(bar) != 0) != (show != 0)) {
    ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
    WndLayoutFormBars(frame);
  }
  return TRUE;
}

}  // namespace

HWND FrmGetBarFrame(HWND window, BOOL passMdiChildren) {
  for (HWND w = window; w && IsWindow(w); w = GetParent(w)) {
    if (!IsFrame(w)) continue;
    if (passMdiChildren && IsMdiChildFrame(w)) continue;
    return w;
  }
  return 0;
}

BOOL FrmHasBarFrame(HWND window) { return FrmGetBarFrame(window, TRUE) != 0; }

BOOL FrmSetStatusText(HWND window, LPCSTR text) {
  HWND frame = FrmGetBarFrame(window, TRUE);
  if (!frame || !GetDlgItem(frame, WND_STATUSBAR_ID)) return FALSE;
  std::string shown;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\t') {
      shown.append(8, ' ');
    } else if (*p == '\r') {
      shown.append(2, ' ');
      // Skips the line feed of a pair, so "a\r\nb" shows two blanks between the letters. The test
      // keeps a final carriage return from stepping past the terminator.
      if (p[1]) ++p;
    } else {
      shown.push_back(*p);
    }
  }
  SetDlgItemText(frame, WND_STATUSBAR_ID, shown.c_str());
  return TRUE;
}

int FrmGetStatusText(HWND window, LPSTR buffer, int size) {
  HWND frame = FrmGetBarFrame(window, TRUE);
  if (!frame || !GetDlgItem(frame, WND_STATUSBAR_ID)) return 0;
  return static_cast<int>(GetDlgItemText(frame, WND_STATUSBAR_ID, buffer, size));
}

BOOL FrmShowStatusBar(HWND window, BOOL show) { return ShowBar(window, WND_STATUSBAR_ID, show); }
BOOL FrmShowToolBar(HWND window, BOOL show) { return ShowBar(window, WND_TOOLBAR_ID, show); }
