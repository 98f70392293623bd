/*
 * Moves segment images between memory and an open file in three forms. The compression setting
 * picks the writer in SegWriteByKind, and the kind the writer reports tells which reader restores
 * the image. The run-length pair works through RleEncode and RleDecode; the imploded pair hands
 * the library callbacks that share a FileIo. Writers and the explode path borrow KitWorkBuffer,
 * while SegReadRle allocates its own buffer.
 */
#include "model/files/seg_io.h"

#include <algorithm>
#include <cstring>

#include "model/files/kit.h"
#include "model/files/rle.h"
#include "model/memory.h"
#include "model/segments.h"
#include "platform/dcl/dcl.h"

namespace {

int compression = 1;

DWORD WritePlain(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written) {
  LONG put = MemHugeWrite(f, seg, size);
  *kind = 0;
  if (put != static_cast<LONG>(size)) {
    *written = 0;
    return 0;
  }
  *written = size;
  return size;
}

// The state behind one implode or explode call, passed to the callbacks as param. Writing uses src
// and reading uses dst; the other pointer is null.
struct FileIo {
  HFILE file;
  const BYTE* src;
  BYTE* dst;
  DWORD left;   // bytes of the segment still to read, or room still to fill
  DWORD total;  // bytes the file side moved
  DWORD moved;  // bytes the segment side moved
};

UINT ReadSegment(char* buf, UINT* size, void* param) {
  auto* io = static_cast<FileIo*>(param);
  // Once left is 0 this answers 0, which implode takes as the end of the input.
  UINT n = static_cast<UINT>(std::min<DWORD>(*size, io->left));
  std::memcpy(buf, io->src, n);
  io->src += n;
  io->left -= n;
  io->moved += n;
  return n;
}

UINT WriteFile(char* buf, UINT* size, void* param) {
  auto* io = static_cast<FileIo*>(param);
  UINT put = _lwrite(io->file, buf, *size);
  if (put == static_cast<UINT>(HFILE_ERROR)) return 0;
  io->total += put;
  return put;
}

UINT ReadFile(char* buf, UINT* size, void* param) {
  auto* io = static_cast<FileIo*>(param);
  UINT got = _lread(io->file, buf, *size);
  // A failed read looks like the end of the input to explode, which then cannot complete the
  // stream.
  if (got == static_cast<UINT>(HFILE_ERROR)) return 0;
  io->total += got;
  return got;
}

UINT WriteSegment(char* buf, UINT* size, void* param) {
  auto* io = static_cast<FileIo*>(param);
  // Capped at the room left, so output beyond the segment's size is dropped instead of running
  // past dst.
  UINT n = static_cast<UINT>(std::min<DWORD>(*size, io->left));
  std::memcpy(io->dst, buf, n);
  io->dst += n;
  io->left -= n;
  io->moved += n;
  return n;
}

// The test of size makes an empty image fail; otherwise the reader's failure answer 0 would equal
// a size of 0.
BOOL ReadRleImage(HFILE f, BYTE* dst, DWORD size) { return SegReadRle(f, dst, size) == size && size; }
BOOL ReadImplodedImage(HFILE f, BYTE* dst, DWORD size) { return SegReadExploded(f, dst, size) == size && size; }

}  // namespace

int AppFileCompression() { return compression; }
void AppFileSetCompression(int value) { compression = value; }

DWORD SegWriteByKind(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written) {
  if (compression == 0) return WritePlain(f, seg, size, kind, written);
  if (compression == 1) return SegWriteRle(f, seg, size, kind, written);
  return SegWriteImploded(f, seg, size, kind, written);
}

