// Scroll bar messages of a view: vertical by lines (the thumb on the bar's
// scale), horizontal by columns with held arrows accelerating.
#include <algorithm>

#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/view_input.h"
#include "shell/views/view_state.h"
#include "shell/views/view_top_line.h"
#include "windows/windows.h"

void OedViewScroll(HWND view, UINT message, WPARAM code, LPARAM lParam) {
  int pos = static_cast<short>(LOWORD(lParam));
  if (code == SB_THUMBTRACK) return;  // applied when the thumb is released
  int cw = maiDisplay.outlineCharWidth;
  if (message == WM_VSCROLL) {
    // By lines of the view; the thumb's position goes through the bar's
    // scale, so that a long outline is reached all through.
    LONG top = OedViewTopLine(view);
    int page = OedViewPageLines(view);
    OedBarScale scale = OedViewBarScale(view);
    switch (code) {
      case SB_LINEUP: top -= 1; break;
      case SB_LINEDOWN: top += 1; break;
      case SB_PAGEUP: top -= page; break;
      case SB_PAGEDOWN: top += page; break;
      case SB_THUMBPOSITION: top = OedLineFromBar(scale, pos); break;
      case SB_TOP: top = scale.first; break;
      case SB_BOTTOM: top = scale.last; break;
      default: return;
    }
    OedScrollViewTo(view, top);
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
