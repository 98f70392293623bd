// The bitmap record: made from a file or a file image, its palette, and its
// picture given back as a bitmap file image.
#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_palette.h"
#include "windows/pic_source.h"

namespace {

// The packed image opens with an info header of this size and the colour table follows at once, so
// entry i lies at 40 + 4 * i.
constexpr DWORD kInfoBytes = 40;

// A palette only for a 40-byte header: the colour table, or for 24-bit
// bitmaps without one a 256-colour cube (red fastest, blue slowest).
HPALETTE MakePalette(const BYTE* info, BOOL core) {
  if (core) return 0;
  DWORD colours = PicDibColours(info);
  WORD bits = tarn::get16(info + 14);
  // Without a table a 24-bit image counts as 256 entries and other depths as 0, which means no
  // palette and is not treated as an error.
  DWORD n = colours ? colours : bits == 24 ? 256 : 0;
  if (!n) return 0;
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (DWORD i = 0; i < n; ++i) {
    PALETTEENTRY& e = lp->palPalEntry[i];
    if (colours) {
      // Table entries hold blue, green, red and a spare byte, the reverse order of PALETTEENTRY:
      // entry 2 starts at byte 48 and its red is byte 50.
      const BYTE* q = info + kInfoBytes + 4 * i;
      e.peRed = q[2], e.peGreen = q[1], e.peBlue = q[0];
    } else {
      e = PicColourCubeEntry(i);
    }
    e.peFlags = 0;
  }
  return CreatePalette(lp);
}

// Takes over the image block: it ends up in the record or, when the record cannot be allocated, is
// freed here. An image of 0 gives 0, so the callers hand on a failed read unchecked.
HGLOBAL RecordFrom(HGLOBAL image, DWORD size, DWORD infoSize, BOOL core) {
  if (!image) return 0;
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPicBitmapRecordBytes);
  if (!record) {
    GlobalFree(image);
    return 0;
  }
  auto* r = static_cast<PicBitmap*>(GlobalLock(record));
  r->image = image;
  r->imageSize = size;
  r->info = image;  // the image block starts with the info and colour table
  r->infoSize = infoSize;
  r->palette = MakePalette(static_cast<const BYTE*>(GlobalLock(image)), core);
  GlobalUnlock(image);
  r->cacheEnabled = 1;
  GlobalUnlock(record);
  return record;
}

// The record locked for the length of a call, or nothing for a bad handle.
class LockedRecord {
 public:
  // The size is tested before the lock, so a handle of 0 or a block too small for the structure
  // gives an empty object, which unlocks nothing.
  explicit LockedRecord(HGLOBAL h)
      : h_(h), r_(h && GlobalSize(h) >= sizeof(PicBitmap) ? static_cast<PicBitmap*>(GlobalLock(h)) : nullptr) {}
  ~LockedRecord() {
    if (r_) GlobalUnlock(h_);
  }
  PicBitmap* operator->() const { return r_; }
  explicit operator bool() const { return r_ != nullptr; }

 private:
  HGLOBAL h_;
  PicBitmap* r_;
};

}  // namespace

HGLOBAL PicBitmapFromFile(LPCSTR fileName) {
  OFSTRUCT of{};
  HFILE f = fileName ? OpenFile(fileName, &of, OF_READ) : HFILE_ERROR;
  if (f == HFILE_ERROR) return 0;
  PicFileSource src(f);
  DWORD size = 0, info = 0;
  BOOL core = FALSE;
  HGLOBAL image = src.Ok() ? PicReadPackedDib(src, &size, &info, &core) : 0;
  _lclose(f);
  return RecordFrom(image, size, info, core);
}

HGLOBAL PicBitmapFromMemory(FARADDR memory) {
  PicMemorySource src(memory);
  DWORD size = 0, info = 0;
  BOOL core = FALSE;
  HGLOBAL image = src.Size() ? PicReadPackedDib(src, &size, &info, &core) : 0;
  return RecordFrom(image, size, info, core);
}

void PicBitmapFree(HGLOBAL record) {
  {
    // The lock lives in a block of its own so that it ends before GlobalFree below; otherwise the
    // destructor would unlock a handle already freed.
    LockedRecord r(record);
    if (!r) return;
    if (r->cachedBitmap) DeleteObject(r->cachedBitmap);
    if (r->palette) DeleteObject(r->palette);
    if (r->image) GlobalFree(r->image);
    // RecordFrom stores one handle in both fields, and comparing them keeps that block from being
    // freed twice.
    if (r->info && r->info != r->image) GlobalFree(r->info);
  }
  GlobalFree(record);
}

DWORD PicBitmapGetSize(HGLOBAL record) {
  LockedRecord r(record);
  return r && r->image ? r->imageSize + kBmpFileHeaderBytes : 0;
}

DWORD PicBitmapGetBytes(HGLOBAL record, FARADDR buffer, DWORD bufferSize) {
  LockedRecord r(record);
  if (!r || !r->image) return 0;
  DWORD total = r->imageSize + kBmpFileHeaderBytes;
  if (bufferSize < total) return 0;
  auto* out = static_cast<BYTE*>(FarResolve(buffer, total));
  if (!out) return 0;
  const auto* image = static_cast<const BYTE*>(GlobalLock(r->image));
  out[0] = 'B', out[1] = 'M';
  tarn::put32(out + 2, total);
  tarn::put32(out + 6, 0);
  // Where the bits begin, counted from the start of the file: with 256 colours 14 + 40 + 4 * 256 =
  // 1078, without a colour table 54.
  tarn::put32(out + 10, kBmpFileHeaderBytes + kInfoBytes + 4 * PicDibColours(image));
  std::memcpy(out + kBmpFileHeaderBytes, image, r->imageSize);
  GlobalUnlock(r->image);
  return total;
}

BOOL PicBitmapGetInfo(HGLOBAL record, BITMAPINFOHEADER* out) {
  LockedRecord r(record);
  if (!r || !r->info || !out) return FALSE;
  std::memcpy(out, GlobalLock(r->info), sizeof *out);
  GlobalUnlock(r->info);
  return TRUE;
}

HPALETTE PicBitmapGetPalette(HGLOBAL record) {
  LockedRecord r(record);
  return r ? r->palette : 0;
}

void PicBitmapSetCache(HGLOBAL record, BOOL enable) {
  LockedRecord r(record);
  if (!r) return;
  if (!enable && r->cachedBitmap) {
    DeleteObject(r->cachedBitmap);
    // Cleared at once, because PicBitmapDraw and PicBitmapFree take a nonzero value for a live
    // bitmap.
    r->cachedBitmap = 0;
  }
  r->cacheEnabled = enable ? 1 : 0;
}