DWORD SegWriteRle(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written) {
  if (compression == 0) return WritePlain(f, seg, size, kind, written);
  *kind = 0;
  *written = 0;
  if (size == 0) return 0;
  BYTE* buf = KitWorkBuffer();
  if (!buf) return WritePlain(f, seg, size, kind, written);
  // Kept so that a plain image can start where the coded one began.
  LONG start = _llseek(f, 0, FILE_CURRENT);
  DWORD total = 0;
  for (DWORD off = 0; off < size; off += kRleChunk) {
    DWORD n = std::min(kRleChunk, size - off);
    DWORD coded = RleEncode(seg + off, buf, n);
    total += coded;
    // The code must save at least two bytes: for a size of 100, a total of 98 is kept and 99 goes
    // plain. The test comes before the chunk is written, so the chunks already in the file are
    // shorter than the plain image that overwrites them.
    if (total + 1 >= size) {
      // The code does not pay: the segment goes plain.
      if (start < 0 || _llseek(f, start, FILE_BEGIN) != start) return 0;
      return WritePlain(f, seg, size, kind, written);
    }
    if (_lwrite(f, buf, static_cast<UINT>(coded)) != coded) return 0;
  }
  *kind = 1;
  *written = total;
  return size;
}

DWORD SegWriteImploded(HFILE f, const BYTE* seg, DWORD size, int* kind, DWORD* written) {
  if (compression == 0) return WritePlain(f, seg, size, kind, written);
  *kind = 0;
  *written = 0;
  if (size == 0) return 0;
  BYTE* work = KitWorkBuffer();
  if (!work) return 0;
  FileIo io{f, seg, nullptr, size, 0, 0};
  UINT type = CMP_BINARY, dict = 1024;
  // There is no fallback to plain here: an image that grows is still stored as kind 2.
  if (implode(ReadSegment, WriteFile, reinterpret_cast<char*>(work), &io, &type, &dict) != CMP_NO_ERROR) return 0;
  *kind = 2;
  *written = io.total;
  return io.moved;
}

DWORD SegReadRle(HFILE f, BYTE* dst, DWORD size) {
  // The longest group, one control byte and 15 literals.
  constexpr DWORD kSpare = 16;
  DWORD cap = size <= 512 ? 512 : 4096;
  HGLOBAL h = MemGlobalAlloc(GMEM_MOVEABLE, cap + kSpare);
  // When the larger buffer cannot be had, the small one does the same work with more reads.
  if (!h && cap > 512) {
    cap = 512;
    h = MemGlobalAlloc(GMEM_MOVEABLE, cap + kSpare);
  }
  BYTE* buf = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
  if (!buf) {
    if (h) GlobalFree(h);
    return 0;
  }
  DWORD have = 0, pos = 0, produced = 0;
  bool fileEnded = false, ok = true;
  while (produced < size) {
    // Fewer than 16 unread bytes may cut a group short, so the tail moves to the front and the
    // buffer is refilled behind it.
    if (have - pos < kSpare && !fileEnded) {
      std::memmove(buf, buf + pos, have - pos);
      have -= pos;
      pos = 0;
      // The coded length is not known, so the request follows the bytes still to produce, rounded
      // up to 256: 300 asks for 512. It can run past the image, so the file position afterwards
      // does not mark its end.
      DWORD want = std::min((size - produced + 255) & ~DWORD{255}, cap + kSpare - have);
      UINT got = _lread(f, buf + have, static_cast<UINT>(want));
      if (got == static_cast<UINT>(HFILE_ERROR)) got = 0;
      if (got < want) fileEnded = true;
      have += got;
    }
    if (have == pos) {
      ok = false;
      break;
    }
    DWORD used = 0, made = 0;
    RleDecode(dst + produced, size - produced, buf + pos, have - pos, &used, &made);
    // No output means a group that is cut off or too long for the room left, or only empty groups;
    // the image is refused instead of looping.
    if (made == 0) {
      ok = false;
      break;
    }
    pos += used;
    produced += made;
  }
  GlobalUnlock(h);
  GlobalFree(h);
  return ok ? size : 0;
}

DWORD SegReadExploded(HFILE f, BYTE* dst, DWORD size) {
  if (size == 0) return 0;
  BYTE* work = KitWorkBuffer();
  if (!work) return 0;
  FileIo io{f, nullptr, dst, size, 0, 0};
  if (explode(ReadFile, WriteSegment, reinterpret_cast<char*>(work), &io) != CMP_NO_ERROR) return 0;
  return io.moved;
}

void AppFileInstallSegReaders() {
  OutlSetSegImageReader(1, ReadRleImage);
  OutlSetSegImageReader(2, ReadImplodedImage);
}
