// A bitmap shown centred in a window with one of the reveal effects.
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "windows/drawing.h"

namespace {
// The effects work in bitmap coordinates: copy adds x and y, the corner where the centred bitmap
// starts, to the destination alone.
struct Blit {
  HDC dc, mem;
  int x, y, w, h;
  void copy(int dx, int dy, int cx, int cy, int sx, int sy) const {
    // The sliding effects begin with an empty strip, as w - n is 0 when n is w, and such strips
    // are dropped here.
    if (cx > 0 && cy > 0) BitBlt(dc, x + dx, y + dy, cx, cy, mem, sx, sy, SRCCOPY);
  }
  void whole() const { copy(0, 0, w, h, 0, 0); }
  void columns(bool leftToRight) const {
    for (int i = 0; i < w; ++i) {
      int c = leftToRight ? i : w - 1 - i;
      copy(c, 0, 1, h, c, 0);
    }
  }
};

// Column (or row) of a random number, kept inside the bitmap.
int Place(unsigned r, int size) {
  if (size <= 0) return 0;
  // For size 100, r = 250 gives 50 and r = 30 gives 100 % 30 = 10. The second remainder is below
  // r, so it also stays under size, and r = 0 is kept away from the division.
  if (r >= static_cast<unsigned>(size)) return static_cast<int>(r % size);
  return r ? static_cast<int>(size % r) : 0;
}
}  // namespace

BOOL WndRevealBitmap(HWND window, HBITMAP bitmap, int effect, int seconds) {
  if (!window || !bitmap) return FALSE;
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return FALSE;
  // Taken before drawing, so the time the effect needs counts towards seconds.
  DWORD start = GetTickCount();
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  Blit b{dc, mem, (client.right - bm.bmWidth) / 2, (client.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight};
  const int w = b.w, h = b.h;
  switch (effect) {
    case 0: {
      // One block for three pixels: 300 by 200 makes 20000 blocks.
      long long steps = static_cast<long long>(w) * h / 3;
      for (long long i = 0; i < steps; ++i) {
        int cx = Place(static_cast<unsigned>(std::rand()), w), cy = Place(static_cast<unsigned>(std::rand()), h);
        // A block that starts in the last column or row shrinks to one pixel there.
        int bw = cx + 2 <= w ? 2 : w - cx, bh = cy + 2 <= h ? 2 : h - cy;
        b.copy(cx, cy, bw, bh, cx, cy);
      }
      // Random blocks can miss pixels, so a full pass over the columns completes the picture.
      b.columns(true);
      break;
    }
    // n is the width still hidden. The bitmap's right part appears at the left edge first, so it
    // slides in from the left. With w = 5, n runs 5, 3, 1 and never shows the last column, hence
    // whole().
    case 1: for (int n = w; n > 0; n -= 2) b.copy(0, 0, w - n, h, n, 0); b.whole(); break;
    case 2: for (int n = w; n > 0; n -= 2) b.copy(n, 0, w - n, h, 0, 0); b.whole(); break;
    case 3: for (int n = h; n > 0; n -= 2) b.copy(0, 0, w, h - n, 0, n); b.whole(); break;
    case 4: for (int n = h; n > 0; n -= 2) b.copy(0, n, w, h - n, 0, 0); b.whole(); break;
    case 5: b.columns(true); break;
    case 6: b.columns(false); break;
    case 7:
      for (int inset = 0; 2 * inset < w && 2 * inset < h; inset += 2) {
        HDC fresh = GetDC(window);
        // The excluded inner rectangle shrinks by 2 on each side per pass, so the picture grows
        // inwards from its border. Exclusions add up within a device context, and the first one
        // covers the whole bitmap, so each pass asks for its own.
        ExcludeClipRect(fresh, b.x + inset, b.y + inset, b.x + w - inset, b.y + h - inset);
        BitBlt(fresh, b.x, b.y, w, h, mem, 0, 0, SRCCOPY);
        ReleaseDC(window, fresh);
      }
      b.whole();
      break;
    case 9:
      // The top half slides in from the left and the bottom half from the right; an odd row
      // belongs to the bottom.
      for (int n = w; n > 0; n -= 2) {
        b.copy(0, 0, w - n, h / 2, n, 0);
        b.copy(n, h / 2, w - n, h - h / 2, 0, h / 2);
      }
      b.whole();
      break;
    case 10: b.whole(); break;
    default: break;
  }
  // The caller's bitmap must leave the memory context before that is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(window, dc);
  // The unsigned difference stays right when the tick counter wraps round.
  if (seconds > 0)
    while (GetTickCount() - start < static_cast<DWORD>(seconds) * 1000) {
    }
  return TRUE;
}
