// Scroll bar messages of a view: vertical by lines, horizontal by columns
// with held arrows accelerating.
#include <algorithm>

#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/view_input.h"
#include "shell/views/view_state.h"
#include "windows/windows.h"

void OedViewScroll(HWND view, UINT message, WPARAM code, LPARAM lParam) {
  int pos = static_cast<short>(LOWORD(lParam));
  if (code == SB_THUMBTRACK) return;  // applied when the thumb is released
  int cw = maiDisplay.outlineCharWidth, lh = maiDisplay.outlineLineHeight;
  if (message == WM_VSCROLL) {
    WndScrollItem(view, 0, nullptr, 1, code, pos, lh);
    return;
  }
  RECT r;
  GetClientRect(view, &r);
  int width = r.right - r.left;
  if (cw <= 0) return;
  switch (code) {
    case SB_LINELEFT:
    case SB_LINERIGHT: {
      ++hScrollRepeat;
      int n = std::min(hScrollRepeat, std::max(1, (width / 3) / cw));
      WndScrollItem(view, 0, nullptr, 0, 50, code == SB_LINELEFT ? -n : n, cw);
      break;
    }
    case SB_PAGELEFT:
    case SB_PAGERIGHT: {
      int n = (width / 2) / cw;
      WndScrollItem(view, 0, nullptr, 0, 50, code == SB_PAGELEFT ? -n : n, cw);
      break;
    }
    default: WndScrollItem(view, 0, nullptr, 0, code, pos, cw); break;
  }
}
