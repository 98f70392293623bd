// Reading device-independent bitmaps from files and file images.
#include <algorithm>
#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_source.h"

using tarn::get16;
using tarn::get32;
using tarn::put16;
using tarn::put32;

namespace {

// Read as a little-endian word, the letters B and M give 0x4D42.
constexpr WORD kBmType = 0x4D42;  // "BM"
constexpr DWORD kInfoBytes = 40, kCoreBytes = 12;
constexpr DWORD kFileChunk = 32768;

// Offsets in the 40-byte info header.
constexpr int kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14, kCompression = 16, kSizeImage = 20,
              kClrUsed = 32;

// Table length implied by the bit count when the header states none; 24-bit images get 0, as they
// carry their colours in the pixels.
DWORD DefaultColours(WORD bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

// Bits of a bitmap whose rows are padded to 32 bits; 0 when they cannot be
// held in one block.
DWORD BitsSize(LONG width, LONG height, WORD bits) {
  // Worked out in 64 bits so that even the largest LONG sides at 24 bits cannot wrap before the
  // size check. For width 10 at 4 bits, 40 bits round up to two 32-bit units, so a row takes 8
  // bytes and 3 rows take 24.
  unsigned long long row = ((static_cast<unsigned long long>(width) * bits + 31) / 32) * 4;
  unsigned long long all = row * static_cast<unsigned long long>(height);
  return all > GLOBAL_MAX_BLOCK ? 0 : static_cast<DWORD>(all);
}

}  // namespace

// Remembers where the file stood, so a picture may begin partway into a file and positions still
// count from its start. A bad handle or a failed seek leaves start_ negative, which Ok() reports.
PicFileSource::PicFileSource(HFILE file) : file_(file), start_(file == HFILE_ERROR ? -1 : _llseek(file, 0, FILE_CURRENT)) {}

// Reads in pieces of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464. A short piece
// fails the whole read.
bool PicFileSource::Read(void* out, DWORD n) {
  auto* p = static_cast<BYTE*>(out);
  while (n) {
    UINT piece = static_cast<UINT>(std::min(n, kFileChunk));
    if (_lread(file_, p, piece) != piece) return false;
    p += piece;
    n -= piece;
  }
  return true;
}

bool PicFileSource::Seek(DWORD pos) {
  LONG to = start_ + static_cast<LONG>(pos);
  return pos < 0x7FFFFFFF && _llseek(file_, to, FILE_BEGIN) == to;
}

DWORD PicFileSource::Tell() { return static_cast<DWORD>(_llseek(file_, 0, FILE_CURRENT) - start_); }

// The object stays empty unless the address resolves, so later reads of one byte or more fail.
// With a limit of 5000 and an offset of 1000, 4000 bytes are readable.
PicMemorySource::PicMemorySource(FARADDR image) {
  LONG offset = FarBlockOffset(image);
  if (offset < 0) return;
  DWORD limit = FarLimit(HIWORD(image));
  DWORD inTile = LOWORD(image);
  if (limit <= inTile) return;
  size_ = limit - inTile;
  bytes_ = static_cast<const BYTE*>(FarResolve(image, size_));
  if (!bytes_) size_ = 0;
}

bool PicMemorySource::Read(void* out, DWORD n) {
  // Seek and Read keep pos_ at or below size_, so this subtraction cannot wrap, while pos_ + n
  // could.
  if (n > size_ - pos_) return false;
  std::memcpy(out, bytes_ + pos_, n);
  pos_ += n;
  return true;
}

bool PicMemorySource::Seek(DWORD pos) {
  if (pos > size_) return false;
  pos_ = pos;
  return true;
}

DWORD PicDibColours(const BYTE* info) {
  DWORD used = get32(info + kClrUsed);
  return used ? used : DefaultColours(get16(info + kBitCount));
}

// Turns either header form into one moveable block with a 40-byte header and 4-byte colours, which
// the caller must free. The out values are written only on success, and their pointers may be
// null.
HGLOBAL PicReadDibInfo(PicSource& src, DWORD* imageSize, DWORD* infoSize, BOOL* coreHeader) {
  BYTE fileHeader[kBmpFileHeaderBytes];
  DWORD bitsOffset = 0;
  if (src.Read(fileHeader, sizeof fileHeader) && get16(fileHeader) == kBmType) {
    // Kept for the last seek, since a file may leave a gap between colour table and bits. Without
    // a file header the bits are taken to follow the table directly.
    bitsOffset = get32(fileHeader + 10);
  } else if (!src.Seek(0)) {
    return 0;
  }
  BYTE header[kInfoBytes] = {};
  // The size field comes first because it decides how much more to read: 8 bytes for a core
  // header, 36 for the other.
  if (!src.Read(header, 4)) return 0;
  DWORD size = get32(header);
  bool core = size == kCoreBytes;
  if (size != kInfoBytes && !core) return 0;
  if (!src.Read(header + 4, size - 4)) return 0;
  if (core) {
    // Width, height, planes and bit count are words in a core header.
    WORD w = get16(header + 4), h = get16(header + 6), planes = get16(header + 8), bits = get16(header + 10);
    std::memset(header, 0, sizeof header);
    put32(header, kInfoBytes);
    put32(header + kWidth, w);
    put32(header + kHeight, h);
    put16(header + kPlanes, planes);
    put16(header + kBitCount, bits);
    put32(header + kClrUsed, DefaultColours(bits));
  }
  LONG width = static_cast<LONG>(get32(header + kWidth)), height = static_cast<LONG>(get32(header + kHeight));
  WORD bits = get16(header + kBitCount);
  // Negative heights, which mark top-down rows, are refused along with empty pictures.
  if (width <= 0 || height <= 0 || get16(header + kPlanes) != 1) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  DWORD colours = PicDibColours(header);
  // Holds the table to 1024 bytes, so the block allocated below is at most 1064.
  if (colours > 256) return 0;
  DWORD needed = BitsSize(width, height, bits);
  if (!needed) return 0;
  DWORD stored = get32(header + kSizeImage);
  // Uncompressed bits are exactly what their rows take, whatever the header
  // says: drawing reads that many.
  if (get32(header + kCompression) == BI_RGB || !stored) stored = needed;
  put32(header + kSizeImage, stored);
  put32(header + kClrUsed, colours);

  DWORD info = kInfoBytes + 4 * colours;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, info);
  if (!block) return 0;
  auto* p = static_cast<BYTE*>(GlobalLock(block));
  std::memcpy(p, header, kInfoBytes);
  bool ok;
  if (core) {
    // Three bytes a colour in the file: spread them out, last first, in place.
    ok = src.Read(p + kInfoBytes, 3 * colours);
    // Entry i moves from offset 3i to 4i, so going downwards never overwrites an entry still to be
    // moved. Source and target of one entry can overlap (entry 1 goes from 3-5 to 4-7), hence the
    // three copies before the writes.
    for (DWORD i = colours; ok && i-- > 0;) {
      BYTE b = p[kInfoBytes + 3 * i], g = p[kInfoBytes + 3 * i + 1], r = p[kInfoBytes + 3 * i + 2];
      BYTE* q = p + kInfoBytes + 4 * i;
      q[0] = b, q[1] = g, q[2] = r, q[3] = 0;
    }
  } else {
    ok = src.Read(p + kInfoBytes, 4 * colours);
  }
  GlobalUnlock(block);
  if (ok && bitsOffset) ok = src.Seek(bitsOffset);
  if (!ok) {
    GlobalFree(block);
    return 0;
  }
  if (imageSize) *imageSize = stored;
  if (infoSize) *infoSize = info;
  if (coreHeader) *coreHeader = core;
  return block;
}

