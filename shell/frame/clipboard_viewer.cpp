// The frame as the clipboard viewer's painter of its outline format: the
// format's name, the viewer's size, painting the held items as the views
// paint lines, and scrolling by lines and character widths.
#include "shell/frame/clipboard_viewer.h"

#include <algorithm>

#include "model/outline.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/clipboard.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/line_paint.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

constexpr UINT kFormatName = 2021;
// The area last reported by WM_SIZECLIPBOARD, used by painting and paging; while it is still
// empty, a page is one unit.
RECT viewerRect{};

// The scratch outline a shared block names, 0 when none.
WORD outline_of(HGLOBAL block) {
  const BYTE* p = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) return 0;
  // The block holds just an outline index in its first 16 bits. The outline may have been closed
  // since, so the index counts only while it is open.
  WORD index = tarn::get16(p);
  GlobalUnlock(block);
  return OutlIsOpen(index) ? index : 0;
}

// Turns a scroll code into a position within the bar's range. With a range of 0 to 100 and a page
// of 10, paging down from 95 gives 105, which is cut to 100.
int new_position(HWND viewer, int bar, WORD code, int thumb, int page) {
  int pos = GetScrollPos(viewer, bar), lo = 0, hi = 0;
  GetScrollRange(viewer, bar, &lo, &hi);
  switch (code) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION: pos = thumb; break;
    case SB_TOP: pos = lo; break;
    case SB_BOTTOM: pos = hi; break;
    default: break;
  }
  // std::clamp needs its lower bound not to exceed the upper one, which the max ensures.
  return std::clamp(pos, lo, std::max(lo, hi));
}

void scroll(HWND viewer, int bar, WORD code, int thumb) {
  int unit = bar == SB_VERT ? maiDisplay.outlineLineHeight : maiDisplay.outlineCharWidth;
  if (!viewer || unit <= 0) return;
  int extent = bar == SB_VERT ? viewerRect.bottom - viewerRect.top : viewerRect.right - viewerRect.left;
  // A 300-pixel area with 16-pixel lines pages by 18. The minimum of 1 keeps paging alive in an
  // area smaller than one unit.
  int page = std::max(1, extent / unit);
  int old = GetScrollPos(viewer, bar);
  int pos = new_position(viewer, bar, code, thumb, page);
  if (pos == old) return;
  SetScrollPos(viewer, bar, pos, TRUE);
  // Going from position 5 to 8 with 16-pixel lines gives -48, so the contents move up.
  int delta = (old - pos) * unit;
  ScrollWindow(viewer, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr);
}

}  // namespace

BOOL OedClipboardViewerMessage(HGLOBAL block, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_ASKCBFORMATNAME: {
      char name[64] = "";
      HINSTANCE instance = hwndMDIClient ? static_cast<HINSTANCE>(GetWindowWord(hwndMDIClient, GWW_HINSTANCE)) : 0;
      LoadString(instance, kFormatName, name, sizeof name);
      // wParam is the size of the viewer's buffer, and lstrcpyn counts the terminating zero within
      // it.
      if (LPSTR out = reinterpret_cast<LPSTR>(lParam); out && wParam > 0) lstrcpyn(out, name, static_cast<int>(wParam));
      return TRUE;
    }
    case WM_SIZECLIPBOARD: {
      HGLOBAL h = reinterpret_cast<HGLOBAL>(LOWORD(lParam));
      if (const RECT* r = h ? static_cast<const RECT*>(GlobalLock(h)) : nullptr) {
        // Copied, because the pointer is good only while the viewer's block is locked.
        viewerRect = *r;
        GlobalUnlock(h);
      }
      return TRUE;
    }
    case WM_PAINTCLIPBOARD: {
      WORD index = outline_of(block);
      HGLOBAL h = reinterpret_cast<HGLOBAL>(LOWORD(lParam));
      const PAINTSTRUCT* ps = h ? static_cast<const PAINTSTRUCT*>(GlobalLock(h)) : nullptr;
      HWND viewer = reinterpret_cast<HWND>(wParam);
      if (ps && index) {
        OutlCall(index, [&](WORD) {
          OedClipboardScrollRanges(viewer);
          OedPaintView(viewer, ps, viewerRect.top, TRUE);
        }, index);
      }
      // Unlocked outside the test above, so the block is also released when there is no outline to
      // paint.
      if (ps) GlobalUnlock(h);
      return TRUE;
    }
    case WM_VSCROLLCLIPBOARD:
    case WM_HSCROLLCLIPBOARD:
      if (WORD index = outline_of(block))
        OutlCall(index, [&](WORD) {
          // The thumb position is the high word of lParam, taken as a signed 16-bit number.
          scroll(reinterpret_cast<HWND>(wParam), message == WM_VSCROLLCLIPBOARD ? SB_VERT : SB_HORZ, LOWORD(lParam),
                 static_cast<short>(HIWORD(lParam)));
        }, index);
      return TRUE;
    default: return FALSE;
  }
}
