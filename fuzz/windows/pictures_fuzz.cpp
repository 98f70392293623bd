// Bitmap, icon and cursor file images from outside: reading, drawing and
// writing back must stay inside the image and the blocks made from it.
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "windows/pic_bitmap.h"

// Copies the input into a movable global block and gives its far address to two readers in turn. A
// bitmap that reads is drawn into a 24 x 24 memory bitmap, then written to a block of the size it
// reports; an icon or cursor that reads is destroyed again. Empty input and input above 0x20000
// bytes end at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x20000) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
  if (!block) return 0;
  std::memcpy(GlobalLock(block), data, size);
  FARADDR image = GlobalLockFar(block);

  if (HGLOBAL pic = PicBitmapFromMemory(image)) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, 24, 24);
    HGDIOBJ old = SelectObject(dc, bm);
    HBRUSH brush = CreateSolidBrush(0x00FF00);
    PicBitmapDraw(dc, 0, 0, 24, 24, pic, 0, 0, 30, 30, SRCCOPY, 0, 0xFF, brush, data[0] & 1, TRUE);
    DeleteObject(brush);
    // The old bitmap is selected back first, since GDI does not delete a bitmap that a context
    // holds.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    DWORD out = PicBitmapGetSize(pic);
    if (HGLOBAL copy = out ? GlobalAlloc(GMEM_MOVEABLE, out) : 0) {
      PicBitmapGetBytes(pic, GlobalLockFar(copy), out);
      GlobalFree(copy);
    }
    PicBitmapFree(pic);
  }
  int w, h;
  BOOL isIcon;
  if (HICON icon = PicLoadIconCursorFromMemory(0, image, &isIcon, &w, &h)) {
    if (isIcon) DestroyIcon(icon);
    else DestroyCursor(icon);
  }
  GlobalFree(block);
  return 0;
}