// PicReadDibInfo builds the header part and places the source at the bits; the block is then grown
// and the bits are read in behind the table. A source that ends too early gives 0, not a partial
// image.
HGLOBAL PicReadPackedDib(PicSource& src, DWORD* size, DWORD* infoSize, BOOL* coreHeader) {
  DWORD bits = 0, info = 0;
  HGLOBAL block = PicReadDibInfo(src, &bits, &info, coreHeader);
  if (!block) return 0;
  HGLOBAL grown = info + bits <= GLOBAL_MAX_BLOCK ? GlobalReAlloc(block, info + bits, GMEM_MOVEABLE) : 0;
  // A failed GlobalReAlloc leaves the old block allocated, so it still has to be freed here.
  if (!grown) {
    GlobalFree(block);
    return 0;
  }
  auto* p = static_cast<BYTE*>(GlobalLock(grown));
  bool ok = src.Read(p + info, bits);
  GlobalUnlock(grown);
  if (!ok) {
    GlobalFree(grown);
    return 0;
  }
  if (size) *size = info + bits;
  if (infoSize) *infoSize = info;
  return grown;
}

// The file stays open and, on success, stands at the bits, so the caller can read them next
// through its own handle.
HGLOBAL PicDibReadInfo(HFILE file, DWORD* imageSize, DWORD* infoSize) {
  PicFileSource src(file);
  if (!src.Ok()) return 0;
  return PicReadDibInfo(src, imageSize, infoSize, nullptr);
}

HGLOBAL PicDibReadFile(LPCSTR fileName, DWORD* size) {
  OFSTRUCT of{};
  HFILE f = fileName ? OpenFile(fileName, &of, OF_READ) : HFILE_ERROR;
  if (f == HFILE_ERROR) return 0;
  // PicFileSource only borrows the handle, so the close below must run whether or not the reading
  // worked.
  PicFileSource src(f);
  HGLOBAL image = src.Ok() ? PicReadPackedDib(src, size, nullptr, nullptr) : 0;
  _lclose(f);
  return image;
}
