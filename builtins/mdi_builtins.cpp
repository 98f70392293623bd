/*
 * Arranges the children of an MDI window by sending one message to its client window. The public
 * calls differ only in message and wParam; Arrange finds the client and sends. TRUE means the
 * message was sent, as its reply is not read.
 */
#include "builtins/mdi_builtins.h"

#include "model/grammar/item_type_codes.h"
#include "platform/user/mdi.h"
#include "platform/user/messages.h"
#include "windows/containers.h"
#include "windows/window_identity.h"

namespace {

// The MDI client of an MDI window, 0 for any other window.
HWND ClientOf(HWND mdi) {
  if (!mdi || !IsWindow(mdi) || WndGetItemType(mdi) != itype::MDIWindow) return 0;
  HWND client = WndGetClientChild(mdi);
  return client && WndIsMdiClientClass(client) ? client : 0;
}

BOOL Arrange(HWND mdi, UINT message, WPARAM wParam) {
  HWND client = ClientOf(mdi);
  if (!client) return FALSE;
  SendMessage(client, message, wParam, 0);
  return TRUE;
}

}  // namespace

BOOL TevMDIArrangeIcons(HWND mdi) { return Arrange(mdi, WM_MDIICONARRANGE, 0); }
BOOL TevMDITile(HWND mdi, BOOL vertical) { return Arrange(mdi, WM_MDITILE, vertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL); }
BOOL TevMDICascade(HWND mdi) { return Arrange(mdi, WM_MDICASCADE, 0); }
